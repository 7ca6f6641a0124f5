// The race's numbers, each row's expected value taken from the rules: the attacks' frames, damage
// multipliers, boxes and knock-backs (standing, air, running), the weapon states (swing, air swing,
// running swing, throw), the course-out edges, the run speeds, the stun timers and the recovery.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "arms/ArmsList.h"
#include "chara/AttackList.h"
#include "chara/CharaData.h"
#include "chara/CharaId.h"
#include "chara/CharaMotion.h"
#include "chara/CharaRaceAction.h"
#include "chara/FakeCharaWorld.h"
#include "chara/RaceBodyFixture.h"
#include "platform/GameRandom.h"

namespace {

constexpr uint16_t L = kInputLeft, R = kInputRight, A = kInputA, B = kInputB, J = kInputJump, Dash = kInputDash;

// One body on a long flat floor at y 200, team 0, ratings of its own.
class RaceNumbers : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fresh body and behaviour for every row of a table.
        std::destroy_at(&rec);
        std::construct_at(&rec);
        std::destroy_at(&action);
        std::construct_at(&action);
        ASSERT_TRUE(PlaceRaceBody(world, rec, CharaName::Tavra));
        rec.param.team = 0;
        rec.param.subBody = -1;
        for (int32_t& r : rec.param.ratings) r = 0;
        rec.param.ratings[1] = 2;  // B attacks: power 9 + 2 = 11
        ArmsList::GetInstance()->Clear();
    }
    void TearDown() override
    {
        AttackList::GetInstance()->Reset();
        ArmsList::GetInstance()->Clear();
    }

    struct Posted {
        int frame;  // the body's stateFrame when it was posted
        float x, y, z;  // the body's place after the pass
        float x1, x2, y1, y2, z1, z2, damage, bonus, kx, ky;
        uint16_t effect, id;
        uint8_t launch, facing;
    };
    // One pass; the attacks the body posted are kept.
    void Step(uint16_t input, const RaceCamera* camera = nullptr)
    {
        rec.PushInput(input, -1);
        const int next = rec.status.active != 0 ? action.ReadCommand(rec) : -1;
        action.Action(rec, nullptr, next, const_cast<RaceCamera*>(camera));
        for (AttackData* a = AttackList::GetInstance()->Head(); a != nullptr; a = a->next) {
            if (a->ownerTeam != 0 || a->hitRule == 11) continue;
            posted.push_back({S().stateFrame, S().x, S().y, S().z, a->x1, a->x2, a->y1, a->y2, a->z1, a->z2, a->damage,
                              a->counterBonus, a->knockBackX, a->knockBackY, a->effectKind, a->attackId, a->launch,
                              a->attackFacing});
        }
        AttackList::GetInstance()->Clear();
    }
    // Into the run: forward with the dash button.
    void Run(int frames)
    {
        for (int i = 0; i < frames; ++i) Step(static_cast<uint16_t>(R | Dash));
        ASSERT_EQ(S().state, kStateRun);
    }
    const CharaStatus& S() const { return rec.status; }

    FakeCharaWorld world;
    CharaData rec;
    CharaRaceAction action;
    std::vector<Posted> posted;
};

// ---- Attacks ----

struct AttackRow {
    const char* name;
    int how;          // 0 standing, 1 standing jump, 2 running, 3 running jump
    uint16_t button;
    int32_t state;    // the state the button gives
    int firstFrame;   // stateFrame of the first frame with the attack
    int frames;       // frames with an attack record
    float damage;     // power x multiplier
    float bonus;      // 8 - rating
    float front1, front2, top, bottom;  // box: x + front1 .. x + front2 facing right, y + top .. y + bottom
    uint16_t effect;
    float kx, ky;
    uint8_t launch;
    bool sameId;      // one id kept over every frame
};

