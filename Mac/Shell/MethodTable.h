// The page's 227 scripting methods as data. MethodTable.def holds one row per method; this header gives the row's
// columns their meaning, turns every row into a type (kub_method::rows::<Name>) and into an entry of kMethods, and
// derives from a row the exact C signature of its exported function.
//
// The row macro:
//
//   KUB_METHOD(index, name, (args), result, mark,
//              function, family, peerName, peerFamily)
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
//   function    the exported function called: the player handle, the converted arguments, then the result's out
//               parameters.
//   family      how the exported function reaches the player: direct (one call), bracketed (between the platform
//               player's startDraw and endDraw), special (its own steps), empty (does nothing at all).
//   peerName    the method's name in the scriptable peer's interface (differs only for GuideMode).
//   peerFamily  how the peer converts around the function: pass_through, low_byte, byte_getter, camera_component,
//               scene_scale, float_list, text_getter, nothing.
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

// ---- Marks and families ----
enum class Mark : uint8_t { plain, no_count_test, result_without_text };
enum class Family : uint8_t { direct, bracketed, special, empty };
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

#define KUB_METHOD_UNPAREN(...) __VA_ARGS__

// ---- One type per row: kub_method::rows::<Name> ----
namespace rows
{
#define KUB_METHOD(index_, name_, args_, result_, mark_, function_, family_, peer_, peerFamily_)                       \
    struct name_ : RowShape<ArgList<KUB_METHOD_UNPAREN args_>, result_> {                                              \
        static constexpr int index = index_;                                                                           \
        static constexpr const char* name = #name_;                                                                    \
        static constexpr Mark mark = Mark::mark_;                                                                      \
        static constexpr const char* function = #function_;                                                            \
        static constexpr Family family = Family::family_;                                                              \
        static constexpr const char* peerName = #peer_;                                                                \
        static constexpr PeerFamily peerFamily = PeerFamily::peerFamily_;                                              \
    };
#include "MethodTable.def"
} // namespace rows

// ---- The rows as plain data, in table order ----
struct MethodInfo {
    int index;
    const char* name;
    const ArgKind* args; // argCount kinds
    int argCount;
    ResultKind result;
    int outCount; // float out values of a number or formatted result; 1 for the others with a result
    float start;  // start of the float out values
    int pick;     // the out value a number result takes
    const char* format;
    Mark mark;
    const char* function;
    Family family;
    const char* peerName;
    PeerFamily peerFamily;
};

inline constexpr MethodInfo kMethods[] = {
#define KUB_METHOD(index_, name_, args_, result_, mark_, function_, family_, peer_, peerFamily_)                       \
    MethodInfo{rows::name_::index,    rows::name_::name,      rows::name_::Args::kinds, rows::name_::Args::count,      \
               result_::kind,         result_::outCount,      result_::start,           result_::pick,                 \
               result_::format,       rows::name_::mark,      rows::name_::function,    rows::name_::family,           \
               rows::name_::peerName, rows::name_::peerFamily},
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
