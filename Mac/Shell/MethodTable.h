// The page's 227 scripting methods as data. MethodTable.def holds one row per method; this header gives the row's
// columns their meaning, fills in the columns a row leaves to their defaults, turns every row into a type
// (kub_method::rows::<Name>) and into an entry of kMethods, and derives from a row the exact C signature of its
// exported function.
//
// The row macro:
//
//   KUB_METHOD(index, name, (args), (parameters),
//              result, mark, family, status, peerFamily,
//              "meaning"[, function[, operation[, peerName]]])
//
//   index       0 to 226, the row's place; never reordered (the peer's interface slots follow it).
//   name        the method name the page calls; matched exactly, case included.
//   (args)      the arguments in the page's order; their number is the exact count the method requires. () takes
//               none: any count is accepted and ignored.
//                 t      text, required: a page value that is not a string makes the method do nothing
//                 t_opt  text, optional: a value that is not a string is handed on as null
//                 i      32-bit integer
//                 b      flag: an integer of which the low byte is handed on (0 to 255)
//                 f      single-precision number
//                 unused counted but neither converted nor handed on
//   (parameters) one name per argument, as page authors read them and as the exported function's parameters are
//               called.
//   result      what the page receives:
//                 none                  undefined
//                 int32                 an integer from an int out value that starts at 0
//                 flag                  an integer 0 to 255 from a one-byte out value that starts at 0
//                 number / number_one   a float widened to double; the out value starts at 0 / at 1.0
//                 first_of3, second_of3, third_of3
//                                       one of the function's three float out values (each starts at 0)
//                 buffer_text           the text the function writes into a 256-byte buffer (empty when none)
//                 player_text           a text the player allocates with new[] (empty for none); freed after the copy
//                 fmt3, fmt3_one, fmt6  three or six float out values formatted as "%.3f,%.3f,%.3f" (start 0),
//                                       "%f,%f,%f" (start 1.0) or "%.3f,%.3f,%.3f,%.3f,%.3f,%.3f" (start 0)
//   mark        plain
//               no_count_test        the count is not tested: too few arguments do nothing, extra ones are ignored
//               result_without_text  a required text that is not a string still gives the result's start value
//   family      how the exported function reaches the player: direct (one call), bracketed (between the platform
//               player's startDraw and endDraw), special (its own steps), empty (does nothing at all). The bodies of
//               direct, bracketed and empty functions are generated from the rows (tools/ScriptFunctionsSource.h);
//               special ones are written by hand in ScriptFunctions.cpp.
//   status      built; not_built (accepted, but the operation behind it is a placeholder that says so when
//               reached); by_design (does nothing, and never will).
//   peerFamily  how the peer converts around the function: pass_through, low_byte, byte_getter, camera_component,
//               scene_scale, float_list, text_getter, nothing.
//   "meaning"   one line for page authors.
//
// The optional columns, each _ for its default when a later one is given:
//   function    the exported function called: the player handle, the converted arguments, then the result's out
//               parameters. Default: sf followed by the name.
//   operation   the player's operation the function calls with its parameters. Default: the function's name
//               without sf. An operation written with its own argument list is called with exactly those.
//   peerName    the method's name in the scriptable peer's interface. Default: the name.
//
// Includers define KUB_METHOD_ROW(index, name, args, parameters, result, mark, family, status, peerFamily, meaning,
// function, operation, peerName), which receives every row with its defaults filled in (operation as a string
// expression), and then include MethodTable.def, which undefines KUB_METHOD_ROW at its end.
#pragma once

#include <cstddef>
#include <cstdint>

class CPlyrCtrl;

