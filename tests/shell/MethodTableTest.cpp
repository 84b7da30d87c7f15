// The method table held against a transcription of the page's method list kept here in its own notation (the
// notation page authors are given: argument letters t, t?, i, b, f and -, result words, the function when it is
// not sf followed by the name), and against the four families of exported functions. A row typed wrong in the
// table, a row out of place or a function in the wrong family fails here with the row named.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "MethodTable.h"
#include "tools/MethodDocs.h"

namespace
{

// "index | name | arguments | result | function", as page authors read it.
const char* const kTranscription = R"(
0 | NavigationMode | i | none
1 | WalkThroughMode | i | none
2 | SetAntiAliasing | i | none
3 | SetEnvMapping | i | none
4 | Speed | f | none
5 | Stop | none | none
6 | StopAnimation | none | none | `sfStop`
7 | Pause | none | none
8 | Play | none | none
9 | PlayAnimationGroup | i | none
10 | PlayAnimationFrame | i, i | none
11 | Redraw | none | none | `sfDraw`
12 | SetAttributeColor | t, i, i, i | none
13 | SetAttributeTexture | t, t | none
14 | Home | none | none
15 | Straighten | none | none
16 | SetCameraPosition | f, f, f | none
17 | CameraPositionX | none | number | `sfGetCameraPosition` (first value)
18 | CameraPositionY | none | number | `sfGetCameraPosition` (second value)
19 | CameraPositionZ | none | number | `sfGetCameraPosition` (third value)
20 | SetCameraRotation | f, f, f | none
21 | CameraRotationX | none | number | `sfGetCameraRotation` (first value)
22 | CameraRotationY | none | number | `sfGetCameraRotation` (second value)
23 | CameraRotationZ | none | number | `sfGetCameraRotation` (third value)
24 | MoveCamera | f, f, f | none
25 | GoForward | f | none
26 | TurnLeftRight | f | none
27 | ProjectionAngle | f | none
28 | ProjectionDistance | f | none
29 | DrawBox | i, i | none
30 | AddKUB | t, i, i | none
31 | AddObject | t | none
32 | DeleteObject | none | none
33 | DeselectObject | none | none
34 | SetBoundingBox | b | none
35 | SetObjectLock | b | none
36 | GetObjectLock | none | flag
37 | SetObjectCollision | b | none
38 | GetObjectCollision | none | flag
39 | TranslationMode | i | none
40 | SetMoveAxis | i, i, i | none
41 | SetRotationAxis | i, i, i | none
42 | SetRotationIncrement | f | none
43 | TurnObject | f, f, f | none
44 | SetObjectScale | f, f, f | none
45 | GetObjectScale | none | "%f,%f,%f", starts at 1.0
46 | SetObjectSize | f, f, f | none
47 | GetObjectSize | none | "%.3f,%.3f,%.3f"
48 | SetObjectTexture | t, t | none
49 | SetObjectColor | t, i, i, i | none
50 | Print | none | none
51 | Capture | none | none
52 | ZoomIn | none | none
53 | ZoomOut | none | none
54 | ZoomDefault | none | none
55 | SetCameraMode | i | none
56 | SetCameraHeight | f | none
57 | SetTopView | i | none
58 | RotateCameraView | f | none
59 | GetSceneInfo | none | player text
60 | SetLightColor | t, i, i, i | none
61 | SetLightIntensity | t, i | none
62 | SetAction | t | none
63 | GetAnimationProgress | i | int
64 | SetAnimationProgress | i, i | none
65 | GetGamma | none | number
66 | SetGamma | f | none
67 | IncGamma | none | none
68 | DecGamma | none | none
69 | Connect | t, - | int (also without the text)
70 | Disconnect | none | none
71 | Reload | t | none
72 | GetCameraAnimation | none | player text
73 | SetObjectVisibility | t, b | none
74 | SetAttributeVisibility | t, b | none
75 | SetObjectAppearance | t, i | none
76 | SetAttributeAppearance | t, i | none
77 | PrintWithLogoText | t, i, i, t, i, i, i, i | none
78 | AddObjectAt | t, f, f, f, f, f, f | none
79 | AddObjectAhead | t, f | none
80 | IsBusy | none | flag
81 | SetEdgeDraw | i | none
82 | SetEdgeColor | i | none
83 | ShowLayout | i | none
84 | SetObjectPosition | f, f, f | none
85 | GetObjectPosition | none | "%.3f,%.3f,%.3f"
86 | SetObjectRotation | f, f, f | none
87 | GetObjectRotation | none | "%.3f,%.3f,%.3f"
88 | SetCameraPosRevised | f, f, f | none
89 | GetCameraPosRevised | none | "%.3f,%.3f,%.3f"
90 | GetSceneScale | none | number, starts at 1.0
91 | PlayAnimationOfSelected | i | none
92 | PlayAnimationOfName | t, i | none
93 | GuideMode | i | none | `sfSetGuideMode`
94 | ShowGuide | i | none
95 | GuideImage | t | none
96 | SetObjectAlpha | t, i | none
97 | SetAttributeAlpha | t, i | none
98 | HDCapture | i, i | none
99 | BeginUpdate | none | none
100 | EndUpdate | none | none
101 | ApplyFilter | i, i, i, i, i | none
102 | ResetFilter | none | none
103 | SetGridProperty | f, f, i | none
104 | SetGridGeometry | f, f, f, f, f | none
105 | ShowGrid | b | none
106 | GetAttributeTexture | t | buffer text (also without the text)
107 | GetAttributeColor | t | int (also without the text)
108 | GetObjectTexture | t | buffer text (also without the text)
109 | GetObjectColor | t | int (also without the text)
110 | SetSceneInfo | t | none
111 | StopAnimationGroup | i | none
112 | GetAnimationFrame | i | int
113 | SaveOrvLocal | t | buffer text (also without the text)
114 | LoadOrvLocal | none | buffer text
115 | ReloadWithZUP | t, t | none
116 | MoveCameraRevised | f, f, f | none
117 | FireAimingEvent | none | none
118 | GetProjectionAngle | none | number
119 | RemapAttributeTexture | t | none
120 | RemapObjectTexture | t | none
121 | SetAttributeMaterial | t, i, i | none
122 | SetObjectMaterial | t, i, i | none
123 | GetAttributeMaterial | t, i | int (also without the text)
124 | GetObjectMaterial | t, i | int (also without the text)
125 | SetAttributeMap | t, i, t? | none
126 | SetObjectMap | t, i, t? | none
127 | GetAttributeMap | t, i | buffer text (also without the text)
128 | GetObjectMap | t, i | buffer text (also without the text)
129 | SetSelObj | i | none | `sfSetSelectedObject`
130 | GetSelObj | none | int | `sfGetSelectedObject`
131 | GetObjectCenter | none | "%.3f,%.3f,%.3f"
132 | EnableControl | i | none
133 | BlinkAttribute | t, - | none
134 | ModulateSceneBrightness | f, f, f, f, f, f, f | none
135 | ResetSceneBrightness | none | none
136 | AddKUBAt | t, t, f, f, f, f, f, f, f, f, f | none
137 | PrintWithForm | t, i, i, i, i | none
138 | ArgOfOnClick | i | none
139 | UpdateMadori | none | none
140 | GetMadori | none | player text
141 | SetMyChunk | t, t | none
142 | GetMyChunk | t | player text
143 | ResetMyChunk | none | none
144 | GetAnimationProgressF | i | number
145 | SetAnimationProgressF | i, f | none
146 | SetFogParameter | f, i | none
147 | SetFogMode | i | none
148 | SetMirrorParameter | f | none
149 | SetMirrorMode | i | none
150 | SetShadowMode | i | none
151 | SetStereoParameter | f, f | none
152 | SetStereoMode | i | none
153 | SetFullScreenMode | i, i, i | none
154 | GetSceneBox | none | "%.3f,%.3f,%.3f,%.3f,%.3f,%.3f"
155 | SetBkColor | i, i | none
156 | GetBkColor | i | int
157 | SetBkImage | i, t | none
158 | GetBkImage | i | buffer text
159 | PrintWithForm2 | t, i, i, i, i, i | none
160 | SetProperty | t, t | none
161 | GetProperty | t | buffer text (also without the text)
162 | Print2 | i | none
163 | DeleteObjectByName | t, i | none
164 | SetAttributeMap2 | t, i, t?, t? | none
165 | SetObjectMap2 | t, i, t?, t? | none
166 | GetKubNames | none | player text
167 | SetKubMaterial | i, t, i, i | none
168 | GetKubMaterial | i, t, i | int (also without the text)
169 | SetKubMap | i, t, i, t?, t? | none
170 | GetKubMap | i, t, i | buffer text (also without the text)
171 | MakeThumbnail | i, i, i, t | none
172 | GetThumbnail | none | player text
173 | CreateMadori | t, t?, t?, t?, f, f, f, f, f, t? | none
174 | SetChildObjectScale | i, f, f, f | none
175 | GetChildObjectScale | i | "%f,%f,%f", starts at 1.0
176 | HTML5Test | t? | none
177 | ResetAnimationOfSelected | none | none
178 | CopySelectedObject | f, f, f | none
179 | MergeToRoom | t, t (no count test) | none
180 | ParseCPXML | t (no count test) | none
181 | NotifyMouseWheel | i, i, i | int
182 | SelectAttribute | t | none
183 | GetSelAttr | none | buffer text
184 | SetSelAttr | t | none
185 | GetWallExtent | none | buffer text
186 | SetFurnInfo | t, t | none
187 | GetVersion | none | buffer text
188 | PreSetMetaData | t | none
189 | SetMetaData | t | none
190 | GetMetaData | none | player text
191 | AddHeader | t | none
192 | MessageBox | t, t, i | int
193 | SetBackDrop | t, f, f, f, f, f | none
194 | GetObjectNoFromMetaData | t | int
195 | DeleteObjectByNo | i | none
196 | ExchangeMetaData | t, t | none
197 | GetOrvInfo | none | player text
198 | SetAttributeMetaData | i, t, t | none
199 | GetAttributeMetaData | i, t | player text
200 | GetOrvInfo2 | none | player text
201 | GetArea | t, i | number (also without the text)
202 | MapJSON | none | player text
203 | UnmapJSON | t | none
204 | SetWallParameter | t | none
205 | GetWallParameter | none | player text
206 | AttachKUBToWall | t, t, f, f, f | none
207 | GetObjectParameter | none | player text
208 | AddObjectWithParameter | t, t | none
209 | ResetParentWindowRgn | none | none
210 | GetAttributeList | i, t | player text (also without the text)
211 | GetGroupList | none | player text
212 | SetMetaDataByNo | i, t | none
213 | GetMetaDataByNo | i | player text
214 | SetGrpData | t | none
215 | GetGrpData | none | player text
216 | SetSequence | t | none
217 | GetSequence | i, t | player text
218 | MoveObject | f, f, f | none
219 | Undo | none | int
220 | Redo | none | int
221 | ApplyVariation | t | none
222 | SetInitCamParam | f, f, f | none
223 | SetChildObjectRotation | i, f, f, f | none
224 | GetChildObjectRotation | i (no count test) | "%.3f,%.3f,%.3f"
225 | ShowOverviewAxis | i | none
226 | UpdateFilePath | t | none
)";

