// The Tinkon lanes: home places, bob, sway, scroll and wear, the explosion schedule with its blast,
// placements, the time-out, and the target hits with their life loss, cooldowns, sparks and items.
#include <gtest/gtest.h>

#include <vector>

#include "arms/ItemDataClass.h"
#include "arms/ItemList.h"
#include "chara/AttackList.h"
#include "chara/CharaManager.h"
#include "events/TinkonLanes.h"
#include "platform/GameRandom.h"
#include "world/CharaEffect.h"
#include "world/EffectManager.h"

namespace {

// The fixture sets up four active characters, empty shared lists, a fixed random seed and layout
// 0, and records each sound with the pass it was played in. A test writes lane fields directly or
// queues an attack with Strike, then runs Step for movement, wear and explosions or HitTargets for
// hits, and reads the results from the lanes, the character status and the attack, item and effect
// lists. Step does not call HitTargets, so a test that needs both calls them in turn. Random use
// is checked by comparing or rewinding the generator's state, which makes the number and order of
// draws part of the tested behaviour.
class Lanes : public ::testing::Test {
protected:
    void SetUp() override
    {
        CharaManager::GetInstance()->Setup();
        // The status is edited in a local variable, so it has to go back through SetStatus to take
        // effect. With all four active, the first target destroyed gets placement 4.
        for (int i = 0; i < 4; ++i) {
            CharaStatus s;
            cm()->GetStatus(s, i);
            s.active = 1;
            cm()->SetStatus(s, i);
        }
        AttackList::GetInstance()->Reset();
        EffectManager::GetInstance()->Clear();
        ItemList::GetInstance()->Clear();
        GameRandom::Seed(7);
        lanes.Init(0);
        // The callback stores the pass counter with the slot, so a test can tell when a sound came
        // as well as which one it was.
        lanes.playSE = [this](int slot) { sounds.push_back({pass, slot}); };
    }
    void TearDown() override
    {
        // These lists are singletons that outlive the fixture, and an attack or item left in them
        // would still be there for the next test.
        AttackList::GetInstance()->Reset();
        EffectManager::GetInstance()->Clear();
        ItemList::GetInstance()->Clear();
    }
    static CharaManager* cm() { return CharaManager::GetInstance(); }
    CharaStatus Status(int i)
    {
        CharaStatus s;
        cm()->GetStatus(s, i);
        return s;
    }
    // The default of -1 means no time limit, so neither wear nor the time-out comes into play.
    void Step(int32_t timeLeft = -1)
    {
        // Counting before the update makes passes start at 1, and sounds played inside Update
        // carry the number of the pass that made them.
        ++pass;
        lanes.Update(timeLeft);
    }
    // An attack on the target of a lane: a 10 x 10 box round its position.
    AttackData* Strike(int lane, uint16_t level, uint16_t owner, uint8_t facing = 1, uint32_t rule = 0)
    {
        // Nothing here deletes the attack: the list holds it from Add on. The returned pointer
        // lets a test change the box, depth or spark kind before HitTargets reads them. The box is
        // fixed at the target's position now and does not follow it later.
        auto* a = new AttackData();
        a->x1 = lanes.targetPos[lane][0] - 5.0f;
        a->x2 = lanes.targetPos[lane][0] + 5.0f;
        a->y1 = lanes.targetPos[lane][1] - 5.0f;
        a->y2 = lanes.targetPos[lane][1] + 5.0f;
        // The depth range 0 to 2 encloses the targets, which lie at depth 1.
        a->z1 = 0.0f;
        a->z2 = 2.0f;
        a->level = level;
        a->ownerTeam = owner;
        a->attackFacing = facing;
        a->hitRule = rule;
        // The knock-back is what the thrown items' speeds are computed from, so the item tests
        // repeat the 2 and -5.
        a->knockBackX = 2.0f;
        a->knockBackY = -5.0f;
        AttackList::GetInstance()->Add(a);
        return a;
    }
    std::vector<ItemDataClass*> Items()
    {
        std::vector<ItemDataClass*> v;
        for (ItemDataClass* it = ItemList::GetInstance()->First(); it != nullptr; it = it->next) v.push_back(it);
        return v;
    }
    // How many draws the generator made since the state was taken.
    static int DrawsSince(uint32_t state)
    {
        // The count is found by rewinding to the old state and drawing until the present state
        // comes up again; after three draws it matches at n = 3. On a match the generator is back
        // where it was, so the caller's sequence is undisturbed. With no match within 1000 draws
        // the result is -1 and the generator stays at the wrong place.
        uint32_t now = GameRandom::State();
        GameRandom::SetState(state);
        for (int n = 0; n < 1000; ++n) {
            if (GameRandom::State() == now) return n;
            GameRandom::Next();
        }
        return -1;
    }

