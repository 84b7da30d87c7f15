// Embed parameters: the 75 settings and the 32 handler names that the page sets through the embed tag's
// attributes and the SetProperty and GetProperty scripting methods. One table of settings drives both methods;
// the handler keys come from the event table (ScriptEvents.h).
//
// Sections: parsing and storing | effects | the settings table | SetProperty and GetProperty

#include "QenPlyr.h"

#include <cmath>
#include <cstring>
#include <iterator>
#include <string>

#include "ScriptText.h"

namespace
{

// ---- Parsing and storing ----

// How a value text is read; the field's type then decides how it is stored.
enum class Kind { Bool, Int, Float, Text };

int32_t ParseNumber(Kind kind, const char* value)
{
    return kind == Kind::Bool ? ParseBool(value) : ParseInt(value);
}

void Store(int32_t& field, Kind kind, const char* value)
{
    field = ParseNumber(kind, value);
}
void Store(uint32_t& field, Kind kind, const char* value)
{
    field = static_cast<uint32_t>(ParseNumber(kind, value));
}
void Store(uint8_t& field, Kind kind, const char* value)
{
    field = static_cast<uint8_t>(ParseNumber(kind, value));
}
void Store(float& field, Kind, const char* value)
{
    field = ParseFloat(value);
}
void Store(std::string& field, Kind, const char* value)
{
    field = value;
}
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
    out = FormatInt(static_cast<int32_t>(field));
}
void Read(uint8_t field, std::string& out)
{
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
    Store((player.*Group).*Field, K, value);
}
template <auto Group, auto Field, Kind K, Effect Then> void SetFieldThen(CQenPlyr& player, const char* value)
{
    Store((player.*Group).*Field, K, value);
    Then(player);
}
template <auto Group, auto Field> void GetField(const CQenPlyr& player, std::string& out)
{
    Read((player.*Group).*Field, out);
}

// ---- Effects ----

// The wall opacity as a byte, as the renderer keeps it: value x 255 + 0.5, truncated, low 8 bits. Values that
// have no such integer (not finite, or far out of range) read as transparent.
int WallAlphaByte(float alpha)
{
    const float scaled = alpha * 255.0f + 0.5f;
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 2147483648.0f) return 0;
    return static_cast<int>(scaled) & 0xFF;
}

// Translucent walls need the sorted drawing pass; the hint stays once set.
void AddWallAlphaHint(CQenPlyr& p)
{
    if (WallAlphaByte(p.display.wallalpha) != 255) p.display.renderinghint |= 0x10u;
}

void ApplyOptimize(CQenPlyr& p)
{
    p.SetOptimize(p.display.optimize);
}

void ApplyExtraUI(CQenPlyr& p)
{
    if (!(p.overlay.extraui & 4)) return;
    if (p.docs.orvversion == 0) p.docs.orvversion = 1;
    if (p.overlay.extraui & 0x20) p.camera.innerviewmode = 0;
}

// Bit 1 (select) comes with any other permission.
void ApplyReadOnlyMode(CQenPlyr& p)
{
    if (p.editing.readonlymode & ~1) p.editing.readonlymode |= 1;
}

void ApplyGroupingMode(CQenPlyr& p)
{
    if (!p.edit.groupingmode) {
        p.Fire_OnGroupingModeEnd();
    } else if (p.edit.measuring) {
        p.edit.measuring = 0;
        if (p.overlay.extraui & 4) p.controlPanel.SetState(7, 0);
    }
    p.draw.redrawRequest = 1;
}

void MarkInitCamera(CQenPlyr& p)
{
    p.nav.initCamSet = 1;
}

void ApplyHideWallMode(CQenPlyr& p)
{
    if (p.scene.files.empty()) return;
    if (p.overlay.extraui & 4) p.controlPanel.SetState(8, p.display.hidewallmode ? 0 : 1);
    p.CheckSegmentVisibility();
    p.draw.redrawRequest = 1;
}

void ApplyShowBackdrop(CQenPlyr& p)
{
    if ((p.overlay.extraui & 0x84) == 0x84) p.controlPanel.SetState(12, p.display.showbackdrop);
    p.draw.redrawRequest = 1;
}

// The requested view mode counts only with the control panel; it reads back as the mode in use.
void SetInnerViewMode(CQenPlyr& p, const char* value)
{
    if (p.overlay.extraui & 4) p.camera.innerviewmode = p.GetPossibleViewMode(ParseInt(value));
}
void GetInnerViewMode(const CQenPlyr& p, std::string& out)
{
    Read(p.view.viewMode, out);
}

