// The staff roll's roles, ending condition, pass and timeline.
#include "scenes/StaffRollPlan.h"

#include <algorithm>
#include <cmath>

#include "chara/CharaId.h"
#include "platform/PadBits.h"

namespace {

// The cast makes the points signed 16-bit: 40000 is read as -25536. All comparisons in PickRoles
// use this value.
int Points(const std::array<TeamRecord, 4>& teams, int t, int m)
{
    return static_cast<int16_t>(teams[static_cast<size_t>(t)].memberPoints[m]);
}

int Trunc(float v) { return static_cast<int>(v); }

}  // namespace

// Ties go to the last member in team order, because the tests accept equals. The roles may share a
// member: with all at 500, best and lowest are both member 4 of team 3, and the runner is member 3
// of that team.
StaffRollPlan::Roles StaffRollPlan::PickRoles(const std::array<TeamRecord, 4>& teams)
{
    Roles r;
    // These starting values are also limits: only 0 or more can be best or runner in the first
    // passes, and only 10000 or less can be lowest. The flags tell whether anyone met them.
    int best = 0, lowest = 10000, second = 0;
    bool haveBest = false, haveLowest = false, haveRunner = false;
    for (int t = 0; t < 4; ++t)
        for (int m = 0; m < 5; ++m) {
            int p = Points(teams, t, m);
            if (p >= best) {
                best = p;
                r.best = {t, m};
                haveBest = true;
            }
            if (p <= lowest) {
                lowest = p;
                r.lowest = {t, m};
                haveLowest = true;
            }
        }
    if (!haveBest) {
        // Every member below 0 (points past 32767 read as negative): the highest of them.
        best = Points(teams, 0, 0);
        r.best = {0, 0};
        for (int t = 0; t < 4; ++t)
            for (int m = 0; m < 5; ++m)
                if (Points(teams, t, m) >= best) {
                    best = Points(teams, t, m);
                    r.best = {t, m};
                }
    }
    for (int t = 0; t < 4; ++t)
        for (int m = 0; m < 5; ++m) {
            int p = Points(teams, t, m);
            // Leaves out everyone level with the best, not just the chosen one: of 500, 500 and
            // 300 the runner has 300. It needs the final best, hence a second pass.
            if (p >= second && p != best) {
                second = p;
                r.runner = {t, m};
                haveRunner = true;
            }
        }
    // Also reached when the others, apart from ties with the best, all read as negative, since the
    // search above starts at 0.
    if (!haveRunner) {
        // Nobody below the best (all tied): the highest other member, the last of equals.
        bool any = false;
        int top = 0;
        for (int t = 0; t < 4; ++t)
            for (int m = 0; m < 5; ++m) {
                // Compares the member and not the points, so one tied with the best can be taken.
                if (Member{t, m} == r.best) continue;
                int p = Points(teams, t, m);
                // The first candidate is accepted whatever its sign; top only counts from then on.
                if (!any || p >= top) {
                    top = p;
                    r.runner = {t, m};
                    any = true;
                }
            }
    }
    if (!haveLowest) {
        // Everyone above 10000: the member with the fewest points, the last of equals.
        int low = Points(teams, 0, 0);
        r.lowest = {0, 0};
        for (int t = 0; t < 4; ++t)
            for (int m = 0; m < 5; ++m)
                if (Points(teams, t, m) <= low) {
                    low = Points(teams, t, m);
                    r.lowest = {t, m};
                }
    }
    return r;
}

// The last of equal totals wins: 30, 50, 50, 10 gives team 2.
int StaffRollPlan::FeaturedTeam(const std::array<int16_t, 4>& totals)
{
    int top = *std::max_element(totals.begin(), totals.end());
    int featured = 0;
    for (int t = 0; t < 4; ++t)
        if (totals[static_cast<size_t>(t)] == top) featured = t;
    return featured;
}