// Ratings: A (rating 0) index 0 gives power 13 + 2 = 15; B (rating 1) index 2 gives 9 + 2 = 11.
const AttackRow kAttacks[] = {
    {"jab", 0, A, 12, 5, 1, 15.0f, 8, 5, 40, -48, -32, 0, 1.0f, -3.0f, 0, false},
    {"kick", 0, B, 16, 8, 1, 11.0f, 6, 25, 50, -34, -22, 0, 1.0f, -3.0f, 0, false},
    {"air jab", 1, A, 21, 5, 1, 15.0f * 1.5f, 8, 5, 40, -48, -32, 0, 1.0f, -3.0f, 0, false},
    {"air kick", 1, B, 22, 8, 1, 11.0f * 1.5f, 6, 25, 50, -34, -22, 0, 1.0f, -3.0f, 0, false},
    {"running jump's air jab", 3, A, 21, 5, 1, 15.0f * 1.7f, 8, 5, 40, -48, -32, 0, 1.0f, -3.0f, 0, false},
    {"running A", 2, A, 24, 4, 11, 15.0f * 1.6800001f, 8, -8, 34, -38, -12, 1, 3.8f, -4.0f, 1, true},
    {"running B", 2, B, 25, 2 + 9, 14, 11.0f * 1.5600001f, 6, 8, 31, -62, -40, 1, 3.1f, -5.1f, 1, true},
};

TEST_F(RaceNumbers, AttackFramesDamageBoxesAndKnockBack)
{
    for (const AttackRow& r : kAttacks) {
        SCOPED_TRACE(r.name);
        TearDown();
        SetUp();
        posted.clear();
        if (r.how == 2 || r.how == 3) Run(3);
        if (r.how == 1 || r.how == 3) {
            Step(r.how == 3 ? static_cast<uint16_t>(R | Dash | J) : J);
            for (int i = 0; i < 6 && S().state != kStateJump && S().state != kStateRunJump; ++i)
                Step(r.how == 3 ? static_cast<uint16_t>(R | Dash | J) : J);
            ASSERT_TRUE(S().state == kStateJump || S().state == kStateRunJump) << S().state;
            posted.clear();
        }
        const uint16_t hold = r.how >= 2 ? static_cast<uint16_t>(R | Dash) : 0;
        Step(static_cast<uint16_t>(hold | r.button));
        ASSERT_EQ(S().state, r.state);
        for (int i = 0; i < 40 && S().state == r.state; ++i) Step(hold);
        // A running attack's window ends early when the leap touches down first.
        ASSERT_FALSE(posted.empty());
        if (r.sameId)
            ASSERT_LE(static_cast<int>(posted.size()), r.frames);
        else
            ASSERT_EQ(static_cast<int>(posted.size()), r.frames);
        const Posted& p = posted.front();
        EXPECT_EQ(p.frame, r.firstFrame);
        EXPECT_EQ(p.damage, r.damage) << "bit for bit: the multipliers are exact floats";
        EXPECT_FLOAT_EQ(p.bonus, r.bonus);
        EXPECT_EQ(p.effect, r.effect);
        EXPECT_FLOAT_EQ(p.kx, r.kx);
        EXPECT_FLOAT_EQ(p.ky, r.ky);
        EXPECT_EQ(p.launch, r.launch);
        EXPECT_EQ(p.facing, 1);
        EXPECT_FLOAT_EQ(p.x2 - p.x1, r.front2 - r.front1);
        EXPECT_FLOAT_EQ(p.y2 - p.y1, r.bottom - r.top);
        EXPECT_FLOAT_EQ(p.z2 - p.z1, 35.0f);
        if (r.how == 0) {  // the body stands still: the box is exactly where the table puts it
            EXPECT_FLOAT_EQ(p.x1, p.x + r.front1);
            EXPECT_FLOAT_EQ(p.y1, p.y + r.top);
            EXPECT_FLOAT_EQ(p.z1, p.z - 18.0f);
        }
        if (r.sameId) {
            EXPECT_NE(p.id, 0);
            for (const Posted& q : posted) EXPECT_EQ(q.id, p.id);
            EXPECT_EQ(posted.back().frame, r.firstFrame + static_cast<int>(posted.size()) - 1);
            EXPECT_LE(posted.back().frame, r.firstFrame + r.frames - 1);
        } else {
            EXPECT_EQ(p.id, 0) << "a single-frame attack has no id";
        }
    }
}

