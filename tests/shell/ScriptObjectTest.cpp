// The scripting object: every one of the 227 methods called through the dispatch with recording functions of the
// exported functions' signatures (exact count, one too few, one too many, a number in each text position), the
// conversions of the page's values, texts handed to the page, and the class's callbacks with a fake browser and a
// real platform player.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "BrowserFuncs.h"
#include "MethodTable.h"
#include "PlyrCtrl.h"
#include "PluginObject.h"
#include "ScriptObject.h"
#include "ScriptObjectDispatch.h"

namespace
{

// ---- Page values ----
NPVariant Void()
{
    // Value-initialising the variant zeroes the whole value union, so only the type and the one
    // field set below carry meaning; every maker in this group works the same way.
    NPVariant v{};
    v.type = NPVariantType_Void;
    return v;
}
NPVariant Null()
{
    NPVariant v{};
    v.type = NPVariantType_Null;
    return v;
}
NPVariant Bool(bool b)
{
    NPVariant v{};
    v.type = NPVariantType_Bool;
    v.value.boolValue = b;
    return v;
}
NPVariant Int(int32_t i)
{
    NPVariant v{};
    v.type = NPVariantType_Int32;
    v.value.intValue = i;
    return v;
}
NPVariant Double(double d)
{
    NPVariant v{};
    v.type = NPVariantType_Double;
    v.value.doubleValue = d;
    return v;
}
// The characters must outlive the value.
NPVariant Str(const char* text, uint32_t length)
{
    NPVariant v{};
    v.type = NPVariantType_String;
    // The length is taken as given, not measured, so a case can cut a text short or carry bytes
    // past a NUL.
    v.value.stringValue.UTF8Characters = text;
    v.value.stringValue.UTF8Length = length;
    return v;
}
NPVariant Str(const char* text)
{
    // strlen leaves out the terminator, so the page's length counts only the characters.
    return Str(text, static_cast<uint32_t>(std::strlen(text)));
}
NPVariant Object()
{
    // One shared static object backs every object value, with no class and a reference count of 1;
    // the conversions and dispatch tested here only need to see the object type.
    static NPObject object{nullptr, 1};
    NPVariant v{};
    v.type = NPVariantType_Object;
    v.value.objectValue = &object;
    return v;
}

// ---- A fake browser: identifiers are the addresses of interned names, blocks come from malloc ----
std::map<std::string, int>& Interned()
{
    static std::map<std::string, int> names;
    return names;
}
NPIdentifier Identifier(const char* name)
{
    // Every request for the same name returns the same address, so identifiers compare equal by
    // pointer; operator[] inserts an unseen name with the value 0.
    return &Interned()[name]; // map nodes never move
}
void GetStringIdentifiers(const NPUTF8** names, int32_t count, NPIdentifier* identifiers)
{
    // Fills the identifiers in the order of the names, as the class expects when it looks up all
    // its method names in one call.
    for (int32_t k = 0; k < count; ++k)
        identifiers[k] = Identifier(names[k]);
}
// When set, the fake browser's allocator returns null, so a test can see what the page receives
// when the browser has no memory; each fixture clears it in SetUp and TearDown.
bool g_failAllocation = false;
void* MemAlloc(uint32_t size)
{
    return g_failAllocation ? nullptr : std::malloc(size);
}
void MemFree(void* block)
{
    std::free(block);
}
NPNetscapeFuncs& FakeBrowser()
{
    // Built once on first use; only the allocator, the free function and identifier lookup are
    // filled in, and every other browser entry stays null.
    static NPNetscapeFuncs funcs = [] {
        NPNetscapeFuncs f{};
        f.size = sizeof(NPNetscapeFuncs);
        f.version = NPVERS_KUB_BROWSER;
        f.memalloc = MemAlloc;
        f.memfree = MemFree;
        f.getstringidentifiers = GetStringIdentifiers;
        return f;
    }();
    return funcs;
}

// What the page received, as text: "void", "int:7", "double:0.5", "string:abc".
std::string Describe(NPVariant& result)
{
    std::ostringstream out;
    switch (result.type) {
    case NPVariantType_Void:
        return "void";
    case NPVariantType_Int32:
        out << "int:" << result.value.intValue;
        return out.str();
    case NPVariantType_Double:
        out << "double:" << result.value.doubleValue;
        return out.str();
    case NPVariantType_String: {
        const NPString& s = result.value.stringValue;
        std::string text(s.UTF8Characters, s.UTF8Length);
        // A text handed to the page must carry a NUL just past its stated length, so the check
        // reads one byte beyond UTF8Length.
        EXPECT_EQ(s.UTF8Characters[s.UTF8Length], '\0') << "the page's text is terminated";
        // The text came from MemAlloc, that is malloc, so it is released with free; the type is
        // then set to void so the variant no longer names the freed block.
        std::free(const_cast<NPUTF8*>(s.UTF8Characters));
        result.type = NPVariantType_Void;
        return "string:" + text;
    }
    default:
        // Bool, null and object results fall here; no expected value in these tests is "other".
        return "other";
    }
}

// ---- Recording functions with the signatures of the exported functions ----
struct CallLog {
    // Counts the recorder's runs, so a test can prove the dispatch did not call the function at
    // all.
    int calls = 0;
    const CPlyrCtrl* player = nullptr;
    std::vector<std::string> args; // the converted arguments handed on
    // Numbers the float out values within one call: the first gets 0.5, the second 1.5, and so on.
    int floatOuts = 0;
} g_log;

// Out values written by every recorder: the int 7, the byte 42, float k + 0.5 for the k-th float, the buffer text
// "buffer" and the player text "player".
void Put(const char* text)
{
    // Texts are quoted so a null pointer ("null") is told apart from an empty text ("''").
    g_log.args.push_back(text ? std::string("'") + text + "'" : "null");
}
void Put(int32_t n)
{
    g_log.args.push_back(std::to_string(n));
}
void Put(unsigned char b)
{
    // The "b" prefix tells a byte argument from an integer: a flag of 1 is recorded as "b1", an
    // integer 1 as "1".
    g_log.args.push_back("b" + std::to_string(b));
}
void Put(float f)
{
    // Default stream precision prints 1.5 as "1.5", matching GoodRecord.
    std::ostringstream out;
    out << f;
    g_log.args.push_back(out.str());
}
// Overloads on pointer types write the out values instead of recording, so the record holds only
// the arguments handed in.
void Put(int32_t* out)
{
    *out = 7;
}
void Put(unsigned char* out)
{
    *out = 42;
}
void Put(float* out)
{
    *out = static_cast<float>(g_log.floatOuts++) + 0.5f;
}
void Put(char* buffer)
{
    // Writes into a buffer of kBufferTextSize, the size the dispatch gives for buffer text
    // results.
    std::snprintf(buffer, kub_script::kBufferTextSize, "buffer");
}
void Put(char** out)
{
    *out = new char[7];
    std::memcpy(*out, "player", 7);
}

// Left undefined: only signatures whose first parameter is the player match the specialisation, so
// a row of any other shape fails to compile.
template <class Sig> struct Recorder;
template <class... P> struct Recorder<void(CPlyrCtrl*, P...)> {
    static void Call(CPlyrCtrl* player, P... p)
    {
        ++g_log.calls;
        g_log.player = player;
        // Clearing here leaves only the last call's arguments, and resetting floatOuts makes the
        // first float out of each call 0.5.
        g_log.args.clear();
        g_log.floatOuts = 0;
        (Put(p), ...);
    }
};

using Invoker = void (*)(CPlyrCtrl*, const NPVariant*, uint32_t, NPVariant*) noexcept;
// The X-macro gives one entry per row of MethodTable.def, each InvokeRow instantiated with the
// row's type and a recorder of its exported signature; tests index this table and kMethods by the
// same parameter.
const Invoker kRecorded[kub_method::kMethodCount] = {
#define KUB_METHOD_ROW(index_, name_, ...)                                                                             \
    &kub_script::InvokeRow<kub_method::rows::name_, &Recorder<kub_method::rows::name_::Signature>::Call>,
#include "MethodTable.def"
};

// ---- The 227 rows ----
class EveryMethod : public ::testing::TestWithParam<int>
{
protected:
    // The row under test, picked by the parameter when the fixture is constructed.
    const kub_method::MethodInfo& m = kub_method::kMethods[GetParam()];
    int playerToken = 0;
    // The address only has to be distinct, so the test can check that the dispatch hands on
    // exactly the player it was given.
    CPlyrCtrl* player = reinterpret_cast<CPlyrCtrl*>(&playerToken); // never dereferenced by the recorders