// Each test can only refuse, so the epilogue needs all of them to hold at once.
bool StaffRollPlan::ToEpilogue(const std::array<TeamRecord, 4>& teams, const RuleBlock& rules,
                               const AthleticProgress& progress, int humanPlayers)
{
    if (teams[0].members[0].charaId != 25) return false;
    bool rival = false;
    // The character 0 must be the first member of another team; any of the three will do.
    for (size_t t = 1; t < 4; ++t)
        if (teams[t].members[0].charaId == 0) rival = true;
    if (!rival) return false;
    if (rules.freePick != 0 || rules.allowDuplicates != 0) return false;
    // After the last event the index counts the events played, so this reads the slot after them
    // (nothing past the fourth slot).
    if (rules.BonusAt(progress.eventIndex) == 0) return false;
    if (rules.memberSelectTimer != 0) return false;
    if (rules.eventOrder[0] != RuleBlock::kRace || rules.eventOrder[1] != RuleBlock::kTinkon ||
        rules.eventOrder[2] != RuleBlock::kMelee)
        return false;
    if (rules.rounds[0] != 2 || rules.rounds[1] != 2 || rules.rounds[2] != 4) return false;
    // Team 0 must lead outright. With a tie at the top FeaturedTeam names the later team, and this
    // fails.
    if (FeaturedTeam(progress.teamTotal) != 0) return false;
    return humanPlayers == 1;
}

// The result is the left edge of the 170.4 wide slice taken from a portrait. The table is sorted
// by offset and not by id, so it is searched from the start; an id that isn't listed gets 167.
float StaffRollPlan::PortraitOffset(int charaId)
{
    struct Entry {
        int id;
        float x;
    };
    static constexpr Entry kTable[] = {
        {18, 102}, {6, 115},  {40, 118}, {17, 120}, {3, 123},  {2, 125},  {43, 125}, {19, 127}, {13, 135},
        {12, 136}, {11, 138}, {29, 141}, {0, 145},  {22, 145}, {32, 146}, {8, 148},  {34, 148}, {14, 149},
        {30, 151}, {31, 151}, {24, 152}, {42, 152}, {7, 154},  {9, 157},  {27, 157}, {5, 158},  {15, 163},
        {10, 166}, {20, 168}, {28, 168}, {26, 169}, {16, 170}, {4, 174},  {21, 184}, {36, 186}, {23, 188},
        {25, 198}, {1, 208}};
    for (const Entry& e : kTable)
        if (e.id == charaId) return e.x;
    return 167.0f;
}

RollColour StaffRollPlan::TeamColour(int team)
{
    static constexpr RollColour kColours[4] = {{0, 255, 255}, {255, 255, 0}, {38, 38, 255}, {255, 32, 255}};
    // The mask keeps the index within 0 to 3 for any team number.
    return kColours[team & 3];
}

namespace {

// From the last section's colour toward a team's, t frames after 5730.
RollColour TurnToward(int team, int t)
{
    // The rates finish in about 60 frames: for team 0, 255 - 4.26 x 60 falls just below 0 and 32 +
    // 3.73 x 60 is 255.8, cut to 255. The clamps hold the colour after that. Team 3 already has
    // the starting colour.
    float ft = static_cast<float>(t);
    switch (team & 3) {
    case 0: return {std::max(Trunc(255 - 4.26f * ft), 0), std::min(Trunc(32 + 3.73f * ft), 255), 255};
    case 1: return {255, std::min(Trunc(32 + 3.73f * ft), 255), std::max(Trunc(255 - 4.26f * ft), 0)};
    case 2: return {std::max(Trunc(255 - 3.63f * ft), 38), std::min(Trunc(32 + 0.1f * ft), 38), 255};
    default: return {255, 32, 255};
    }
}

}  // namespace

