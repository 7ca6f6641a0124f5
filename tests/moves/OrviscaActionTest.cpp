// Orvisca: the rising slash from a landing, the hover, the weapon smash on the ground and in the
// air, and the race's sink-depth warp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "arms/OharaiClass.h"
#include "chara/CreateCharaAction.h"
#include "moves/OrviscaAction.h"
#include "moves/OrviscaRaceAction.h"
#include "moves/MoveSetFixture.h"

namespace {

constexpr uint16_t kA = kInputA, kB = kInputB, kJ = kInputJump;
// Degrees to radians: the expected angles are written in degrees, while std::sin and the angles of
// the effect records are in radians.
constexpr float kDeg = 0.01745328f;

// SetUp puts the body under test in slot 0 and its opponent in slot 1. Tests that want the
// opponent out of the way move it to x 700, and the test that loops over cases calls Start again
// for a clean bench.
class OrviscaTest : public MoveSetFixture {
protected:
    void SetUp() override { Start(CharaName::Orvisca, CharaName::Tavra); }
    // Base of the unarmed damage: rating 0 goes through MovePower and the move multiplies the
    // result, by 3.3 in the slash and by 1.25 x 1.2 = 1.5 in the hover. The smash does not use it;
    // its damage comes from rating 2 and the weapon's power.
    float Power() { return MovePower(R(0).param.ratings[0]); }
    // A higher rating gives a lower stun value: a rating of 3 gives 8 - 3 = 5. The argument is the
    // rating's index, 0 for the slash and 2 for the smash, not its value.
    float Stun(int r) { return 8.0f - static_cast<float>(R(0).param.ratings[r]); }
    // release() gives up the unique_ptr's ownership before HoldArms receives the raw pointer. The
    // returned pointer is usable while the weapon exists; the smash destroys it at frame 15, so a
    // test must copy what it needs beforehand.
    ArmsDataClass* Give(uint16_t kind)
    {
        std::unique_ptr<ArmsDataClass> w = ArmsList::GetInstance()->Create(kind, 0, 0);
        ArmsDataClass* raw = w.release();
        R(0).HoldArms(raw);
        return raw;
    }
};

}  // namespace

TEST_F(OrviscaTest, FactoryMakesTheMoveSetAndTheRaceVariant)
{
    EXPECT_NE(As<OrviscaAction>(0), nullptr);
    std::unique_ptr<CharaActionClass> slot;
    CreateCharaAction(slot, CharaName::Orvisca, kEventRace);
    EXPECT_NE(dynamic_cast<OrviscaRaceAction*>(slot.get()), nullptr);
    // The same slot is filled a second time, so this call replaces the race object checked above.
    CreateCharaAction(slot, CharaName::Ostravy - 1, kEventRace);  // Glorva: the common race
    EXPECT_EQ(dynamic_cast<SinkWarpRaceAction*>(slot.get()), nullptr);
}