const std::vector<std::string> kDirect = {
    "sfNavigationMode",
    "sfWalkThroughMode",
    "sfSetAntiAliasing",
    "sfSetEnvMapping",
    "sfSpeed",
    "sfSetProperty",
    "sfGetProperty",
    "sfGetVersion",
    "sfReload",
    "sfGetCameraAnimation",
    "sfGetAnimationFrame",
    "sfReloadWithZUP",
    "sfEnableControl",
    "sfArgOfOnClick",
    "sfGetSceneBox",
    "sfHTML5Test",
    "sfAddHeader",
    "sfMessageBox",
    "sfResetParentWindowRgn",
    "sfCapture",
    "sfGetMadori",
    "sfPrintWithForm2",
    "sfPrint2",
    "sfMakeThumbnail",
    "sfGetThumbnail",
    "sfParseCPXML",
    "sfShowOverviewAxis",
    "sfGetCameraPosition",
    "sfGetCameraRotation",
    "sfGetObjectLock",
    "sfSetObjectCollision",
    "sfGetObjectCollision",
    "sfSetMoveAxis",
    "sfSetRotationAxis",
    "sfSetRotationIncrement",
    "sfGetObjectScale",
    "sfGetObjectSize",
    "sfGetObjectPosition",
    "sfGetObjectRotation",
    "sfGetCameraPosRevised",
    "sfBeginUpdate",
    "sfEndUpdate",
    "sfGetAttributeTexture",
    "sfGetAttributeColor",
    "sfGetObjectTexture",
    "sfGetObjectColor",
    "sfSetAttributeMaterial",
    "sfSetObjectMaterial",
    "sfGetAttributeMaterial",
    "sfGetObjectMaterial",
    "sfSetAttributeMap",
    "sfSetObjectMap",
    "sfGetAttributeMap",
    "sfGetObjectMap",
    "sfGetObjectCenter",
    "sfModulateSceneBrightness",
    "sfSetBkColor",
    "sfGetBkColor",
    "sfSetBkImage",
    "sfGetBkImage",
    "sfGetKubMaterial",
    "sfGetKubMap",
    "sfGetChildObjectScale",
    "sfSelectAttribute",
    "sfGetSelAttr",
    "sfSetSelAttr",
    "sfPreSetMetaData",
    "sfSetMetaData",
    "sfGetMetaData",
    "sfSetBackDrop",
    "sfGetObjectNoFromMetaData",
    "sfDeleteObjectByNo",
    "sfExchangeMetaData",
    "sfSetAttributeMetaData",
    "sfGetAttributeMetaData",
    "sfAttachKUBToWall",
    "sfAddObjectWithParameter",
    "sfSetMetaDataByNo",
    "sfGetMetaDataByNo",
    "sfApplyVariation",
    "sfSetInitCamParam",
    "sfSetChildObjectRotation",
    "sfGetChildObjectRotation",
    "sfGetWallExtent",
    "sfSetWallParameter",
    "sfGetWallParameter",
    "sfGetSceneInfo",
    "sfSetSceneInfo",
    "sfSaveOrvLocal",
    "sfLoadOrvLocal",
    "sfSetMyChunk",
    "sfGetMyChunk",
    "sfResetMyChunk",
    "sfGetKubNames",
    "sfSetFurnInfo",
    "sfGetOrvInfo",
    "sfGetOrvInfo2",
    "sfUnmapJSON",
    "sfSetGrpData",
    "sfSetSequence",
    "sfUpdateFilePath",
    "sfMapJSON",
    "sfGetObjectParameter",
    "sfGetAttributeList",
    "sfGetGroupList",
    "sfGetGrpData",
    "sfGetSequence",
};
const std::vector<std::string> kBracketed = {
    "sfStop",
    "sfPause",
    "sfPlay",
    "sfPlayAnimationGroup",
    "sfPlayAnimationFrame",
    "sfDrawBox",
    "sfAddKUB",
    "sfSetAnimationProgress",
    "sfPlayAnimationOfSelected",
    "sfPlayAnimationOfName",
    "sfStopAnimationGroup",
    "sfSetAnimationProgressF",
    "sfSetFullScreenMode",
    "sfResetAnimationOfSelected",
    "sfDrawScene",
    "sfDraw",
    "sfSetGamma",
    "sfIncGamma",
    "sfDecGamma",
    "sfSetEdgeDraw",
    "sfSetEdgeColor",
    "sfShowLayout",
    "sfSetGuideMode",
    "sfGuideImage",
    "sfHDCapture",
    "sfSetGridProperty",
    "sfSetGridGeometry",
    "sfShowGrid",
    "sfUpdateMadori",
    "sfSetFogParameter",
    "sfSetFogMode",
    "sfSetMirrorParameter",
    "sfSetMirrorMode",
    "sfSetShadowMode",
    "sfSetStereoParameter",
    "sfSetStereoMode",
    "sfSetAttributeColor",
    "sfSetAttributeTexture",
    "sfHome",
    "sfStraighten",
    "sfSetCameraPosition",
    "sfSetCameraRotation",
    "sfMoveCamera",
    "sfGoForward",
    "sfTurnLeftRight",
    "sfProjectionAngle",
    "sfProjectionDistance",
    "sfAddObject",
    "sfDeleteObject",
    "sfDeselectObject",
    "sfSetBoundingBox",
    "sfSetObjectLock",
    "sfTranslationMode",
    "sfTurnObject",
    "sfSetObjectScale",
    "sfSetObjectSize",
    "sfSetObjectTexture",
    "sfSetObjectColor",
    "sfSetCameraMode",
    "sfZoomIn",
    "sfZoomOut",
    "sfZoomDefault",
    "sfSetCameraHeight",
    "sfSetTopView",
    "sfRotateCameraView",
    "sfSetLightColor",
    "sfSetLightIntensity",
    "sfSetAction",
    "sfSetObjectVisibility",
    "sfSetAttributeVisibility",
    "sfSetObjectAppearance",
    "sfSetAttributeAppearance",
    "sfAddObjectAt",
    "sfAddObjectAhead",
    "sfSetObjectPosition",
    "sfSetObjectRotation",
    "sfSetCameraPosRevised",
    "sfShowGuide",
    "sfSetObjectAlpha",
    "sfSetAttributeAlpha",
    "sfApplyFilter",
    "sfResetFilter",
    "sfMoveCameraRevised",
    "sfFireAimingEvent",
    "sfRemapAttributeTexture",
    "sfRemapObjectTexture",
    "sfSetSelectedObject",
    "sfBlinkAttribute",
    "sfResetSceneBrightness",
    "sfAddKUBAt",
    "sfDeleteObjectByName",
    "sfSetAttributeMap2",
    "sfSetObjectMap2",
    "sfSetKubMaterial",
    "sfSetKubMap",
    "sfSetChildObjectScale",
    "sfCopySelectedObject",
    "sfMoveObject",
    "sfMergeToRoom",
};
const std::vector<std::string> kSpecial = {
    "sfPrint",
    "sfGetGamma",
    "sfGetAnimationProgress",
    "sfGetAnimationProgressF",
    "sfIsBusy",
    "sfGetSceneScale",
    "sfGetProjectionAngle",
    "sfGetSelectedObject",
    "sfNotifyMouseWheel",
    "sfUndo",
    "sfRedo",
    "sfGetArea",
    "sfCreateMadori",
};
const std::vector<std::string> kEmpty = {"sfConnect", "sfDisconnect", "sfPrintWithLogoText", "sfPrintWithForm"};

