/*
 * Tests the keyframe track: looking up a value at a frame under linear, step, ease and TCB
 * interpolation, the ease curve on its own, empty or out-of-range queries, damaged key lists, and
 * copying and sizing a track. Each helper key carries three components derived from one number, so
 * a single key list checks every component. Each track is built by moving a key list straight into
 * its public keys vector. Most checks are tables run in a loop, with each failure tagged by the
 * case name.
 */
#include "Keyframes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{

// The components are value, twice the value and its negation, so a wrong component index shows as
// a wrong sign or scale. Interpolation defaults to Linear.
KEYFRAME Key(uint16_t frame, float value, uint16_t interpolation = CKeyframes::Linear)
{
    KEYFRAME k;
    k.frame = frame;
    k.value[0] = value;
    k.value[1] = value * 2;
    k.value[2] = -value;
    k.interpolation = interpolation;
    return k;
}

// The vector is taken by value and moved in, so a case table's own key list is left as it was.
CKeyframes Track(std::vector<KEYFRAME> keys)
{
    CKeyframes t;
    t.keys = std::move(keys);
    return t;
}

} // namespace

// Outside the key range the nearest end key's value holds: one key at frame 7 reads 4 at frames 0,
// 3 and 300. Codes 0 and 4 are not known modes and read 0 between keys, yet 10 still reads the
// last key's 5. In the duplicate case both keys sit at frame 10, and frame 15 reads 30, halfway
// from 20 to 40. So the later of the equal keys starts the segment and 100 is never used.
TEST(Keyframes, ValueAtFramesTable)
{
    // With easeFrom 1 the first segment follows Ease(t, 1, 0), which gives 0.25 at t = 0.5, so
    // frame 5 of 0 to 10 reads 2.5 instead of 5.
    KEYFRAME easedStart = Key(0, 0);
    easedStart.easeFrom = 1;
    struct Case {
        const char* name;
        std::vector<KEYFRAME> keys;
        uint16_t frame;
        float expected;
    } cases[] = {
        {"one key, frame 0", {Key(7, 4)}, 0, 4},
        {"one key, before it", {Key(7, 4)}, 3, 4},
        {"one key, after it", {Key(7, 4)}, 300, 4},
        {"linear midway", {Key(0, 0), Key(10, 10)}, 5, 5},
        {"linear at the last key", {Key(0, 0), Key(10, 10)}, 10, 10},
        {"linear after the last key", {Key(0, 0), Key(10, 10)}, 30, 10},
        {"ease out of the first key", {easedStart, Key(10, 10)}, 5, 2.5f},
        {"frame 0 before a late first key", {Key(5, 3), Key(10, 9)}, 0, 3},
        {"frame before a late first key", {Key(5, 3), Key(10, 9)}, 2, 3},
        {"step holds its value", {Key(0, 1, CKeyframes::Step), Key(10, 5)}, 9, 1},
        {"step hands over at the next key", {Key(0, 1, CKeyframes::Step), Key(10, 5), Key(20, 7)}, 10, 5},
        {"unknown interpolation 0 gives 0 between keys", {Key(0, 1, 0), Key(10, 5)}, 4, 0},
        {"unknown interpolation 4 gives 0 between keys", {Key(0, 1, 4), Key(10, 5)}, 4, 0},
        {"unknown interpolation keeps the end keys", {Key(0, 1, 4), Key(10, 5)}, 10, 5},
        {"TCB on a straight line", {Key(0, 0, 2), Key(10, 10, 2), Key(20, 20, 2)}, 15, 15},
        {"TCB first segment of a straight line", {Key(0, 0, 2), Key(10, 10, 2), Key(20, 20, 2)}, 5, 5},
        {"duplicate frames: last of the equal keys starts the segment",
         {Key(0, 0), Key(10, 100), Key(10, 20), Key(20, 40)},
         15,
         30},
    };
    for (const Case& c : cases) {
        const CKeyframes track = Track(c.keys);
        // The 1e-4 tolerance absorbs float rounding in the interpolation arithmetic.
        EXPECT_NEAR(track.Value(c.frame, 0), c.expected, 1e-4f) << c.name;
    }
}

TEST(Keyframes, ComponentsAreReadSeparately)
{
    const CKeyframes track = Track({Key(0, 0), Key(10, 10)});
    // Frame 5 lies midway between the keys, so components 0, 1 and 2 read 5, 10 and -5, matching
    // the helper's value, 2·value and -value.
    EXPECT_FLOAT_EQ(track.Value(5, 0), 5);
    EXPECT_FLOAT_EQ(track.Value(5, 1), 10);
    EXPECT_FLOAT_EQ(track.Value(5, 2), -5);
}