    void SetUp() override
    {
        // Installs the fake browser so that text results are allocated with malloc and Describe
        // can free them.
        SetBrowserFuncs(&FakeBrowser());
        g_failAllocation = false;
    }
    void TearDown() override { SetBrowserFuncs(nullptr); }

    // Well-formed arguments for the row: a text per text position, 2.9 for an integer (handed on as 2), 257 for a
    // flag (as 1), the text "1.5" for a number.
    std::vector<NPVariant> GoodArgs() const
    {
        // Eleven texts cover argument positions 0 to 10, and each names its position, so a swapped
        // argument shows in the record.
        static const char* texts[] = {"a0", "a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8", "a9", "a10"};
        std::vector<NPVariant> args;
        for (int k = 0; k < m.argCount; ++k) {
            switch (m.args[k]) {
            case kub_method::ArgKind::Text:
            case kub_method::ArgKind::OptionalText:
                args.push_back(Str(texts[k]));
                break;
            case kub_method::ArgKind::Integer:
                // 2.9 is recorded as 2: the integer conversion truncates and does not round.
                args.push_back(Double(2.9));
                break;
            case kub_method::ArgKind::Flag:
                args.push_back(Int(257));
                break;
            case kub_method::ArgKind::Number:
                // A number arrives as text and is parsed, so "1.5" must be recorded as 1.5.
                args.push_back(Str("1.5"));
                break;
            case kub_method::ArgKind::Unused:
                // An object fills an unused position; GoodRecord adds nothing for it, so the
                // dispatch must not hand it on.
                args.push_back(Object());
                break;
            }
        }
        return args;
    }
    // What the recorder must see for GoodArgs, with the text at nullText (if any) handed on as null.
    std::vector<std::string> GoodRecord(int nullText = -1) const
    {
        std::vector<std::string> record;
        for (int k = 0; k < m.argCount; ++k) {
            switch (m.args[k]) {
            case kub_method::ArgKind::Text:
            case kub_method::ArgKind::OptionalText:
                // Matches texts[k] in GoodArgs; the position given as nullText is expected as a
                // null pointer instead.
                record.push_back(k == nullText ? "null" : "'a" + std::to_string(k) + "'");
                break;
            case kub_method::ArgKind::Integer:
                record.push_back("2");
                break;
            case kub_method::ArgKind::Flag:
                record.push_back("b1");
                break;
            case kub_method::ArgKind::Number:
                record.push_back("1.5");
                break;
            case kub_method::ArgKind::Unused:
                break;
            }
        }
        return record;
    }
    // The page's result after the recorder ran.
    std::string RecordedResult() const
    {
        using kub_method::ResultKind;
        char text[300];
        switch (m.result) {
        case ResultKind::None:
            return "void";
        case ResultKind::Int:
            return "int:7";
        case ResultKind::Flag:
            return "int:42";
        case ResultKind::Number:
            // The recorder writes k + 0.5 into the k-th float out, so the row's pick selects the
            // returned one: pick 2 gives "double:2.5"; %g prints as the stream in Describe does.
            std::snprintf(text, sizeof text, "double:%g", m.pick + 0.5);
            return text;
        case ResultKind::BufferText:
            return "string:buffer";
        case ResultKind::PlayerText:
            return "string:player";
        case ResultKind::Formatted:
            // The float outs are 0.5, 1.5 and so on, so the expected text is the row's format
            // filled with six or three of them.
            if (m.outCount == 6)
                std::snprintf(text, sizeof text, m.format, 0.5, 1.5, 2.5, 3.5, 4.5, 5.5);
            else
                std::snprintf(text, sizeof text, m.format, 0.5, 1.5, 2.5);
            return std::string("string:") + text;
        }
        return "?";
    }
    // The page's result when the function did not run but the result is given from its start values.
    std::string StartResult() const
    {
        using kub_method::ResultKind;
        switch (m.result) {
        case ResultKind::Int:
        case ResultKind::Flag:
            return "int:0";
        case ResultKind::Number:
            // A number result that was never written comes from the row's start value, shown as
            // "double:1" or "double:0".
            return m.start == 1.0f ? "double:1" : "double:0";
        case ResultKind::BufferText:
        case ResultKind::PlayerText:
            return "string:";
        default:
            return "void";
        }
    }
    std::string Call(const std::vector<NPVariant>& args)
    {
        g_log = CallLog();
        // -99 is a sentinel: a dispatch that left the result alone would be described as
        // "int:-99", so every expected "void" proves it was cleared.
        NPVariant result = Int(-99); // the dispatch must clear it
        kRecorded[GetParam()](player, args.data(), static_cast<uint32_t>(args.size()), &result);
        return Describe(result);
    }
};

TEST_P(EveryMethod, ExactCountHandsOnConvertedArguments)
{
    const std::string result = Call(GoodArgs());
    ASSERT_EQ(g_log.calls, 1);
    EXPECT_EQ(g_log.player, player);
    EXPECT_EQ(g_log.args, GoodRecord());
    EXPECT_EQ(result, RecordedResult());
}

TEST_P(EveryMethod, OneTooFewDoesNothing)
{
    // Rows with no arguments cannot be given one too few.
    if (m.argCount == 0) GTEST_SKIP() << "takes no arguments";
    std::vector<NPVariant> args = GoodArgs();
    args.pop_back();
    // A short call must neither run the function nor give a result.
    EXPECT_EQ(Call(args), "void");
    EXPECT_EQ(g_log.calls, 0);
}

TEST_P(EveryMethod, OneTooManyRunsOnlyWithoutACountTest)
{
    std::vector<NPVariant> args = GoodArgs();
    args.push_back(Str("extra"));
    const std::string result = Call(args);
    // A row taking no arguments, or marked no_count_test, ignores the extra argument and runs as
    // with the exact count; every other row refuses it.
    if (m.argCount == 0 || m.mark == kub_method::Mark::no_count_test) {
        EXPECT_EQ(g_log.calls, 1);
        EXPECT_EQ(g_log.args, GoodRecord());
        EXPECT_EQ(result, RecordedResult());
    } else {
        EXPECT_EQ(g_log.calls, 0);
        EXPECT_EQ(result, "void");
    }
}

TEST_P(EveryMethod, NumberInATextPositionIsNeverText)
{
    for (int k = 0; k < m.argCount; ++k) {
        const kub_method::ArgKind kind = m.args[k];
        if (kind != kub_method::ArgKind::Text && kind != kub_method::ArgKind::OptionalText) continue;
        SCOPED_TRACE("argument " + std::to_string(k));
        std::vector<NPVariant> args = GoodArgs();
        // A number stands where text is expected, one text position at a time.
        args[static_cast<size_t>(k)] = Int(5);
        const std::string result = Call(args);
        // An optional text position accepts the number by handing on null, as GoodRecord(k)
        // expects.
        if (kind == kub_method::ArgKind::OptionalText) {
            EXPECT_EQ(g_log.calls, 1);
            EXPECT_EQ(g_log.args, GoodRecord(k));
        } else {
            EXPECT_EQ(g_log.calls, 0);
            // For a required text the function is skipped; rows marked result_without_text still
            // give their start values as the result.
            EXPECT_EQ(result, m.mark == kub_method::Mark::result_without_text ? StartResult() : "void");
        }
    }
}

// One test per row, each named after its method, so every name in the table must be unique and a
// valid test name.
INSTANTIATE_TEST_SUITE_P(ScriptObject, EveryMethod, ::testing::Range(0, kub_method::kMethodCount),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return kub_method::kMethods[info.param].name;
                         });

