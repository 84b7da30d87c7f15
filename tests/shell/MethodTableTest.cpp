// The method table held against a transcription of the page's method list kept here in its own notation (the
// notation page authors are given: argument letters t, t?, i, b, f and -, result words, the family of the exported
// function, the function when it is not sf followed by the name, the player's operation when it is not the
// function's name without sf). A row typed wrong in the table, a row out of place or a function in the wrong family
// fails here with the row named. The generated reference and the README's list are held to the table, and the
// generator's output to the rows it is written from.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "MethodTable.h"
#include "SourceFiles.h"
#include "tools/MethodDocs.h"
#include "tools/ScriptFunctionsSource.h"

namespace
{

// "index | name | arguments | result | family | function | operation", as page authors read it.
const char* const kTranscription = R"(
0 | NavigationMode | i | none | direct
1 | WalkThroughMode | i | none | direct
2 | SetAntiAliasing | i | none | direct
3 | SetEnvMapping | i | none | direct
4 | Speed | f | none | direct
5 | Stop | none | none | bracketed
6 | StopAnimation | none | none | bracketed | `sfStop`
7 | Pause | none | none | bracketed
8 | Play | none | none | bracketed
9 | PlayAnimationGroup | i | none | bracketed
10 | PlayAnimationFrame | i, i | none | bracketed
11 | Redraw | none | none | bracketed | `sfDraw` | Redraw
12 | SetAttributeColor | t, i, i, i | none | bracketed
13 | SetAttributeTexture | t, t | none | bracketed
14 | Home | none | none | bracketed
15 | Straighten | none | none | bracketed
16 | SetCameraPosition | f, f, f | none | bracketed
17 | CameraPositionX | none | number | direct | `sfGetCameraPosition` (first value)
18 | CameraPositionY | none | number | direct | `sfGetCameraPosition` (second value)
19 | CameraPositionZ | none | number | direct | `sfGetCameraPosition` (third value)
20 | SetCameraRotation | f, f, f | none | bracketed
21 | CameraRotationX | none | number | direct | `sfGetCameraRotation` (first value)
22 | CameraRotationY | none | number | direct | `sfGetCameraRotation` (second value)
23 | CameraRotationZ | none | number | direct | `sfGetCameraRotation` (third value)
24 | MoveCamera | f, f, f | none | bracketed
25 | GoForward | f | none | bracketed
26 | TurnLeftRight | f | none | bracketed
27 | ProjectionAngle | f | none | bracketed
28 | ProjectionDistance | f | none | bracketed
29 | DrawBox | i, i | none | bracketed
30 | AddKUB | t, i, i | none | bracketed
31 | AddObject | t | none | bracketed
32 | DeleteObject | none | none | bracketed
33 | DeselectObject | none | none | bracketed
34 | SetBoundingBox | b | none | bracketed
35 | SetObjectLock | b | none | bracketed
36 | GetObjectLock | none | flag | direct
37 | SetObjectCollision | b | none | direct
38 | GetObjectCollision | none | flag | direct
39 | TranslationMode | i | none | bracketed
40 | SetMoveAxis | i, i, i | none | direct
41 | SetRotationAxis | i, i, i | none | direct
42 | SetRotationIncrement | f | none | direct
43 | TurnObject | f, f, f | none | bracketed
44 | SetObjectScale | f, f, f | none | bracketed
45 | GetObjectScale | none | "%f,%f,%f", starts at 1.0 | direct
46 | SetObjectSize | f, f, f | none | bracketed
47 | GetObjectSize | none | "%.3f,%.3f,%.3f" | direct
48 | SetObjectTexture | t, t | none | bracketed
49 | SetObjectColor | t, i, i, i | none | bracketed
50 | Print | none | none | special
51 | Capture | none | none | direct
52 | ZoomIn | none | none | bracketed
53 | ZoomOut | none | none | bracketed
54 | ZoomDefault | none | none | bracketed
55 | SetCameraMode | i | none | bracketed
56 | SetCameraHeight | f | none | bracketed
57 | SetTopView | i | none | bracketed
58 | RotateCameraView | f | none | bracketed
59 | GetSceneInfo | none | player text | direct
60 | SetLightColor | t, i, i, i | none | bracketed
61 | SetLightIntensity | t, i | none | bracketed
62 | SetAction | t | none | bracketed
63 | GetAnimationProgress | i | int | special
64 | SetAnimationProgress | i, i | none | bracketed
65 | GetGamma | none | number | special
66 | SetGamma | f | none | bracketed
67 | IncGamma | none | none | bracketed
68 | DecGamma | none | none | bracketed
69 | Connect | t, - | int (also without the text) | empty
70 | Disconnect | none | none | empty
71 | Reload | t | none | direct
72 | GetCameraAnimation | none | player text | direct
73 | SetObjectVisibility | t, b | none | bracketed
74 | SetAttributeVisibility | t, b | none | bracketed
75 | SetObjectAppearance | t, i | none | bracketed
76 | SetAttributeAppearance | t, i | none | bracketed
77 | PrintWithLogoText | t, i, i, t, i, i, i, i | none | empty
78 | AddObjectAt | t, f, f, f, f, f, f | none | bracketed
79 | AddObjectAhead | t, f | none | bracketed
80 | IsBusy | none | flag | special
81 | SetEdgeDraw | i | none | bracketed
82 | SetEdgeColor | i | none | bracketed
83 | ShowLayout | i | none | bracketed |  | ScriptShowLayout
84 | SetObjectPosition | f, f, f | none | bracketed
85 | GetObjectPosition | none | "%.3f,%.3f,%.3f" | direct
86 | SetObjectRotation | f, f, f | none | bracketed
87 | GetObjectRotation | none | "%.3f,%.3f,%.3f" | direct
88 | SetCameraPosRevised | f, f, f | none | bracketed
89 | GetCameraPosRevised | none | "%.3f,%.3f,%.3f" | direct
90 | GetSceneScale | none | number, starts at 1.0 | special
91 | PlayAnimationOfSelected | i | none | bracketed
92 | PlayAnimationOfName | t, i | none | bracketed
93 | GuideMode | i | none | bracketed | `sfSetGuideMode`
94 | ShowGuide | i | none | bracketed
95 | GuideImage | t | none | bracketed
96 | SetObjectAlpha | t, i | none | bracketed
97 | SetAttributeAlpha | t, i | none | bracketed
98 | HDCapture | i, i | none | bracketed
99 | BeginUpdate | none | none | direct
100 | EndUpdate | none | none | direct
101 | ApplyFilter | i, i, i, i, i | none | bracketed
102 | ResetFilter | none | none | bracketed
103 | SetGridProperty | f, f, i | none | bracketed
104 | SetGridGeometry | f, f, f, f, f | none | bracketed
105 | ShowGrid | b | none | bracketed
106 | GetAttributeTexture | t | buffer text (also without the text) | direct
107 | GetAttributeColor | t | int (also without the text) | direct
108 | GetObjectTexture | t | buffer text (also without the text) | direct
109 | GetObjectColor | t | int (also without the text) | direct
110 | SetSceneInfo | t | none | direct
111 | StopAnimationGroup | i | none | bracketed
112 | GetAnimationFrame | i | int | direct
113 | SaveOrvLocal | t | buffer text (also without the text) | direct
114 | LoadOrvLocal | none | buffer text | direct
115 | ReloadWithZUP | t, t | none | direct
116 | MoveCameraRevised | f, f, f | none | bracketed
117 | FireAimingEvent | none | none | bracketed |  | OnJoyClicked(0, 0, 0)
118 | GetProjectionAngle | none | number | special
119 | RemapAttributeTexture | t | none | bracketed
120 | RemapObjectTexture | t | none | bracketed
121 | SetAttributeMaterial | t, i, i | none | direct
122 | SetObjectMaterial | t, i, i | none | direct
123 | GetAttributeMaterial | t, i | int (also without the text) | direct
124 | GetObjectMaterial | t, i | int (also without the text) | direct
125 | SetAttributeMap | t, i, t? | none | direct
126 | SetObjectMap | t, i, t? | none | direct
127 | GetAttributeMap | t, i | buffer text (also without the text) | direct
128 | GetObjectMap | t, i | buffer text (also without the text) | direct
129 | SetSelObj | i | none | bracketed | `sfSetSelectedObject`
130 | GetSelObj | none | int | special | `sfGetSelectedObject`
131 | GetObjectCenter | none | "%.3f,%.3f,%.3f" | direct
132 | EnableControl | i | none | direct |  | ScriptEnableControl
133 | BlinkAttribute | t, - | none | bracketed
134 | ModulateSceneBrightness | f, f, f, f, f, f, f | none | direct
135 | ResetSceneBrightness | none | none | bracketed
136 | AddKUBAt | t, t, f, f, f, f, f, f, f, f, f | none | bracketed
137 | PrintWithForm | t, i, i, i, i | none | empty
138 | ArgOfOnClick | i | none | direct
139 | UpdateMadori | none | none | bracketed
140 | GetMadori | none | player text | direct
141 | SetMyChunk | t, t | none | direct
142 | GetMyChunk | t | player text | direct
143 | ResetMyChunk | none | none | direct
144 | GetAnimationProgressF | i | number | special
145 | SetAnimationProgressF | i, f | none | bracketed
146 | SetFogParameter | f, i | none | bracketed |  | FogParameter
147 | SetFogMode | i | none | bracketed |  | FogMode
148 | SetMirrorParameter | f | none | bracketed |  | MirrorParameter
149 | SetMirrorMode | i | none | bracketed |  | MirrorMode
150 | SetShadowMode | i | none | bracketed |  | ShadowMode
151 | SetStereoParameter | f, f | none | bracketed |  | StereoParameter
152 | SetStereoMode | i | none | bracketed |  | StereoMode
153 | SetFullScreenMode | i, i, i | none | bracketed |  | ScriptFullScreenMode
154 | GetSceneBox | none | "%.3f,%.3f,%.3f,%.3f,%.3f,%.3f" | direct |  | ScriptGetSceneBox
155 | SetBkColor | i, i | none | direct
156 | GetBkColor | i | int | direct
157 | SetBkImage | i, t | none | direct
158 | GetBkImage | i | buffer text | direct
159 | PrintWithForm2 | t, i, i, i, i, i | none | direct |  | PrintWithForm
160 | SetProperty | t, t | none | direct
161 | GetProperty | t | buffer text (also without the text) | direct
162 | Print2 | i | none | direct |  | Print
163 | DeleteObjectByName | t, i | none | bracketed
164 | SetAttributeMap2 | t, i, t?, t? | none | bracketed
165 | SetObjectMap2 | t, i, t?, t? | none | bracketed
166 | GetKubNames | none | player text | direct
167 | SetKubMaterial | i, t, i, i | none | bracketed
168 | GetKubMaterial | i, t, i | int (also without the text) | direct
169 | SetKubMap | i, t, i, t?, t? | none | bracketed
170 | GetKubMap | i, t, i | buffer text (also without the text) | direct
171 | MakeThumbnail | i, i, i, t | none | direct
172 | GetThumbnail | none | player text | direct |  | GetMadori
173 | CreateMadori | t, t?, t?, t?, f, f, f, f, f, t? | none | special |  | ScriptCreateMadori
174 | SetChildObjectScale | i, f, f, f | none | bracketed
175 | GetChildObjectScale | i | "%f,%f,%f", starts at 1.0 | direct
176 | HTML5Test | t? | none | direct
177 | ResetAnimationOfSelected | none | none | bracketed
178 | CopySelectedObject | f, f, f | none | bracketed
179 | MergeToRoom | t, t (no count test) | none | bracketed
180 | ParseCPXML | t (no count test) | none | direct
181 | NotifyMouseWheel | i, i, i | int | special
182 | SelectAttribute | t | none | direct
183 | GetSelAttr | none | buffer text | direct
184 | SetSelAttr | t | none | direct
185 | GetWallExtent | none | buffer text | direct
186 | SetFurnInfo | t, t | none | direct
187 | GetVersion | none | buffer text | direct
188 | PreSetMetaData | t | none | direct
189 | SetMetaData | t | none | direct |  | ScriptSetMetaData
190 | GetMetaData | none | player text | direct
191 | AddHeader | t | none | direct
192 | MessageBox | t, t, i | int | direct
193 | SetBackDrop | t, f, f, f, f, f | none | direct |  | ScriptSetBackDrop
194 | GetObjectNoFromMetaData | t | int | direct
195 | DeleteObjectByNo | i | none | direct
196 | ExchangeMetaData | t, t | none | direct
197 | GetOrvInfo | none | player text | direct
198 | SetAttributeMetaData | i, t, t | none | direct
199 | GetAttributeMetaData | i, t | player text | direct
200 | GetOrvInfo2 | none | player text | direct
201 | GetArea | t, i | number (also without the text) | special
202 | MapJSON | none | player text | direct
203 | UnmapJSON | t | none | direct |  | ScriptUnmapJSON
204 | SetWallParameter | t | none | direct |  | ScriptSetWallParameter
205 | GetWallParameter | none | player text | direct
206 | AttachKUBToWall | t, t, f, f, f | none | direct
207 | GetObjectParameter | none | player text | direct
208 | AddObjectWithParameter | t, t | none | direct
209 | ResetParentWindowRgn | none | none | direct
210 | GetAttributeList | i, t | player text (also without the text) | direct
211 | GetGroupList | none | player text | direct
212 | SetMetaDataByNo | i, t | none | direct
213 | GetMetaDataByNo | i | player text | direct
214 | SetGrpData | t | none | direct
215 | GetGrpData | none | player text | direct
216 | SetSequence | t | none | direct |  | ScriptSetSequence
217 | GetSequence | i, t | player text | direct
218 | MoveObject | f, f, f | none | bracketed
219 | Undo | none | int | special
220 | Redo | none | int | special
221 | ApplyVariation | t | none | direct
222 | SetInitCamParam | f, f, f | none | direct |  | ScriptSetInitCamParam
223 | SetChildObjectRotation | i, f, f, f | none | direct
224 | GetChildObjectRotation | i (no count test) | "%.3f,%.3f,%.3f" | direct
225 | ShowOverviewAxis | i | none | direct
226 | UpdateFilePath | t | none | direct
)";

