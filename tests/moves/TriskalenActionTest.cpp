// Character 42, the trio: in the melee half of each member's loss reaches the leader (both members
// in one frame, the second on top of the first), the race hands on all of it, the Tinkon event none;
// members are back at the leader's starting vitality; they go down (and out) with the leader; the
// race shows another member in each section with that member's ratings; the factory's three tables.
#include <gtest/gtest.h>

#include <memory>

#include "MoveSetFixture.h"
#include "chara/CreateCharaAction.h"
#include "cpu/CPUClass.h"
#include "moves/TriskalenAction.h"
#include "moves/TriskalenRaceAction.h"
#include "moves/TriskalenTinkonAction.h"

namespace {

class TriskalenTest : public MoveSetFixture {
protected:
    void SetUp() override { Start(CharaName::Triskalen, CharaName::Qel); }
    CharaData& M(int g) { return *cm->GetData(0, g); }
    // Member g was hit for `loss` since the last frame.
    void Hit(int g, float loss, float second = -1.0f)
    {
        CharaStatus& s = M(g).status;
        s.damaged = 1;
        s.lastDamage = loss;
        s.lastLoss = second < 0.0f ? loss : second;
        s.vitality -= loss;
    }
    float Start0() const { return static_cast<float>(cm->GetData(0)->param.carriedVitality); }
    int Segments(const CharaStatus& s) const
    {
        int n = 0;
        for (const DamageGaugeSegment* d = s.damageGauge; d; d = d->next) ++n;
        return n;
    }
};

TEST_F(TriskalenTest, TheMembersAreThereWithTheLeadersClass)
{
    ASSERT_TRUE(cm->HasExtraBody(0, 0));
    ASSERT_TRUE(cm->HasExtraBody(0, 1));
    EXPECT_NE(dynamic_cast<TriskalenAction*>(cm->GetAction(0, 0)), nullptr);
    EXPECT_NE(dynamic_cast<TriskalenAction*>(cm->GetAction(0, 1)), nullptr);
    EXPECT_EQ(M(0).param.subBody, 0);
    EXPECT_EQ(M(1).param.subBody, 1);
}

TEST_F(TriskalenTest, InTheMeleeHalfOfEachLossReachesTheLeader)
{
    const float v = S(0).vitality;
    Hit(0, 10.0f);
    Hit(1, 6.0f);
    A(0)->PreAction(R(0), cm->MainRecords());
    EXPECT_FLOAT_EQ(S(0).vitality, v - 5.0f - 3.0f);
    EXPECT_FLOAT_EQ(S(0).lastDamage, 3.0f);  // the second pass wrote last
    EXPECT_FLOAT_EQ(S(0).lastLoss, 3.0f);
    EXPECT_EQ(Segments(S(0)), 2);
    for (int g = 0; g < 2; ++g) {
        EXPECT_EQ(M(g).status.damaged, 0);
        EXPECT_FLOAT_EQ(M(g).status.vitality, Start0());
        EXPECT_EQ(M(g).status.damageGauge, nullptr);
    }
    // Nothing new: nothing more.
    A(0)->PreAction(R(0), cm->MainRecords());
    EXPECT_FLOAT_EQ(S(0).vitality, v - 8.0f);
}

TEST_F(TriskalenTest, AMemberComesBackAtTheLeadersStartingVitalityWithItsPendingDamageCleared)
{
    R(0).param.carriedVitality = 150;  // brought in from an earlier event, below the full 200
    Hit(0, 10.0f);
    CharaActionClass::AddDamageGauge(M(0).status, 10.0f);
    ASSERT_EQ(Segments(M(0).status), 1);
    A(0)->PreAction(R(0), cm->MainRecords());
    EXPECT_FLOAT_EQ(M(0).status.vitality, 150.0f);
    EXPECT_EQ(Segments(M(0).status), 0);
    EXPECT_EQ(Segments(S(0)), 1);  // on the leader's gauge instead
}

TEST_F(TriskalenTest, AMembersOwnPreActionDoesNothing)
{
    const float v = S(0).vitality;
    Hit(0, 10.0f);
    cm->GetAction(0, 0)->PreAction(M(0), cm->MainRecords());
    EXPECT_EQ(M(0).status.damaged, 1);
    EXPECT_FLOAT_EQ(S(0).vitality, v);
}

TEST_F(TriskalenTest, TheRaceHandsOnTheWholeLoss)
{
    TriskalenRaceAction race;
    const float v = S(0).vitality;
    Hit(0, 10.0f, 7.0f);
    race.PreAction(R(0), cm->MainRecords());
    EXPECT_FLOAT_EQ(S(0).vitality, v - 10.0f);
    EXPECT_FLOAT_EQ(S(0).lastDamage, 10.0f);
    EXPECT_FLOAT_EQ(S(0).lastLoss, 7.0f);  // the member's own second copy
    EXPECT_FLOAT_EQ(M(0).status.vitality, Start0());
}

TEST_F(TriskalenTest, TheTinkonEventHandsOnNothing)
{
    TriskalenTinkonAction tinkon;
    const float v = S(0).vitality;
    Hit(0, 10.0f);
    Hit(1, 4.0f);
    tinkon.PreAction(R(0), cm->MainRecords());
    EXPECT_FLOAT_EQ(S(0).vitality, v);
    for (int g = 0; g < 2; ++g) {
        EXPECT_EQ(M(g).status.damaged, 0);
        EXPECT_FLOAT_EQ(M(g).status.vitality, Start0());
        EXPECT_EQ(M(g).status.out, 0);  // the leader is still in
    }
    S(0).out = 1;
    tinkon.PreAction(R(0), cm->MainRecords());
    EXPECT_EQ(M(0).status.out, 1);
    EXPECT_EQ(M(1).status.out, 1);
}

TEST_F(TriskalenTest, TheMembersGoDownWithTheLeader)
{
    struct Case {
        int32_t memberState;
        bool flown;
    };
    const Case cases[] = {{kStateStand, true}, {kStateKnockedOut, false}, {kStateBlownAway, false},
                          {kStateDown, false}, {kStateWalk, true}, {kStateHitStun, true}};
    for (const Case& c : cases) {
        Start(CharaName::Triskalen, CharaName::Qel);
        M(0).status.state = c.memberState;
        M(0).status.stateFrame = 17;
        M(1).status.state = kStateStand;
        S(0).state = kStateKnockedOut;
        A(0)->PreAction(R(0), cm->MainRecords());
        EXPECT_FLOAT_EQ(M(0).status.vitality, 0.0f) << c.memberState;
        EXPECT_FLOAT_EQ(M(1).status.vitality, 0.0f);
        EXPECT_EQ(M(0).status.state, c.flown ? kStateBlownAway : c.memberState) << c.memberState;
        // One already flying, down or vanished is not knocked flying again: its flight goes on.
        if (!c.flown) {
            EXPECT_EQ(M(0).status.stateFrame, 17) << c.memberState;
        }
        EXPECT_EQ(M(1).status.state, kStateBlownAway);
    }
    // A leader out of play takes them too; one in play leaves them be.
    Start(CharaName::Triskalen, CharaName::Qel);
    S(0).active = 0;
    A(0)->PreAction(R(0), cm->MainRecords());
    EXPECT_EQ(M(0).status.state, kStateBlownAway);
    Start(CharaName::Triskalen, CharaName::Qel);
    A(0)->PreAction(R(0), cm->MainRecords());
    EXPECT_NE(M(0).status.state, kStateBlownAway);
    EXPECT_GT(M(0).status.vitality, 0.0f);
}

TEST_F(TriskalenTest, TheRaceShowsAnotherMemberInEachSection)
{
    TriskalenRaceAction race;
    R(0).param.ratings[8] = 7;  // not the member table's value: the ninth rating is the entry's own
    const int32_t ninth = R(0).param.ratings[8];
    for (int16_t s = 0; s < 7; ++s) {
        int16_t shown = 99;
        EXPECT_TRUE(race.OnSectionChange(R(0), s, 0, &shown));
        const int m = s % 3 - 1;
        EXPECT_EQ(shown, m) << s;
        CharaParam expected;
        SetCharaParam(expected, CharaName::Triskalen, m, 0);
        for (int k = 0; k < 8; ++k) EXPECT_EQ(R(0).param.ratings[k], expected.ratings[k]) << s << " " << k;
        EXPECT_EQ(R(0).param.ratings[8], ninth);
        EXPECT_EQ(R(0).param.subBody, -1);  // the rest of the entry stays
    }
    // A computer-played body takes the handicap off, never below 0.
    GameSetting::GetInstance()->rules.handicap = 2;
    R(0).cpuPlayer = CreateCPU(CharaName::Triskalen, kEventRace);
    int16_t shown = 0;
    race.OnSectionChange(R(0), 1, 0, &shown);
    CharaParam expected;
    SetCharaParam(expected, CharaName::Triskalen, 0, 0);
    for (int k = 0; k < 8; ++k) EXPECT_EQ(R(0).param.ratings[k], std::max(expected.ratings[k] - 2, 0)) << k;
    EXPECT_EQ(TriskalenRaceAction::MemberForSection(12), -1);
    EXPECT_EQ(TriskalenRaceAction::MemberForSection(13), 0);
}

TEST(TriskalenFactory, EachEventMakesItsOwnTrioClass)
{
    std::unique_ptr<CharaActionClass> slot;
    CreateCharaAction(slot, CharaName::Triskalen, kEventMelee);
    EXPECT_NE(dynamic_cast<TriskalenAction*>(slot.get()), nullptr);
    CreateCharaAction(slot, CharaName::Triskalen, kEventRace);
    EXPECT_NE(dynamic_cast<TriskalenRaceAction*>(slot.get()), nullptr);
    CreateCharaAction(slot, CharaName::Triskalen, kEventTinkon);
    EXPECT_NE(dynamic_cast<TriskalenTinkonAction*>(slot.get()), nullptr);
}

}  // namespace