// ---- Conversions ----
TEST(ScriptConversions, IntegersFloatsAndTexts)
{
    static const char embedded[] = {'a', 'b', '\0', 'c'};
    struct Case {
        const char* name;
        NPVariant value;
        int32_t integer;
        float number;
        const char* text; // null: no text
    };
    // Doubles become integers by wrapping modulo 2^32: 4294967295.0 gives -1 and 2147483648.0
    // gives INT32_MIN; -2^63 has all low 32 bits zero, so it gives 0. Texts are read from their
    // leading characters: "4294967297" wraps to 1, "1e999" gives 1 as an integer but infinity as a
    // float, and "ab" after the cut at NUL gives 0.
    const Case cases[] = {
        {"2.9", Double(2.9), 2, 2.9f, nullptr},
        {"-2.9", Double(-2.9), -2, -2.9f, nullptr},
        {"4294967295.0", Double(4294967295.0), -1, 4294967295.0f, nullptr},
        {"2147483648.0", Double(2147483648.0), std::numeric_limits<int32_t>::min(), 2147483648.0f, nullptr},
        {"2^63 is beyond 64 bits", Double(0x1p63), 0, 0x1p63f, nullptr},
        {"-2^63 fits", Double(-0x1p63), 0, -0x1p63f, nullptr},
        {"1e300", Double(1e300), 0, std::numeric_limits<float>::infinity(), nullptr},
        {"NaN", Double(std::nan("")), 0, std::numeric_limits<float>::quiet_NaN(), nullptr},
        {"string 12abc", Str("12abc"), 12, 12.0f, "12abc"},
        {"string blank 7", Str(" 7"), 7, 7.0f, " 7"},
        {"string 1.5", Str("1.5"), 1, 1.5f, "1.5"},
        {"string beyond 32 bits", Str("4294967297"), 1, 4294967297.0f, "4294967297"},
        {"string 1e999", Str("1e999"), 1, std::numeric_limits<float>::infinity(), "1e999"},
        {"string with NUL", Str(embedded, 4), 0, 0.0f, "ab"},
        {"string cut by its length", Str("123456", 3), 123, 123.0f, "123"},
        {"string without characters", Str(nullptr, 5), 0, 0.0f, nullptr},
        {"empty string", Str(""), 0, 0.0f, ""},
        {"int 257", Int(257), 257, 257.0f, nullptr},
        {"true", Bool(true), 1, 1.0f, nullptr},
        {"false", Bool(false), 0, 0.0f, nullptr},
        {"void", Void(), 0, 0.0f, nullptr},
        {"null", Null(), 0, 0.0f, nullptr},
        {"object", Object(), 0, 0.0f, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NPVariantToInt32(c.value), c.integer);
        const float number = NPVariantToFloat(c.value);
        // NaN never equals itself, so it is checked with isnan instead of EXPECT_EQ.
        if (std::isnan(c.number))
            EXPECT_TRUE(std::isnan(number));
        else
            EXPECT_EQ(number, c.number);
        // The test owns the returned text and frees it with delete[]; null means the value gives
        // no text.
        std::unique_ptr<char[]> text(NPVariantToPChar(c.value));
        if (!c.text) {
            EXPECT_EQ(text, nullptr);
        } else {
            ASSERT_NE(text, nullptr);
            EXPECT_STREQ(text.get(), c.text);
        }
    }
}

