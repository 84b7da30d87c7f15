// Embed parameters: the 75 settings and the 32 handler names that the page sets through the embed tag's
// attributes and the SetProperty and GetProperty scripting methods. One table of settings drives both methods;
// the handler keys come from the event table (ScriptEvents.h).
//
// Sections: parsing and storing | effects | the settings table | the settings listed | SetProperty and GetProperty

#include "QenPlyr.h"

#include <cmath>
#include <cstring>
#include <iterator>
#include <string>

#include "EmbedSettings.h"
#include "ScriptText.h"

namespace
{

// ---- Parsing and storing ----

// How a value text is read; the field's type then decides how it is stored.
enum class Kind { Bool, Int, Float, Text };

// Bool settings go through ParseBool and every other kind through ParseInt; only the integer Store
// overloads call this, so Float and Text never reach it.
int32_t ParseNumber(Kind kind, const char* value)
{
    return kind == Kind::Bool ? ParseBool(value) : ParseInt(value);
}

// The overload is chosen by the field's C++ type, and the Kind only picks the parser, so an Int
// setting stored in a uint8_t field uses the uint8_t overload.
void Store(int32_t& field, Kind kind, const char* value)
{
    field = ParseNumber(kind, value);
}
// The signed result is cast to unsigned, so "-1" stores 0xFFFFFFFF, which lets colours with a set
// top bit be written as negative numbers.
void Store(uint32_t& field, Kind kind, const char* value)
{
    field = static_cast<uint32_t>(ParseNumber(kind, value));
}
// The cast keeps only the low 8 bits: "256" stores 0 and "300" stores 44.
void Store(uint8_t& field, Kind kind, const char* value)
{
    field = static_cast<uint8_t>(ParseNumber(kind, value));
}
// The Kind is ignored; a float field is always read with ParseFloat.
void Store(float& field, Kind, const char* value)
{
    field = ParseFloat(value);
}
// The text is copied whole; SetProperty has already turned a null value into "".
void Store(std::string& field, Kind, const char* value)
{
    field = value;
}
// CopyToSlot is given the array's own size N, so a long value cannot write past the field.
template <std::size_t N> void Store(char (&field)[N], Kind, const char* value)
{
    CopyToSlot(field, N, value);
}

// Bool and int settings read back as "%d" (unsigned colours included), floats as "%f", texts as they are.
void Read(int32_t field, std::string& out)
{
    out = FormatInt(field);
}
void Read(uint32_t field, std::string& out)
{
    // Reading back as signed mirrors the unsigned store: 0xFF000000 reads as "-16777216", and
    // writing that text stores the same bits again.
    out = FormatInt(static_cast<int32_t>(field));
}
void Read(uint8_t field, std::string& out)
{
    // The byte is widened to int, so it always reads between 0 and 255.
    out = FormatInt(field);
}
void Read(float field, std::string& out)
{
    out = FormatFixed6(field);
}
void Read(const std::string& field, std::string& out)
{
    out = field;
}
// strnlen is bounded by N, so a slot filled to the end without a terminator still reads at most N
// characters.
template <std::size_t N> void Read(const char (&field)[N], std::string& out)
{
    out.assign(field, strnlen(field, N));
}

using Setter = void (*)(CQenPlyr&, const char*);
using Getter = void (*)(const CQenPlyr&, std::string&);
using Effect = void (*)(CQenPlyr&);

// A setting is a field of one of the player's state structs: Group picks the struct, Field the field in it.
template <auto Group, auto Field, Kind K> void SetField(CQenPlyr& player, const char* value)
{
    // Group is a pointer to one of the player's state-struct members and Field a pointer to a
    // member of that struct, so two member accesses reach the field, and its type picks the Store
    // overload.
    Store((player.*Group).*Field, K, value);
}
template <auto Group, auto Field, Kind K, Effect Then> void SetFieldThen(CQenPlyr& player, const char* value)
{
    // The field is stored before the effect runs, so the effect sees the new value.
    Store((player.*Group).*Field, K, value);
    // The effect runs on every set, even when the value is unchanged.
    Then(player);
}
template <auto Group, auto Field> void GetField(const CQenPlyr& player, std::string& out)
{
    // The same member pair as the setter, so a key always reads back the field it writes.
    Read((player.*Group).*Field, out);
}

// ---- Effects ----

// The wall opacity as a byte, as the renderer keeps it: value x 255 + 0.5, truncated, low 8 bits. Values that
// have no such integer (not finite, or far out of range) read as transparent.
int WallAlphaByte(float alpha)
{
    // For example, 1.0 gives 255.5 and truncates to 255, and 0.5 gives 128.0, which is 128.
    const float scaled = alpha * 255.0f + 0.5f;
    // Converting a float that is not finite or not below 2^31 in size to int is undefined
    // behaviour, so such values take the transparent byte instead.
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 2147483648.0f) return 0;
    // The mask wraps out-of-range values: 1.2 gives 306.5, then 306, then 50; -0.1 gives -25.0,
    // then -25, then 231.
    return static_cast<int>(scaled) & 0xFF;
}

