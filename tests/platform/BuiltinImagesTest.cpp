/*
 * Checks the image and string resources the platform player ships, reading raw files from the
 * resources folder. JPEG and TGA files are judged from their headers and pixel bytes directly. GIF
 * is walked block by block with a small LZW decoder so the frames themselves can be checked. PNG
 * pictures are found through BundleResourcePath as the player finds them, decoded by libpng to
 * RGBA and judged by counts of solid, dark and clear pixels. Strings are read through
 * CocGetStringResource, and the English table is scanned for valid UTF-8 and unique keys.
 */
#include "Bundle.h"
#include "CocoaBridge.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{

using Bytes = std::vector<uint8_t>;

// A missing file yields an empty vector rather than an error; callers check the size before
// reading.
Bytes readResource(const std::string& name)
{
    std::ifstream in(std::string(KUB_RESOURCES_DIR) + "/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// No bounds check; callers make sure at + 1 is in range. Example: bytes 0x40, 0x01 give 0x0140,
// which is 320.
int le16(const Bytes& d, size_t at)
{
    return d[at] | d[at + 1] << 8;
}
int be16(const Bytes& d, size_t at)
{
    return d[at] << 8 | d[at + 1];
}

// ---- JPEG ----

struct JpegCase {
    const char* name;
    int width, height;
};

TEST(BuiltinImages, JpegPicturesHaveTheirSize)
{
    const JpegCase cases[] = {{"BumpRef.jpg", 256, 256}, {"Splash.jpg", 320, 240}};
    for (const JpegCase& c : cases) {
        Bytes d = readResource(c.name);
        ASSERT_GT(d.size(), 4u) << c.name;
        EXPECT_TRUE(d[0] == 0xFF && d[1] == 0xD8) << c.name << ": no start marker";
        EXPECT_TRUE(d[d.size() - 2] == 0xFF && d[d.size() - 1] == 0xD9) << c.name << ": no end marker";
        int width = -1, height = -1;
        // Each segment is 0xFF, a marker byte and a big-endian length that counts itself but not
        // the marker, so the next one starts at at + 2 + length. The loop ends at the first byte
        // that is not 0xFF, leaving -1 for a size that was never found.
        for (size_t at = 2; at + 9 <= d.size() && d[at] == 0xFF;) {
            uint8_t marker = d[at + 1];
            // Start-of-frame markers hold precision at +4, height at +5 and width at +7; 0xC4,
            // 0xC8 and 0xCC share the range but are not frames. The at + 9 bound keeps the width
            // read inside the file.
            bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
            if (frame) {
                height = be16(d, at + 5);
                width = be16(d, at + 7);
                break;
            }
            at += 2 + size_t(be16(d, at + 2));
        }
        EXPECT_EQ(width, c.width) << c.name;
        EXPECT_EQ(height, c.height) << c.name;
    }
}

// ---- TGA ----

struct TgaCase {
    const char* name;
    int width, height;
    int solidX, solidY; // a pixel the drawing covers
    int clearX, clearY; // a pixel left see-through
};

TEST(BuiltinImages, TgaPicturesAreTrueColourWithAlpha)
{
    const TgaCase cases[] = {{"part_clear.tga", 64, 64, 32, 32, 0, 0}, {"guide.tga", 256, 256, 0, 64, 16, 16}};
    for (const TgaCase& c : cases) {
        Bytes d = readResource(c.name);
        ASSERT_GE(d.size(), 18u) << c.name;
        // TGA header: byte 0 is the ID length, 1 the colour-map type, 2 the image type (2 is
        // uncompressed true colour), 12 and 14 width and height, 16 bits per pixel, and 17 the
        // descriptor, whose low four bits count alpha bits and bit 5 marks a top-down origin.
        EXPECT_EQ(d[1], 0) << c.name << ": colour map";
        EXPECT_EQ(d[2], 2) << c.name << ": image type";
        EXPECT_EQ(le16(d, 12), c.width) << c.name;
        EXPECT_EQ(le16(d, 14), c.height) << c.name;
        EXPECT_EQ(d[16], 32) << c.name << ": bits per pixel";
        EXPECT_EQ(d[17] & 0x0F, 8) << c.name << ": alpha bits";
        ASSERT_GE(d.size(), 18u + d[0] + size_t(c.width) * size_t(c.height) * 4) << c.name << ": pixels cut short";
        bool topDown = (d[17] & 0x20) != 0;
        auto alpha = [&](int x, int y) {
            // Bottom-up files store the last row first: with height 64, y 0 is row 63. Pixels
            // follow the header and ID field, four bytes each, with alpha at offset 3.
            int row = topDown ? y : c.height - 1 - y;
            return d[18 + d[0] + (size_t(row) * size_t(c.width) + size_t(x)) * 4 + 3];
        };
        EXPECT_GT(alpha(c.solidX, c.solidY), 200) << c.name;
        EXPECT_EQ(alpha(c.clearX, c.clearY), 0) << c.name;
    }
}

// ---- GIF ----

// Just enough of a GIF reader to see the animation: the loop flag and each frame's decoded indices.
struct Gif {
    int width = 0, height = 0;
    bool loops = false;
    int transparent = -1;
    std::vector<int> delays;
    std::vector<Bytes> frames;
};

Bytes lzwDecode(const Bytes& data, int minCodeSize, size_t limit)
{
    // Codes are read least-significant bit first. The table starts with one entry per colour and
    // two empty slots for clear and end, so the first added code is clear + 2. Example:
    // minCodeSize 2 gives clear 4, end 5 and a first width of 3 bits.
    const int clear = 1 << minCodeSize, end = clear + 1;
    std::vector<Bytes> table;
    auto reset = [&] {
        table.assign(size_t(clear + 2), Bytes());
        for (int i = 0; i < clear; ++i)
            table[size_t(i)] = Bytes{uint8_t(i)};
    };
    reset();
    int width = minCodeSize + 1, previous = -1;
    size_t bitPos = 0;
    Bytes out;
    // The limit stops reading once the output passes the frame's pixel count; a frame can still
    // overshoot by one entry, which the frame test's size check catches.
    while (bitPos + size_t(width) <= data.size() * 8 && out.size() <= limit) {
        int code = 0;
        for (int b = 0; b < width; ++b, ++bitPos)
            code |= ((data[bitPos / 8] >> (bitPos % 8)) & 1) << b;
        if (code == clear) {
            reset();
            width = minCodeSize + 1;
            previous = -1;
            continue;
        }
        if (code == end) break;
        Bytes entry;
        if (code < int(table.size()) && !table[size_t(code)].empty()) {
            entry = table[size_t(code)];
        } else if (code == int(table.size()) && previous >= 0) {
            entry = table[size_t(previous)];
            entry.push_back(entry[0]);
        } else {
            ADD_FAILURE() << "bad code " << code;
            break;
        }
        if (previous >= 0 && table.size() < 4096) {
            Bytes added = table[size_t(previous)];
            added.push_back(entry[0]);
            table.push_back(added);
            // Width grows once the table fills the current width: at 8 entries, 3-bit codes become
            // 4-bit. Width stops at 12 and the table at 4096.
            if (table.size() == size_t(1) << width && width < 12) ++width;
        }
        out.insert(out.end(), entry.begin(), entry.end());
        previous = code;
    }
    return out;
}

Gif parseGif(const Bytes& d)
{
    Gif g;
    // Only GIF89a files are read, since the extensions below exist only there; anything else
    // returns an empty Gif, which fails the size checks.
    if (d.size() < 13 || std::string(d.begin(), d.begin() + 6) != "GIF89a") return g;
    g.width = le16(d, 6);
    g.height = le16(d, 8);
    size_t at = 13;
    // The 6-byte signature and 7-byte screen descriptor end at 13. A global colour table of 3 ·
    // 2^(n+1) bytes follows when bit 0x80 is set; n = 7 means 768 bytes.
    if (d[10] & 0x80) at += 3u << ((d[10] & 7) + 1);
    auto subBlocks = [&](Bytes* into) {
        // Each sub-block is a length byte and that many bytes; a zero length ends the chain, and
        // the ++at below steps past it. With a null target the data is only skipped.
        while (at < d.size() && d[at] != 0) {
            size_t n = d[at];
            if (into && at + 1 + n <= d.size())
                into->insert(into->end(), d.begin() + long(at + 1), d.begin() + long(at + 1 + n));
            at += 1 + n;
        }
        ++at;
    };
    while (at < d.size() && d[at] != 0x3B) {
        if (d[at] == 0x21 && at + 2 < d.size()) {
            uint8_t label = d[at + 1];
            at += 2;
            // The application extension starts with its block-size byte, so the 11-byte identifier
            // begins at at + 1.
            if (label == 0xFF && at + 12 <= d.size() &&
                std::string(d.begin() + long(at + 1), d.begin() + long(at + 12)) == "NETSCAPE2.0")
                g.loops = true;
            // Graphic control: packed flags at +1 (bit 0 means a transparent colour), delay at +2,
            // transparent index at +4. Every such block adds a delay, so delays counts control
            // blocks; transparent keeps the last block's index.
            if (label == 0xF9 && at + 5 <= d.size()) {
                g.delays.push_back(le16(d, at + 2));
                if (d[at + 1] & 1) g.transparent = d[at + 4];
            }
            subBlocks(nullptr);
        } else if (d[at] == 0x2C && at + 11 < d.size()) {
            // The image descriptor's 10 bytes hold width at +5, height at +7 and flags at +9; a
            // local colour table is skipped like the global one, then comes the LZW code size and
            // the data sub-blocks.
            int w = le16(d, at + 5), h = le16(d, at + 7);
            uint8_t flags = d[at + 9];
            at += 10;
            if (flags & 0x80) at += 3u << ((flags & 7) + 1);
            if (at >= d.size()) break;
            int minCodeSize = d[at++];
            Bytes data;
            subBlocks(&data);
            g.frames.push_back(lzwDecode(data, minCodeSize, size_t(w) * size_t(h)));
        } else {
            ADD_FAILURE() << "unknown block at " << at;
            break;
        }
    }
    return g;
}

TEST(BuiltinImages, ArrowIsALoopingAnimation)
{
    Gif g = parseGif(readResource("arrow.gif"));
    EXPECT_EQ(g.width, 32);
    EXPECT_EQ(g.height, 32);
    EXPECT_TRUE(g.loops) << "no loop extension";
    ASSERT_GE(g.frames.size(), 2u);
    EXPECT_EQ(g.delays.size(), g.frames.size()) << "one control block per frame";
    for (int delay : g.delays)
        EXPECT_GT(delay, 0);
    ASSERT_GE(g.transparent, 0) << "no transparent index";
}

TEST(BuiltinImages, ArrowFramesShowTheArrowOnClear)
{
    Gif g = parseGif(readResource("arrow.gif"));
    ASSERT_GE(g.frames.size(), 2u);
    const size_t n = 32;
    std::vector<size_t> arrowTops;
    for (size_t f = 0; f < g.frames.size(); ++f) {
        const Bytes& px = g.frames[f];
        // Exactly 32 × 32 indices means each frame covers the whole canvas, so corner and column
        // checks index safely.
        ASSERT_EQ(px.size(), n * n) << "frame " << f;
        for (size_t corner : {size_t(0), n - 1, n * (n - 1), n * n - 1})
            EXPECT_EQ(px[corner], g.transparent) << "frame " << f << " corner " << corner;
        // The topmost non-clear row of the centre column (x = 16) marks the arrow's top; at least
        // half the column must be filled, and the arrow moves when some frame's top differs from
        // the first frame's.
        size_t top = n, count = 0;
        for (size_t y = 0; y < n; ++y)
            if (px[y * n + n / 2] != g.transparent) {
                top = std::min(top, y);
                ++count;
            }
        EXPECT_GE(count, n / 2) << "frame " << f << ": centre column";
        arrowTops.push_back(top);
    }
    bool moves = false;
    for (size_t top : arrowTops)
        moves = moves || top != arrowTops[0];
    EXPECT_TRUE(moves) << "the arrow should bob";
}

// ---- PNG pictures of the platform player ----

// A picture found the way the player finds it (name, type "png", subfolder), decoded to 8-bit RGBA.
struct Png {
    bool found = false, rgbaFile = false;
    int width = 0, height = 0;
    Bytes rgba;
    int alpha(int x, int y) const { return rgba[(size_t(y) * size_t(width) + size_t(x)) * 4 + 3]; }
};

Png loadPng(const char* name, const char* subfolder)
{
    Png out;
    const std::string path = BundleResourcePath(KUB_RESOURCES_DIR, name, "png", subfolder);
    out.found = !path.empty();
    if (!out.found) return out;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return out;
    // The file's own format is recorded before format is forced to RGBA, so libpng converts any
    // stored format for decoding while the test can still demand RGBA storage.
    out.rgbaFile = image.format == PNG_FORMAT_RGBA;
    image.format = PNG_FORMAT_RGBA;
    out.width = int(image.width);
    out.height = int(image.height);
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    // A failed begin returns rgba empty and a failed finish clears it; both then fail the size
    // assertions of the callers.
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) out.rgba.clear();
    png_image_free(&image);
    return out;
}

struct Coverage {
    int solid = 0; // alpha at least half
    int dark = 0;  // solid and dark: the ink of an icon or a cursor
    int clear = 0; // alpha 0
};

Coverage coverageOf(const Png& p)
{
    Coverage c;
    // A pixel with alpha from 1 to 127 counts as neither solid nor clear.
    for (size_t i = 0; i + 3 < p.rgba.size(); i += 4) {
        const bool solid = p.rgba[i + 3] >= 128;
        c.solid += solid;
        c.dark += solid && p.rgba[i] < 100 && p.rgba[i + 1] < 100 && p.rgba[i + 2] < 100;
        c.clear += p.rgba[i + 3] == 0;
    }
    return c;
}

void expectRgbaOfSize(const Png& p, const std::string& name, int width, int height)
{
    // ASSERTs in a void helper return only from the helper, which is why callers check
    // HasFatalFailure afterwards.
    ASSERT_TRUE(p.found) << name << ": missing";
    EXPECT_TRUE(p.rgbaFile) << name << ": not stored as RGBA";
    EXPECT_EQ(p.width, width) << name;
    EXPECT_EQ(p.height, height) << name;
    ASSERT_EQ(p.rgba.size(), size_t(width) * size_t(height) * 4) << name << ": could not be decoded";
}

TEST(BuiltinImages, StripButtonsFitTheirPlaceAndShowAnIcon)
{
    // The strip draws pictures 0 to 10 into 30 x 16 pixels, the home picture 11 into 45 x 16.
    std::vector<Png> buttons;
    for (int i = 0; i < 12; ++i) {
        const std::string name = "btn" + std::to_string(i);
        buttons.push_back(loadPng(name.c_str(), "PICT"));
        // Pictures 0 to 10 must be 30 × 16 and picture 11 45 × 16; each needs over 20 dark pixels
        // and at least one clear one.
        expectRgbaOfSize(buttons.back(), name, i == 11 ? 45 : 30, 16);
        if (HasFatalFailure()) return;
        const Coverage c = coverageOf(buttons.back());
        EXPECT_GT(c.dark, 20) << name << ": no icon";
        EXPECT_GT(c.clear, 0) << name << ": hides the strip behind it";
    }
    // Each drag mode has a distinct picture for its selected state, and the three speeds differ from one another.
    const std::pair<int, int> mustDiffer[] = {{0, 1}, {2, 3}, {4, 5}, {6, 7},  {0, 2},
                                              {2, 4}, {4, 6}, {8, 9}, {9, 10}, {8, 10}};
    for (const auto& [a, b] : mustDiffer)
        EXPECT_NE(buttons[size_t(a)].rgba, buttons[size_t(b)].rgba) << "btn" << a << " and btn" << b;
}

struct CursorCase {
    const char* name;
    int hotX, hotY; // where the player puts the hot spot
};

TEST(BuiltinImages, CursorsAreClearAroundAFigureAtTheHotSpot)
{
    const CursorCase cases[] = {{"sound", 0, 0}, {"link", 7, 0}, {"movie", 0, 0}};
    std::set<Bytes> seen;
    for (const CursorCase& c : cases) {
        const Png p = loadPng(c.name, "curs");
        expectRgbaOfSize(p, c.name, 32, 32);
        if (HasFatalFailure()) return;
        // The hot spot must not be see-through, the top-right corner must be, and over a quarter
        // of the 1024 pixels (256) must be clear; the set rejects a cursor identical to an earlier
        // one.
        EXPECT_GT(p.alpha(c.hotX, c.hotY), 0) << c.name << ": nothing under the hot spot";
        EXPECT_EQ(p.alpha(31, 0), 0) << c.name << ": the corner should be see-through";
        const Coverage cover = coverageOf(p);
        EXPECT_GT(cover.dark, 30) << c.name;
        EXPECT_GT(cover.clear, 32 * 32 / 4) << c.name;
        EXPECT_TRUE(seen.insert(p.rgba).second) << c.name << ": same picture as another cursor";
    }
}

TEST(BuiltinImages, SettingsDialogHasTheGamePadPicture)
{
    const Png p = loadPng("img1", "PICT");
    ASSERT_TRUE(p.found);
    EXPECT_TRUE(p.rgbaFile);
    ASSERT_EQ(p.rgba.size(), size_t(p.width) * size_t(p.height) * 4);
    const Coverage cover = coverageOf(p);
    // More than a quarter of the picture must be solid, with some clear pixels around it.
    EXPECT_GT(cover.solid, p.width * p.height / 4);
    EXPECT_GT(cover.clear, 0);
}

// ---- localized strings ----

// Every number the platform player asks the string table for: the busy message, the settings dialog's game-pad
// commands, and the camera and handle tips.
const int kStringNumbers[] = {128, 132, 133, 134, 135, 136, 137, 138, 139, 140, 141, 142, 143, 144, 145, 146, 147, 148};

TEST(BuiltinStrings, EveryNumberThePlayerUsesHasAText)
{
    // Both variables are set before the first lookup, so it reads this resources folder and the
    // English table.
    setenv("KUB_RESOURCES_DIR", KUB_RESOURCES_DIR, 1);
    setenv("LANGUAGE", "en", 1);
    for (int number : kStringNumbers) {
        char text[260] = {};
        ASSERT_NE(CocGetStringResource(number, text), nullptr) << "string " << number << " missing";
        const size_t length = std::strlen(text);
        // The buffer holds 260 bytes and starts zeroed; a length of 259 or more would mean the
        // text reached the end of the buffer.
        EXPECT_LT(length, 259u) << "string " << number << " would be cut";
        // A text that is only the number written out counts as missing.
        EXPECT_NE(std::string(text), std::to_string(number)) << "string " << number;
    }
}

TEST(BuiltinStrings, TableIsWellFormedUtf8WithUniqueKeys)
{
    Bytes table = readResource("en.lproj/Localizable.strings");
    ASSERT_FALSE(table.empty());
    // Well-formed UTF-8: every lead byte is followed by the right number of continuation bytes.
    for (size_t at = 0; at < table.size();) {
        const uint8_t lead = table[at];
        // Lead classes: below 0x80 is ASCII; 110xxxxx takes one continuation byte, 1110xxxx two,
        // 11110xxx three; any other lead gets 9 so the next assertion fails. Example: 0xC3 >> 5 is
        // 6, one continuation.
        const size_t extra = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : 9;
        ASSERT_LE(extra, 3u) << "bad UTF-8 lead byte at " << at;
        // Keeps every continuation read inside the table.
        ASSERT_LE(at + extra, table.size() - 1) << "UTF-8 cut at " << at;
        for (size_t k = 1; k <= extra; ++k)
            ASSERT_EQ(table[at + k] & 0xC0, 0x80) << "bad UTF-8 continuation at " << at + k;
        at += 1 + extra;
    }
    // A key listed twice would make the second text unreachable.
    std::set<std::string> keys;
    std::string line;
    // The loop runs to at == size so a last line without a newline is still checked.
    for (size_t at = 0; at <= table.size(); ++at) {
        if (at < table.size() && table[at] != '\n') {
            line += char(table[at]);
            continue;
        }
        if (line.size() > 2 && line[0] == '"') {
            // A key is the text between the line's opening quote and the next quote.
            const std::string key = line.substr(1, line.find('"', 1) - 1);
            EXPECT_TRUE(keys.insert(key).second) << "key " << key << " listed twice";
        }
        line.clear();
    }
    // The key count must equal the 18 numbers listed above, so a key beyond the player's numbers
    // fails the test.
    EXPECT_EQ(keys.size(), std::size(kStringNumbers)) << "numbers no caller asks for";
}

} // namespace