TEST_F(OrviscaTest, RisingSlashFromALanding)
{
    Place(1, 700.0f, kFloor, kZ, 0);
    Enter(0, kStateLanding);
    ASSERT_EQ(S(0).state, kStateLanding);
    // Counted before the step because the entry frame already adds three trail effects, which the
    // first comparison with the table needs.
    size_t effects0 = world.added.size();
    Step(kA);
    ASSERT_EQ(S(0).state, 62);
    EXPECT_EQ(S(0).motion, 45);
    EXPECT_EQ(S(0).attacking, 1);
    EXPECT_EQ(S(0).airborne, 1);
    // Word 10 holds the horizontal speed: at 1.0 the entry frame carries her from kX0 to kX0 + 1,
    // as checked below.
    EXPECT_FLOAT_EQ(WordF(0, 10), 1.0f);
    // Entry frame: -6 halved on the first airborne frame.
    EXPECT_FLOAT_EQ(S(0).y, kFloor - 3.0f);
    EXPECT_FLOAT_EQ(S(0).x, kX0 + 1.0f);
    const int32_t id = Word(0, OrviscaAction::kSlashId);
    // Effects added per state frame, starting with entry frame 0: three up to frame 5, four at 6,
    // two at 7, one from 8 to 13 and none after that, 30 in total.
    const int expectedEffects[14] = {3, 3, 3, 3, 3, 3, 4, 2, 1, 1, 1, 1, 1, 1};
    EXPECT_EQ(static_cast<int>(world.added.size() - effects0), expectedEffects[0]);
    EXPECT_TRUE(attacks.empty());
    // Runs until she lands, with 40 as the limit. The landing step has already left state 62, so
    // the break must come before the checks on the state frame, the effects and the attacks.
    for (int f = 1; f < 40 && S(0).state == 62; ++f) {
        effects0 = world.added.size();
        Step();
        if (S(0).state != 62) break;
        ASSERT_EQ(S(0).stateFrame, f);
        const int want = f < 14 ? expectedEffects[f] : 0;
        EXPECT_EQ(static_cast<int>(world.added.size() - effects0), want) << f;
        // Eight frames, 2 to 9, share the id read at entry. The box follows the body and is
        // slightly lopsided: 42 to the left and 39 to the right, 81 wide and 88 high, its lower
        // edge 10 above her y.
        if (f >= 2 && f <= 9) {
            ASSERT_EQ(attacks.size(), 1u) << f;
            const AttackSnap& a = attacks[0];
            EXPECT_EQ(a.id, id);
            EXPECT_FLOAT_EQ(a.x1, S(0).x - 42.0f);
            EXPECT_FLOAT_EQ(a.x2, S(0).x + 39.0f);
            EXPECT_FLOAT_EQ(a.y1, S(0).y - 98.0f);
            EXPECT_FLOAT_EQ(a.y2, S(0).y - 10.0f);
            EXPECT_FLOAT_EQ(a.damage, Power() * 3.3f);
            EXPECT_FLOAT_EQ(a.stun, Stun(0));
            EXPECT_EQ(a.launch, 1);
            EXPECT_EQ(a.flyingKind, 4u);
            EXPECT_EQ(a.effectKind, 1);
            EXPECT_FLOAT_EQ(a.knockBackX, 0.9f);
            EXPECT_FLOAT_EQ(a.knockBackY, -19.0f);
        } else {
            EXPECT_TRUE(attacks.empty()) << f;
        }
        if (f == 7) {
            // Frame 7 adds two effects, so size - 2 is the first of them.
            const CharaEffectSpec& last = world.added[world.added.size() - 2];
            EXPECT_EQ(last.life, 20);
            EXPECT_EQ(last.fadeStart, 14);
            EXPECT_EQ(last.animIndex, 3);
        }
        if (f == 8) {
            // Frame 8 adds a single effect, so back() is the flash.
            const CharaEffectSpec& flash = world.added.back();
            EXPECT_EQ(flash.animIndex, 2);
            EXPECT_NEAR(flash.angle, 90.0f * kDeg, 1e-5f);
            EXPECT_EQ(flash.colour, 0xFF808080u);
            EXPECT_EQ(flash.fadeFromGrey, 128u);
        }
    }
    // This also fails if the loop ran out at its limit with her still in state 62.
    EXPECT_EQ(S(0).state, kStateLanding);
    EXPECT_EQ(Word(0, 0), 0);  // no extra landing frames
}

TEST_F(OrviscaTest, SlashTrailGeometryFacingLeft)
{
    Place(0, 500.0f, kFloor, kZ, 0);
    Enter(0, kStateLanding);
    // The entry step adds three trail effects; keeping the old size lets before + 1 pick the
    // second one, i = 1.
    const size_t before = world.added.size();
    Step(kA);
    ASSERT_EQ(S(0).state, 62);
    ASSERT_EQ(world.added.size() - before, 3u);
    // Frame 0, i = 1: r = (1 x 15 + 205) degrees; facing left x - 14 - 28 sin r.
    const CharaEffectSpec& e = world.added[before + 1];
    // At 220 degrees the sine is about -0.643 and the cosine about -0.766, so x comes to -14 + 18
    // = 4 from the body and y to 17 + (54 - 29.1) = 41.9 above it.
    const float r = 220.0f * kDeg;
    EXPECT_NEAR(e.x, S(0).x - 14.0f - 28.0f * std::sin(r), 1e-3f);
    EXPECT_NEAR(e.y, S(0).y - 17.0f - (38.0f * std::cos(r) + 54.0f), 1e-3f);
    EXPECT_FLOAT_EQ(e.z, S(0).z + 17.0f);
    EXPECT_NEAR(e.angle, -r, 1e-5f);
    EXPECT_EQ(e.life, 0);  // trunc(0 + 0.7)
    EXPECT_EQ(e.mirror, 0);
    EXPECT_FLOAT_EQ(e.offsetY, -45.0f);
}