TEST(Keyframes, EmptyTrackAndBadComponentAnswerZero)
{
    const CKeyframes empty;
    EXPECT_EQ(empty.Value(0, 0), 0);
    EXPECT_EQ(empty.Value(12, 2), 0);
    const CKeyframes track = Track({Key(0, 3), Key(10, 10)});
    // Only components 0 to 2 exist; 3 and -1 read 0 instead of indexing past the three values.
    EXPECT_EQ(track.Value(5, 3), 0) << "component beyond the three values";
    EXPECT_EQ(track.Value(5, -1), 0);
}

// Ease(t, a, b) takes the ease-out width a and the ease-in width b. The "linear middle" row works
// out to (1/1.5)·0.75 = 0.5, so t = 0.5 maps to 0.5. When a + b exceeds 1, the "sum above 1" row
// with a = b = 1 still maps 0.5 to 0.5.
TEST(Keyframes, EaseCurve)
{
    struct Case {
        const char* name;
        float t, a, b, expected;
    } cases[] = {
        {"no ease", 0.3f, 0, 0, 0.3f},
        {"ease-out region", 0.5f, 1, 0, 0.25f},
        {"ease-in region", 0.75f, 0, 0.5f, 1 - (1 / 1.5f / 0.5f) * 0.0625f},
        {"linear middle", 0.5f, 0.25f, 0.25f, (1 / 1.5f) * (1 - 0.25f)},
        {"sum above 1 is scaled down", 0.5f, 1, 1, 0.5f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(CKeyframes::Ease(c.t, c.a, c.b), c.expected, 1e-5f) << c.name;
}

TEST(Keyframes, TcbUsesNeighboursOnCurvedData)
{
    // Values 0, 10, 0 at frames 0, 10, 20: the middle segment's tangent at k1 comes from both neighbours (zero),
    // so the curve leaves the peak flat and falls symmetrically with the first segment.
    const CKeyframes track = Track({Key(0, 0, 2), Key(10, 10, 2), Key(20, 0, 2)});
    EXPECT_NEAR(track.Value(10, 0), 10, 1e-5f);
    // Only how the midpoints of the two segments are ordered is checked, not their exact spline
    // values.
    const float rising = track.Value(5, 0);
    const float falling = track.Value(15, 0);
    EXPECT_GT(falling, 5.0f) << "a flat start at the peak keeps the curve above the chord";
    EXPECT_GT(rising, 0.0f);
    EXPECT_LT(falling, 10.0f);
}

TEST(Keyframes, DamagedTracksDoNotCrash)
{
    // Each case only has to return for every frame and component; no particular value is expected
    // from a damaged track.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    KEYFRAME nanEase = Key(0, 0);
    nanEase.easeFrom = nan;
    KEYFRAME nanValue = Key(10, nan, 2);
    KEYFRAME negativeEase = Key(0, 0);
    negativeEase.easeFrom = -3;
    negativeEase.tension = nan;
    struct Case {
        const char* name;
        std::vector<KEYFRAME> keys;
    } cases[] = {
        {"unsorted frames", {Key(20, 2, 2), Key(5, 1, 2), Key(10, 3, 1), Key(0, 4, 2)}},
        {"descending frames", {Key(30, 3), Key(20, 2), Key(10, 1)}},
        {"NaN ease", {nanEase, Key(10, 10)}},
        {"NaN value in a spline", {Key(0, 0, 2), nanValue, Key(20, 4, 2)}},
        {"negative ease and NaN tension", {negativeEase, Key(10, 10, 2)}},
        {"all keys on one frame", {Key(4, 1, 2), Key(4, 2, 2), Key(4, 3, 2)}},
    };
    for (const Case& c : cases) {
        const CKeyframes track = Track(c.keys);
        // Frames 0 to 40 run past the highest key frame in any case (30), so every case is sampled
        // before, between and after its keys.
        for (int frame = 0; frame <= 40; ++frame)
            for (int component = 0; component < 3; ++component)
                (void)track.Value(static_cast<uint16_t>(frame), component);
        SUCCEED() << c.name;
    }
}

TEST(Keyframes, CopyTakesKeysAndAllocateZeroFills)
{
    CKeyframes track = Track({Key(0, 1), Key(10, 11)});
    CKeyframes copy(track);
    // The original is changed after copying, so the copy's reading of 11 shows the two do not
    // share key storage.
    track.keys[1].value[0] = 99;
    EXPECT_FLOAT_EQ(copy.Value(10, 0), 11) << "a copy owns its keys";

    CKeyframes sized;
    // Allocate returns 1 on success. Each key it makes reads zero in frame, first value and
    // interpolation.
    ASSERT_EQ(sized.Allocate(3), 1u);
    ASSERT_EQ(sized.keys.size(), 3u);
    for (const KEYFRAME& k : sized.keys) {
        EXPECT_EQ(k.frame, 0);
        EXPECT_EQ(k.value[0], 0);
        EXPECT_EQ(k.interpolation, 0);
    }
    // Allocate(0) also returns 1, and it leaves the track with no keys.
    EXPECT_EQ(sized.Allocate(0), 1u);
    EXPECT_TRUE(sized.Empty());
}