// One row of the transcription, each cell kept as trimmed text except the index; function and
// operation stay empty where the row stops after its family or leaves the function cell blank, as
// ShowLayout does.
struct Expected {
    int index = 0;
    std::string name, args, result, family, function, operation;
};

// Strips spaces only, so a tab beside a bar would stay in the cell; a cell of nothing but spaces,
// such as the blank function cell in row 83, comes back as an empty string.
std::string Trim(const std::string& s)
{
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    // The length runs from the first to the last non-space character inclusive: " direct " has
    // first 1 and last 6, giving substr(1, 6) == "direct".
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// Parses kTranscription into one Expected per non-empty line, in the order written, so the
// vector's position k is the row the test compares with table row k.
std::vector<Expected> Transcription()
{
    std::vector<Expected> rows;
    std::istringstream in(kTranscription);
    std::string line;
    while (std::getline(in, line)) {
        // The raw string opens with a newline, so its first line is empty and is skipped here
        // rather than parsed as a row.
        if (line.empty()) continue;
        std::vector<std::string> cells;
        std::istringstream cellsIn(line);
        std::string cell;
        // Splitting on the bar alone keeps commas inside a cell, so "t, i, i, i" and
        // "\"%f,%f,%f\", starts at 1.0" each stay one cell.
        while (std::getline(cellsIn, cell, '|'))
            cells.push_back(Trim(cell));
        // Rows that end at the family have five cells; resizing pads function and operation with
        // empty strings, which is what FunctionWords and OperationWords return when the row needs
        // no such cell.
        cells.resize(7);
        // stoi reads the leading index cell, so a row whose first cell is not a number throws and
        // fails the test that parses it.
        rows.push_back({std::stoi(cells[0]), cells[1], cells[2], cells[3], cells[4], cells[5], cells[6]});
    }
    return rows;
}

// The table's arguments in the transcription's letters, the count-test mark written after them.
std::string Letters(const kub_method::MethodInfo& m)
{
    // A row with no arguments returns before the count-test mark is added, so the mark can only
    // show on rows that take at least one argument.
    if (m.argCount == 0) return "none";
    std::string letters;
    // Each of the first argCount entries of args becomes one letter, joined by ", ": Text then
    // Flag, as in SetObjectVisibility, gives "t, b".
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
    // The mark is written after the letters, matching cells such as "t, t (no count test)" for
    // MergeToRoom.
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
        // The start is compared with exactly 1.0f, so any other start, including zero, gives the
        // bare word "number"; GetSceneScale starts at 1.0 and reads "number, starts at 1.0".
        words = m.start == 1.0f ? "number, starts at 1.0" : "number";
        break;
    case ResultKind::BufferText:
        words = "buffer text";
        break;
    case ResultKind::PlayerText:
        words = "player text";
        break;
    case ResultKind::Formatted:
        // A formatted result is its format string in double quotes: GetObjectScale, with format
        // %f,%f,%f and start 1.0, gives "\"%f,%f,%f\", starts at 1.0", while GetObjectSize gives
        // only the quoted "%.3f" form.
        words = std::string("\"") + m.format + "\"" + (m.start == 1.0f ? ", starts at 1.0" : "");
        break;
    }
    // The mark follows every other result word, as in "buffer text (also without the text)" for
    // GetAttributeTexture or "int (also without the text)" for Connect.
    if (m.mark == kub_method::Mark::result_without_text) words += " (also without the text)";
    return words;
}