TEST(ScriptConversions, BooleanOfAnyByteIsZeroOrOne)
{
    NPVariant v = Bool(true);
    const unsigned char byte = 0xFE;
    // Puts a byte other than 0 or 1 into the bool's storage; both conversions must still answer 1.
    std::memcpy(&v.value.boolValue, &byte, 1);
    EXPECT_EQ(NPVariantToInt32(v), 1);
    EXPECT_EQ(NPVariantToFloat(v), 1.0f);
}

TEST(ScriptConversions, CutsOnlyAtCharacterBoundaries)
{
    // "a" then the three bytes of U+3042, then "b".
    const char text[] = "a\xE3\x81\x82"
                        "b";
    struct Case {
        size_t limit;
        size_t kept;
    };
    // The text is 5 bytes: "a", the 3-byte character, then "b". A limit of 4 keeps "a" and the
    // whole character; limits of 3 or 2 would split it, so only "a" stays.
    const Case cases[] = {{10, 5}, {5, 5}, {4, 4}, {3, 1}, {2, 1}, {1, 1}, {0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(CutAtCharBoundary(text, 5, c.limit), c.kept) << "limit " << c.limit;
}

// ---- The class with a fake browser and a real platform player ----
class ScriptObjectClass : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetBrowserFuncs(&FakeBrowser());
        g_failAllocation = false;
        // No browser creates the object here, so the class allocates it and the test sets the
        // class, the reference count and a real player by hand.
        record = static_cast<PluginObject*>(getPluginClass()->allocate(nullptr, getPluginClass()));
        ASSERT_NE(record, nullptr);
        record->_class = getPluginClass();
        record->referenceCount = 1;
        record->player = new CPlyrCtrl(0, 0);
    }
    void TearDown() override
    {
        // The player is deleted and cleared before deallocate, so the record never points at a
        // freed player.
        delete record->player;
        record->player = nullptr;
        record->referenceCount = 0;
        getPluginClass()->deallocate(record);
        SetBrowserFuncs(nullptr);
        g_failAllocation = false;
    }
    // Calls the method by name through the class's invoke; "false" when invoke answered false.
    std::string Invoke(const char* name, std::vector<NPVariant> args = {})
    {
        NPVariant result = Int(-99);
        // A false answer from invoke is reported as "false", apart from every described result.
        if (!getPluginClass()->invoke(record, Identifier(name), args.data(), static_cast<uint32_t>(args.size()),
                                      &result))
            return "false";
        return Describe(result);
    }

    PluginObject* record = nullptr;
};