TEST_F(RaceNumbers, StandingAttacksFacingLeftAreMirrored)
{
    rec.status.facing = 0;
    Step(A);
    for (int i = 0; i < 10; ++i) Step(0);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_FLOAT_EQ(posted[0].x1, 300.0f - 40.0f);
    EXPECT_FLOAT_EQ(posted[0].x2, 300.0f - 5.0f);
    EXPECT_EQ(posted[0].facing, 0);
    for (int i = 0; i < 10; ++i) Step(0);
    EXPECT_EQ(S().state, kStateStand) << "14 frames and the jab is over";
}

TEST_F(RaceNumbers, StandingAttacksLastFourteenFrames)
{
    for (uint16_t button : {A, B}) {
        SCOPED_TRACE(button);
        TearDown();
        SetUp();
        Step(button);
        int frames = 1;
        while (S().state != kStateStand && frames < 40) {
            Step(0);
            ++frames;
        }
        EXPECT_EQ(frames, 15) << "entered, then 14 more frames";
    }
}

// ---- Weapon states ----

class RaceWeapons : public RaceNumbers {
protected:
    // A sword with its numbers set: base damage 10, swing frame 12, recoveries 6 and 5, throw frame 4.
    ArmsDataClass* Arm()
    {
        std::unique_ptr<ArmsDataClass> w = ArmsList::GetInstance()->Create(ArmsList::kSword, 0, 0);
        ArmsDataClass* p = w.release();
        p->power = 10;
        p->swingLead = 12;
        p->swingRecovery = 6;
        p->throwLead = 4;
        p->throwRecovery = 5;
        p->throwClass = 0;
        p->gripX = 10;
        p->heldBox = ArmsRect{-40, -50, -10, -20};
        rec.HoldArms(p);
        return p;
    }
};

TEST_F(RaceWeapons, SwingHitsOnItsSixFramesWithTheDamageRate)
{
    // Rating 2 gives the damage rate: index 0 x 2.0, 1 x 1.75, 4 x 1.0, 7 x 0.5.
    struct Row {
        int rating;
        float damage;
    };
    for (const Row& r : {Row{0, 20.0f}, Row{1, 17.5f}, Row{4, 10.0f}, Row{7, 5.0f}}) {
        SCOPED_TRACE(r.rating);
        TearDown();
        SetUp();
        rec.param.ratings[2] = r.rating;
        Arm();
        posted.clear();
        Step(A);
        ASSERT_EQ(S().state, kStateSwing);
        int frames = 1;
        while (S().state == kStateSwing && frames < 60) {
            Step(0);
            ++frames;
        }
        EXPECT_EQ(frames, 12 + 6 + 8 + 1) << "swing frame + recovery + 8, then it stands";
        ASSERT_EQ(posted.size(), 6u);
        EXPECT_EQ(posted.front().frame, 12);
        EXPECT_EQ(posted.back().frame, 17);
        EXPECT_FLOAT_EQ(posted.front().damage, r.damage);
        EXPECT_FLOAT_EQ(posted.front().bonus, static_cast<float>(8 - r.rating));
        // Held box (L, T, R, B) = (-40, -50, -10, -20): facing right x - R .. x - L.
        EXPECT_FLOAT_EQ(posted.front().x1, posted.front().x + 10.0f);
        EXPECT_FLOAT_EQ(posted.front().x2, posted.front().x + 40.0f);
        EXPECT_FLOAT_EQ(posted.front().y1, posted.front().y - 50.0f);
        EXPECT_FLOAT_EQ(posted.front().y2, posted.front().y - 20.0f);
        for (const Posted& p : posted) EXPECT_EQ(p.id, posted.front().id) << "one id: each body is hit once";
    }
}