    struct Sound {
        int pass, slot;
    };
    TinkonLanes lanes;
    std::vector<Sound> sounds;
    int pass = 0;
};

TEST_F(Lanes, StartAtTheLayoutsHomePlaces)
{
    const float homes[2][4] = {{96, 224, 624, 752}, {168, 340, 512, 684}};
    const float homeY[2] = {82, 188};
    for (int layout : {0, 1, 2}) {
        lanes.Init(layout);
        // Layout 2 is expected to give the places of layout 1: any layout other than 0 in this
        // list uses the second row.
        const int l = layout == 0 ? 0 : 1;
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(lanes.targetPos[i][0], homes[l][i]);
            EXPECT_FLOAT_EQ(lanes.targetPos[i][1], homeY[l]);
            EXPECT_FLOAT_EQ(lanes.targetPos[i][2], 1.0f);
            EXPECT_EQ(lanes.targetLife[i], 1000);
            EXPECT_EQ(lanes.bobUp[i], 1);
            // The lanes start a quarter of the 480 strip apart, and the two strips run in opposite
            // order: lane 1 has 120 and 360, lane 3 has 360 and 120.
            EXPECT_FLOAT_EQ(lanes.scrollA[i], 120.0f * i);
            EXPECT_FLOAT_EQ(lanes.scrollB[i], 480.0f - 120.0f * i);
        }
    }
}

TEST_F(Lanes, TargetsBobWithinTheirRange)
{
    struct Case {
        int layout;
        float top, bottom;
    };
    // Layout 0 starts at the top of its range and layout 1 at the bottom, so the same ten units
    // lie below home in one and above it in the other.
    for (Case c : {Case{0, 82.0f, 92.0f}, Case{1, 178.0f, 188.0f}}) {
        lanes.Init(c.layout);
        float lo = 1e9f, hi = -1e9f;
        int turns = 0;
        uint8_t dir = lanes.bobUp[0];
        for (int n = 0; n < 1000; ++n) {
            Step();
            lo = std::min(lo, lanes.targetPos[0][1]);
            hi = std::max(hi, lanes.targetPos[0][1]);
            if (lanes.bobUp[0] != dir) ++turns;
            dir = lanes.bobUp[0];
        }
        // The direction changes only after the limit is passed, so the extreme can lie one step of
        // 0.05 outside; 0.06 allows for that.
        EXPECT_NEAR(lo, c.top, 0.06f) << c.layout;
        EXPECT_NEAR(hi, c.bottom, 0.06f) << c.layout;
        // At 0.05 a pass, ten units take about 200 passes, so 1000 passes hold at least four
        // turns.
        EXPECT_GE(turns, 4) << c.layout;
        EXPECT_FLOAT_EQ(lanes.targetPos[0][0], lanes.HomeX(c.layout, 0));  // no sway without a push
    }
}

TEST_F(Lanes, LayoutOneTurnsUpAtOnce)
{
    lanes.Init(1);
    Step();
    // A flag of 1 means y is growing. Layout 1 starts at its lower limit, so the first step goes
    // to 188.05, past the limit, and clears the flag; the next step comes back to 188.
    EXPECT_EQ(lanes.bobUp[2], 0);
    EXPECT_FLOAT_EQ(lanes.targetPos[2][1], 188.05f);
    Step();
    EXPECT_FLOAT_EQ(lanes.targetPos[2][1], 188.0f);
}

TEST_F(Lanes, ASwaySpringsBackToHome)
{
    lanes.targetVel[1][0] = 6.0f;
    Step();
    const float home = 224.0f;
    // The order matters: the position moves by the old speed first, then the pull of 0.02 per unit
    // is taken from the new position, and the damping of 0.98 comes last. From 224 with speed 6
    // this gives x = 230 and a speed of (6 - 0.12) * 0.98 = 5.7624.
    float x = home + 6.0f;
    float vx = (6.0f - 0.02f * (x - home)) * 0.98f;
    EXPECT_FLOAT_EQ(lanes.targetPos[1][0], x);
    EXPECT_FLOAT_EQ(lanes.targetVel[1][0], vx);
    Step();
    x += vx;
    vx = (vx - 0.02f * (x - home)) * 0.98f;
    EXPECT_FLOAT_EQ(lanes.targetPos[1][0], x);
    EXPECT_FLOAT_EQ(lanes.targetVel[1][0], vx);
    for (int n = 0; n < 2000; ++n) Step();
    EXPECT_NEAR(lanes.targetPos[1][0], home, 0.05f);
}