TEST_F(ScriptObjectClass, RecordAndNames)
{
    // Set by the class's allocate, not by the test.
    EXPECT_EQ(record->madeByNPRuntime, 1);
    EXPECT_EQ(getPluginClass()->structVersion, 3u);
    for (const kub_method::MethodInfo& m : kub_method::kMethods)
        EXPECT_TRUE(getPluginClass()->hasMethod(record, Identifier(m.name))) << m.name;
    // Names outside the method table and a null identifier have no method.
    EXPECT_FALSE(getPluginClass()->hasMethod(record, Identifier("setcameraposition")));
    EXPECT_FALSE(getPluginClass()->hasMethod(record, Identifier("SetGuideMode")));
    EXPECT_FALSE(getPluginClass()->hasMethod(record, nullptr));
    // "NULL" counts as a property, yet reading, writing and removing it are all refused.
    EXPECT_TRUE(getPluginClass()->hasProperty(record, Identifier("NULL")));
    EXPECT_FALSE(getPluginClass()->hasProperty(record, Identifier("GetVersion")));
    NPVariant value = Int(1);
    EXPECT_FALSE(getPluginClass()->getProperty(record, Identifier("NULL"), &value));
    EXPECT_FALSE(getPluginClass()->setProperty(record, Identifier("NULL"), &value));
    EXPECT_FALSE(getPluginClass()->removeProperty(record, Identifier("NULL")));
    EXPECT_FALSE(getPluginClass()->invokeDefault(record, nullptr, 0, &value));
    EXPECT_FALSE(getPluginClass()->construct(record, nullptr, 0, &value));
    NPIdentifier* names = nullptr;
    uint32_t count = 0;
    EXPECT_FALSE(getPluginClass()->enumerate(record, &names, &count));
}