TEST_F(RaceWeapons, AirSwingMultiplier)
{
    struct Row {
        bool running;
        float multiplier;
    };
    for (const Row& r : {Row{false, 1.25f}, Row{true, 1.35f}}) {
        SCOPED_TRACE(r.running);
        TearDown();
        SetUp();
        rec.param.ratings[2] = 4;  // x 1.0
        Arm();
        const uint16_t hold = r.running ? static_cast<uint16_t>(R | Dash) : 0;
        if (r.running) Run(3);
        for (int i = 0; i < 8 && S().state != kStateJump && S().state != kStateRunJump; ++i)
            Step(static_cast<uint16_t>(hold | J));
        ASSERT_EQ(S().state, r.running ? kStateRunJump : kStateJump);
        posted.clear();
        Step(static_cast<uint16_t>(hold | A));
        ASSERT_EQ(S().state, kStateSwingAir);
        for (int i = 0; i < 40 && S().state == kStateSwingAir; ++i) Step(hold);
        ASSERT_FALSE(posted.empty());
        EXPECT_FLOAT_EQ(posted.front().damage, 10.0f * r.multiplier);
        EXPECT_EQ(posted.front().frame, 12);
    }
}

TEST_F(RaceWeapons, RunningSwingLeapsAndHitsHarderCloserIn)
{
    rec.param.ratings[2] = 1;  // r = 1, x 1.75
    Arm();
    Run(3);
    posted.clear();
    Step(static_cast<uint16_t>(R | Dash | A));
    ASSERT_EQ(S().state, 26);
    for (int i = 0; i < 80 && S().state == 26; ++i) Step(static_cast<uint16_t>(R | Dash));
    ASSERT_FALSE(posted.empty());
    EXPECT_EQ(posted.front().frame, 12 + 1) << "from swing frame + r";
    EXPECT_LE(posted.back().frame, 12 + 1 + 16) << "at most to swing frame + r + 16";
    EXPECT_EQ(posted.back().frame - posted.front().frame + 1, static_cast<int>(posted.size()));
    EXPECT_FLOAT_EQ(posted.front().damage, 17.5f * 1.1f);
    EXPECT_FLOAT_EQ(posted.front().kx, 4.1f);
    EXPECT_FLOAT_EQ(posted.front().ky, -4.6f);
    EXPECT_EQ(posted.front().launch, 1);
    // The held box drawn 6 closer: x - R - 6 .. x - L - 6 facing right.
    EXPECT_FLOAT_EQ(posted.front().x2 - posted.front().x1, 30.0f);
}

TEST_F(RaceWeapons, ThrowSpeedDamageAndReleaseFrame)
{
    // Rating 3 r: throw speed k = index - level + 3 gives 21, 17.5, 15, 12.5, 11, ...; the weapon's
    // damage is the damage rate of its base x 1.0 + 3.0.
    struct Row {
        int rating;
        int16_t level;
        float speed, damage;
    };
    for (const Row& r : {Row{0, 0, 12.5f, 23.0f}, Row{1, 0, 11.0f, 20.5f}, Row{0, 3, 21.0f, 23.0f}, Row{4, 0, 6.5f, 13.0f},
                         Row{0, -8, 3.0f, 23.0f}}) {
        SCOPED_TRACE(r.rating * 100 + r.level);
        TearDown();
        SetUp();
        rec.param.ratings[3] = r.rating;
        ArmsDataClass* w = Arm();
        w->throwClass = r.level;
        const float y0 = S().y;
        Step(B);
        ASSERT_EQ(S().state, kStateWeaponThrow);
        int frame = 0;
        while (rec.heldArms != nullptr && frame < 40) {
            Step(0);
            ++frame;
        }
        EXPECT_EQ(S().stateFrame, 4 + 7) << "thrown on throw frame + 7";
        ASSERT_EQ(ArmsList::GetInstance()->Count(), 1);
        EXPECT_FLOAT_EQ(w->vx, r.speed);
        EXPECT_FLOAT_EQ(w->vy, 0.0f);
        EXPECT_FLOAT_EQ(w->damage, r.damage);
        EXPECT_FLOAT_EQ(w->angle, -0.34906557f);
        EXPECT_EQ(w->throwRating, r.rating);
        EXPECT_EQ(w->owner, 0);
        EXPECT_NE(w->attackId, 0xFFFF);
        (void)y0;
        int length = frame + 1;
        while (S().state == kStateWeaponThrow && length < 80) {
            Step(0);
            ++length;
        }
        EXPECT_EQ(length, 4 + 5 + 20 + 1) << "throw frame + recovery + 20, then it stands";
    }
}

