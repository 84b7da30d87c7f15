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

template <auto Field, Kind K> void SetField(CQenPlyr& player, const char* value)
{
    Store(player.*Field, K, value);
}
template <auto Field, Kind K, Effect Then> void SetFieldThen(CQenPlyr& player, const char* value)
{
    Store(player.*Field, K, value);
    Then(player);
}
template <auto Field> void GetField(const CQenPlyr& player, std::string& out)
{
    Read(player.*Field, out);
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
    if (WallAlphaByte(p.wallalpha) != 255) p.renderinghint |= 0x10u;
}

void ApplyOptimize(CQenPlyr& p)
{
    p.SetOptimize(p.optimize);
}

void ApplyExtraUI(CQenPlyr& p)
{
    if (!(p.extraui & 4)) return;
    if (p.orvversion == 0) p.orvversion = 1;
    if (p.extraui & 0x20) p.innerviewmode = 0;
}

// Bit 1 (select) comes with any other permission.
void ApplyReadOnlyMode(CQenPlyr& p)
{
    if (p.readonlymode & ~1) p.readonlymode |= 1;
}

void ApplyGroupingMode(CQenPlyr& p)
{
    if (!p.groupingmode) {
        p.Fire_OnGroupingModeEnd();
    } else if (p.measuring) {
        p.measuring = 0;
        if (p.extraui & 4) p.controlPanel.SetState(7, 0);
    }
    p.redrawRequest = 1;
}

void MarkInitCamera(CQenPlyr& p)
{
    p.initCamSet = 1;
}

void ApplyHideWallMode(CQenPlyr& p)
{
    if (p.files.empty()) return;
    if (p.extraui & 4) p.controlPanel.SetState(8, p.hidewallmode ? 0 : 1);
    p.CheckSegmentVisibility();
    p.redrawRequest = 1;
}

void ApplyShowBackdrop(CQenPlyr& p)
{
    if ((p.extraui & 0x84) == 0x84) p.controlPanel.SetState(12, p.showbackdrop);
    p.redrawRequest = 1;
}

// The requested view mode counts only with the control panel; it reads back as the mode in use.
void SetInnerViewMode(CQenPlyr& p, const char* value)
{
    if (p.extraui & 4) p.innerviewmode = p.GetPossibleViewMode(ParseInt(value));
}
void GetInnerViewMode(const CQenPlyr& p, std::string& out)
{
    Read(p.viewMode, out);
}

void SetShowCtrlThresh(CQenPlyr& p, const char* value)
{
    if (p.extraui & 4) p.controlPanel.showThreshold = ParseInt(value);
}
void GetShowCtrlThresh(const CQenPlyr& p, std::string& out)
{
    Read(p.extraui & 4 ? p.controlPanel.showThreshold : 0, out);
}

void SetSupportedViewMode(CQenPlyr& p, const char* value)
{
    if (!(p.extraui & 4)) return;
    p.controlPanel.supportedViewModes = ParseInt(value);
    if (p.innerviewmode != -1) p.innerviewmode = p.GetPossibleViewMode(p.innerviewmode);
}
void GetSupportedViewMode(const CQenPlyr& p, std::string& out)
{
    Read(p.extraui & 4 ? p.controlPanel.supportedViewModes : 0, out);
}

// ---- The settings table ----

struct Setting {
    const char* key;
    Setter set;
    Getter get;
};

#define KUB_FIELD(key, kind, field)                                                                                    \
    {                                                                                                                  \
        key, &SetField<&CQenPlyr::field, Kind::kind>, &GetField<&CQenPlyr::field>                                      \
    }
#define KUB_FIELD_THEN(key, kind, field, effect)                                                                       \
    {                                                                                                                  \
        key, &SetFieldThen<&CQenPlyr::field, Kind::kind, effect>, &GetField<&CQenPlyr::field>                          \
    }

