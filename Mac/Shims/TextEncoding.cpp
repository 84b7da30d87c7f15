// Text conversions through glibc iconv; a text that is not valid in its source encoding fails whole.
#include "TextEncoding.h"

#include <cerrno>
#include <iconv.h>

// Reads one character per round: the lead byte fixes how many continuation bytes follow and gives
// the top bits of the code point, and each continuation byte adds six more. For "é" (C3 A9), cp
// starts as 0x03 and becomes (0x03 << 6) | 0x29 = 0xE9.
bool IsValidUtf8(const std::string& text)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        std::size_t extra;
        unsigned int cp;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            // C0 and C1 are left out as lead bytes because they could only begin an overlong
            // two-byte form.
            extra = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // Fewer than extra bytes remain after the lead byte. For example, with n = 2, i = 1 and
        // extra = 1, n - i = 1 fails the test.
        if (n - i <= extra) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
        if ((extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

bool ConvertEncoding(const std::string& text, const char* from, const char* to, std::string& out)
{
    if (!from || !to) return false;
    // iconv_open takes the target encoding first, then the source.
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;

    std::string result;
    std::string chunk(text.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(text.data()); // iconv's signature; the input is not written
    std::size_t inLeft = text.size();
    bool ok = true;
    // The loop converts until the input is used up, then makes one more call with null input to
    // flush any state the converter still holds.
    for (bool flushing = false;;) {
        char* dst = chunk.data();
        std::size_t dstLeft = chunk.size();
        const std::size_t r =
            flushing ? iconv(cd, nullptr, nullptr, &dst, &dstLeft) : iconv(cd, &in, &inLeft, &dst, &dstLeft);
        result.append(chunk.data(), chunk.size() - dstLeft);
        if (r == static_cast<std::size_t>(-1)) {
            // The chunk filled up; its bytes are already appended, so the next round reuses it
            // from the start.
            if (errno == E2BIG) continue;
            ok = false; // EILSEQ or a truncated character (EINVAL)
            break;
        }
        if (flushing) break;
        flushing = true;
    }
    iconv_close(cd);
    // out is assigned only on success, so a failure leaves the caller's string as it was.
    if (ok) out = std::move(result);
    return ok;
}

bool ShiftJisToUtf8(const std::string& text, std::string& out)
{
    return ConvertEncoding(text, "CP932", "UTF-8", out);
}

bool Utf8ToShiftJis(const std::string& text, std::string& out)
{
    return ConvertEncoding(text, "UTF-8", "CP932", out);
}

bool EucJpToUtf8(const std::string& text, std::string& out)
{
    return ConvertEncoding(text, "EUC-JP", "UTF-8", out);
}