// ---- Course rules ----

TEST_F(RaceNumbers, CourseOutEdgesOfTheView)
{
    // Off screen: x < left - 81, or y + z > top + 472, or y + z < top - 48 (the body: x 300, y + z
    // 200 + z; at depth 350 the camera stays low enough for the pit rule, y > top + 256, to keep out).
    struct Row {
        const char* name;
        float left, top, z;
        bool out;
    };
    const Row rows[] = {
        {"x just inside the left edge", 381.0f, 0.0f, 200.0f, false},
        {"x just outside the left edge", 381.5f, 0.0f, 200.0f, true},
        {"bottom edge met", 0.0f, 78.0f, 350.0f, false},
        {"below the bottom edge", 0.0f, 77.5f, 350.0f, true},
        {"top edge met", 0.0f, 598.0f, 350.0f, false},
        {"above the top edge", 0.0f, 598.5f, 350.0f, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TearDown();
        SetUp();
        rec.status.z = r.z;
        const RaceCamera camera{r.left, r.top};
        for (int i = 0; i < 299; ++i) Step(0, &camera);
        EXPECT_EQ(S().state, kStateStand);
        EXPECT_EQ(action.offScreenFrames, r.out ? 299 : 0);
        Step(0, &camera);
        EXPECT_EQ(S().state, r.out ? 69 : 0);
        EXPECT_FLOAT_EQ(S().vitality, 100.0f);
    }
}

TEST_F(RaceNumbers, OffScreenCountRestartsWhenTheBodyComesBack)
{
    const RaceCamera away{400.0f, 0.0f};
    const RaceCamera near{0.0f, 0.0f};
    for (int i = 0; i < 250; ++i) Step(0, &away);
    Step(0, &near);
    EXPECT_EQ(action.offScreenFrames, 0);
    for (int i = 0; i < 299; ++i) Step(0, &away);
    EXPECT_EQ(S().state, kStateStand);
    Step(0, &away);
    EXPECT_EQ(S().state, 69);
}

// ---- Tables ----

TEST(RaceTablesFull, RunSpeedRecoveryAndJumpTables)
{
    CharaRaceAction a;
    CharaData rec;
    CharaStatus s;
    // Index -1..7: 6.0, 5.5, 5.2, 4.9, 4.6, 4.4, 4.2, 3.6, 3.0, each x 0.75.
    const float run[9] = {6.0f, 5.5f, 5.2f, 4.9f, 4.6f, 4.4f, 4.2f, 3.6f, 3.0f};
    for (int i = -1; i <= 7; ++i) {
        SCOPED_TRACE(i);
        const int rating = i < 0 ? 0 : i;
        const int extra = i < 0 ? 1 : 0;
        EXPECT_FLOAT_EQ(a.GetRunSpeed(rec, rating, s, extra), run[i + 1] * 0.75f);
    }
    EXPECT_EQ(a.GetRunSpeed(rec, 0, s, 2), 0.0f) << "index -2";
    // The third stat lowers the index; the boost counter too.
    s.stats[2] = 2;
    EXPECT_FLOAT_EQ(a.GetRunSpeed(rec, 3, s, 0), 5.2f * 0.75f) << "index 1";
    s.stats[2] = 0;
    a.levelBoost = 1;
    EXPECT_FLOAT_EQ(a.GetRunSpeed(rec, 3, s, 0), 4.9f * 0.75f) << "index 2";
    a.levelBoost = 0;
    // Recovery: L x 24 + 54 on stat 3.
    for (int l = 0; l < 8; ++l) EXPECT_EQ(a.GetRecoverFrames(l, s, 0), l * 24 + 54);
    s.stats[3] = 1;
    EXPECT_EQ(a.GetRecoverFrames(3, s, 0), 2 * 24 + 54);
    EXPECT_EQ(a.GetRecoverFrames(0, s, 0), 54) << "never below index 0";
}

// ---- Hit reactions ----

TEST_F(RaceNumbers, StunStatesLastThirtyFiveAndFiftyFrames)
{
    struct Row {
        int16_t stunBefore;
        int32_t state;
        int frames;
    };
    for (const Row& r : {Row{0, kStateHitStun, 35}, Row{17, kStateHitStun2, 50}}) {
        SCOPED_TRACE(r.state);
        TearDown();
        SetUp();
        rec.status.stun = r.stunBefore;
        AttackData a;
        a.damage = 2.0f;
        a.ignoreDefence = 1;
        a.ownerTeam = 1;
        a.attackId = 5;
        HitRect hurt{290, 140, 310, 200};
        action.ReceiveAttack(rec, nullptr, a, hurt);
        ASSERT_EQ(S().state, r.state);
        int frames = 0;
        while (S().state == r.state && frames < 100) {
            Step(0);
            ++frames;
        }
        EXPECT_EQ(frames, r.frames);
        EXPECT_EQ(S().hitsTaken, 0);
        EXPECT_EQ(S().stunClearTimer, 20 - 1) << "20, one frame already counted";
    }
}

TEST_F(RaceNumbers, StunThresholdsOfAHit)
{
    // stun 18 or more first becomes 36; then + trunc(d); below 36 on the ground: 28 under 18, else 29.
    struct Row {
        int16_t before;
        float damage;
        int16_t after;
        int32_t state;
    };
    const Row rows[] = {{0, 5.0f, 5, 28}, {12, 5.0f, 17, 28}, {13, 5.0f, 18, 29}, {17, 1.0f, 18, 29},
                        {18, 2.0f, 38, 31}, {30, 5.0f, 41, 31}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.before);
        TearDown();
        SetUp();
        rec.status.stun = r.before;
        AttackData a;
        a.damage = r.damage;
        a.ignoreDefence = 1;
        a.ownerTeam = 1;
        a.attackId = 9;
        a.knockBackX = 2.0f;
        a.knockBackY = -3.0f;
        HitRect hurt{290, 140, 310, 200};
        action.ReceiveAttack(rec, nullptr, a, hurt);
        EXPECT_EQ(S().stun, r.after);
        EXPECT_EQ(S().state, r.state);
    }
}