TEST_F(Lanes, StripsScrollUpAndWrap)
{
    Step();
    EXPECT_FLOAT_EQ(lanes.scrollA[0], 479.7f);  // 0 - 0.3 wraps
    EXPECT_FLOAT_EQ(lanes.scrollB[0], 479.4f);  // 480 - 0.6
    // Strip A moves 0.3 a pass and strip B twice that. Both of these start at 120, so no wrap is
    // involved: 119.7 and 119.4.
    EXPECT_FLOAT_EQ(lanes.scrollA[1], 119.7f);
    EXPECT_FLOAT_EQ(lanes.scrollB[3], 119.4f);
}

TEST_F(Lanes, TimeWearsTargetsInTheLastMinute)
{
    struct Case {
        int32_t t;
        int16_t life, expected;
    };
    // One life is lost when the time is at most 3600, a multiple of 15, and the life is at least
    // 10. So 3615 is too early, 3599 is no multiple, and a life of 10 drops to 9 but 9 stays. Wear
    // alone therefore cannot destroy a target.
    const Case cases[] = {
        {-1, 1000, 1000}, {3601, 1000, 1000}, {3615, 1000, 1000}, {3600, 1000, 999}, {3599, 1000, 1000},
        {15, 1000, 999},  {30, 10, 9},        {30, 9, 9},          {1, 500, 500},
    };
    for (const Case& c : cases) {
        lanes.Init(0);
        lanes.targetLife[2] = c.life;
        Step(c.t);
        EXPECT_EQ(lanes.targetLife[2], c.expected) << c.t << " " << c.life;
    }
}

TEST_F(Lanes, ADestroyedTargetRunsItsExplosion)
{
    lanes.targetLife[1] = 0;
    const float x = lanes.targetPos[1][0];
    std::vector<int> blastPasses, donePass;
    for (int n = 0; n < 40; ++n) {
        // Emptying the list before each step leaves only the attacks made in that pass, so a blast
        // is counted once, under its own pass number.
        AttackList::GetInstance()->Clear();
        Step();
        for (AttackData* a = AttackList::GetInstance()->Head(); a != nullptr; a = a->next) blastPasses.push_back(pass);
        if (lanes.laneDone[1] != 0 && donePass.empty()) donePass.push_back(pass);
        // The character is out and placed in the very pass that finds the life used up, long
        // before the blast or the end of the lane.
        if (pass == 1) {
            EXPECT_EQ(Status(1).out, 1);
            EXPECT_EQ(Status(1).placement, 4);
        }
    }
    // The life stays at 0 for all 40 passes, yet the explosion starts, and sounds, only once.
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].pass, 1);
    EXPECT_EQ(sounds[0].slot, 26);
    EXPECT_EQ(blastPasses, std::vector<int>{20});
    EXPECT_EQ(donePass, std::vector<int>{30});
    // Pass n runs step n and leaves the counter at n + 1. Step 30 finishes the lane, so the
    // counter rests at 31 for the last ten passes.
    EXPECT_EQ(lanes.blastStep[1], 31);
    // The target stands still while it explodes.
    EXPECT_FLOAT_EQ(lanes.targetPos[1][0], x);
    EXPECT_FLOAT_EQ(lanes.targetPos[1][1], 82.0f);
}

TEST_F(Lanes, TheExplosionDrawsForRingAndFireballsOnly)
{
    // Per standing lane and pass: 3 draws on even smoke frames, none on odd ones; an exploding lane
    // adds one at the ring (step 5) and one at each fireball (steps 20, 23, 30).
    lanes.laneDone[0] = lanes.laneDone[2] = lanes.laneDone[3] = 1;
    lanes.targetLife[1] = 0;
    std::vector<int> draws;
    for (int n = 0; n < 31; ++n) {
        // The state is taken anew for each pass, so each entry holds that pass's draws alone.
        const uint32_t before = GameRandom::State();
        Step();
        draws.push_back(DrawsSince(before));
    }
    for (int p = 1; p <= 31; ++p) {
        // The lane goes on smoking while it explodes. Pass 5 is smoke frame 4, so it draws 3 + 1 =
        // 4; pass 20 is frame 19, so it draws only the fireball's 1; pass 31 follows the finish
        // and draws nothing.
        const int smoke = p <= 30 ? ((p - 1) % 2 == 0 ? 3 : 0) : 0;
        const int extra = (p == 5 || p == 20 || p == 23 || p == 30) ? 1 : 0;
        EXPECT_EQ(draws[static_cast<size_t>(p - 1)], smoke + extra) << "pass " << p;
    }
}