// Translucent walls need the sorted drawing pass; the hint stays once set.
void AddWallAlphaHint(CQenPlyr& p)
{
    // Only an exact 255 counts as opaque, so 2.0 (byte 254) also adds the bit. Nothing here clears
    // it, so setting "renderinghint" without 0x10 while walls are translucent puts the bit back at
    // once.
    if (WallAlphaByte(p.display.wallalpha) != 255) p.display.renderinghint |= 0x10u;
}

void ApplyOptimize(CQenPlyr& p)
{
    // The stored bits are passed on whole; SetOptimize decides what each bit does.
    p.SetOptimize(p.display.optimize);
}

void ApplyExtraUI(CQenPlyr& p)
{
    // Without the control-panel bit 4, setting "extraui" changes nothing else.
    if (!(p.overlay.extraui & 4)) return;
    // Only a version of 0 is raised; a version already above 0 is kept.
    if (p.docs.orvversion == 0) p.docs.orvversion = 1;
    // Bit 0x20 matters here only together with bit 4; the requested view mode becomes 0 on each
    // such set.
    if (p.overlay.extraui & 0x20) p.camera.innerviewmode = 0;
}

// Bit 1 (select) comes with any other permission.
void ApplyReadOnlyMode(CQenPlyr& p)
{
    // For example, 4 becomes 5, -1 stays -1 because its bit 1 is already set, and 0 and 1 stay as
    // they are.
    if (p.editing.readonlymode & ~1) p.editing.readonlymode |= 1;
}

void ApplyGroupingMode(CQenPlyr& p)
{
    // The end event fires on every set to 0, even when grouping mode was already off.
    if (!p.edit.groupingmode) {
        p.Fire_OnGroupingModeEnd();
    } else if (p.edit.measuring) {
        p.edit.measuring = 0;
        // Control-panel state 7 is cleared only when the panel is shown (extraui bit 4).
        if (p.overlay.extraui & 4) p.controlPanel.SetState(7, 0);
    }
    // A redraw is asked for whether grouping was turned on or off.
    p.draw.redrawRequest = 1;
}

void MarkInitCamera(CQenPlyr& p)
{
    // Any of the three initial-camera keys sets the flag, and nothing here clears it.
    p.nav.initCamSet = 1;
}

void ApplyHideWallMode(CQenPlyr& p)
{
    // With no scene files the value is still stored, but the panel and the wall visibility are
    // left alone.
    if (p.scene.files.empty()) return;
    // Panel state 8 holds the inverse of the mode: 1 while walls are shown.
    if (p.overlay.extraui & 4) p.controlPanel.SetState(8, p.display.hidewallmode ? 0 : 1);
    p.CheckSegmentVisibility();
    p.draw.redrawRequest = 1;
}

void ApplyShowBackdrop(CQenPlyr& p)
{
    // Both bits are needed (0x84 = control panel 0x04 plus backdrop button 0x80); with only one of
    // them the panel state is left alone, but a redraw is still asked for.
    if ((p.overlay.extraui & 0x84) == 0x84) p.controlPanel.SetState(12, p.display.showbackdrop);
    p.draw.redrawRequest = 1;
}