// Gives the function cell: empty when the function is sf followed by the row's name, otherwise the
// function in backticks, with which of three values the row answers when the function fills three
// numbers.
std::string FunctionWords(const kub_method::MethodInfo& m)
{
    // NavigationMode reaches sfNavigationMode and yields ""; StopAnimation reaches sfStop and
    // yields "`sfStop`".
    if (m.function == std::string("sf") + m.name) return "";
    std::string words = std::string("`") + m.function + "`";
    // Only a number result from a three-output function gets the ordinal; pick selects the word,
    // so CameraPositionY with pick 1 gives "`sfGetCameraPosition` (second value)". The early
    // return above means a row named after such a function would show no ordinal.
    if (m.outCount == 3 && m.result == kub_method::ResultKind::Number) {
        const char* nth[] = {"first", "second", "third"};
        words += std::string(" (") + nth[m.pick] + " value)";
    }
    return words;
}

// Maps each family to the word used in the transcription's family cell; the empty string after the
// switch is reached only by a value outside the four named ones.
std::string FamilyWords(kub_method::Family family)
{
    switch (family) {
    case kub_method::Family::direct:
        return "direct";
    case kub_method::Family::bracketed:
        return "bracketed";
    case kub_method::Family::special:
        return "special";
    case kub_method::Family::empty:
        return "empty";
    }
    return "";
}

