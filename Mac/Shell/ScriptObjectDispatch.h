// One method call of the scripting object, written once for every row of the method table: the count test, the
// conversions by argument kind, the call of the row's exported function with its out values, and the result for the
// page. The scripting object instantiates it with each row's exported function; tests instantiate it with recording
// functions of the same signatures.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

#include "KubNPAPI.h"
#include "MethodTable.h"
#include "ScriptObject.h"

namespace kub_script
{

// Getters that fill a caller's buffer write at most 255 characters and the terminator into it.
constexpr size_t kBufferTextSize = 256;
// Formatted results get room for their worst case: six floats of up to 39 integer digits, a sign, a point and six
// decimals each, with their commas, so the text is never cut, whatever the values.
constexpr size_t kFormattedTextSize = 6 * (1 + 39 + 1 + 6) + 5 + 1;

using TextPtr = std::unique_ptr<char[]>;

// ---- One converted argument, by kind ----
template <class Kind> struct Converted;
template <> struct Converted<kub_method::t> {
    TextPtr text;
    void From(const NPVariant& v) { text.reset(NPVariantToPChar(v)); }
    bool Missing() const { return !text; }
    std::tuple<const char*> Params() const { return {text.get()}; }
};
template <> struct Converted<kub_method::t_opt> {
    TextPtr text;
    void From(const NPVariant& v) { text.reset(NPVariantToPChar(v)); }
    bool Missing() const { return false; }
    std::tuple<const char*> Params() const { return {text.get()}; }
};
template <> struct Converted<kub_method::i> {
    int32_t value = 0;
    void From(const NPVariant& v) { value = NPVariantToInt32(v); }
    bool Missing() const { return false; }
    std::tuple<int32_t> Params() const { return {value}; }
};
template <> struct Converted<kub_method::b> {
    unsigned char value = 0;
    void From(const NPVariant& v) { value = static_cast<unsigned char>(static_cast<uint32_t>(NPVariantToInt32(v))); }
    bool Missing() const { return false; }
    std::tuple<unsigned char> Params() const { return {value}; }
};
template <> struct Converted<kub_method::f> {
    float value = 0.0f;
    void From(const NPVariant& v) { value = NPVariantToFloat(v); }
    bool Missing() const { return false; }
    std::tuple<float> Params() const { return {value}; }
};
template <> struct Converted<kub_method::unused> {
    void From(const NPVariant&) {}
    bool Missing() const { return false; }
    std::tuple<> Params() const { return {}; }
};

// ---- The out values of one call, by result kind ----
struct OutValues {
    int32_t integer = 0;
    unsigned char byte = 0;
    float numbers[6] = {};
    char buffer[kBufferTextSize] = {};
    char* playerText = nullptr;

    OutValues() = default;
    OutValues(const OutValues&) = delete;
    OutValues& operator=(const OutValues&) = delete;
    ~OutValues() { delete[] playerText; } // the player's new[] text is ours once the function returned it
};

template <class Result, size_t... K> auto FloatPointers(OutValues& out, std::index_sequence<K...>)
{
    return std::make_tuple(&out.numbers[K]...);
}

// The out parameters the row's function takes, pointing into out.
template <class Result> auto OutParams(OutValues& out)
{
    using kub_method::ResultKind;
    for (float& n : out.numbers)
        n = Result::start;
    if constexpr (Result::kind == ResultKind::Int) {
        return std::make_tuple(&out.integer);
    } else if constexpr (Result::kind == ResultKind::Flag) {
        return std::make_tuple(&out.byte);
    } else if constexpr (Result::kind == ResultKind::Number || Result::kind == ResultKind::Formatted) {
        return FloatPointers<Result>(out, std::make_index_sequence<Result::outCount>());
    } else if constexpr (Result::kind == ResultKind::BufferText) {
        return std::make_tuple(static_cast<char*>(out.buffer));
    } else if constexpr (Result::kind == ResultKind::PlayerText) {
        return std::make_tuple(&out.playerText);
    } else {
        return std::tuple<>();
    }
}

// Fills the page's result from the out values; a text the browser cannot take leaves it void.
template <class Result> void FillResult(OutValues& out, NPVariant* result)
{
    using kub_method::ResultKind;
    if constexpr (Result::kind == ResultKind::Int || Result::kind == ResultKind::Flag) {
        result->type = NPVariantType_Int32;
        result->value.intValue = Result::kind == ResultKind::Int ? out.integer : out.byte;
    } else if constexpr (Result::kind == ResultKind::Number) {
        result->type = NPVariantType_Double;
        result->value.doubleValue = static_cast<double>(out.numbers[Result::pick]);
    } else if constexpr (Result::kind == ResultKind::BufferText) {
        out.buffer[kBufferTextSize - 1] = '\0';
        HandTextToPage(out.buffer, std::strlen(out.buffer), result);
    } else if constexpr (Result::kind == ResultKind::PlayerText) {
        const char* text = out.playerText ? out.playerText : "";
        HandTextToPage(text, std::strlen(text), result);
    } else if constexpr (Result::kind == ResultKind::Formatted) {
        char text[kFormattedTextSize];
        const float* n = out.numbers;
        int length;
        if constexpr (Result::outCount == 6)
            length = std::snprintf(text, sizeof text, Result::format, double(n[0]), double(n[1]), double(n[2]),
                                   double(n[3]), double(n[4]), double(n[5]));
        else
            length = std::snprintf(text, sizeof text, Result::format, double(n[0]), double(n[1]), double(n[2]));
        if (length < 0) return;
        HandTextToPage(text, std::strlen(text), result);
    }
}

template <class... A, size_t... K>
bool ConvertArgs(std::tuple<Converted<A>...>& converted, const NPVariant* args, std::index_sequence<K...>)
{
    (std::get<K>(converted).From(args[K]), ...);
    return !(std::get<K>(converted).Missing() || ...);
}

template <class... A> auto ParamsOf(const std::tuple<Converted<A>...>& converted)
{
    return std::apply([](const auto&... c) { return std::tuple_cat(c.Params()...); }, converted);
}

template <class Row, class... A>
void InvokeWith(kub_method::ArgList<A...>, typename Row::Signature* function, CPlyrCtrl* player, const NPVariant* args,
                uint32_t argCount, NPVariant* result)
{
    constexpr uint32_t count = sizeof...(A);
    if constexpr (count > 0) {
        const bool countOk = Row::mark == kub_method::Mark::no_count_test ? argCount >= count : argCount == count;
        if (!countOk) return;
    }
    std::tuple<Converted<A>...> converted; // frees every text copy, whether or not the function runs
    OutValues out;
    auto outParams = OutParams<typename Row::Result>(out);
    if (!ConvertArgs(converted, args, std::index_sequence_for<A...>())) {
        if (Row::mark == kub_method::Mark::result_without_text) FillResult<typename Row::Result>(out, result);
        return;
    }
    std::apply(function, std::tuple_cat(std::make_tuple(player), ParamsOf(converted), outParams));
    FillResult<typename Row::Result>(out, result);
}

// One call of the row's method with the page's arguments; the result starts void. Nothing throws out of it.
template <class Row, typename Row::Signature* Function>
void InvokeRow(CPlyrCtrl* player, const NPVariant* args, uint32_t argCount, NPVariant* result) noexcept
{
    result->type = NPVariantType_Void;
    result->value.objectValue = nullptr;
    try {
        InvokeWith<Row>(typename Row::Args(), Function, player, args, argCount, result);
    } catch (...) {
        // Running out of memory converting or formatting: the method did nothing the page could see.
    }
}

} // namespace kub_script