// Each section's colour holds until 60 frames before the section ends, then turns to the next
// team's and gets there as the next section starts. The branch changes 60 frames after that, when
// the clamps have long settled, so no jump shows: the turn from 2274 is done at 2334 and the
// branch ends at 2394.
StaffRollPlan::Backdrop StaffRollPlan::BackdropAt(int f, const Roles& roles)
{
    Backdrop b;
    if (f < 1182) {
        // Red falls from 255 to 0 between 1002 and 1122, which leaves the first team's colour.
        int r = f <= 1002 ? 255 : std::max(Trunc(255 - 2.13f * static_cast<float>(f - 1002)), 0);
        b.full = {r, 255, 255};
    } else if (f < 2394) {
        b.middle = true;
        if (f <= 2274) {
            b.full = {0, 255, 255};
        } else {
            float t = static_cast<float>(f - 2274);
            b.full = {std::min(Trunc(4.26f * t), 255), 255, std::max(Trunc(255 - 4.26f * t), 0)};
        }
    } else if (f < 3546) {
        b.middle = true;
        if (f <= 3426) {
            b.full = {255, 255, 0};
        } else {
            float t = static_cast<float>(f - 3426);
            int v = std::max(Trunc(255 - 3.63f * t), 38);
            b.full = {v, v, std::min(Trunc(4.26f * t), 255)};
        }
    } else if (f < 4698) {
        b.middle = true;
        if (f <= 4578) {
            b.full = {38, 38, 255};
        } else {
            float t = static_cast<float>(f - 4578);
            b.full = {std::min(Trunc(38 + 3.63f * t), 255), std::max(Trunc(38 - 0.1f * t), 32), 255};
        }
    } else if (f < 5850) {
        b.middle = true;
        b.sides = true;
        if (f <= 5730) {
            b.full = b.left = b.right = {255, 32, 255};
        } else {
            int t = f - 5730;
            // Here the picture splits: the middle turns to the best member's team, the left column
            // to the runner's and the right one to the lowest's.
            b.full = TurnToward(roles.best.team, t);
            b.left = TurnToward(roles.runner.team, t);
            b.right = TurnToward(roles.lowest.team, t);
        }
    } else {
        // The middle flag stays off from here, so the columns that scrolled the other way are no
        // longer drawn.
        b.sides = true;
        b.full = TeamColour(roles.best.team);
        b.left = TeamColour(roles.runner.team);
        b.right = TeamColour(roles.lowest.team);
    }
    b.mid = b.full;
    return b;
}

// Reaches 0 at 1072, 120 frames into the fade, and gives -1 from there. Draw skips whatever isn't
// above 0.
int StaffRollPlan::OpeningPlateAlpha(int f)
{
    if (f < 952) return 255;
    int a = 255 - Trunc(2.13f * static_cast<float>(f - 952));
    return a > 0 ? a : -1;
}

int StaffRollPlan::BandAlpha(int f)
{
    if (f < 1062 || f >= 8164) return -1;
    // Up to 160 in 60 frames, at 1122, and back down to 0 between 6406 and 6466.
    if (f < 6406) return std::min(Trunc(2.6667f * static_cast<float>(f - 1062)), 160);
    return std::max(160 - Trunc(2.6667f * static_cast<float>(f - 6406)), 0);
}

int StaffRollPlan::FlashAlpha(int f)
{
    if (f >= 600) return 0;
    // 435 - 180 is 255, so the fade starts without a step and ends at 435.
    return f < 180 ? 255 : std::max(435 - f, 0);
}

// One step per frame from 6486, fully white at 6741, well before the closing plate appears.
int StaffRollPlan::ClosingFadeAlpha(int f) { return f >= 6486 ? std::min(f - 6486, 255) : 0; }

int StaffRollPlan::ClosingPlateAlpha(int f, int endCounter)
{
    if (f < 6932) return -1;
    // A running end counter takes over from the fade in. At 89 the alpha is 3 and at 90 it is 0,
    // the count at which Step leaves.
    if (endCounter >= 0) return std::max(255 - Trunc(2.84f * static_cast<float>(endCounter)), 0);
    // The first frame gives 0, the fifth after it 240, and the sixth is capped at 255.
    if (f < 6950) return std::min(48 * (f - 6932), 255);
    return 255;
}

bool StaffRollPlan::ColumnRuleY(int f, int k, float& y)
{
    if (f >= 1002 && f < 5850) {
        // The slide in takes 60 frames at 8 each, rules 0 and 2 from above, 1 and 3 from below.
        float v = static_cast<float>(std::min(8 * (f - 1002), 480));
        y = (k == 0 || k == 2) ? v - 480.0f : 480.0f - v;
        return true;
    }
    if (f >= 5850 && f < 6466) {
        float v = static_cast<float>(8 * (f - 5850));
        // The two inner rules leave, 1 upwards and 2 downwards, and are off the screen after 60
        // frames. That opens the middle for the best member's wide portrait.
        y = k == 0 || k == 3 ? 0.0f : k == 1 ? -v : v;
        return true;
    }
    if (f >= 6466 && (k == 0 || k == 3)) {
        y = 0.0f;
        return true;
    }
    return false;
}

