#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

using Bytes = std::vector<uint8_t>;

Bytes readResource(const std::string& name)
{
    std::ifstream in(std::string(KUB_RESOURCES_DIR) + "/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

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
        for (size_t at = 2; at + 9 <= d.size() && d[at] == 0xFF;) {
            uint8_t marker = d[at + 1];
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
        EXPECT_EQ(d[1], 0) << c.name << ": colour map";
        EXPECT_EQ(d[2], 2) << c.name << ": image type";
        EXPECT_EQ(le16(d, 12), c.width) << c.name;
        EXPECT_EQ(le16(d, 14), c.height) << c.name;
        EXPECT_EQ(d[16], 32) << c.name << ": bits per pixel";
        EXPECT_EQ(d[17] & 0x0F, 8) << c.name << ": alpha bits";
        ASSERT_GE(d.size(), 18u + d[0] + size_t(c.width) * size_t(c.height) * 4) << c.name << ": pixels cut short";
        bool topDown = (d[17] & 0x20) != 0;
        auto alpha = [&](int x, int y) {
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
    if (d.size() < 13 || std::string(d.begin(), d.begin() + 6) != "GIF89a") return g;
    g.width = le16(d, 6);
    g.height = le16(d, 8);
    size_t at = 13;
    if (d[10] & 0x80) at += 3u << ((d[10] & 7) + 1);
    auto subBlocks = [&](Bytes* into) {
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
            if (label == 0xFF && at + 12 <= d.size() &&
                std::string(d.begin() + long(at + 1), d.begin() + long(at + 12)) == "NETSCAPE2.0")
                g.loops = true;
            if (label == 0xF9 && at + 5 <= d.size()) {
                g.delays.push_back(le16(d, at + 2));
                if (d[at + 1] & 1) g.transparent = d[at + 4];
            }
            subBlocks(nullptr);
        } else if (d[at] == 0x2C && at + 11 < d.size()) {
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
        ASSERT_EQ(px.size(), n * n) << "frame " << f;
        for (size_t corner : {size_t(0), n - 1, n * (n - 1), n * n - 1})
            EXPECT_EQ(px[corner], g.transparent) << "frame " << f << " corner " << corner;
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

} // namespace