namespace kub_method
{

// ---- Argument kinds ----
enum class ArgKind : uint8_t { Text, OptionalText, Integer, Flag, Number, Unused };

template <class... T> struct TypeList {
};

struct t {
    static constexpr ArgKind kind = ArgKind::Text;
    using Params = TypeList<const char*>;
};
struct t_opt {
    static constexpr ArgKind kind = ArgKind::OptionalText;
    using Params = TypeList<const char*>;
};
struct i {
    static constexpr ArgKind kind = ArgKind::Integer;
    using Params = TypeList<int32_t>;
};
struct b {
    static constexpr ArgKind kind = ArgKind::Flag;
    using Params = TypeList<unsigned char>;
};
struct f {
    static constexpr ArgKind kind = ArgKind::Number;
    using Params = TypeList<float>;
};
struct unused {
    static constexpr ArgKind kind = ArgKind::Unused;
    using Params = TypeList<>;
};

template <class... A> struct ArgList {
    static constexpr int count = static_cast<int>(sizeof...(A));
    // One slot more than needed, so a method without arguments still has an array.
    static constexpr ArgKind kinds[sizeof...(A) + 1] = {A::kind..., ArgKind::Unused};
};

// ---- Result kinds ----
enum class ResultKind : uint8_t { None, Int, Flag, Number, BufferText, PlayerText, Formatted };

template <ResultKind Kind, class Outs_, int OutCount, int Start, int Pick = -1> struct ResultShape {
    static constexpr ResultKind kind = Kind;
    using Outs = Outs_;
    static constexpr int outCount = OutCount;
    static constexpr float start = static_cast<float>(Start); // every float out value starts here
    static constexpr int pick = Pick;                         // the one float out value a number takes
    static constexpr const char* format = nullptr;
};
using Floats3 = TypeList<float*, float*, float*>;
using Floats6 = TypeList<float*, float*, float*, float*, float*, float*>;

struct none : ResultShape<ResultKind::None, TypeList<>, 0, 0> {
};
struct int32 : ResultShape<ResultKind::Int, TypeList<int32_t*>, 1, 0> {
};
struct flag : ResultShape<ResultKind::Flag, TypeList<unsigned char*>, 1, 0> {
};
struct number : ResultShape<ResultKind::Number, TypeList<float*>, 1, 0, 0> {
};
struct number_one : ResultShape<ResultKind::Number, TypeList<float*>, 1, 1, 0> {
};
struct first_of3 : ResultShape<ResultKind::Number, Floats3, 3, 0, 0> {
};
struct second_of3 : ResultShape<ResultKind::Number, Floats3, 3, 0, 1> {
};
struct third_of3 : ResultShape<ResultKind::Number, Floats3, 3, 0, 2> {
};
struct buffer_text : ResultShape<ResultKind::BufferText, TypeList<char*>, 1, 0> {
};
struct player_text : ResultShape<ResultKind::PlayerText, TypeList<char**>, 1, 0> {
};
struct fmt3 : ResultShape<ResultKind::Formatted, Floats3, 3, 0> {
    static constexpr const char* format = "%.3f,%.3f,%.3f";
};
struct fmt3_one : ResultShape<ResultKind::Formatted, Floats3, 3, 1> {
    static constexpr const char* format = "%f,%f,%f";
};
struct fmt6 : ResultShape<ResultKind::Formatted, Floats6, 6, 0> {
    static constexpr const char* format = "%.3f,%.3f,%.3f,%.3f,%.3f,%.3f";
};

// ---- Marks, families and statuses ----
enum class Mark : uint8_t { plain, no_count_test, result_without_text };
enum class Family : uint8_t { direct, bracketed, special, empty };
enum class Status : uint8_t { built, not_built, by_design };
enum class PeerFamily : uint8_t {
    pass_through,
    low_byte,
    byte_getter,
    camera_component,
    scene_scale,
    float_list,
    text_getter,
    nothing
};

// ---- The exported function's signature from a row ----
template <class... L> struct Concat;
template <class... A> struct Concat<TypeList<A...>> {
    using type = TypeList<A...>;
};
template <class... A, class... B, class... Rest> struct Concat<TypeList<A...>, TypeList<B...>, Rest...> {
    using type = typename Concat<TypeList<A..., B...>, Rest...>::type;
};

template <class List> struct FunctionOf;
template <class... P> struct FunctionOf<TypeList<P...>> {
    using type = void(P...);
};

template <class Args, class Result> struct RowShape;
template <class... A, class Result_> struct RowShape<ArgList<A...>, Result_> {
    using Args = ArgList<A...>;
    using Result = Result_;
    // The converted arguments handed on, in order (unused ones drop out).
    using Params = typename Concat<TypeList<>, typename A::Params...>::type;
    // void(CPlyrCtrl*, params..., out parameters...)
    using Signature = typename FunctionOf<
        typename Concat<TypeList<CPlyrCtrl*>, typename A::Params..., typename Result_::Outs>::type>::type;
};

// The number of names in a parameter list as written in a row, "(name, red)"; "()" has none.
constexpr int CountNames(const char* list)
{
    int commas = 0;
    bool any = false;
    for (const char* c = list; *c; ++c) {
        commas += *c == ',';
        any = any || (*c != '(' && *c != ')' && *c != ' ');
    }
    return any ? commas + 1 : 0;
}

// ---- Rows with their defaults filled in ----
// KUB_METHOD picks by its argument count the form that gives every omitted column its default; _ in an optional
// column stands for the default too.
#define KUB_METHOD_UNPAREN(...) __VA_ARGS__
#define KUB_METHOD_CAT(a, b) KUB_METHOD_CAT_(a, b)
#define KUB_METHOD_CAT_(a, b) a##b
#define KUB_METHOD_STR(x) KUB_METHOD_STR_(x)
#define KUB_METHOD_STR_(x) #x
#define KUB_METHOD_SECOND(a, b, ...) b
#define KUB_METHOD_SECOND_OF(...) KUB_METHOD_SECOND(__VA_ARGS__)
#define KUB_METHOD_DEFAULT_PROBE__ ~, 1
#define KUB_METHOD_IS_DEFAULT(x) KUB_METHOD_SECOND_OF(KUB_METHOD_DEFAULT_PROBE_##x, 0, )
#define KUB_METHOD_OR(x, otherwise) KUB_METHOD_CAT(KUB_METHOD_OR_, KUB_METHOD_IS_DEFAULT(x))(x, otherwise)
#define KUB_METHOD_OR_0(x, otherwise) x
#define KUB_METHOD_OR_1(x, otherwise) otherwise
#define KUB_METHOD_TEXT_OR(x, otherwise) KUB_METHOD_CAT(KUB_METHOD_TEXT_OR_, KUB_METHOD_IS_DEFAULT(x))(x, otherwise)
#define KUB_METHOD_TEXT_OR_0(x, otherwise) #x
#define KUB_METHOD_TEXT_OR_1(x, otherwise) otherwise

#define KUB_METHOD(...)                                                                                                \
    KUB_METHOD_PICK(__VA_ARGS__, KUB_METHOD_13, KUB_METHOD_12, KUB_METHOD_11, KUB_METHOD_10, )(__VA_ARGS__)
#define KUB_METHOD_PICK(a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, form, ...) form
#define KUB_METHOD_10(...) KUB_METHOD_13(__VA_ARGS__, _, _, _)
#define KUB_METHOD_11(...) KUB_METHOD_13(__VA_ARGS__, _, _)
#define KUB_METHOD_12(...) KUB_METHOD_13(__VA_ARGS__, _)
#define KUB_METHOD_13(index, name, args, parameters, result, mark, family, status, peerFamily, meaning, function,      \
                      operation, peer)                                                                                 \
    KUB_METHOD_NAMED(index, name, args, parameters, result, mark, family, status, peerFamily, meaning,                 \
                     KUB_METHOD_OR(function, sf##name), operation, KUB_METHOD_OR(peer, name))
#define KUB_METHOD_NAMED(index, name, args, parameters, result, mark, family, status, peerFamily, meaning, function,   \
                         operation, peer)                                                                              \
    KUB_METHOD_ROW(index, name, args, parameters, result, mark, family, status, peerFamily, meaning, function,         \
                   KUB_METHOD_TEXT_OR(operation, &KUB_METHOD_STR(function)[2]), peer)

// ---- One type per row: kub_method::rows::<Name> ----
namespace rows
{
#define KUB_METHOD_ROW(index_, name_, args_, parameters_, result_, mark_, family_, status_, peerFamily_, meaning_,     \
                       function_, operation_, peer_)                                                                   \
    struct name_ : RowShape<ArgList<KUB_METHOD_UNPAREN args_>, result_> {                                              \
        static constexpr int index = index_;                                                                           \
        static constexpr const char* name = #name_;                                                                    \
        static constexpr const char* parameters = #parameters_;                                                        \
        static constexpr Mark mark = Mark::mark_;                                                                      \
        static constexpr Family family = Family::family_;                                                              \
        static constexpr Status status = Status::status_;                                                              \
        static constexpr const char* meaning = meaning_;                                                               \
        static constexpr const char* function = #function_;                                                            \
        static constexpr const char* operation = operation_;                                                           \
        static constexpr const char* peerName = #peer_;                                                                \
        static constexpr PeerFamily peerFamily = PeerFamily::peerFamily_;                                              \
        static_assert(CountNames(parameters) == Args::count, #name_ ": one parameter name per argument");              \
    };
#include "MethodTable.def"
} // namespace rows

// ---- The rows as plain data, in table order ----
struct MethodInfo {
    int index;
    const char* name;
    const ArgKind* args; // argCount kinds
    int argCount;
    const char* parameters; // "(first, second)": one name per argument
    ResultKind result;
    int outCount; // float out values of a number or formatted result; 1 for the others with a result
    float start;  // start of the float out values
    int pick;     // the out value a number result takes
    const char* format;
    Mark mark;
    Family family;
    Status status;
    const char* meaning;
    const char* function;
    const char* operation; // "Name", or "Name(fixed, arguments)"
    const char* peerName;
    PeerFamily peerFamily;
};

inline constexpr MethodInfo kMethods[] = {
#define KUB_METHOD_ROW(index_, name_, args_, parameters_, result_, ...)                                                \
    MethodInfo{rows::name_::index,      rows::name_::name,      rows::name_::Args::kinds, rows::name_::Args::count,    \
               rows::name_::parameters, result_::kind,          result_::outCount,        result_::start,              \
               result_::pick,           result_::format,        rows::name_::mark,        rows::name_::family,         \
               rows::name_::status,     rows::name_::meaning,   rows::name_::function,    rows::name_::operation,      \
               rows::name_::peerName,   rows::name_::peerFamily},
#include "MethodTable.def"
};

constexpr int kMethodCount = 227;
static_assert(sizeof(kMethods) / sizeof(kMethods[0]) == kMethodCount, "the table has 227 methods");

constexpr bool IndexesFollowRows()
{
    for (int k = 0; k < kMethodCount; ++k)
        if (kMethods[k].index != k) return false;
    return true;
}
static_assert(IndexesFollowRows(), "every row's index is its place");

} // namespace kub_method