void SetShowCtrlThresh(CQenPlyr& p, const char* value)
{
    if (p.overlay.extraui & 4) p.controlPanel.showThreshold = ParseInt(value);
}
void GetShowCtrlThresh(const CQenPlyr& p, std::string& out)
{
    Read(p.overlay.extraui & 4 ? p.controlPanel.showThreshold : 0, out);
}

void SetSupportedViewMode(CQenPlyr& p, const char* value)
{
    if (!(p.overlay.extraui & 4)) return;
    p.controlPanel.supportedViewModes = ParseInt(value);
    if (p.camera.innerviewmode != -1) p.camera.innerviewmode = p.GetPossibleViewMode(p.camera.innerviewmode);
}
void GetSupportedViewMode(const CQenPlyr& p, std::string& out)
{
    Read(p.overlay.extraui & 4 ? p.controlPanel.supportedViewModes : 0, out);
}

// ---- The settings table ----

struct Setting {
    const char* key;
    Setter set;
    Getter get;
};

#define KUB_MEMBER(group, field) &CQenPlyr::group, &decltype(CQenPlyr::group)::field
#define KUB_FIELD(key, kind, group, field)                                                                             \
    {                                                                                                                  \
        key, &SetField<KUB_MEMBER(group, field), Kind::kind>, &GetField<KUB_MEMBER(group, field)>                      \
    }
#define KUB_FIELD_THEN(key, kind, group, field, effect)                                                                \
    {                                                                                                                  \
        key, &SetFieldThen<KUB_MEMBER(group, field), Kind::kind, effect>, &GetField<KUB_MEMBER(group, field)>          \
    }