// The operation when it is not the function's name without sf.
std::string OperationWords(const kub_method::MethodInfo& m)
{
    // The first two characters of the function are dropped and compared with the operation:
    // SetFogMode reaches sfSetFogMode, giving "SetFogMode", and its operation FogMode differs, so
    // "FogMode" is returned; Redraw reaches sfDraw, giving "Draw", so its operation "Redraw" is
    // returned.
    return m.operation == std::string(m.function).substr(2) ? "" : m.operation;
}

// Rebuilds each cell from the table row with the helpers above and compares it with the
// transcription row at the same position, so a row typed wrong fails on that cell and a row out of
// place fails on its index and name.
TEST(MethodTable, EveryRowMatchesTheTranscription)
{
    const std::vector<Expected> rows = Transcription();
    // Rows run from 0 to 226; if the transcription parses to any other count the comparison stops
    // here instead of pairing rows wrongly.
    ASSERT_EQ(rows.size(), 227u);
    for (int k = 0; k < kub_method::kMethodCount; ++k) {
        const kub_method::MethodInfo& m = kub_method::kMethods[k];
        const Expected& e = rows[static_cast<size_t>(k)];
        // Every failure inside the loop carries the row number and the transcription's name, which
        // is how a failing row is named.
        SCOPED_TRACE("row " + std::to_string(k) + " " + e.name);
        EXPECT_EQ(m.index, e.index);
        EXPECT_EQ(m.name, e.name);
        EXPECT_EQ(Letters(m), e.args);
        EXPECT_EQ(ResultWords(m), e.result);
        EXPECT_EQ(FamilyWords(m.family), e.family);
        EXPECT_EQ(FunctionWords(m), e.function);
        EXPECT_EQ(OperationWords(m), e.operation);
    }
}

