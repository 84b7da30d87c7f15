// The codes of "onerrorloadingdata", written once: the constants the loaders send, the reference page for page
// authors (docs/load-errors.md) and the host's summary of the errors a page heard all come from this list.
#pragma once

// X(constant, code, what the page is told, what it means for the page)
#define KUB_LOAD_ERRORS(X)                                                                                             \
    X(kLoadErrorRoomBuild, 0x100, "a room could not be built",                                                          \
      "A generated room in the JSON form (the room texts of SetSceneInfo or of a document) parses but cannot be "      \
      "built: a key is missing or of another type, a point named does not exist, a wall has more than 256 openings "   \
      "or an outline more than 1,024 points, a coordinate is not finite, or an outline runs the wrong way round or "   \
      "cannot be cut into triangles. The scene is left empty with the splash image and \"onload\" still follows. A "   \
      "room text that is not JSON at all is dropped with no event.")                                                   \
    X(kLoadErrorSceneDownload, 0x200, "a scene file could not be downloaded",                                           \
      "The scene named by the tag's \"src\" or by a reload was not delivered: it is asked for again ten times, then "   \
      "this code is sent and \"onload\" follows, with nothing loaded. A scene file listed in a document that does not " \
      "arrive sends it at once (no retries) and the document's other files still load.")                              \
    X(kLoadErrorDocumentDownload, 0x201, "a document could not be downloaded",                                          \
      "A room-layout document named as the scene was not delivered after ten more tries; \"onload\" follows.")         \
    X(kLoadErrorSceneUnreadable, 0x202, "a scene file could not be read",                                               \
      "A scene file arrived (or is local) but is not a scene the reader accepts: damaged, not a Kub file at all (an "   \
      "HTML error page, for one), or past the scene limits. The error event comes first and \"onload\" follows, with " \
      "no scene in it.")                                                                                               \
    X(kLoadErrorLocalRefused, 0x203, "a page from the web named a local file",                                          \
      "The page's address is not a \"file:\" URL (a web page, \"about:blank\", \"data:\") and it named a local path "     \
      "or \"file:\" URL (in a \"filename\" attribute, a reload or a document): the player does not open it, and "      \
      "\"onload\" follows. A tag whose \"src\" is a local file is refused by the browser before the player sees it: "   \
      "no event comes at all.")

#define KUB_LOAD_ERROR_CONSTANT(constant, code, brief, detail) constexpr int constant = code;
KUB_LOAD_ERRORS(KUB_LOAD_ERROR_CONSTANT)
#undef KUB_LOAD_ERROR_CONSTANT

// The short meaning of a code ("a scene file could not be read"); null for a code not in the list.
inline const char* LoadErrorMeaning(int code)
{
#define KUB_LOAD_ERROR_CASE(constant, c, brief, detail)                                                                \
    if (code == (c)) return brief;
    KUB_LOAD_ERRORS(KUB_LOAD_ERROR_CASE)
#undef KUB_LOAD_ERROR_CASE
    return nullptr;
}