TEST_F(Lanes, TargetsDestroyedTogetherSharePlacement)
{
    lanes.targetLife[0] = 0;
    // A life below zero counts as destroyed just like exactly zero.
    lanes.targetLife[3] = -20;
    Step();
    EXPECT_EQ(Status(0).placement, 4);
    EXPECT_EQ(Status(3).placement, 4);
    EXPECT_EQ(Status(1).out, 0);
    lanes.targetLife[2] = 0;
    Step();
    // A placement is the number still in before the pass's losses are marked. Two went out
    // together from four, so both got 4, and the next gets 4 - 2 = 2.
    EXPECT_EQ(Status(2).placement, 2);
    EXPECT_EQ(Status(2).out, 1);
}

TEST_F(Lanes, TheBlastOfADestroyedTarget)
{
    lanes.targetLife[2] = 0;
    for (int n = 0; n < 19; ++n) Step();
    // Nineteen passes have run, so the list is cleared just before the twentieth, the one that
    // makes the blast.
    AttackList::GetInstance()->Clear();
    Step();
    const AttackData* a = AttackList::GetInstance()->Head();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->next, nullptr);
    const float x = lanes.targetPos[2][0];
    EXPECT_FLOAT_EQ(a->damage, 42.0f);
    EXPECT_FLOAT_EQ(a->counterBonus, 6.0f);
    EXPECT_EQ(a->ownerTeam, 2);
    EXPECT_EQ(a->ownerSubBody, 0xFFFF);
    // HitTargets passes over attacks with rule 12, so a blast takes no life from the other
    // targets.
    EXPECT_EQ(a->hitRule, 12u);
    EXPECT_EQ(a->attackFacing, 0);
    EXPECT_EQ(a->launch, 1);
    EXPECT_EQ(a->shotFlag, 1);
    EXPECT_EQ(a->pushFromCentre, 1);
    EXPECT_FLOAT_EQ(a->knockBackX, 3.2f);
    EXPECT_FLOAT_EQ(a->knockBackY, -12.0f);
    // The width follows the target while height and depth are fixed. For lane 2 at x = 624 the box
    // runs from -226 to 1474.
    EXPECT_FLOAT_EQ(a->x1, x - 850.0f);
    EXPECT_FLOAT_EQ(a->x2, x + 850.0f);
    EXPECT_FLOAT_EQ(a->y1, -200.0f);
    EXPECT_FLOAT_EQ(a->y2, 1000.0f);
    EXPECT_FLOAT_EQ(a->z1, -100.0f);
    EXPECT_FLOAT_EQ(a->z2, 1000.0f);
    EXPECT_EQ(a->attackId, 0);
}

TEST_F(Lanes, TimeOutExplodesTheStandingTargetsWithADeadlyBlast)
{
    lanes.targetLife[0] = 0;
    // A time of 5 is no multiple of 15, so this pass brings no wear and only starts lane 0, one
    // pass ahead of the others.
    Step(5);  // lane 0 destroyed: out, exploding
    ASSERT_EQ(lanes.blastStep[0], 2);
    Step(0);
    for (int i = 1; i < 4; ++i) EXPECT_EQ(lanes.blastStep[i], 2) << i;
    EXPECT_EQ(lanes.blastStep[0], 3);  // not started again
    // The time-out explodes a target without putting its character out, unlike a target whose life
    // is used up.
    EXPECT_EQ(Status(1).out, 0);
    // A target exploding at time-out keeps its life and goes on bobbing.
    const float y = lanes.targetPos[1][1];
    const int16_t life = lanes.targetLife[1];
    Step(0);
    EXPECT_NE(lanes.targetPos[1][1], y);
    EXPECT_EQ(lanes.targetLife[1], life - 1);  // at 0 left the wear takes 1 every pass
    // Lanes 1 to 3 have run two steps, and 18 more bring them to step 20. The clear before the
    // last pass removes lane 0's blast, which came at its own step 20 one pass before.
    for (int n = 0; n < 18; ++n) {
        AttackList::GetInstance()->Clear();
        Step(0);
    }
    // Pass 20 of lanes 1..3: three deadly blasts; lane 0's ordinary blast came a pass earlier.
    std::vector<const AttackData*> blasts;
    for (const AttackData* a = AttackList::GetInstance()->Head(); a != nullptr; a = a->next) blasts.push_back(a);
    ASSERT_EQ(blasts.size(), 3u);
    for (const AttackData* a : blasts) {
        EXPECT_FLOAT_EQ(a->damage, 255.0f);
        // A time-out blast belongs to no team, where an ordinary one carries the number of its
        // lane.
        EXPECT_EQ(a->ownerTeam, 0xFFFF);
    }
    for (int n = 0; n < 20; ++n) Step(0);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(lanes.laneDone[i], 1);
    EXPECT_EQ(Status(2).out, 0);
}