// The requested view mode counts only with the control panel; it reads back as the mode in use.
void SetInnerViewMode(CQenPlyr& p, const char* value)
{
    // Without bit 4 the value is dropped. Otherwise GetPossibleViewMode turns the request into a
    // mode the player can use, and that result is what gets stored.
    if (p.overlay.extraui & 4) p.camera.innerviewmode = p.GetPossibleViewMode(ParseInt(value));
}
void GetInnerViewMode(const CQenPlyr& p, std::string& out)
{
    // This reads view.viewMode and not camera.innerviewmode, so a value that was set may read back
    // differently.
    Read(p.view.viewMode, out);
}

void SetShowCtrlThresh(CQenPlyr& p, const char* value)
{
    // Without bit 4 the stored threshold stays as it was.
    if (p.overlay.extraui & 4) p.controlPanel.showThreshold = ParseInt(value);
}
void GetShowCtrlThresh(const CQenPlyr& p, std::string& out)
{
    // Without bit 4 this reads "0", whatever threshold is stored.
    Read(p.overlay.extraui & 4 ? p.controlPanel.showThreshold : 0, out);
}

void SetSupportedViewMode(CQenPlyr& p, const char* value)
{
    if (!(p.overlay.extraui & 4)) return;
    // Setting this only assigns the field; a requested mode is then checked again against the new
    // set.
    p.controlPanel.supportedViewModes = ParseInt(value);
    // A request of -1 (none) is left as it is; any other request is mapped again, because it may
    // not be allowed under the new set.
    if (p.camera.innerviewmode != -1) p.camera.innerviewmode = p.GetPossibleViewMode(p.camera.innerviewmode);
}
void GetSupportedViewMode(const CQenPlyr& p, std::string& out)
{
    // The same rule as the threshold: without bit 4 this reads "0".
    Read(p.overlay.extraui & 4 ? p.controlPanel.supportedViewModes : 0, out);
}

// ---- The settings table ----

// A setting: its key, how its value is read, how it is stored and read back, and what it does for the page
// author (the settings reference, docs/settings.md, is written from this table).
struct Setting {
    // Matched without regard to case, so "UIEnable" finds "uienable".
    const char* key;
    // Used both to choose the parser for integer fields and as the type name in EmbedSettingsList.
    Kind kind;
    Setter set;
    Getter get;
    // Used only by EmbedSettingsList; it has no effect on setting or reading a value.
    const char* about;
};

// Expands to two template arguments: a pointer to the group member of CQenPlyr, and a pointer to
// the field inside the group's type, which decltype supplies.
#define KUB_MEMBER(group, field) &CQenPlyr::group, &decltype(CQenPlyr::group)::field
// The setter and the getter get the same member pair, so one row cannot write one field and read
// back another.
#define KUB_FIELD(key, kind, group, field, about)                                                                      \
    {                                                                                                                  \
        key, Kind::kind, &SetField<KUB_MEMBER(group, field), Kind::kind>, &GetField<KUB_MEMBER(group, field)>, about   \
    }
// Like KUB_FIELD, but the setter then runs the given effect.
#define KUB_FIELD_THEN(key, kind, group, field, effect, about)                                                         \
    {                                                                                                                  \
        key, Kind::kind, &SetFieldThen<KUB_MEMBER(group, field), Kind::kind, effect>,                                  \
            &GetField<KUB_MEMBER(group, field)>, about                                                                 \
    }

