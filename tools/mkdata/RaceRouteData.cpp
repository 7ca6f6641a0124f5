// The race route files of RaceData.npf: for every section of both courses a route that follows the
// generated course (tools' stage layouts), so that a computer runner reaches the section's goal.
#include <string>
#include <vector>

#include "Generators.h"
#include "PackSet.h"
#include "RouteFileWriter.h"
#include "cpu/RaceCPUData.h"

namespace {

// Runners of every rating may take these targets, always (the pick draws once and takes it).
constexpr int16_t kAnyRunner = 100;
constexpr int16_t kAlways = 100;
constexpr float kAnyHeight = 1000.0f;

// One stretch of a route: the area that says a runner has reached node n (its index), and the
// rectangle it then runs for.
struct Leg {
    RouteFileWriter::Rect area;
    RouteFileWriter::Rect target;
    int16_t node = -1;  // the area's node: -1 the leg's index; 100 + n sets the progress back to n
};

RouteFileWriter::Rect Box(float x0, float x1, float z0, float z1, float y = kAnyHeight)
{
    return {x0, y, z0, x1, z1};
}

// A course run left to right: areas 200 wide over the whole field from x0 on, each sending the
// runner 300 further, within the depth band; the last ones aim just past the goal.
std::vector<Leg> Straight(float x0, float goalX, float bandLo, float bandHi, float fieldLo, float fieldHi)
{
    std::vector<Leg> legs;
    const float past = goalX + 80.0f;
    for (float x = x0; x < goalX + 60.0f; x += 200.0f) {
        float tx = x + 300.0f < past ? x + 300.0f : past;
        legs.push_back({Box(x, x + 199.9f, fieldLo, fieldHi), Box(tx, tx + 30.0f, bandLo, bandHi)});
    }
    return legs;
}

std::vector<Leg> PlainRoute(int s)
{
    switch (s) {
    case 0:
    case 12: return Straight(-200, s == 0 ? 1280 : 1296, 196, 236, 170, 390);  // beside the two blocks
    case 1: return Straight(-200, 1296, 250, 330, 190, 390);
    case 2: return Straight(-200, 1296, 260, 340, 160, 420);
    case 3: return Straight(-200, 976, 200, 300, 90, 390);
    case 4: return Straight(-200, 1270, 320, 380, 230, 400);  // in front of the block, then up the ramp
    case 5: return Straight(-200, 1286, 240, 340, 200, 380);
    case 6: return Straight(-200, 656, 230, 300, 170, 380);
    case 7: return Straight(-200, 1296, 320, 380, 300, 400);
    case 8: return Straight(-200, 1296, 270, 370, 250, 390);
    case 9:
        // Up the terraces into the back, one depth ramp at a time, then right past the goal.
        return {{Box(-200, 1000, 780, 900), Box(100, 200, 735, 741)},
                {Box(-200, 1000, 730, 779.9f), Box(200, 300, 680, 690)},
                {Box(-200, 1000, 675, 729.9f), Box(300, 380, 620, 630)},
                {Box(-200, 1000, 610, 674.9f), Box(380, 420, 556, 570)},
                {Box(-200, 1000, 540, 609.9f), Box(500, 560, 556, 570)}};
    case 10: return Straight(-200, 1296, 260, 340, 220, 380);
    case 11: return Straight(-200, 656, 220, 330, 130, 370);
    default: return {};
    }
}

std::vector<Leg> VariantRoute(int s)
{
    switch (s) {
    case 0: return Straight(-200, 1392, 230, 330, 200, 370);
    case 1: return Straight(-200, 1312, 328, 365, 190, 380);  // in front of both blocks
    case 2: return {{Box(-200, 1000, -6, 10), Box(880, 940, 1, 3)}};  // off the ledges to the floor
    case 3: return Straight(-200, 1280, 190, 210, 150, 340);  // along the bridge, beside the block
    case 4:
        // On the back terrace; round the block on the depth ramp's lip, then back.
        // The lip is followed until the block lies behind, or a runner turning back in runs into it.
        return {{Box(-200, 599.9f, 100, 230), Box(800, 830, 120, 140)},
                {Box(600, 1059.9f, 100, 230), Box(1070, 1100, 160, 163)},
                {Box(1060, 1199.9f, 100, 230), Box(1300, 1330, 120, 140)},
                {Box(1200, 1400, 100, 230), Box(1360, 1380, 120, 140)}};
    case 5: return Straight(-200, 1280, 160, 270, 110, 290);
    case 6: return Straight(-200, 1280, 140, 170, 130, 260);  // behind the sunken stretch
    case 7: return Straight(-200, 1280, 160, 280, 140, 300);
    case 8: return Straight(-200, 1280, 150, 270, 130, 290);
    case 9:
        // Out along the ground, round to the ramp's foot, up it and back left along the deck.
        return {{Box(-200, 859.9f, 305, 380), Box(880, 900, 320, 350)},
                {Box(860, 1000, 230, 380), Box(860, 870, 260, 280)},
                {Box(700, 859.9f, 230, 304), Box(-150, -100, 250, 280)}};
    case 10:
        // Left along the low floor, back up the depth ramp at the far end, right along the ledge.
        // The turn right waits for the top of the depth ramp: from its slope the ledge lies overhead,
        // so a runner knocked back onto the slope climbs it again first.
        return {{Box(100, 1300, 272, 340), Box(-60, -20, 290, 320)},
                {Box(-100, 99.9f, 272, 340), Box(-60, -20, 210, 225)},
                {Box(-100, 99.9f, 240, 271.9f), Box(-60, -20, 210, 225), 101},
                {Box(-100, 99.9f, 200, 239.9f), Box(900, 960, 225, 250), 2}};
    case 11: return Straight(-200, 1280, 396, 404, 240, 420);  // in front of the pillars
    case 12: return Straight(-200, 1280, 520, 600, 490, 630);  // off the high start to the ground
    default: return {};
    }
}

// Behind the start line of the first section (x 128) the runners walk: a runner that runs there
// before the start is a false starter, a walker is only held at the line.
constexpr float kStartWalkEnd = 140.0f;

std::vector<uint8_t> RouteFile(const std::vector<Leg>& legs, bool startLine)
{
    RouteFileWriter w;
    auto node = [&](size_t n) { return legs[n].node < 0 ? static_cast<int16_t>(n) : legs[n].node; };
    for (size_t n = 0; n < legs.size(); ++n) w.Area(legs[n].area, node(n), 0);
    for (size_t n = 0; n < legs.size(); ++n)
        w.Target(legs[n].target, kAnyRunner, kAlways, static_cast<uint16_t>(node(n) % 100), 0);
    if (startLine) w.WalkZone(Box(-300.0f, kStartWalkEnd, 0.0f, 1000.0f));
    return w.Bytes();
}

}  // namespace

void AddRaceRoutes(PackSet& set)
{
    for (uint32_t variant = 0; variant < 2; ++variant) {
        for (int16_t s = 0; s < 13; ++s) {
            std::vector<Leg> legs = variant ? VariantRoute(s) : PlainRoute(s);
            set.Add("RaceData.npf", RaceCPUData::FileName(s, variant), RouteFile(legs, s == 0));
        }
    }
}