struct Expected {
    int index = 0;
    std::string name, args, result, function;
};

std::string Trim(const std::string& s)
{
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

std::vector<Expected> Transcription()
{
    std::vector<Expected> rows;
    std::istringstream in(kTranscription);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        std::vector<std::string> cells;
        std::istringstream cellsIn(line);
        std::string cell;
        while (std::getline(cellsIn, cell, '|'))
            cells.push_back(Trim(cell));
        cells.resize(5);
        rows.push_back({std::stoi(cells[0]), cells[1], cells[2], cells[3], cells[4]});
    }
    return rows;
}

// The table's arguments in the transcription's letters, the count-test mark written after them.
std::string Letters(const kub_method::MethodInfo& m)
{
    if (m.argCount == 0) return "none";
    std::string letters;
    for (int k = 0; k < m.argCount; ++k) {
        if (k) letters += ", ";
        switch (m.args[k]) {
        case kub_method::ArgKind::Text:
            letters += "t";
            break;
        case kub_method::ArgKind::OptionalText:
            letters += "t?";
            break;
        case kub_method::ArgKind::Integer:
            letters += "i";
            break;
        case kub_method::ArgKind::Flag:
            letters += "b";
            break;
        case kub_method::ArgKind::Number:
            letters += "f";
            break;
        case kub_method::ArgKind::Unused:
            letters += "-";
            break;
        }
    }
    if (m.mark == kub_method::Mark::no_count_test) letters += " (no count test)";
    return letters;
}

