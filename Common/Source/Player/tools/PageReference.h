// The page authors' references beyond the methods, written from the tables in code: the script events (the event
// table of ScriptEvents.h, with the arguments each event sends), the settings (the settings table behind
// SetProperty, with the default each reads back on a new player) and the codes of "onerrorloadingdata"
// (LoadErrors.h). docs/events.md, docs/settings.md and docs/load-errors.md are these texts: the build writes them
// into its own docs folder (kub_refgen) and a test holds the checked-in copies to them.
#pragma once

#include <cstdio>
#include <iterator>
#include <string>

#include "EmbedSettings.h"
#include "LoadErrors.h"
#include "QenPlyr.h"
#include "ScriptEvents.h"

namespace kub_page_reference
{

// What each event sends and when, one row per event of the event table, in its order.
struct EventDoc {
    PlayerEvent event;
    const char* arguments;
    const char* when;
};

inline constexpr EventDoc kEventDocs[] = {
    {evCameraMove, "x, y, z, rx, ry, rz: numbers (the camera's position, and its rotation in degrees)",
     "the camera moved, by navigation or by a camera method"},
    {evLoad, "none",
     "the tick after a load ends: a scene, a document or a room, loaded or not (after \"onerrorloadingdata\" when it "
     "failed)"},
    {evClick, "name: string in double quotes (the part or object clicked; after ArgOfOnClick(1) it reads "
              "\"name#file\", with the index of the object's scene file, -1 for none)",
     "a click on a part or an object"},
    {evKeyDown, "key, flags: integers", "a key is pressed over the player"},
    {evKeyUp, "key, flags: integers", "a key is released over the player"},
    {evLink, "no handler key: the link's URL is opened in the window the part names, no script runs",
     "a part's link action"},
    {evAnimationGroupEnd, "group: integer", "an animation group reaches its end"},
    {evDisconnect, "none", "never sent"},
    {evMouseDown, "flags, x, y: integers", "a mouse button is pressed over the player"},
    {evMouseWheel, "flags, delta, x, y: integers", "the mouse wheel turns over the player"},
    {evGamepadButton, "button: integer", "a game pad button is pressed"},
    {evGamepadPOV, "direction: integer", "the game pad's hat is pressed"},
    {evGamepadButtonUp, "button: integer", "a game pad button is released"},
    {evGamepadPOVUp, "direction: integer", "the game pad's hat is released"},
    {evMadoriUpdate, "none (the page fetches the renewed image itself)", "the floor-plan image was renewed"},
    {evDisplayChanged, "mode, width, height: integers (mode 1 full screen, 0 back in the page; the new size)",
     "full-screen mode is switched on or off"},
    {evThumbnailMade, "none", "a thumbnail was made"},
    {evMadoriCreated, "none", "a generated room was built"},
    {evReqTransModeChange, "n: integer, text: string in single quotes", "never sent"},
    {evOperationDone, "n: integer", "never sent"},
    {evEventButtonClicked, "n: integer (the button)", "a button of the control panel or of an object's handles"},
    {evViewModeChanged, "mode: integer", "the view mode changed"},
    {evInitialized, "none", "the tick after the player has made its drawing surface: methods can be called"},
    {evDeselect, "none", "the selection was cleared"},
    {evOrvVersionError, "version: number", "a document is newer than \"orvversion\" allows; it is not read"},
    {evRebuildWall, "n: integer, name: string in single quotes (the wall's object and its name)",
     "a wall was rebuilt"},
    {evErrorLoadingData, "code: integer (docs/load-errors.md)",
     "a scene, a document or a room could not be loaded; \"onload\" still follows"},
    {evPrintButtonClicked, "none",
     "the print button was pressed; with a handler the page prints, without one the player prints by itself"},
    {evGroupingModeEnd, "none", "grouping mode ended"},
    {evOPInURMode, "none", "an editing operation was refused because \"urmode\" is set"},
    {evMadoriConverted, "code: integer", "the tick after a room conversion, right after \"onload\""},
    {evCaptureButtonClicked, "none",
     "the capture button was pressed; with a handler the page captures, without one the player saves the view"},
    {evTransform, "text: string in single quotes (the objects moved; empty after an undo or redo)",
     "an object drag ended, or an undo or redo moved objects"},
};

constexpr bool EventDocsInTableOrder()
{
    for (std::size_t k = 0; k < std::size(kEventDocs); ++k)
        if (kEventDocs[k].event != static_cast<PlayerEvent>(k)) return false;
    return true;
}
static_assert(std::size(kEventDocs) == kPlayerEventCount && EventDocsInTableOrder(),
              "one row for each event of the event table, in its order");

// A text for a table cell: a bar would end the cell.
inline std::string Cell(const std::string& text)
{
    std::string cell;
    for (char c : text)
        cell += c == '|' ? std::string("\\|") : std::string(1, c);
    return cell;
}

inline std::string Quoted(const char* text)
{
    return std::string("\"") + text + "\"";
}

inline std::string EventReferenceMarkdown()
{
    std::string text =
        "# Script events\n"
        "\n"
        "Generated from the event table (Common/Header/ScriptEvents.h) by Common/Source/Player/tools/PageReference.h;\n"
        "do not edit by hand.\n"
        "\n"
        "The player tells the page what happens by calling page functions: for each event it asks the browser to\n"
        "load the URL \"javascript:handler(arguments)\". The page names the function of an event with the event's\n"
        "key, as an attribute of the embed tag (onload=\"loaded\") or later with SetProperty(\"onload\", \"loaded\");\n"
        "keys are matched in any case, names longer than 31 characters are cut. An event whose key names no\n"
        "function is dropped. Numbers come with six decimals (1.500000); a text argument always reaches the\n"
        "function as exactly one string, whatever quotes or backslashes it holds. The URL is asked for and the\n"
        "player goes on: the function runs when the browser gets to it.\n"
        "\n"
        "| # | key | arguments | sent when |\n"
        "|---|---|---|---|\n";
    for (const EventDoc& doc : kEventDocs) {
        const char* key = EventHandlerKey(doc.event);
        text += "| " + std::to_string(doc.event + 1) + " | " + (key ? Quoted(key) : std::string("(none)")) + " | " +
                Cell(doc.arguments) + " | " + Cell(doc.when) + " |\n";
    }
    return text;
}

inline const char* ValuesOfKind(const std::string& kind)
{
    if (kind == "bool") return "0 or 1 (\"1\" or \"true\" in any case set 1, any other text 0)";
    if (kind == "int") return "decimal integer (its leading digits: \"0xFF\" and other text read 0)";
    if (kind == "float") return "number (read as written; text without one reads 0)";
    return "text";
}

// fresh: a new player, which reads back each setting's default.
inline std::string SettingsReferenceMarkdown(const CQenPlyr& fresh)
{
    const std::vector<EmbedSettingInfo> settings = EmbedSettingsList();
    std::string text =
        "# Embed attributes and property keys\n"
        "\n"
        "Generated from the settings table (Common/Source/Player/EmbedParameters.cpp) by\n"
        "Common/Source/Player/tools/PageReference.h, the defaults read back from a new player; do not edit by hand.\n"
        "\n"
        "The page sets these as attributes of the embed tag, applied in the tag's order when the player is made, or\n"
        "at any time with SetProperty(key, value); GetProperty(key) reads one back as text. Keys are matched in any\n"
        "case; an unknown key and a malformed value are never refused: the key is ignored, the value read as its\n"
        "kind reads it. Integers and flags read back as whole numbers (colours too, so 0xFF000000 reads\n"
        "-16777216), numbers with six decimals (1.000000), texts as they are, cut at 255 characters.\n"
        "\n"
        "The " + std::to_string(kPlayerEventCount - 1) +
        " event keys (docs/events.md) are the other keys: each names the page function of its event, and\n"
        "GetProperty reads them as \"\".\n"
        "\n"
        "| # | key | kind | values | default | what it does |\n"
        "|---|---|---|---|---|---|\n";
    int row = 0;
    for (const EmbedSettingInfo& setting : settings) {
        char value[kPropertyTextSize];
        fresh.GetProperty(setting.key, value);
        text += "| " + std::to_string(++row) + " | " + Quoted(setting.key) + " | " + setting.kind + " | " +
                ValuesOfKind(setting.kind) + " | " + Cell(value[0] ? value : "(empty)") + " | " +
                Cell(setting.about) + " |\n";
    }
    return text;
}

inline std::string HexCode(int code)
{
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%X", static_cast<unsigned>(code));
    return hex;
}

inline std::string LoadErrorReferenceMarkdown()
{
    std::string text =
        "# Load error codes\n"
        "\n"
        "Generated from the list of codes (Common/Header/LoadErrors.h) by Common/Source/Player/tools/PageReference.h;\n"
        "do not edit by hand.\n"
        "\n"
        "When a scene, a document or a room cannot be had, the page's \"onerrorloadingdata\" function is called with\n"
        "one of these codes. A load that fails still ends with \"onload\", one tick later: a page that waits for\n"
        "\"onload\" should look whether an error came first. These are deliberate and a page author meets them:\n"
        "\n"
        "- A scene file that cannot be read (a local one as well as a downloaded one) sends 0x202 before \"onload\",\n"
        "  and \"onload\" comes with no scene in it.\n"
        "- A remote scene that is not delivered is asked for again ten times; then 0x200 comes, and \"onload\" after\n"
        "  it.\n"
        "- A page that is not itself a local file (a web page, \"about:blank\", \"data:\") that names a local path or\n"
        "  a \"file:\" URL gets 0x203, and \"onload\" after it; the file is never opened.\n"
        "\n"
        "| code | decimal | meaning | details |\n"
        "|---|---|---|---|\n";
#define KUB_LOAD_ERROR_ROW(constant, code, brief, detail)                                                              \
    text += "| " + HexCode(code) + " | " + std::to_string(code) + " | " + Cell((brief)) + " | " + Cell((detail)) + " |\n";
    KUB_LOAD_ERRORS(KUB_LOAD_ERROR_ROW)
#undef KUB_LOAD_ERROR_ROW
    return text;
}

} // namespace kub_page_reference