TEST_F(RaceNumbers, TintRisesThenFades)
{
    // t = 60 - timer: t < 5 add t x 26 + 1, scale (t + 1) x 0.2; 5 <= t < 10 add (10 - t) x 26, scale 1;
    // from 10 no add, scale 1 - (t - 9) x 0.02. Each channel of the tint: (channel + add) x scale, at most 255.
    rec.status.tintColour = 0x640000;  // red 100
    rec.status.tintTimer = 60;
    struct Row {
        int t;
        uint32_t red, green;
    };
    const Row rows[] = {
        {0, static_cast<uint32_t>((100 + 1) * 0.2f), static_cast<uint32_t>(1 * 0.2f)},
        {2, static_cast<uint32_t>((100 + 53) * 0.6f), static_cast<uint32_t>(53 * 0.6f)},
        {4, 205u, 105u},
        {6, 204u, 104u},
        {9, 126u, 26u},
        {10, static_cast<uint32_t>(100 * (1.0f - 0.02f)), 0u},
        {30, static_cast<uint32_t>(100 * (1.0f - 21 * 0.02f)), 0u},
    };
    int t = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.t);
        while (t < r.t) {
            action.UpdateTint(rec);
            ++t;
        }
        CharaData copy;
        copy.status = rec.status;
        action.UpdateTint(copy);
        EXPECT_EQ((copy.status.colour >> 16) & 0xFF, r.red);
        EXPECT_EQ((copy.status.colour >> 8) & 0xFF, r.green);
        EXPECT_EQ(copy.status.colour >> 24, 0xFFu);
        EXPECT_EQ(copy.status.colourOp, 7u);
    }
}

}  // namespace