TEST_F(ScriptObjectClass, UnknownNameRunsNothingAndAnswersVoid)
{
    // An unknown name answers true with a void result; this differs from a missing player, which
    // answers false.
    EXPECT_EQ(Invoke("setcameraposition", {Int(1), Int(2), Int(3)}), "void");
    EXPECT_EQ(Invoke("SetGuideMode", {Int(1)}), "void");
}

TEST_F(ScriptObjectClass, EveryMethodAnswersFalseOnceTheInstanceIsGone)
{
    delete record->player;
    record->player = nullptr;
    for (const kub_method::MethodInfo& m : kub_method::kMethods) {
        // Each row gets exactly its argument count as texts, so no call is refused for its count.
        std::vector<NPVariant> args(static_cast<size_t>(m.argCount), Str("1"));
        EXPECT_EQ(Invoke(m.name, args), "false") << m.name;
    }
}

TEST_F(ScriptObjectClass, CallsReachThePlayer)
{
    EXPECT_EQ(Invoke("Speed", {Str("2.5")}), "void");
    // The text "2.5" is parsed as a number and reaches the player's navigation speed.
    EXPECT_EQ(record->player->nav.speed, 2.5f);
    EXPECT_EQ(Invoke("SetProperty", {Str("gravity"), Str("3.5")}), "void");
    EXPECT_EQ(Invoke("GetProperty", {Str("gravity")}), "string:3.500000");
    // A number where the key should be: nothing is read, and the result is still the empty text.
    EXPECT_EQ(Invoke("GetProperty", {Int(7)}), "string:");
    char version[48];
    record->player->GetVersion(version);
    EXPECT_EQ(Invoke("GetVersion"), std::string("string:") + version);
    EXPECT_EQ(Invoke("GetSceneScale"), "double:1");
    EXPECT_EQ(Invoke("GetKubNames"), "string:");
    // The real player answers an Undo of 1 with 0.
    EXPECT_EQ(Invoke("Undo", {Int(1)}), "int:0");
}