// Each pass a standing target casts a shadow (4 frames, dark grey fading from 32) and smokes: a
// light puff drifting up with three draws (35 frames, from 48) and a dark one (30 frames, from 12)
// in turn, both rising 2.1 a frame and shrinking; all at 0.7 scale, at the target's place.
TEST_F(Lanes, EachStandingTargetCastsAShadowAndSmokesInTurn)
{
    struct Kind {
        int16_t life;
        uint32_t colour, fadeFrom;
        float rise, shrink;
    };
    const Kind shadow{4, 0xFF202020u, 32, 0.0f, 0.0f}, light{35, 0xFF303030u, 48, -2.1f, -0.0012f},
        dark{30, 0xFF0C0C0Cu, 12, -2.1f, -0.0012f};
    auto count = [](const Kind& k) {
        int n = 0;
        for (const auto& e : EffectManager::GetInstance()->Effects()) {
            const auto* c = dynamic_cast<const CharaEffect*>(e.get());
            // The three lifetimes differ, so life alone tells the kinds apart, and age 0 keeps
            // only effects made since the last Update. The checks below run on each match, not
            // just on the count.
            if (c == nullptr || c->age != 0 || c->life != k.life) continue;
            EXPECT_EQ(c->color, k.colour);
            // The fade depth equals the grey level of the colour: 0x20 is 32, 0x30 is 48 and 0x0C
            // is 12.
            EXPECT_EQ(c->colorFadeDepth, k.fadeFrom);
            EXPECT_EQ(c->fadeStart, 1);
            EXPECT_EQ(c->vel[1], k.rise);
            EXPECT_EQ(c->scaleAccel[0], k.shrink);
            EXPECT_EQ(c->scaleAccel[1], k.shrink);
            EXPECT_EQ(c->xform->scaleX, 0.7f);
            EXPECT_EQ(c->pos[2], 1.0f);
            ++n;
        }
        return n;
    };
    const uint32_t before = GameRandom::State();
    Step();
    EffectManager::GetInstance()->Update();  // ages the pass's effects: the next pass's are age 0
    // Four lanes with three draws each. The state was taken before both Step and Update, so this
    // also shows that ageing the effects draws nothing.
    EXPECT_EQ(DrawsSince(before), 12);  // three draws for each light puff
    Step();
    EXPECT_EQ(count(shadow), 4);
    EXPECT_EQ(count(dark), 4);
    EXPECT_EQ(count(light), 0);
    EffectManager::GetInstance()->Update();
    Step();
    EXPECT_EQ(count(shadow), 4);
    EXPECT_EQ(count(light), 4);
}

TEST_F(Lanes, AFinishedLaneMakesNoEffects)
{
    lanes.laneDone[0] = lanes.laneDone[1] = lanes.laneDone[2] = lanes.laneDone[3] = 1;
    const uint32_t before = GameRandom::State();
    // At time 0 a standing lane would wear and start to explode; a finished one does neither, and
    // the life is still 1000 after the strike below.
    Step(0);
    EXPECT_TRUE(EffectManager::GetInstance()->Effects().empty());
    EXPECT_EQ(GameRandom::State(), before);
    Strike(0, 3, 1);
    lanes.HitTargets();
    EXPECT_EQ(lanes.targetLife[0], 1000);
}