// What page authors read of a row: a name per argument that can also name the exported function's parameter, and
// one line of meaning.
TEST(MethodTable, RowsNameTheirParametersAndSayWhatTheyDo)
{
    // Checks the names ParameterNames gives for each row and the row's one-line meaning, the two
    // things page authors read besides the transcription's cells.
    for (const kub_method::MethodInfo& m : kub_method::kMethods) {
        SCOPED_TRACE(m.name);
        const std::vector<std::string> names = kub_method::ParameterNames(m);
        // One name per argument, Unused ones included, since the count is compared with argCount.
        EXPECT_EQ(names.size(), static_cast<size_t>(m.argCount));
        for (const std::string& name : names) {
            // A name starting with a letter and made of letters and digits only can stand as a C++
            // parameter name in the generated functions.
            EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(name[0]))) << name;
            EXPECT_TRUE(std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c); })) << name;
            // The generated functions take the player handle as their first parameter under the
            // name player, as the expected sources below show, so no argument may reuse it.
            EXPECT_NE(name, "player") << "the handle's name";
            // Each name is counted across the whole row, so a name given to two arguments fails
            // with a count of 2.
            EXPECT_EQ(std::count(names.begin(), names.end(), name), 1) << name;
        }
        const std::string meaning = m.meaning;
        // ASSERT stops this row's checks before back() is read on an empty meaning.
        ASSERT_FALSE(meaning.empty());
        // A meaning is at most 100 characters, on one line, and ends with a full stop.
        EXPECT_LE(meaning.size(), 100u);
        EXPECT_EQ(meaning.find('\n'), std::string::npos);
        EXPECT_EQ(meaning.back(), '.');
    }
}