const Setting kSettings[] = {
    KUB_FIELD("uienable", Bool, uienable),
    KUB_FIELD("pickenable", Bool, pickenable),
    KUB_FIELD("gravityenable", Bool, gravityenable),
    KUB_FIELD("cameracollisionenable", Bool, cameracollisionenable),
    KUB_FIELD("openlinkinsamewindow", Bool, openlinkinsamewindow),
    KUB_FIELD("headlight", Bool, headlight),
    KUB_FIELD("walkthroughmode", Int, walkthroughmode),
    KUB_FIELD("navigationmode", Int, navigationmode),
    KUB_FIELD("speed", Float, speed),
    KUB_FIELD("gravity", Float, gravity),
    KUB_FIELD_THEN("renderinghint", Int, renderinghint, AddWallAlphaHint),
    KUB_FIELD("translationmode", Int, translationmode),
    KUB_FIELD("boundingbox", Bool, boundingbox),
    KUB_FIELD("limitmotion", Bool, limitmotion),
    KUB_FIELD("putonfloor", Bool, putonfloor),
    KUB_FIELD("floorspace", Float, floorspace),
    KUB_FIELD("atelierunit", Float, atelierunit),
    KUB_FIELD("mousemode", Int, mousemode),
    KUB_FIELD("hidebusymsg", Bool, hidebusymsg),
    KUB_FIELD("edgedraw", Int, edgedraw),
    KUB_FIELD("edgecolor", Int, edgecolor),
    KUB_FIELD("guidemode", Int, guidemode),
    KUB_FIELD("gamepadmode", Int, gamepadmode),
    KUB_FIELD("debugattribute", Bool, debugattribute),
    KUB_FIELD_THEN("optimize", Int, optimize, ApplyOptimize),
    KUB_FIELD("madoriwidth", Int, madoriwidth),
    KUB_FIELD("madoriheight", Int, madoriheight),
    KUB_FIELD("madoriformat", Text, madoriformat),
    KUB_FIELD("fogrange", Float, fogrange),
    KUB_FIELD("fogcolor", Int, fogcolor),
    KUB_FIELD("fogmode", Int, fogmode),
    KUB_FIELD("mirrorrange", Float, mirrorrange),
    KUB_FIELD("mirrormode", Int, mirrormode),
    KUB_FIELD("shadowmode", Int, shadowmode),
    KUB_FIELD("stereoseparation", Float, stereoseparation),
    KUB_FIELD("stereoconvergence", Float, stereoconvergence),
    KUB_FIELD("stereomode", Int, stereomode),
    KUB_FIELD("inspectionmode", Int, inspectionmode),
    KUB_FIELD("useplayedanim", Bool, useplayedanim),
    KUB_FIELD("floortex", Text, floortex),
    KUB_FIELD("floorlig", Text, floorlig),
    KUB_FIELD("floorref", Int, floorref),
    KUB_FIELD("clickmodechange", Bool, clickmodechange),
    KUB_FIELD_THEN("extraui", Int, extraui, ApplyExtraUI),
    KUB_FIELD_THEN("readonlymode", Int, readonlymode, ApplyReadOnlyMode),
    KUB_FIELD("orvversion", Int, orvversion),
    KUB_FIELD("groundgrid", Bool, groundgrid),
    KUB_FIELD("savecamera", Bool, savecamera),
    KUB_FIELD("selattr3d", Bool, selattr3d),
    KUB_FIELD("moveobjonmouse3d", Bool, moveobjonmouse3d),
    KUB_FIELD("moveabovefloor", Bool, moveabovefloor),
    KUB_FIELD("showexchangeicon", Bool, showexchangeicon),
    KUB_FIELD_THEN("groupingmode", Bool, groupingmode, ApplyGroupingMode),
    KUB_FIELD("usejoingesture", Bool, usejoingesture),
    KUB_FIELD("hidecopyicon", Bool, hidecopyicon),
    KUB_FIELD("stviewwlkscl", Float, stviewwlkscl),
    KUB_FIELD("stviewmovscl", Float, stviewmovscl),
    KUB_FIELD("stviewrotscl", Float, stviewrotscl),
    KUB_FIELD("stviewrxmax", Float, stviewrxmax),
    KUB_FIELD("stviewrxmin", Float, stviewrxmin),
    KUB_FIELD("stviewrxlimit", Bool, stviewrxlimit),
    KUB_FIELD("tatamisize", Float, tatamisize),
    KUB_FIELD("urmode", Bool, urmode),
    KUB_FIELD_THEN("initcamlatitude", Float, initcamlatitude, MarkInitCamera),
    KUB_FIELD_THEN("initcamlongitude", Float, initcamlongitude, MarkInitCamera),
    KUB_FIELD_THEN("initcamscale", Float, initcamscale, MarkInitCamera),
    KUB_FIELD("stviewwlktozoom", Bool, stviewwlktozoom),
    KUB_FIELD_THEN("wallalpha", Float, wallalpha, AddWallAlphaHint),
    KUB_FIELD_THEN("hidewallmode", Bool, hidewallmode, ApplyHideWallMode),
    KUB_FIELD("flooralpha", Float, flooralpha),
    {"innerviewmode", SetInnerViewMode, GetInnerViewMode},
    KUB_FIELD("useeasing", Bool, useeasing),
    KUB_FIELD_THEN("showbackdrop", Bool, showbackdrop, ApplyShowBackdrop),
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
            CopyToSlot(handlerNames[event], kHandlerNameSize, value);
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