// FindSetting scans this table in order and takes the first match, so if a key appeared twice the
// later row would never be reached.
const Setting kSettings[] = {
    KUB_FIELD("uienable", Bool, nav, uienable,
              "1: the mouse and the keys navigate"),
    KUB_FIELD("pickenable", Bool, nav, pickenable,
              "1: clicks pick objects"),
    KUB_FIELD("gravityenable", Bool, nav, gravityenable,
              "1: the camera falls to the floor"),
    KUB_FIELD("cameracollisionenable", Bool, nav, cameracollisionenable,
              "1: the camera stops at walls and objects"),
    KUB_FIELD("openlinkinsamewindow", Bool, nav, openlinkinsamewindow,
              "1: part links open in the page's own window (\"_self\"), 0: in a new one"),
    KUB_FIELD("headlight", Bool, nav, headlight,
              "1: a light moves with the camera"),
    KUB_FIELD("walkthroughmode", Int, nav, walkthroughmode,
              "walk mode: 3 the control strip's buttons choose the navigation mode, 4 walk-through, 5 overview orbit"),
    KUB_FIELD("navigationmode", Int, nav, navigationmode,
              "navigation mode (in walk mode 3: 1 move, 2 pitch, 3 bank)"),
    KUB_FIELD("speed", Float, nav, speed,
              "navigation speed factor"),
    KUB_FIELD("gravity", Float, nav, gravity,
              "gravity strength"),
    KUB_FIELD_THEN("renderinghint", Int, display, renderinghint, AddWallAlphaHint,
              "rendering hint bits (0x10 sorted translucent walls, 0x80 mini-map, 0x200 mipmaps, 0x2000 plain drawing while dragging); 0x10 is added while \"wallalpha\" is not opaque"),
    KUB_FIELD("translationmode", Int, editing, translationmode,
              "what a drag does: 0 navigate, 1 move objects, 2 rotate objects"),
    KUB_FIELD("boundingbox", Bool, overlay, boundingbox,
              "1: the selected object shows its box"),
    KUB_FIELD("limitmotion", Bool, nav, limitmotion,
              "1: the camera stays between floor and ceiling"),
    KUB_FIELD("putonfloor", Bool, editing, putonfloor,
              "1: moved objects are put on the floor"),
    KUB_FIELD("floorspace", Float, editing, floorspace,
              "editing setting (-1 for none)"),
    KUB_FIELD("atelierunit", Float, editing, atelierunit,
              "editing unit"),
    KUB_FIELD("mousemode", Int, input, mousemode,
              "mouse mode (1 and 2: a click runs the clicked part's action)"),
    KUB_FIELD("hidebusymsg", Bool, load, hidebusymsg,
              "1: no busy message when a request arrives while a download runs"),
    KUB_FIELD("edgedraw", Int, display, edgedraw,
              "edge drawing"),
    KUB_FIELD("edgecolor", Int, display, edgecolor,
              "colour of drawn edges (0xAARRGGBB, read back as a signed integer)"),
    KUB_FIELD("guidemode", Int, display, guidemode,
              "guide image mode"),
    KUB_FIELD("gamepadmode", Int, pad, gamepadmode,
              "game pad mode"),
    KUB_FIELD("debugattribute", Bool, nav, debugattribute,
              "1: a click that matches no action of a part is reported"),
    KUB_FIELD_THEN("optimize", Int, display, optimize, ApplyOptimize,
              "optimisation bits (bit 1 also goes to the object table)"),
    KUB_FIELD("madoriwidth", Int, display, madoriwidth,
              "width of the floor-plan image in pixels (0: the view's)"),
    KUB_FIELD("madoriheight", Int, display, madoriheight,
              "height of the floor-plan image in pixels (0: the view's)"),
    KUB_FIELD("madoriformat", Text, display, madoriformat,
              "format of the floor-plan image (\"jpg\", \"png\", ...); at most 7 characters are kept"),
    KUB_FIELD("fogrange", Float, display, fogrange,
              "fog distance"),
    KUB_FIELD("fogcolor", Int, display, fogcolor,
              "fog colour (0xRRGGBB)"),
    KUB_FIELD("fogmode", Int, display, fogmode,
              "fog mode (0 off)"),
    KUB_FIELD("mirrorrange", Float, display, mirrorrange,
              "mirror distance"),
    KUB_FIELD("mirrormode", Int, display, mirrormode,
              "mirror mode (0 off)"),
    KUB_FIELD("shadowmode", Int, display, shadowmode,
              "shadow mode (0 off)"),
    KUB_FIELD("stereoseparation", Float, display, stereoseparation,
              "stereo eye separation"),
    KUB_FIELD("stereoconvergence", Float, display, stereoconvergence,
              "stereo convergence distance"),
    KUB_FIELD("stereomode", Int, display, stereomode,
              "stereo mode (0 off); quad-buffer stereo falls back to anaglyph on this machine"),
    KUB_FIELD("inspectionmode", Int, nav, inspectionmode,
              "inspection mode"),
    KUB_FIELD("useplayedanim", Bool, anim, useplayedanim,
              "1: played animation groups are recorded for their file and written to documents"),
    KUB_FIELD("floortex", Text, room, floortex,
              "texture of a generated floor"),
    KUB_FIELD("floorlig", Text, room, floorlig,
              "light map of a generated floor"),
    KUB_FIELD("floorref", Int, room, floorref,
              "reflection of a generated floor in percent"),
    KUB_FIELD("clickmodechange", Bool, editing, clickmodechange,
              "editing setting"),
    KUB_FIELD_THEN("extraui", Int, overlay, extraui, ApplyExtraUI,
              "on-screen tools, bits: 1 camera icon, 2 object handles, 4 control panel, 8 grouping modifier, 16 undo, 32 view-mode buttons, 64 material undo, 128 backdrop button; with 4, \"orvversion\" 0 becomes 1, and with 4 and 32 the requested view mode becomes 0"),
    KUB_FIELD_THEN("readonlymode", Int, editing, readonlymode, ApplyReadOnlyMode,
              "what the user may do, bits: 1 select objects, 2 move and turn them (by drag, by handle and through the page's setters), 4 use the delete handle, 8 use the copy handle; a bit left out forbids that; any bit besides 1 brings 1 with it; -1 (the default) allows everything"),
    KUB_FIELD("orvversion", Int, docs, orvversion,
              "newest Orv document minor version accepted (a newer one sends \"onorvversionerror\")"),
    KUB_FIELD("groundgrid", Bool, display, groundgrid,
              "1: the ground grid is drawn"),
    KUB_FIELD("savecamera", Bool, docs, savecamera,
              "1: documents carry the camera"),
    KUB_FIELD("selattr3d", Bool, editing, selattr3d,
              "editing setting"),
    KUB_FIELD("moveobjonmouse3d", Bool, editing, moveobjonmouse3d,
              "editing setting"),
    KUB_FIELD("moveabovefloor", Bool, editing, moveabovefloor,
              "editing setting"),
    KUB_FIELD("showexchangeicon", Bool, overlay, showexchangeicon,
              "1: the exchange icon shows"),
    KUB_FIELD_THEN("groupingmode", Bool, edit, groupingmode, ApplyGroupingMode,
              "1: grouping mode (a running measurement ends); 0 ends it and sends \"ongroupingmodeend\""),
    KUB_FIELD("usejoingesture", Bool, editing, usejoingesture,
              "grouping setting"),
    KUB_FIELD("hidecopyicon", Bool, overlay, hidecopyicon,
              "1: the copy icon is hidden"),
    KUB_FIELD("stviewwlkscl", Float, nav, stviewwlkscl,
              "overview wheel scale"),
    KUB_FIELD("stviewmovscl", Float, nav, stviewmovscl,
              "overview move scale"),
    KUB_FIELD("stviewrotscl", Float, nav, stviewrotscl,
              "overview rotate scale"),
    KUB_FIELD("stviewrxmax", Float, nav, stviewrxmax,
              "highest pitch in degrees"),
    KUB_FIELD("stviewrxmin", Float, nav, stviewrxmin,
              "lowest pitch in degrees"),
    KUB_FIELD("stviewrxlimit", Bool, nav, stviewrxlimit,
              "1: the pitch limits apply"),
    KUB_FIELD("tatamisize", Float, room, tatamisize,
              "tatami size"),
    KUB_FIELD("urmode", Bool, edit, urmode,
              "1: undo/redo mode: editing operations are refused and reported by \"onopinurmode\""),
    KUB_FIELD_THEN("initcamlatitude", Float, nav, initcamlatitude, MarkInitCamera,
              "initial camera latitude in degrees (setting it marks the initial camera as given)"),
    KUB_FIELD_THEN("initcamlongitude", Float, nav, initcamlongitude, MarkInitCamera,
              "initial camera longitude in degrees (setting it marks the initial camera as given)"),
    KUB_FIELD_THEN("initcamscale", Float, nav, initcamscale, MarkInitCamera,
              "initial camera distance factor (setting it marks the initial camera as given)"),
    KUB_FIELD("stviewwlktozoom", Bool, nav, stviewwlktozoom,
              "1: the wheel zooms in the overview"),
    KUB_FIELD_THEN("wallalpha", Float, display, wallalpha, AddWallAlphaHint,
              "wall opacity, 0 to 1; below 1 adds 0x10 to \"renderinghint\""),
    KUB_FIELD_THEN("hidewallmode", Bool, display, hidewallmode, ApplyHideWallMode,
              "1: walls between the camera and the room are hidden"),
    KUB_FIELD("flooralpha", Float, display, flooralpha,
              "floor opacity, 0 to 1"),
    {"innerviewmode", Kind::Int, SetInnerViewMode, GetInnerViewMode,
     "view mode asked for (-1 none); taken only with \"extraui\" bit 4, and reads back the view mode in use"},
    KUB_FIELD("useeasing", Bool, camera, useeasing,
              "1: scripted camera moves are eased"),
    KUB_FIELD_THEN("showbackdrop", Bool, display, showbackdrop, ApplyShowBackdrop,
              "1: the backdrop shows"),
    {"showctrlthresh", Kind::Int, SetShowCtrlThresh, GetShowCtrlThresh,
     "the control panel's show threshold; taken and read only with \"extraui\" bit 4 (else reads 0)"},
    {"supportedviewmode", Kind::Int, SetSupportedViewMode, GetSupportedViewMode,
     "the view modes the control panel offers; taken and read only with \"extraui\" bit 4 (else reads 0)"},
};