// The transcription's result words for a row of the table.
std::string ResultWords(const kub_method::MethodInfo& m)
{
    using kub_method::ResultKind;
    std::string words;
    switch (m.result) {
    case ResultKind::None:
        words = "none";
        break;
    case ResultKind::Int:
        words = "int";
        break;
    case ResultKind::Flag:
        words = "flag";
        break;
    case ResultKind::Number:
        words = m.start == 1.0f ? "number, starts at 1.0" : "number";
        break;
    case ResultKind::BufferText:
        words = "buffer text";
        break;
    case ResultKind::PlayerText:
        words = "player text";
        break;
    case ResultKind::Formatted:
        words = std::string("\"") + m.format + "\"" + (m.start == 1.0f ? ", starts at 1.0" : "");
        break;
    }
    if (m.mark == kub_method::Mark::result_without_text) words += " (also without the text)";
    return words;
}

std::string FunctionWords(const kub_method::MethodInfo& m)
{
    if (m.function == std::string("sf") + m.name) return "";
    std::string words = std::string("`") + m.function + "`";
    if (m.outCount == 3 && m.result == kub_method::ResultKind::Number) {
        const char* nth[] = {"first", "second", "third"};
        words += std::string(" (") + nth[m.pick] + " value)";
    }
    return words;
}