TEST_F(Lanes, LifeLossByLevel)
{
    // Level 0 is the light hit; levels 2..10 follow the table; level 1 continues its steps (55);
    // a level above 10 counts as 10.
    const int16_t loss[] = {15, 55, 60, 65, 70, 75, 90, 100, 105, 110, 115, 115};
    for (uint16_t level = 0; level < 12; ++level) {
        // A fresh Init restores life, speed and cooldown for each level; without it the cooldown
        // of the last hit would block the next one.
        lanes.Init(0);
        AttackList::GetInstance()->Clear();
        Strike(1, level, 0);
        lanes.HitTargets();
        // Level 11 is the case past the table's end and loses 115, the same as level 10.
        EXPECT_EQ(lanes.targetLife[1], 1000 - loss[level]) << level;
        EXPECT_EQ(lanes.hitCooldown[1], level == 0 ? 16 : 25) << level;
        EXPECT_FLOAT_EQ(lanes.targetVel[1][0], level == 0 ? 6.0f : 8.0f) << level;
    }
}

TEST_F(Lanes, OnlyTheFirstAttackHitsATarget)
{
    Strike(0, 0, 1, 0, 12);  // the blast rule: passed over
    Strike(0, 2, 1, 0);      // hits, facing left
    Strike(0, 9, 1, 1);      // not looked at
    lanes.HitTargets();
    // Only level 2 counts, for 60. The skipped blast does not use up the target's hit, while the
    // level 9 attack would have taken 110 more.
    EXPECT_EQ(lanes.targetLife[0], 1000 - 60);
    EXPECT_FLOAT_EQ(lanes.targetVel[0][0], -8.0f);
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].slot, 25);
    EXPECT_EQ(Items().size(), 1u);
}

TEST_F(Lanes, AttacksMissingTheTargetOrItsDepthDoNothing)
{
    AttackData* a = Strike(0, 2, 1);
    // The attack reaches 5 to each side and the target 6. Shifted by 12, the attack's left edge
    // lies 7 right of the target's centre, one unit clear of it.
    a->x1 += 12.0f;  // left edge past the target's right edge
    a->x2 += 12.0f;
    AttackData* b = Strike(1, 2, 1);
    b->z1 = 1.5f;  // the target lies at depth 1
    lanes.HitTargets();
    EXPECT_EQ(lanes.targetLife[0], 1000);
    EXPECT_EQ(lanes.targetLife[1], 1000);
    AttackList::GetInstance()->Clear();
    AttackData* c = Strike(0, 2, 1);
    c->x1 = lanes.targetPos[0][0] + 6.0f;  // touching edges count
    c->x2 = c->x1 + 10.0f;
    lanes.HitTargets();
    EXPECT_EQ(lanes.targetLife[0], 940);
}

TEST_F(Lanes, HitCooldownsCountDownWhileTheTargetStands)
{
    struct Case {
        uint16_t level;
        int cooldown;
    };
    for (Case c : {Case{0, 16}, Case{4, 25}}) {
        lanes.Init(0);
        AttackList::GetInstance()->Clear();
        Strike(2, c.level, 0);
        lanes.HitTargets();
        // The push of the hit would carry the target sideways out of the box. The bob needs no
        // such care, as 25 passes move it only 1.25.
        lanes.targetVel[2][0] = 0.0f;  // keep the target inside the attack's box
        const int16_t life = lanes.targetLife[2];
        // The attack stays in the list and is tried again each pass. A cooldown of 16 is down to 1
        // after 15 steps and still blocks; the sixteenth step brings it to 0 and the same attack
        // hits again.
        for (int n = 0; n < c.cooldown - 1; ++n) {
            Step();
            lanes.HitTargets();
        }
        EXPECT_EQ(lanes.targetLife[2], life) << c.level;  // still cooling down
        Step();
        EXPECT_EQ(lanes.hitCooldown[2], 0);
        lanes.HitTargets();
        EXPECT_LT(lanes.targetLife[2], life) << c.level;
    }
}

