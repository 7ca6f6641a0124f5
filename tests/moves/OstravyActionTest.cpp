// Character 5's aerial special on the melee floor: button B on landing, the rising strike without an id,
// the hang and swoop, the lunge with its id and chain, the landing after the fall.
#include <gtest/gtest.h>

#include "MeleeFloorFixture.h"
#include "chara/CreateCharaAction.h"
#include "moves/OstravyAction.h"
#include "moves/OstravyRaceAction.h"

namespace {

class OstravyTest : public MeleeFloorFixture {
protected:
    void SetUp() override { StartOnFloor(CharaName::Ostravy, CharaName::Tavra); }
};

TEST_F(OstravyTest, ButtonBOnLandingStartsTheSpecialButtonADoesNot)
{
    Park(1);
    Enter(0, kStateLanding);
    Step(kInputA);
    EXPECT_EQ(S(0).state, kStateLanding);
    Enter(0, kStateLanding);
    Step(kInputB);
    ASSERT_EQ(S(0).state, 62);
    EXPECT_EQ(S(0).motion, 44);
    EXPECT_EQ(S(0).attacking, 1);
}

TEST_F(OstravyTest, TheThreePhasesRunAsTimed)
{
    Park(1);
    Enter(0, kStateLanding);
    Step(kInputB);
    ASSERT_EQ(S(0).state, 62);
    const int rating = Rating(0);
    const uint16_t lungeId = static_cast<uint16_t>(Word(0, OstravyAction::kLungeId));
    EXPECT_NE(lungeId, 0);
    float y = S(0).y;
    // Frame 1 waits; frames 2 to 10 rise 7.6 a frame striking with no id.
    Step();
    EXPECT_FLOAT_EQ(S(0).y, y);
    EXPECT_TRUE(attacks.empty());
    for (int f = 2; f <= 10; ++f) {
        Step();
        EXPECT_FLOAT_EQ(S(0).y, y - (f < 10 ? 7.6f : 0.5f)) << f;  // frame 10 already rises 0.5
        y = S(0).y;
        ASSERT_EQ(attacks.size(), 1u) << f;
        const AttackSnap& a = attacks[0];
        EXPECT_EQ(a.id, 0);
        EXPECT_FLOAT_EQ(a.damage, Power(rating) * 1.2f);
        EXPECT_FLOAT_EQ(a.x1, S(0).x - 20.0f);
        EXPECT_FLOAT_EQ(a.x2, S(0).x + 20.0f);
        EXPECT_FLOAT_EQ(a.y1, S(0).y - 70.0f);
        EXPECT_FLOAT_EQ(a.y2, S(0).y - 10.0f);
        EXPECT_EQ(a.victimDefenceMode, 3);
        EXPECT_FLOAT_EQ(a.knockBackY, -7.8f);
        EXPECT_EQ(a.effectKind, 1);
        EXPECT_EQ(S(0).defenceMode, f >= 3 && f < 10 ? 1 : 0) << f;
    }
    EXPECT_EQ(Word(0, OstravyAction::kPhase), 1);
    // Frames 11 to 21 hang, rising 0.5 a frame; frame 22 swoops back and down.
    Steps(11);
    EXPECT_NEAR(S(0).y, y - 11 * 0.5f, 1e-3f);  // frames 11 to 21
    EXPECT_TRUE(attacks.empty());
    const float x = S(0).x;
    Step();
    EXPECT_FLOAT_EQ(S(0).x, x - 7.2f);
    EXPECT_EQ(S(0).defenceMode, 1);
    // The swoop ends on the floor or at frame 32; the lunge starts at 36.
    while (Word(0, OstravyAction::kPhase) == 1) Step();
    EXPECT_LE(S(0).stateFrame, 32);
    while (S(0).stateFrame < 36) Step();
    EXPECT_FLOAT_EQ(WordF(0, 10), 20.0f);
    int lunges = 0;
    for (int f = 37; f <= 60 && S(0).state == 62; ++f) {
        Step();
        for (const AttackSnap& a : attacks) {
            ++lunges;
            EXPECT_EQ(a.id, lungeId);
            EXPECT_EQ(a.hitRule, 2u);
            EXPECT_EQ(a.flyingKind, 4u);
            EXPECT_FLOAT_EQ(a.damage, Power(rating) * 2.1f);
            EXPECT_FLOAT_EQ(a.x2 - a.x1, 44.0f);
            EXPECT_FLOAT_EQ(a.knockBackX, 3.1f);
        }
        if (S(0).state == 62) {
            EXPECT_EQ(Word(0, OstravyAction::kFalling), S(0).stateFrame >= 43 ? 1 : 0);
        }
    }
    EXPECT_EQ(lunges, 6);
    ASSERT_TRUE(StepUntil(0, kStateLanding, 120));
}

TEST_F(OstravyTest, AWallBouncesHerAndCostsVitality)
{
    Park(1);
    Stand(0, 830.0f, 200.0f, 1);
    Enter(0, kStateLanding);
    Step(kInputB);
    ASSERT_EQ(S(0).state, 62);
    const float v = S(0).vitality;
    bool bounced = false;
    while (S(0).state == 62 && passes < 200) {
        Step();
        if (S(0).stateFrame > 36 && WordF(0, 10) < 0.0f && S(0).stateFrame < 43) bounced = true;
    }
    EXPECT_TRUE(bounced);  // the lunge was sent back the other way
    EXPECT_LT(S(0).vitality, v);
}

}  // namespace

namespace {

TEST(OstravyRace, TheFactoryGivesHerTheSinkWarpRaceAndTheMeleeMoveSet)
{
    std::unique_ptr<CharaActionClass> slot;
    CreateCharaAction(slot, CharaName::Ostravy, kEventRace);
    auto* race = dynamic_cast<OstravyRaceAction*>(slot.get());
    ASSERT_NE(race, nullptr);
    EXPECT_NE(dynamic_cast<SinkWarpRaceAction*>(slot.get()), nullptr);  // the shared warp step
    CreateCharaAction(slot, CharaName::Ostravy, kEventMelee);
    EXPECT_NE(dynamic_cast<OstravyAction*>(slot.get()), nullptr);
    CreateCharaAction(slot, CharaName::Ostravy, kEventTinkon);
    EXPECT_EQ(dynamic_cast<OstravyAction*>(slot.get()), nullptr);
}

}  // namespace