TEST_F(ScriptObjectClass, SceneBoxOfAnEmptySceneIsWhole)
{
    // Six floats at the edge of the float range need more than 256 characters; none may be cut.
    const std::string box = Invoke("GetSceneBox");
    // rfind with position 0 only matches at the start, so this checks the prefix.
    ASSERT_EQ(box.rfind("string:", 0), 0u) << box;
    float values[6];
    // Skipping the 7 characters of "string:" leaves the six comma-separated floats.
    ASSERT_EQ(std::sscanf(box.c_str() + 7, "%f,%f,%f,%f,%f,%f", &values[0], &values[1], &values[2], &values[3],
                          &values[4], &values[5]),
              6)
        << box;
    for (int k = 0; k < 3; ++k) {
        // The empty scene's box runs from FLT_MAX down to -FLT_MAX on each axis.
        EXPECT_EQ(values[k], FLT_MAX) << box;
        EXPECT_EQ(values[k + 3], -FLT_MAX) << box;
    }
    // More than 256 characters proves the text was not cut to a smaller buffer.
    EXPECT_GT(box.size() - 7, 256u);
}

TEST_F(ScriptObjectClass, BrowserWithoutMemoryGetsVoid)
{
    g_failAllocation = true;
    // Text results need a block from the browser; without one the page gets void.
    EXPECT_EQ(Invoke("GetVersion"), "void");
    EXPECT_EQ(Invoke("GetKubNames"), "void"); // the player's text is freed all the same (the leak checker watches)
    // A number needs no block, so it is returned all the same.
    EXPECT_EQ(Invoke("GetSceneScale"), "double:1");
}

} // namespace