TEST_F(OrviscaTest, LandingCommandRefusals)
{
    struct Case {
        const char* name;
        uint16_t word;
        bool weapon;
        int16_t lock;
        bool expect62;
    };
    const Case cases[] = {
        {"A", kA, false, 0, true},
        {"B", kB, false, 0, false},
        {"A with a weapon", kA, true, 0, false},
        {"A while flashing", kA, false, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Start sets the bench up again for each row, so that a weapon or a lock from one row does
        // not decide the next.
        Start(CharaName::Orvisca);
        if (c.weapon) Give(0);
        Enter(0, kStateLanding);
        // Written after Enter and right before the step, so that the step sees the row's value.
        S(0).attackLock = c.lock;
        Step(c.word);
        // A refusal row says just that she is not in 62; the state she takes instead is left open.
        EXPECT_EQ(S(0).state == 62, c.expect62);
    }
}

TEST_F(OrviscaTest, HoverRisesStrikesAllRoundThenDrops)
{
    Place(1, 700.0f, kFloor, kZ, 0);
    Step(kJ);
    ASSERT_TRUE(StepUntil(0, kStateJump, 30));
    Step(kA);
    ASSERT_EQ(S(0).state, kStateAirAttackA);
    EXPECT_EQ(S(0).motion, 46);
    const int32_t id = Word(0, OrviscaAction::kHoverId);
    // Height on the previous frame. A smaller y is higher: she rises 0.4 a frame on frames 1 to
    // 59, 23.6 in total, and hangs still from 60 to 62.
    float y = S(0).y;
    for (int f = 1; f <= 62; ++f) {
        const size_t e0 = world.added.size();
        Step();
        ASSERT_EQ(S(0).state, 21);
        ASSERT_EQ(S(0).stateFrame, f);
        EXPECT_NEAR(S(0).y, f < 60 ? y - 0.4f : y, 1e-4f) << f;
        y = S(0).y;
        // Two wings a frame up to 60 and two further effects from 5 to 54, so four a frame in that
        // span and none at 61 and 62.
        const size_t wings = f <= 60 ? 2u + ((f >= 5 && f <= 54) ? 2u : 0u) : 0u;
        EXPECT_EQ(world.added.size() - e0, wings) << f;
        if (f >= 4 && f <= 50) {
            ASSERT_EQ(attacks.size(), 1u);
            // Half the width of the box: 46.2 at frame 4, growing by 0.3 a frame to 54.9 at 33,
            // then held at 55 from 34 on. The 47 hit frames share one id.
            const float w = std::min(0.3f * static_cast<float>(f) + 45.0f, 55.0f);
            EXPECT_EQ(attacks[0].id, id);
            EXPECT_FLOAT_EQ(attacks[0].x1, S(0).x - w);
            EXPECT_FLOAT_EQ(attacks[0].x2, S(0).x + w);
            EXPECT_FLOAT_EQ(attacks[0].y1, S(0).y - 80.0f);
            EXPECT_FLOAT_EQ(attacks[0].damage, Power() * 1.25f * 1.2f);
            EXPECT_EQ(attacks[0].pushFromCentre, 1);
            EXPECT_EQ(attacks[0].counterProof, 1);
            EXPECT_FLOAT_EQ(attacks[0].knockBackX, 2.8f);
            EXPECT_FLOAT_EQ(attacks[0].knockBackY, -5.6f);
        } else {
            EXPECT_TRUE(attacks.empty()) << f;
        }
        if (f == 20) {
            // The second wing mirrors the first: x + d (40 - 1.4 f).
            const CharaEffectSpec& w1 = world.added[e0];
            const CharaEffectSpec& w2 = world.added[e0 + 1];
            EXPECT_NEAR(w1.x - S(0).x, 40.0f - 28.0f, 1e-3f);
            EXPECT_NEAR(w2.x - S(0).x, -(40.0f - 28.0f), 1e-3f);
            EXPECT_NEAR(w1.scaleY, 0.8f, 1e-5f);
            // At frame 20 the angle is 149.4 - 42.24 = 107.16 degrees; its sine of about 0.956
            // gives a width scale of about 0.764.
            EXPECT_NEAR(w1.scaleX, 0.8f * std::sin((149.4f - 2.112f * 20.0f) * kDeg), 1e-5f);
            EXPECT_EQ(world.added[e0 + 2].animIndex, 6);
        }
    }
    EXPECT_EQ(S(0).motion, 46);
    Step();  // frame 63: the drop begins
    EXPECT_EQ(S(0).motion, 4);
    EXPECT_EQ(S(0).motionTimer, 0);
    Steps(8);
    // y still holds the hover height of frame 62, so a larger value here means she has sunk below
    // it.
    EXPECT_GT(S(0).y, y);
    ASSERT_TRUE(StepUntil(0, kStateLanding, 120));
    EXPECT_FLOAT_EQ(S(0).y, kFloor);
}

TEST_F(OrviscaTest, GroundSmashDestroysTheWeaponAndThrowsHerBack)
{
    Place(1, kX0 + 60.0f, kFloor, kZ, 0);
    ArmsDataClass* sword = Give(0);
    // The box is still needed for the expected burst at frame 15, when the sword itself is gone,
    // so it is copied here together with the power.
    const ArmsRect box = sword->heldBox;
    const int16_t power = sword->power;
    // Counted with the sword in her hand. An unchanged count at the end shows that the sword did
    // not turn into an object on the stage.
    const int objects = Objects();
    Step(kA);
    ASSERT_EQ(S(0).state, kStateSwing);
    EXPECT_EQ(S(0).motion, 44);
    const int32_t smash = Word(0, OrviscaAction::kSmashId);
    const int32_t recoil = Word(0, OrviscaAction::kRecoilId);
    // The blade and the burst at frame 15 share the smash id; the recoil that hits her own body
    // carries a separate one.
    EXPECT_NE(smash, recoil);
    for (int f = 1; f <= 15; ++f) {
        const size_t e0 = world.added.size();
        Step();
        if (f < 15) {
            ASSERT_EQ(S(0).stateFrame, f) << f;  // at 15 her own recoil knocks her flying
        }
        if (f >= 10 && f <= 13) {
            ASSERT_EQ(attacks.size(), 1u) << f;
            const AttackSnap& a = attacks[0];
            EXPECT_EQ(a.id, smash);
            // The held box is mirrored about the body, then shifted and widened by 12. A box from
            // -40 to 10 would give x + 7 to x + 69: 62 wide instead of 50.
            EXPECT_FLOAT_EQ(a.x1, S(0).x - static_cast<float>(box.right) + 17.0f);
            EXPECT_FLOAT_EQ(a.x2, S(0).x - static_cast<float>(box.left) + 29.0f);
            EXPECT_FLOAT_EQ(a.y1, S(0).y + static_cast<float>(box.top));
            EXPECT_FLOAT_EQ(a.y2, S(0).y + static_cast<float>(box.bottom) + 15.0f);
            EXPECT_EQ(a.victimDefenceMode, 3);
            EXPECT_FLOAT_EQ(a.knockBackX, 0.6f);
            EXPECT_FLOAT_EQ(a.stun, Stun(2));
            EXPECT_FLOAT_EQ(a.damage, A(0)->GetDamageRate(R(0).param.ratings[2], S(0), power) * 2.2f);
        } else if (f == 14) {
            EXPECT_TRUE(attacks.empty());
            ASSERT_EQ(world.added.size() - e0, 4u);
            // This point, 63 in front of her, is also the centre of the burst one frame later.
            EXPECT_FLOAT_EQ(world.added[e0].x, S(0).x + 63.0f);
            EXPECT_FLOAT_EQ(world.added[e0].ay, -0.4f);
            EXPECT_EQ(world.added[e0 + 3].life, 17);
            EXPECT_FLOAT_EQ(world.added[e0 + 3].scaleX, 1.9f);
        } else if (f == 15) {
            ASSERT_EQ(attacks.size(), 2u);
            // The order counts: the recoil is recorded before the burst. Both have fixed damage,
            // 25 and 60, which her ratings do not change.
            const AttackSnap& r = attacks[0];
            EXPECT_EQ(r.id, recoil);
            EXPECT_EQ(r.hitRule, 10u);
            EXPECT_FLOAT_EQ(r.damage, 25.0f);
            EXPECT_FLOAT_EQ(r.stun, 6.0f);
            EXPECT_EQ(r.facing, 0);
            EXPECT_EQ(r.flyingKind, 3u);
            const AttackSnap& b = attacks[1];
            // The burst widens with the weapon: a box 50 wide gives 25 + 15 = 40, so it covers 80.
            // It is placed from kX0 and not S(0).x because the recoil knocks her flying on this
            // same step.
            const float half = 25.0f + 0.3f * static_cast<float>(box.right - box.left);
            EXPECT_EQ(b.id, smash);
            EXPECT_EQ(b.hitRule, 1u);
            EXPECT_FLOAT_EQ(b.damage, 60.0f);
            EXPECT_FLOAT_EQ(b.x1, kX0 + 63.0f - half);  // a standing swing does not slide
            EXPECT_FLOAT_EQ(b.x2, kX0 + 63.0f + half);
            EXPECT_FLOAT_EQ(b.z1, kZ - 22.0f);
            EXPECT_EQ(R(0).heldArms, nullptr);
        } else {
            EXPECT_TRUE(attacks.empty()) << f;
        }
    }
    // The recoil hit her own body: knocked flying backwards; the sword is gone, not dropped.
    EXPECT_EQ(S(0).state, kStateBlownAway);
    Steps(3);
    EXPECT_EQ(Objects(), objects);
}

TEST_F(OrviscaTest, ChargedWandOnTheGroundIsUsedNotSmashed)
{
    ArmsDataClass* wand = Give(6);
    // Must be fatal, since the next line dereferences the result of the same cast.
    ASSERT_NE(dynamic_cast<OharaiClass*>(wand), nullptr);
    ASSERT_NE(dynamic_cast<OharaiClass*>(wand)->charged, 0);
    Step(kA);
    EXPECT_EQ(S(0).state, kStateUseCharge);
}

TEST_F(OrviscaTest, AirSmashWaitsForTheFloor)
{
    Place(1, 700.0f, kFloor, kZ, 0);
    Give(0);
    Step(kJ);
    ASSERT_TRUE(StepUntil(0, kStateJump, 30));
    Step(kA);
    ASSERT_EQ(S(0).state, kStateSwingAir);
    // The raised pose is held while she falls; the smash starts at frame 9 near the floor.
    int frames = 0;
    // Waits for the flag and not for a frame number, because the length of the fall decides when
    // it is set. The flag is looked at again after the step, since the limit on the pose clock
    // applies just to the waiting frames.
    while (Word(0, OrviscaAction::kSmashBegun) == 0 && frames < 120) {
        Step();
        ++frames;
        if (Word(0, OrviscaAction::kSmashBegun) == 0) {
            EXPECT_LE(S(0).motionTimer, 9);
        }
        EXPECT_TRUE(attacks.empty());
    }
    ASSERT_EQ(Word(0, OrviscaAction::kSmashBegun), 1);
    EXPECT_EQ(S(0).stateFrame, 9);
    EXPECT_GE(S(0).y, -16.0f);
    // From here the ground version's clock applies: the blade hits at frame 10, and five more
    // steps reach frame 15, where the weapon is gone.
    Step();
    EXPECT_EQ(S(0).stateFrame, 10);
    EXPECT_EQ(attacks.size(), 1u);
    Steps(5);
    EXPECT_EQ(R(0).heldArms, nullptr);
}

namespace {

// A stage whose sinking floor has taken the feet all the way (a box probe of depth 0).
class SunkWorld : public FakeCharaWorld {
public:
    // Reports a hit with no downward travel left. Other queries keep the behaviour of
    // FakeCharaWorld.
    bool HitType10Box(StageMoveQuery& q) override
    {
        q.vy = 0.0f;
        return true;
    }
};

}  // namespace

// Works without the move-set fixture: one PostAction call on a record filled in by hand is enough
// for state 69, 100 - 25 = 75 vitality and one effect.
TEST(OrviscaRace, SunkBodyIsWarpedBackWithAQuarterLost)
{
    ErrorRecorder errors;
    SunkWorld world;
    world.Load({{0.0f, 0.0f, 852.0f, 0.0f, 400.0f}}, {});
    OrviscaRaceAction action;
    CharaData rec;
    rec.param.charaId = CharaName::Orvisca;
    rec.status.active = 1;
    rec.status.vitality = 100.0f;
    rec.status.waterDepth = -1;
    action.PostAction(rec);
    EXPECT_EQ(rec.status.state, 69);
    EXPECT_FLOAT_EQ(rec.status.vitality, 75.0f);
    ASSERT_EQ(world.effects.size(), 1u);
    EXPECT_EQ(world.effects[0].type, 2);
    // Off the course: no warp.
    CharaData out;
    out.param.charaId = CharaName::Orvisca;
    out.status.active = 1;
    out.status.vitality = 100.0f;
    out.status.waterDepth = -1;
    // The one input that differs from the first record, so this flag alone keeps the warp away.
    out.status.courseOut = 1;
    action.PostAction(out);
    EXPECT_NE(out.status.state, 69);
    EXPECT_FLOAT_EQ(out.status.vitality, 100.0f);
}