const Setting kSettings[] = {
    KUB_FIELD("uienable", Bool, nav, uienable),
    KUB_FIELD("pickenable", Bool, nav, pickenable),
    KUB_FIELD("gravityenable", Bool, nav, gravityenable),
    KUB_FIELD("cameracollisionenable", Bool, nav, cameracollisionenable),
    KUB_FIELD("openlinkinsamewindow", Bool, nav, openlinkinsamewindow),
    KUB_FIELD("headlight", Bool, nav, headlight),
    KUB_FIELD("walkthroughmode", Int, nav, walkthroughmode),
    KUB_FIELD("navigationmode", Int, nav, navigationmode),
    KUB_FIELD("speed", Float, nav, speed),
    KUB_FIELD("gravity", Float, nav, gravity),
    KUB_FIELD_THEN("renderinghint", Int, display, renderinghint, AddWallAlphaHint),
    KUB_FIELD("translationmode", Int, editing, translationmode),
    KUB_FIELD("boundingbox", Bool, overlay, boundingbox),
    KUB_FIELD("limitmotion", Bool, nav, limitmotion),
    KUB_FIELD("putonfloor", Bool, editing, putonfloor),
    KUB_FIELD("floorspace", Float, editing, floorspace),
    KUB_FIELD("atelierunit", Float, editing, atelierunit),
    KUB_FIELD("mousemode", Int, input, mousemode),
    KUB_FIELD("hidebusymsg", Bool, load, hidebusymsg),
    KUB_FIELD("edgedraw", Int, display, edgedraw),
    KUB_FIELD("edgecolor", Int, display, edgecolor),
    KUB_FIELD("guidemode", Int, display, guidemode),
    KUB_FIELD("gamepadmode", Int, pad, gamepadmode),
    KUB_FIELD("debugattribute", Bool, nav, debugattribute),
    KUB_FIELD_THEN("optimize", Int, display, optimize, ApplyOptimize),
    KUB_FIELD("madoriwidth", Int, display, madoriwidth),
    KUB_FIELD("madoriheight", Int, display, madoriheight),
    KUB_FIELD("madoriformat", Text, display, madoriformat),
    KUB_FIELD("fogrange", Float, display, fogrange),
    KUB_FIELD("fogcolor", Int, display, fogcolor),
    KUB_FIELD("fogmode", Int, display, fogmode),
    KUB_FIELD("mirrorrange", Float, display, mirrorrange),
    KUB_FIELD("mirrormode", Int, display, mirrormode),
    KUB_FIELD("shadowmode", Int, display, shadowmode),
    KUB_FIELD("stereoseparation", Float, display, stereoseparation),
    KUB_FIELD("stereoconvergence", Float, display, stereoconvergence),
    KUB_FIELD("stereomode", Int, display, stereomode),
    KUB_FIELD("inspectionmode", Int, nav, inspectionmode),
    KUB_FIELD("useplayedanim", Bool, anim, useplayedanim),
    KUB_FIELD("floortex", Text, room, floortex),
    KUB_FIELD("floorlig", Text, room, floorlig),
    KUB_FIELD("floorref", Int, room, floorref),
    KUB_FIELD("clickmodechange", Bool, editing, clickmodechange),
    KUB_FIELD_THEN("extraui", Int, overlay, extraui, ApplyExtraUI),
    KUB_FIELD_THEN("readonlymode", Int, editing, readonlymode, ApplyReadOnlyMode),
    KUB_FIELD("orvversion", Int, docs, orvversion),
    KUB_FIELD("groundgrid", Bool, display, groundgrid),
    KUB_FIELD("savecamera", Bool, docs, savecamera),
    KUB_FIELD("selattr3d", Bool, editing, selattr3d),
    KUB_FIELD("moveobjonmouse3d", Bool, editing, moveobjonmouse3d),
    KUB_FIELD("moveabovefloor", Bool, editing, moveabovefloor),
    KUB_FIELD("showexchangeicon", Bool, overlay, showexchangeicon),
    KUB_FIELD_THEN("groupingmode", Bool, edit, groupingmode, ApplyGroupingMode),
    KUB_FIELD("usejoingesture", Bool, editing, usejoingesture),
    KUB_FIELD("hidecopyicon", Bool, overlay, hidecopyicon),
    KUB_FIELD("stviewwlkscl", Float, nav, stviewwlkscl),
    KUB_FIELD("stviewmovscl", Float, nav, stviewmovscl),
    KUB_FIELD("stviewrotscl", Float, nav, stviewrotscl),
    KUB_FIELD("stviewrxmax", Float, nav, stviewrxmax),
    KUB_FIELD("stviewrxmin", Float, nav, stviewrxmin),
    KUB_FIELD("stviewrxlimit", Bool, nav, stviewrxlimit),
    KUB_FIELD("tatamisize", Float, room, tatamisize),
    KUB_FIELD("urmode", Bool, edit, urmode),
    KUB_FIELD_THEN("initcamlatitude", Float, nav, initcamlatitude, MarkInitCamera),
    KUB_FIELD_THEN("initcamlongitude", Float, nav, initcamlongitude, MarkInitCamera),
    KUB_FIELD_THEN("initcamscale", Float, nav, initcamscale, MarkInitCamera),
    KUB_FIELD("stviewwlktozoom", Bool, nav, stviewwlktozoom),
    KUB_FIELD_THEN("wallalpha", Float, display, wallalpha, AddWallAlphaHint),
    KUB_FIELD_THEN("hidewallmode", Bool, display, hidewallmode, ApplyHideWallMode),
    KUB_FIELD("flooralpha", Float, display, flooralpha),
    {"innerviewmode", SetInnerViewMode, GetInnerViewMode},
    KUB_FIELD("useeasing", Bool, camera, useeasing),
    KUB_FIELD_THEN("showbackdrop", Bool, display, showbackdrop, ApplyShowBackdrop),
    {"showctrlthresh", SetShowCtrlThresh, GetShowCtrlThresh},
    {"supportedviewmode", SetSupportedViewMode, GetSupportedViewMode},
};

#undef KUB_FIELD
#undef KUB_FIELD_THEN

static_assert(std::size(kSettings) == 75, "the player has 75 setting keys");

const Setting* FindSetting(const char* key)
{
    for (const Setting& setting : kSettings)
        if (EqualsNoCase(key, setting.key)) return &setting;
    return nullptr;
}

} // namespace

// ---- SetProperty and GetProperty ----

void CQenPlyr::SetProperty(const char* key, const char* value)
{
    if (!key) return;
    if (!value) value = "";
    if (const Setting* setting = FindSetting(key)) {
        setting->set(*this, value);
        return;
    }
    for (int event = 0; event < kEventCount; ++event) {
        if (EqualsNoCase(key, EventHandlerKey(event))) {
            CopyToSlot(host.handlerNames[event], kHandlerNameSize, value);
            return;
        }
    }
}

void CQenPlyr::GetProperty(const char* key, char* out) const
{
    if (!out) return;
    out[0] = '\0';
    const Setting* setting = key ? FindSetting(key) : nullptr;
    if (!setting) return;
    std::string text;
    setting->get(*this, text);
    CopyToSlot(out, kPropertyTextSize, text.c_str());
}