// Lower-cases every name and inserts it into a set; insert reports false when the lower-cased name
// is already there, so two names differing only in case fail, with the later one named.
TEST(MethodTable, NamesAreDistinctEvenWithoutCase)
{
    std::set<std::string> seen;
    for (const kub_method::MethodInfo& m : kub_method::kMethods) {
        std::string lower = m.name;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        EXPECT_TRUE(seen.insert(lower).second) << m.name;
    }
}

// Rows that reach one function agree on how it reaches the player; the families hold 107 direct, 98 bracketed
// (sfDrawScene, which no row reaches, makes the 99th), 13 special and 4 empty functions.
TEST(MethodTable, FunctionsFallIntoTheirFamilies)
{
    std::map<std::string, const kub_method::MethodInfo*> functions;
    for (const kub_method::MethodInfo& m : kub_method::kMethods) {
        // emplace keeps the first row seen for each function and returns it on every later row, so
        // each further row reaching the same function is compared with that first one, as
        // StopAnimation is with Stop through sfStop.
        const kub_method::MethodInfo* first = functions.emplace(m.function, &m).first->second;
        EXPECT_EQ(first->family, m.family) << m.name << " and " << first->name << " reach " << m.function;
        // The operations are C strings, so STREQ compares their text rather than their addresses.
        EXPECT_STREQ(first->operation, m.operation) << m.name << " and " << first->name << " reach " << m.function;
    }
    // Counts functions rather than rows: the three camera-position rows reach sfGetCameraPosition
    // once and add one direct function.
    std::map<kub_method::Family, int> members;
    for (const auto& function : functions)
        ++members[function.second->family];
    // The four expected counts add to 222 distinct functions reached by the 227 rows.
    EXPECT_EQ(members[kub_method::Family::direct], 107);
    EXPECT_EQ(members[kub_method::Family::bracketed], 98);
    EXPECT_EQ(members[kub_method::Family::special], 13);
    EXPECT_EQ(members[kub_method::Family::empty], 4);
    // sfDrawScene is outside the map, so its place among the bracketed functions is not counted
    // here.
    EXPECT_EQ(functions.count("sfDrawScene"), 0u);
}

TEST(MethodTable, PeerNamesAndFamilies)
{
    // Expected number of rows in each peer family; the eight counts add to 227, the number of
    // transcription rows.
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
        // The comparison converts to 0 or 1, so the sum counts the rows in the family.
        for (const kub_method::MethodInfo& m : kub_method::kMethods)
            members += m.peerFamily == c.family;
        EXPECT_EQ(members, c.members) << "peer family " << static_cast<int>(c.family);
    }
    for (const kub_method::MethodInfo& m : kub_method::kMethods) {
        // Every row's peer is named after the row itself, except GuideMode, whose peer is
        // SetGuideMode.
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
            // find returns the end of the argument range when no argument is a Flag, so a low-byte
            // row without a flag argument fails.
            EXPECT_NE(std::find(m.args, m.args + m.argCount, kub_method::ArgKind::Flag), m.args + m.argCount) << m.name;
        }
    }
}

