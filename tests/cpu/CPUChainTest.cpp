// The input chains of the computer players: which slots run, in which order, for each own state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chara/CharaData.h"
#include "cpu/CPUClass.h"
#include "cpu/GrappleCPUClass.h"

namespace {

using Log = std::vector<std::string>;

// Every slot writes its name; the slot named `answer` gives a word, the others 0.
#define LOGGED_SLOT(Name)                                                              \
    uint32_t Name(int32_t*, const CharaData&, const CharaData*) override               \
    {                                                                                  \
        log.push_back(#Name);                                                          \
        return answer == #Name ? 0x40u : 0u;                                           \
    }

// Runs GetInput with slots that only log their names, and checks which are called, and in what
// order, for each own state in the tables. Update comes first; if it returns false no slot runs
// and the input is 0. Otherwise the slots run in order until one returns a nonzero word, which
// becomes the input. CheckChains tests these three outcomes for both kinds of player, and the last
// test covers the defaults of CPUClass itself.
class LoggedMelee : public GrappleCPUClass {
public:
    bool Update(const CharaData&, const CharaData*) override
    {
        log.push_back("Update");
        return plan;
    }
    // Each line overrides one virtual slot, and override makes the compiler reject a name or
    // signature the base lacks. A slot must be listed here for its calls to show in the log.
    LOGGED_SLOT(MoveToTarget)
    LOGGED_SLOT(Dash)
    LOGGED_SLOT(Jump)
    LOGGED_SLOT(UseWeapon)
    LOGGED_SLOT(Attack)
    LOGGED_SLOT(AirAttack)
    LOGGED_SLOT(Struggle)
    LOGGED_SLOT(PickUpWeapon)
    LOGGED_SLOT(Tactic11)
    LOGGED_SLOT(Tactic12)
    LOGGED_SLOT(Tactic13)
    LOGGED_SLOT(Tactic14)
    LOGGED_SLOT(Tactic15)
    LOGGED_SLOT(Tactic16)
    LOGGED_SLOT(Tactic17)
    LOGGED_SLOT(Tactic18)
    LOGGED_SLOT(Tactic19)
    LOGGED_SLOT(Tactic20)
    Log log;
    // Name of the one slot that returns 0x40. While it matches no slot, they all return 0 and the
    // chain runs to its end.
    std::string answer;
    // What Update returns; false stands for a frame without a plan.
    bool plan = true;
};

// The race and Tinkon players share one GetInput.
class LoggedCourse : public CPUClass {
public:
    // The base GetInput returns 0 without running a chain, so the course chain has to be called
    // from here.
    uint32_t GetInput(int32_t* requested, const CharaData& own, const CharaData* records) override
    {
        return CourseInput(requested, own, records);
    }
    bool Update(const CharaData&, const CharaData*) override
    {
        log.push_back("Update");
        return plan;
    }
    LOGGED_SLOT(MoveToTarget)
    LOGGED_SLOT(Dash)
    LOGGED_SLOT(Jump)
    LOGGED_SLOT(UseWeapon)
    LOGGED_SLOT(Attack)
    LOGGED_SLOT(AirAttack)
    LOGGED_SLOT(Struggle)
    LOGGED_SLOT(PickUpWeapon)
    LOGGED_SLOT(Tactic11)
    LOGGED_SLOT(Tactic12)
    LOGGED_SLOT(Tactic13)
    LOGGED_SLOT(Tactic14)
    LOGGED_SLOT(Tactic15)
    LOGGED_SLOT(Tactic16)
    LOGGED_SLOT(Tactic17)
    Log log;
    std::string answer;
    bool plan = true;
};
#undef LOGGED_SLOT

// One own state and the slots it must run, in order. An empty list means that only Update is
// called and the input is 0.
struct ChainCase {
    int state;
    Log slots;  // after Update
};

// The order is the priority: a word from Attack keeps PickUpWeapon, Jump, Dash and MoveToTarget
// from being asked. The lists must stay above the case tables, which copy them during start-up in
// the order of definition.
const Log kStand = {"Tactic16", "Tactic15", "Tactic14",     "Tactic11", "UseWeapon",
                    "Attack",   "PickUpWeapon", "Jump",     "Dash",     "MoveToTarget"};
// The standing chain without MoveToTarget.
const Log kRun = {"Tactic16", "Tactic15",     "Tactic14", "Tactic11", "UseWeapon",
                  "Attack",   "PickUpWeapon", "Jump",     "Dash"};
// The standing chain without Dash; MoveToTarget is asked again.
const Log kRunStop = {"Tactic16", "Tactic15",     "Tactic14", "Tactic11", "UseWeapon",
                      "Attack",   "PickUpWeapon", "Jump",     "MoveToTarget"};
// In states 6 and 7 Jump is still asked, but last; states 9 and 11 use the list below, which
// leaves it out.
const Log kMeleeAir = {"Tactic14", "Tactic12", "AirAttack", "Jump"};
const Log kMeleeFall = {"Tactic14", "Tactic12", "AirAttack"};
const Log kMeleeStrike = {"Tactic14", "Tactic11"};

// States missing from this table are not checked. The -1 at the end shows that a value outside the
// states runs no slot either.
const std::vector<ChainCase> kMeleeCases = {
    {0, kStand},  {1, kStand},  {2, kRun},    {3, kRun},    {4, kRunStop},
    {5, {"Jump"}}, {6, kMeleeAir}, {7, kMeleeAir}, {8, {"Tactic14", "Tactic13"}},
    {9, kMeleeFall}, {10, {}}, {11, kMeleeFall},
    {12, kMeleeStrike}, {13, kMeleeStrike}, {14, kMeleeStrike}, {15, kMeleeStrike}, {16, kMeleeStrike},
    {17, kMeleeStrike}, {18, kMeleeStrike}, {19, kMeleeStrike}, {20, {}}, {21, kMeleeStrike},
    {22, kMeleeStrike}, {23, kMeleeStrike}, {24, {}}, {28, {}}, {29, {}}, {32, {}},
    {33, {"Struggle"}}, {34, {"Struggle"}}, {35, {}}, {36, {"Struggle"}}, {37, {}}, {38, {"Struggle"}},
    {57, {}}, {58, {"Tactic17"}}, {59, {"Tactic19"}}, {60, {"Tactic20"}}, {61, {}}, {63, {}},
    {64, {"Tactic18"}}, {65, {}}, {-1, {}},
};

const Log kCourseStand = {"UseWeapon", "Attack", "PickUpWeapon", "Jump", "Dash", "MoveToTarget"};
// Course players run no Tactic slot in these states, so 8, 12, 58 and 64, which have slots in the
// melee table, are empty here.
const std::vector<ChainCase> kCourseCases = {
    {0, kCourseStand},
    {1, kCourseStand},
    {2, {"UseWeapon", "Attack", "PickUpWeapon", "Jump", "Dash"}},
    {3, {"UseWeapon", "Attack", "PickUpWeapon", "Jump", "Dash"}},
    {4, {"UseWeapon", "Attack", "PickUpWeapon", "Jump", "MoveToTarget"}},
    {5, {"Jump"}},
    {6, {"AirAttack", "Jump"}},
    {7, {"AirAttack", "Jump"}},
    {8, {}},
    {9, {"AirAttack"}},
    {10, {}},
    {11, {"AirAttack"}},
    {12, {}},
    {28, {}},
    {33, {"Struggle"}},
    {34, {"Struggle"}},
    {35, {}},
    {36, {"Struggle"}},
    {38, {"Struggle"}},
    {58, {}},
    {64, {}},
};

// Player needs the members log, answer and plan besides GetInput. For a state with n slots
// GetInput runs n + 2 times: once with no answer, once for each slot answering, and once without a
// plan.
template <class Player>
void CheckChains(const std::vector<ChainCase>& cases)
{
    CharaData own;
    CharaData records[4];
    for (const ChainCase& c : cases) {
        own.status.state = c.state;
        // Every slot gives 0: the whole chain runs.
        {
            // A new player for each call starts with an empty log, so names from an earlier call
            // cannot mix in.
            Player p;
            int32_t requested = -1;
            EXPECT_EQ(p.GetInput(&requested, own, records), 0u) << "state " << c.state;
            Log expected = {"Update"};
            expected.insert(expected.end(), c.slots.begin(), c.slots.end());
            EXPECT_EQ(p.log, expected) << "state " << c.state;
        }
        // A slot with a word ends the chain there, for each slot of the chain.
        for (size_t k = 0; k < c.slots.size(); ++k) {
            Player p;
            p.answer = c.slots[k];
            int32_t requested = -1;
            EXPECT_EQ(p.GetInput(&requested, own, records), 0x40u) << "state " << c.state << " slot " << k;
            Log expected = {"Update"};
            // The + 1 keeps the answering slot in the expected log. For standing and k = 3 that is
            // Update, Tactic16, Tactic15, Tactic14 and Tactic11, and nothing after it.
            expected.insert(expected.end(), c.slots.begin(), c.slots.begin() + static_cast<long>(k) + 1);
            EXPECT_EQ(p.log, expected) << "state " << c.state << " slot " << k;
        }
        // No plan this frame: no slot at all.
        {
            Player p;
            p.plan = false;
            // The first slot is set to answer, so if the chain ran in spite of the missing plan,
            // the result would be 0x40 and not 0.
            p.answer = c.slots.empty() ? "" : c.slots.front();
            int32_t requested = -1;
            EXPECT_EQ(p.GetInput(&requested, own, records), 0u) << "state " << c.state;
            EXPECT_EQ(p.log, Log{"Update"}) << "state " << c.state;
        }
    }
}

TEST(CPUChain, MeleeChainByOwnState) { CheckChains<LoggedMelee>(kMeleeCases); }

TEST(CPUChain, RaceAndTinkonChainByOwnState) { CheckChains<LoggedCourse>(kCourseCases); }

TEST(CPUChain, BaseDefaultsGiveNothing)
{
    // A plain CPUClass, with nothing overridden, shows what a player inherits for each slot it
    // leaves alone.
    CPUClass base;
    CharaData own;
    CharaData records[4];
    int32_t requested = -1;
    EXPECT_EQ(base.GetInput(&requested, own, records), 0u);
    EXPECT_FALSE(base.Update(own, records));
    EXPECT_EQ(base.MoveToTarget(&requested, own, records), 0u);
    EXPECT_EQ(base.Tactic17(&requested, own, records), 0u);
    // The -1 is still there after all the calls, so the defaults do not write to the request.
    EXPECT_EQ(requested, -1);
    EXPECT_EQ(base.referenceBody, 0);
    EXPECT_EQ(base.referencePoint[0], 0.0f);
    EXPECT_EQ(base.referencePoint[1], 0.0f);
    for (float v : base.targetPoint) EXPECT_EQ(v, 0.0f);
}

}  // namespace