TEST_F(Lanes, ItemsFlyToTheAttacker)
{
    struct Case {
        uint16_t level, owner;
        int lane;
        size_t items;
        int16_t kind;
    };
    const Case cases[] = {
        {0, 1, 2, 1, ItemDataClass::kOnePoint},   // a light hit: one one-point item
        {0, 2, 2, 1, ItemDataClass::kOnePoint},   // also on its own target
        {3, 1, 2, 1, ItemDataClass::kFivePoints},  // another's target: one five-point item
        {3, 2, 2, 2, ItemDataClass::kFivePoints},  // its own target: two
    };
    for (const Case& c : cases) {
        lanes.Init(0);
        AttackList::GetInstance()->Clear();
        ItemList::GetInstance()->Clear();
        Strike(c.lane, c.level, c.owner, 1);
        const uint32_t before = GameRandom::State();
        lanes.HitTargets();
        const std::vector<ItemDataClass*> items = Items();
        ASSERT_EQ(items.size(), c.items) << c.level << " " << c.owner;
        // The spark (kind 0xFFFF here) draws nothing: two draws per item.
        EXPECT_EQ(DrawsSince(before), 2 * static_cast<int>(c.items));
        // Going back to the state before the hit replays the same numbers, so the expected speeds
        // can be computed here. This works only while the items are listed in the order they were
        // made and each draws for x before y.
        GameRandom::SetState(before);
        for (ItemDataClass* it : items) {
            EXPECT_EQ(it->kind, c.kind);
            EXPECT_EQ(it->target, c.owner);
            EXPECT_FLOAT_EQ(it->x, lanes.targetPos[c.lane][0]);
            EXPECT_FLOAT_EQ(it->y, lanes.targetPos[c.lane][1] - 1.0f);
            EXPECT_FLOAT_EQ(it->z, 2.0f);
            const int kx = GameRandom::Next() % 4;
            const int ky = GameRandom::Next() % 4;
            // The factor runs from 0.8 to 1.1, so vx lies between 2.24 and 3.08; a draw of 3 gives
            // 2 * 1.4 * 1.1 = 3.08.
            EXPECT_FLOAT_EQ(it->vx, 2.0f * 1.4f * (0.8f + 0.1f * kx));
            EXPECT_FLOAT_EQ(it->vy, -5.0f * 1.4f * (0.8f + 0.1f * ky));
        }
    }
}

TEST_F(Lanes, AnAttackFacingLeftThrowsItsItemsLeft)
{
    Strike(0, 0, 3, 0);
    lanes.HitTargets();
    ASSERT_EQ(Items().size(), 1u);
    // The knock-back is stored as a positive 2, so the facing alone must turn the throw round.
    EXPECT_LT(Items()[0]->vx, 0.0f);
    EXPECT_FLOAT_EQ(lanes.targetVel[0][0], -6.0f);
}

TEST_F(Lanes, AnAttackOfNoBodyMakesNoItem)
{
    // Teams run from 0 to 3. The values 4 and 9 check the upper bound as well as the 0xFFFF that
    // marks no owner.
    for (uint16_t owner : {uint16_t{0xFFFF}, uint16_t{4}, uint16_t{9}}) {
        lanes.Init(0);
        AttackList::GetInstance()->Clear();
        Strike(1, 2, owner);
        const uint32_t before = GameRandom::State();
        lanes.HitTargets();
        EXPECT_EQ(lanes.targetLife[1], 940) << owner;  // the hit itself still counts
        EXPECT_TRUE(Items().empty()) << owner;
        EXPECT_EQ(GameRandom::State(), before) << owner;
    }
}

TEST_F(Lanes, TheSparkKindOfAHit)
{
    struct Case {
        uint16_t level, kind;
        bool spark;  // a one-effect spark (types 2 and 3) at the hit point
    };
    // The light hit passes the kind, the heavy hits kind + 1; "none" never becomes type 0.
    const Case cases[] = {{0, 2, true}, {0, 3, true}, {4, 1, true}, {4, 2, true}, {0, 0xFFFF, false}, {4, 0xFFFF, false}};
    for (const Case& c : cases) {
        lanes.Init(0);
        AttackList::GetInstance()->Clear();
        ItemList::GetInstance()->Clear();
        EffectManager::GetInstance()->Clear();
        // An owner of 0xFFFF gets no items, so any draw or effect found afterwards could come only
        // from the spark.
        AttackData* a = Strike(0, c.level, 0xFFFF);
        a->effectKind = c.kind;
        const uint32_t before = GameRandom::State();
        lanes.HitTargets();
        EXPECT_EQ(GameRandom::State(), before) << c.level << " " << c.kind;
        const auto& fx = EffectManager::GetInstance()->Effects();
        ASSERT_EQ(fx.size(), c.spark ? 1u : 0u) << c.level << " " << c.kind;
        if (c.spark) {
            // Level 0 with kind 2 and level 4 with kind 1 both end at type 2. For 0xFFFF, adding 1
            // in 16 bits would wrap to 0, which is the case the table guards.
            const int type = c.level == 0 ? c.kind : c.kind + 1;
            EXPECT_EQ(fx.front()->animIndex, type);
            EXPECT_FLOAT_EQ(fx.front()->pos[2], 1.0f);
        }
    }
}