// A page placing furniture needs the units and the axes: the reference says them once for all rows, names the
// adding methods there with where each puts a file, and the rows of the methods that place say their own units.
TEST(MethodTable, ReferenceSaysTheUnitsAndAxesOfPlacing)
{
    // The reference text is generated from the table here, not read from docs/methods.md.
    const std::string reference = kub_method_docs::MethodReferenceMarkdown();
    const size_t units = reference.find("Units and axes.");
    ASSERT_NE(units, std::string::npos);
    // The section runs from "Units and axes." to the first blank line followed by a line starting
    // "| #"; if that text is not found, find gives npos and substr takes the rest of the
    // reference.
    std::string section = reference.substr(units, reference.find("\n\n| #") - units);
    // Newlines become spaces so a phrase wrapped across two lines of the section is still found.
    std::replace(section.begin(), section.end(), '\n', ' ');
    for (const char* said : {"user units", "GetSceneScale()", "y axis points up", "sign turned", "degrees",
                             "AddObjectAt", "AddKUBAt", "AddObjectWithParameter", "AttachKUBToWall", "AddObjectAhead",
                             "above the floor", "start point", "SetObjectPosition", "MoveObject", "CopySelectedObject"})
        EXPECT_NE(section.find(said), std::string::npos) << said;
    // For each placing method, the words its own meaning must contain; AddObjectWithParameter
    // names AddObjectAt instead of giving units.
    const struct {
        const char* method;
        std::vector<const char*> units;
    } rows[] = {
        {"AddObjectAt", {"user units", "degrees"}},
        {"AddKUBAt", {"user units", "degrees"}},
        {"AttachKUBToWall", {"user units"}},
        {"AddObjectAhead", {"scene units"}},
        {"AddObjectWithParameter", {"AddObjectAt"}},
        {"SetObjectPosition", {"user units"}},
        {"MoveObject", {"user units"}},
        {"CopySelectedObject", {"user units"}},
        {"SetObjectRotation", {"degrees"}},
        {"TurnObject", {"degrees"}},
    };
    for (const auto& row : rows) {
        const auto m =
            std::find_if(std::begin(kub_method::kMethods), std::end(kub_method::kMethods),
                         [&](const kub_method::MethodInfo& info) { return info.name == std::string(row.method); });
        // A method missing from the table fails here before its meaning is read.
        ASSERT_NE(m, std::end(kub_method::kMethods)) << row.method;
        for (const char* unit : row.units)
            EXPECT_NE(std::string(m->meaning).find(unit), std::string::npos) << row.method << ": " << m->meaning;
    }
}

// docs/methods.md is generated output: it must be what the table gives today.
TEST(MethodTable, CheckedInReferenceIsCurrent)
{
    // The whole checked-in file must equal the generated text exactly, so any edit to a row's
    // meaning or to the generator fails until the file is replaced.
    EXPECT_EQ(SourceFile("docs/methods.md"), kub_method_docs::MethodReferenceMarkdown())
        << "docs/methods.md is out of date: rebuild and copy the build folder's docs/methods.md over it";
}

// So is README.md's list of the methods not built yet, between its markers.
TEST(MethodTable, ReadmeListIsCurrent)
{
    // The list sits between the two markers; the text compared starts after the first marker's own
    // characters and ends at the start of the second marker.
    const std::string readme = SourceFile("README.md");
    const size_t start = readme.find(kub_method_docs::kReadmeListStart);
    const size_t end = readme.find(kub_method_docs::kReadmeListEnd);
    ASSERT_NE(start, std::string::npos) << "the list's first marker";
    ASSERT_NE(end, std::string::npos) << "the list's last marker";
    const size_t from = start + std::string(kub_method_docs::kReadmeListStart).size();
    // Guards the substr below: an end marker placed before the end of the start marker would
    // otherwise give a negative length.
    ASSERT_LE(from, end);
    EXPECT_EQ(readme.substr(from, end - from), kub_method_docs::NotBuiltListMarkdown())
        << "README.md is out of date: run kub_methodgen readme README.md (the build folder's Mac/Shell/tools)";
}