TEST(MethodTable, EveryRowMatchesTheTranscription)
{
    const std::vector<Expected> rows = Transcription();
    ASSERT_EQ(rows.size(), 227u);
    for (int k = 0; k < kub_method::kMethodCount; ++k) {
        const kub_method::MethodInfo& m = kub_method::kMethods[k];
        const Expected& e = rows[static_cast<size_t>(k)];
        SCOPED_TRACE("row " + std::to_string(k) + " " + e.name);
        EXPECT_EQ(m.index, e.index);
        EXPECT_EQ(m.name, e.name);
        EXPECT_EQ(Letters(m), e.args);
        EXPECT_EQ(ResultWords(m), e.result);
        EXPECT_EQ(FunctionWords(m), e.function);
    }
}

TEST(MethodTable, NamesAreDistinctEvenWithoutCase)
{
    std::set<std::string> seen;
    for (const kub_method::MethodInfo& m : kub_method::kMethods) {
        std::string lower = m.name;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        EXPECT_TRUE(seen.insert(lower).second) << m.name;
    }
}

TEST(MethodTable, FunctionsFallIntoTheirFamilies)
{
    struct Case {
        const char* name;
        const std::vector<std::string>* functions;
        kub_method::Family family;
        size_t size;
    };
    const Case cases[] = {
        {"direct", &kDirect, kub_method::Family::direct, 107},
        {"bracketed", &kBracketed, kub_method::Family::bracketed, 99},
        {"special", &kSpecial, kub_method::Family::special, 13},
        {"empty", &kEmpty, kub_method::Family::empty, 4},
    };
    std::set<std::string> reached;
    for (const kub_method::MethodInfo& m : kub_method::kMethods) {
        reached.insert(m.function);
        bool found = false;
        for (const Case& c : cases)
            if (std::find(c.functions->begin(), c.functions->end(), m.function) != c.functions->end()) {
                EXPECT_EQ(m.family, c.family) << m.name << " reaches " << m.function << ", a " << c.name << " one";
                found = true;
            }
        EXPECT_TRUE(found) << m.function << " is in no family";
    }
    size_t total = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(c.functions->size(), c.size) << c.name;
        total += c.functions->size();
    }
    // 223 functions: every one but sfDrawScene is reached by a method.
    EXPECT_EQ(total, 223u);
    EXPECT_EQ(reached.size(), 222u);
    EXPECT_EQ(reached.count("sfDrawScene"), 0u);
}