TEST_F(Lanes, TheHitPointLiesOnTheTarget)
{
    struct Case {
        float x1, x2, y1, y2;
        float hx, hy;
    };
    // Target 0 of layout 0 at (96, 82): its box is 90..102 x 76..88.
    const Case cases[] = {
        {94, 100, 80, 84, 97, 82},      // the box centre
        {100, 140, 84, 120, 102, 88},   // centre beyond the target: held at its edge
        {60, 92, 40, 78, 90, 76},       // the other edges
        {0, 200, 80, 84, 96, 82},       // past both sides: the target's own x
        {94, 100, -100, 300, 97, 82},   // the same vertically
    };
    for (const Case& c : cases) {
        lanes.Init(0);
        AttackList::GetInstance()->Clear();
        EffectManager::GetInstance()->Clear();
        AttackData* a = Strike(0, 0, 1);
        a->x1 = c.x1;
        a->x2 = c.x2;
        a->y1 = c.y1;
        a->y2 = c.y2;
        // Kind 2 at level 0 makes a single effect, so the front of the list is the spark whose
        // position is wanted.
        a->effectKind = 2;
        lanes.HitTargets();
        const auto& fx = EffectManager::GetInstance()->Effects();
        ASSERT_EQ(fx.size(), 1u) << c.x1;
        EXPECT_FLOAT_EQ(fx.front()->pos[0], c.hx) << c.x1;
        EXPECT_FLOAT_EQ(fx.front()->pos[1], c.hy) << c.x1;
    }
}

TEST_F(Lanes, TheSmokeOfAStandingTarget)
{
    lanes.laneDone[1] = lanes.laneDone[2] = lanes.laneDone[3] = 1;
    GameRandom::Seed(3);
    Step();
    // Seeding again with the same number replays the pass's draws. They must be taken in the order
    // the code uses them: two for the drift, then the angle in whole degrees.
    GameRandom::Seed(3);
    const int a = GameRandom::Next() % 30;
    const int b = GameRandom::Next() % 30;
    const int angle = GameRandom::Next() % 360;
    const auto& fx = EffectManager::GetInstance()->Effects();
    ASSERT_EQ(fx.size(), 2u);  // shadow and smoke at the same depth, the newer first
    const EffectData& smoke = *fx.front();
    const EffectData& shadow = *fx.back();
    EXPECT_EQ(shadow.animIndex, 0);
    EXPECT_EQ(shadow.life, 4);
    EXPECT_EQ(shadow.color, 0xFF202020u);
    EXPECT_FLOAT_EQ(shadow.xform->scaleX, 0.7f);
    EXPECT_EQ(smoke.animIndex, 1);
    EXPECT_EQ(smoke.life, 35);
    // The difference of the two draws lies between -29 and 29, so the drift is at most 0.435 to
    // either side.
    EXPECT_FLOAT_EQ(smoke.vel[0], static_cast<float>(a - b) * 0.015f);
    EXPECT_FLOAT_EQ(smoke.vel[1], -2.1f);
    EXPECT_FLOAT_EQ(smoke.xform->angle, static_cast<float>(angle) * 0.01745328f);
    EXPECT_EQ(smoke.color, 0xFF303030u);
    EXPECT_EQ(lanes.smokeCounter[0], 1);
    // The names smoke and shadow refer to effects in this list and must not be used after the
    // clear. The name fx refers to the list itself and shows the new effects after the next step.
    EffectManager::GetInstance()->Clear();
    Step();  // odd frame: a faint puff without draws
    ASSERT_EQ(fx.size(), 2u);
    EXPECT_EQ(fx.front()->animIndex, 0);
    EXPECT_EQ(fx.front()->life, 30);
    EXPECT_EQ(fx.front()->color, 0xFF0C0C0Cu);
    // A large count comes back to a small one: 6001 leads to 2, just as 1 would. Odd is still
    // followed by even, so light and dark puffs keep their turns.
    lanes.smokeCounter[0] = 6001;
    Step();
    EXPECT_EQ(lanes.smokeCounter[0], 2);
}

}  // namespace