#undef KUB_FIELD
#undef KUB_FIELD_THEN

// Adding or removing a row breaks the build until this count is changed to match.
static_assert(std::size(kSettings) == 75, "the player has 75 setting keys");

// A linear, case-insensitive search; an unknown key gives nullptr, which both callers treat as "no
// setting".
const Setting* FindSetting(const char* key)
{
    for (const Setting& setting : kSettings)
        if (EqualsNoCase(key, setting.key)) return &setting;
    return nullptr;
}

// ---- The settings listed ----

const char* KindName(Kind kind)
{
    switch (kind) {
    case Kind::Bool:
        return "bool";
    case Kind::Int:
        return "int";
    case Kind::Float:
        return "float";
    case Kind::Text:
        return "text";
    }
    // Reached only for a value outside the enum; the listing then shows an empty type.
    return "";
}

} // namespace

// One entry per table row, in table order.
std::vector<EmbedSettingInfo> EmbedSettingsList()
{
    std::vector<EmbedSettingInfo> list;
    for (const Setting& setting : kSettings)
        list.push_back({setting.key, KindName(setting.kind), setting.about});
    return list;
}

// ---- SetProperty and GetProperty ----

void CQenPlyr::SetProperty(const char* key, const char* value)
{
    // A null key is ignored; nothing is stored and no effect runs.
    if (!key) return;
    // A null value is handled as an empty text, so every setter and CopyToSlot always get a valid
    // string.
    if (!value) value = "";
    // Settings are checked before the event handler keys, so if a key were in both tables, the
    // setting would win.
    if (const Setting* setting = FindSetting(key)) {
        setting->set(*this, value);
        return;
    }
    // The handler name is stored in the slot with the same index as its event. A key that matches
    // neither table is ignored without notice.
    for (int event = 0; event < kEventCount; ++event) {
        if (EqualsNoCase(key, EventHandlerKey(event))) {
            // The copy is bounded by kHandlerNameSize.
            CopyToSlot(host.handlerNames[event], kHandlerNameSize, value);
            return;
        }
    }
}

void CQenPlyr::GetProperty(const char* key, char* out) const
{
    // The buffer must hold kPropertyTextSize bytes, because up to that many are written into it.
    if (!out) return;
    // The buffer is cleared first, so a null or unknown key reads back as an empty text.
    out[0] = '\0';
    const Setting* setting = key ? FindSetting(key) : nullptr;
    // Only settings from the table can be read; handler names set through SetProperty cannot be
    // read back here.
    if (!setting) return;
    std::string text;
    setting->get(*this, text);
    // A text longer than the buffer is cut to fit by CopyToSlot.
    CopyToSlot(out, kPropertyTextSize, text.c_str());
}