TEST(MethodTable, PeerNamesAndFamilies)
{
    struct Count {
        kub_method::PeerFamily family;
        int members;
    };
    const Count counts[] = {
        {kub_method::PeerFamily::pass_through, 189}, {kub_method::PeerFamily::low_byte, 6},
        {kub_method::PeerFamily::byte_getter, 3},    {kub_method::PeerFamily::camera_component, 6},
        {kub_method::PeerFamily::scene_scale, 1},    {kub_method::PeerFamily::float_list, 9},
        {kub_method::PeerFamily::text_getter, 12},   {kub_method::PeerFamily::nothing, 1},
    };
    for (const Count& c : counts) {
        int members = 0;
        for (const kub_method::MethodInfo& m : kub_method::kMethods)
            members += m.peerFamily == c.family;
        EXPECT_EQ(members, c.members) << "peer family " << static_cast<int>(c.family);
    }
    for (const kub_method::MethodInfo& m : kub_method::kMethods) {
        const std::string expected = m.name == std::string("GuideMode") ? "SetGuideMode" : m.name;
        EXPECT_EQ(m.peerName, expected);
        // The peer's families follow the argument and result kinds: low bytes take a flag, byte getters answer one,
        // float lists and text getters answer texts of their own.
        using kub_method::PeerFamily;
        using kub_method::ResultKind;
        if (m.peerFamily == PeerFamily::byte_getter) {
            EXPECT_EQ(m.result, ResultKind::Flag) << m.name;
        }
        if (m.peerFamily == PeerFamily::float_list) {
            EXPECT_EQ(m.result, ResultKind::Formatted) << m.name;
        }
        if (m.peerFamily == PeerFamily::text_getter) {
            EXPECT_EQ(m.result, ResultKind::BufferText) << m.name;
        }
        if (m.peerFamily == PeerFamily::low_byte) {
            EXPECT_NE(std::find(m.args, m.args + m.argCount, kub_method::ArgKind::Flag), m.args + m.argCount) << m.name;
        }
    }
}

// docs/methods.md is generated output: it must be what the table gives today.
TEST(MethodTable, CheckedInReferenceIsCurrent)
{
    std::string path = __FILE__;
    path = path.substr(0, path.rfind("/tests/")) + "/docs/methods.md";
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), kub_method_docs::MethodReferenceMarkdown())
        << path << " is out of date: rebuild and copy the build folder's docs/methods.md over it";
}

} // namespace