bool StaffRollPlan::BandRuleX(int f, int k, float& x)
{
    bool fromLeft = k == 0 || k == 2;  // the rules at y 12 and 363
    if (f >= 962 && f < 6466) {
        // The 852 wide rule needs 80 frames to cross at this speed; the cap stops it exactly in
        // place.
        float v = std::min(10.6667f * static_cast<float>(f - 962), 852.0f);
        x = fromLeft ? v - 852.0f : 852.0f - v;
        return true;
    }
    if (f >= 6466 && f < 8164) {
        float v = std::min(10.6667f * static_cast<float>(f - 6466), 852.0f);
        // Each rule leaves in the direction it came in, so one from the left goes out on the
        // right.
        x = fromLeft ? v : -v;
        return true;
    }
    return false;
}

// A piece comes in through the top of its window and goes out through the bottom, cut at the edge
// each time. With speed 1 and h 40, frame 10 gives q -30: the lowest 10 texels are drawn at the
// window's top.
StaffRollPlan::Slide StaffRollPlan::SlideAt(int f, int start, int end, float speed, float h)
{
    Slide s;
    if (!(start < f && f <= end + 60)) return s;
    int d = f - start;
    if (d < 60) {
        float q = speed * static_cast<float>(d) - h;
        if (q < -1.0f) {
            s.srcTop = -q;
            s.height = h + q;
            s.y = 0.0f;
        } else {
            s.srcTop = 0.0f;
            s.height = h;
            s.y = q;
        }
    } else if (f > end) {
        float e = speed * static_cast<float>(f - end);
        s.srcTop = 0.0f;
        // Only the height shrinks while y grows, so the bottom edge stays put and the piece sinks
        // behind it.
        s.height = h - e;
        s.y = e;
    } else {
        s.height = h;
    }
    // Also drops a height below 0, which a fast slide reaches before its 60 frames are over.
    s.drawn = s.height > 1.0f;
    return s;
}

// Coming in and going out take 30 frames at 16 each, in one direction: a strip from below stands
// at 320 after 10 frames, rests at 0 and leaves upwards. When the result is false, y is left
// untouched.
bool StaffRollPlan::StripY(int f, int start, int end, bool fromBelow, float& y)
{
    if (!(start < f && f <= end + 30)) return false;
    y = 0.0f;
    if (f < start + 30) {
        float d = static_cast<float>(f - start);
        y = fromBelow ? 480.0f - 16.0f * d : 16.0f * d - 480.0f;
    } else if (f > end) {
        float d = static_cast<float>(f - end);
        y = fromBelow ? -16.0f * d : 16.0f * d;
    }
    return true;
}

// Order matters: the escape key wins over all else, the buttons act next, and the counters advance
// last. Time alone never sets next; the scene ends through the key or through button 1.
StaffRollPlan::Pass StaffRollPlan::Step(uint16_t w, bool esc, bool toEpilogue)
{
    Pass p;
    if (esc) {
        p.next = 2;
        return p;
    }
    // Taken once, as the counter is no longer -1 afterwards.
    if ((w & pad::kButton1) && rollFrame_ >= 7000 && endCounter_ == -1) {
        endCounter_ = 0;
        p.stopMusic = true;
    }
    // A held button makes 11 frames per pass with the step below. The limit of 60 keeps the skip
    // from jumping over the one frame that starts the music.
    if ((w & pad::kButton4) && rollFrame_ > 60) {
        rollFrame_ += 10;
        scrollA_ += 10;
        scrollB_ -= 10;
    }
    if (endCounter_ >= 90) {
        p.next = toEpilogue ? 14 : 2;
        return p;
    }
    if (rollFrame_ == 60) p.playMusic = true;
    if (rollFrame_ >= 7320) p.stopMusic = true;
    ++rollFrame_;
    // The second scroll runs against the first until 5790 and is tied to it from then on.
    ++scrollA_;
    if (rollFrame_ == 1182)
        scrollB_ = scrollA_ - 1;
    else if (rollFrame_ < 5790)
        --scrollB_;
    else
        scrollB_ = scrollA_;
    // Counts in the same pass as the press, so the press leaves it at 1 and the scene ends 90
    // passes later.
    if (endCounter_ >= 0) ++endCounter_;
    return p;
}

uint64_t StaffRollPlan::Hash() const
{
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    // The unsigned casts keep a negative value from filling the upper bits: an end counter of -1
    // goes in as 65535. The mixing depends on the order of the four values.
    mix(static_cast<uint32_t>(rollFrame_));
    mix(static_cast<uint32_t>(scrollA_));
    mix(static_cast<uint32_t>(scrollB_));
    mix(static_cast<uint16_t>(endCounter_));
    return h;
}