// The exported functions the generator writes, one of each shape.
TEST(MethodTable, GeneratedFunctionsCallTheirRowsOperation)
{
    // One method per generated shape: a direct and a bracketed call, a flag argument passed as
    // unsigned char, a call with no arguments capturing nothing, an operation renamed (FogMode),
    // an operation with fixed arguments (OnJoyClicked), a function answering three numbers through
    // pointers, a text answer written to a char buffer, an Unused argument left out of the
    // signature, and an empty function with unnamed parameters and no body.
    const struct {
        const char* method;
        const char* source;
    } cases[] = {
        {"NavigationMode", "void sfNavigationMode(CPlyrCtrl* player, int32_t mode)\n"
                           "{\n"
                           "    kub_script::Direct(player, [=](CQenPlyr& p) { p.NavigationMode(mode); });\n"
                           "}\n"},
        {"SetObjectVisibility",
         "void sfSetObjectVisibility(CPlyrCtrl* player, const char* objectName, unsigned char visible)\n"
         "{\n"
         "    kub_script::Bracketed(player, [=](CQenPlyr& p) { p.SetObjectVisibility(objectName, visible); });\n"
         "}\n"},
        {"StopAnimation", "void sfStop(CPlyrCtrl* player)\n"
                          "{\n"
                          "    kub_script::Bracketed(player, [](CQenPlyr& p) { p.Stop(); });\n"
                          "}\n"},
        {"SetFogMode", "void sfSetFogMode(CPlyrCtrl* player, int32_t mode)\n"
                       "{\n"
                       "    kub_script::Bracketed(player, [=](CQenPlyr& p) { p.FogMode(mode); });\n"
                       "}\n"},
        {"FireAimingEvent", "void sfFireAimingEvent(CPlyrCtrl* player)\n"
                            "{\n"
                            "    kub_script::Bracketed(player, [](CQenPlyr& p) { p.OnJoyClicked(0, 0, 0); });\n"
                            "}\n"},
        {"CameraPositionY", "void sfGetCameraPosition(CPlyrCtrl* player, float* x, float* y, float* z)\n"
                            "{\n"
                            "    kub_script::Direct(player, [=](CQenPlyr& p) { p.GetCameraPosition(x, y, z); });\n"
                            "}\n"},
        {"GetKubMap", "void sfGetKubMap(CPlyrCtrl* player, int32_t file, const char* name, int32_t slot, char* text)\n"
                      "{\n"
                      "    kub_script::Direct(player, [=](CQenPlyr& p) { p.GetKubMap(file, name, slot, text); });\n"
                      "}\n"},
        {"BlinkAttribute", "void sfBlinkAttribute(CPlyrCtrl* player, const char* name)\n"
                           "{\n"
                           "    kub_script::Bracketed(player, [=](CQenPlyr& p) { p.BlinkAttribute(name); });\n"
                           "}\n"},
        {"Connect", "void sfConnect(CPlyrCtrl*, const char*, int32_t*) {}\n"},
    };
    for (const auto& c : cases) {
        const auto row = std::find_if(std::begin(kub_method::kMethods), std::end(kub_method::kMethods),
                                      [&](const kub_method::MethodInfo& m) { return m.name == std::string(c.method); });
        ASSERT_NE(row, std::end(kub_method::kMethods)) << c.method;
        // FunctionSource is compared character for character, indentation and newlines included.
        EXPECT_EQ(kub_method_source::FunctionSource(*row), c.source) << c.method;
    }
    // A function several rows reach is written once; special ones are left to the hand.
    const std::string source = kub_method_source::ScriptFunctionsSource();
    // sfGetCameraRotation is reached by three rows; equal first and last positions mean its
    // definition is not written twice.
    EXPECT_EQ(source.find("void sfGetCameraRotation("), source.rfind("void sfGetCameraRotation("));
    // Undo is in the special family, so the generator writes no sfUndo.
    EXPECT_EQ(source.find("void sfUndo("), std::string::npos);
}

} // namespace
