// What a body holds and carries: weapon placement, dropping, used-up weapons, heavy-swing wear,
// a poisonous weapon, the carried body's bob, and the step that keeps to its ledge.
#include <gtest/gtest.h>

#include "arms/ArmsDataClass.h"
#include "arms/ArmsList.h"
#include "chara/AttackList.h"
#include "chara/CharaData.h"
#include "chara/CharaGrappleAction.h"
#include "chara/CharaId.h"
#include "chara/CharaManager.h"
#include "chara/FakeCharaWorld.h"

namespace {

// A weapon that counts its wear and can be used up.
class TestWeapon : public ArmsDataClass {
public:
    bool usedUp = false;
    // The counter belongs to the test, so it can still be read if the weapon is gone. Null means
    // that wear is not counted.
    int* wear = nullptr;
    bool Behave() override { return !usedUp; }
    void Damage() override
    {
        if (wear != nullptr) ++*wear;
    }
};

// The table fills motion 0 and nothing else, so the status it is used with must stay at motion 0,
// as a new one does in the weapon test.
MotionTable OneFrameTable(int16_t handX, int16_t handY, float angle, uint8_t flipped)
{
    MotionTable t;
    MotionFrame f;
    f.duration = 10;
    f.handX = handX;
    f.handY = handY;
    f.weaponAngle = angle;
    f.weaponFlipped = flipped;
    f.weaponHidden = 1;
    f.weaponBehind = 1;
    t[0].frames.push_back(f);
    return t;
}

TEST(CharaAttachments, WeaponSitsInTheHandMirroredByFacing)
{
    const MotionTable table = OneFrameTable(10, -30, 45.0f, 0);
    CharaStatus s;
    s.x = 100.0f;
    s.y = 200.0f;
    s.z = 50.0f;
    s.facing = 1;
    ArmsDataClass w;
    w.gripX = 3;
    w.gripY = 2;
    CharaActionClass::PlaceWeapon(s, &table, w, 0.0f);
    // Hand and grip offsets are both mirrored by facing: 100 - 10 - 3 = 87 for facing 1, and 100 +
    // 10 + 3 = 113 for facing 0. The height is not mirrored: 200 - 30 + 2 = 172.
    EXPECT_EQ(w.x, 87.0f);
    EXPECT_EQ(w.y, 172.0f);
    EXPECT_EQ(w.z, 50.0f);
    EXPECT_EQ(w.facing, 1);
    EXPECT_FLOAT_EQ(w.angle, 45.0f * 0.01745328f);
    EXPECT_EQ(w.transform.pivotX, 3.0f);
    EXPECT_EQ(w.transform.pivotY, 2.0f);
    EXPECT_EQ(w.hidden, 1);
    EXPECT_EQ(w.inFront, 1);
    s.facing = 0;
    CharaActionClass::PlaceWeapon(s, &table, w, 0.0f);
    EXPECT_EQ(w.x, 113.0f);
    // Angle and pivot change sign with the weapon's facing as well. The factor turns the frame's
    // degrees into radians.
    EXPECT_FLOAT_EQ(w.angle, -45.0f * 0.01745328f);
    EXPECT_EQ(w.transform.pivotX, -3.0f);

    const MotionTable flipped = OneFrameTable(10, -30, 45.0f, 1);
    // The body still faces 0, but the flipped frame reverses the weapon, which lands at 87 as if
    // the body faced 1. The extra angle of 0.5 is added after the sign is chosen.
    CharaActionClass::PlaceWeapon(s, &flipped, w, 0.5f);
    EXPECT_EQ(w.facing, 1) << "the frame turns the weapon round";
    EXPECT_EQ(w.x, 87.0f);
    EXPECT_FLOAT_EQ(w.angle, 45.0f * 0.01745328f + 0.5f);
}

TEST(CharaAttachments, DroppedWeaponFliesLooseAwayFromTheHit)
{
    ArmsList* list = ArmsList::GetInstance();
    list->Clear();
    for (int heavy = 0; heavy < 2; ++heavy) {
        CharaData rec;
        CharaActionClass a;
        rec.status.x = 40.0f;
        rec.status.lastHitFacing = 1;
        auto* w = new ArmsDataClass;
        w->heavy = static_cast<uint8_t>(heavy);
        w->owner = 2;
        w->damage = 9.0f;
        w->attacking = 1;
        // The record holds the weapon until DropWeapon passes it to the list, so w may be read up
        // to the Clear after the loop.
        rec.HoldArms(w);
        a.DropWeapon(rec);
        EXPECT_EQ(rec.heldArms, nullptr);
        EXPECT_EQ(w->x, 40.0f);
        // The hit faced 1, and a light weapon drifts the other way at -0.5; a heavy one goes
        // straight up and down. The upward start of -5 and the tilt of -50 degrees (-0.87 radians)
        // are the same for both.
        EXPECT_EQ(w->vx, heavy != 0 ? 0.0f : -0.5f);
        EXPECT_EQ(w->vy, -5.0f);
        EXPECT_FLOAT_EQ(w->angle, -0.8726639f);
        EXPECT_EQ(w->moving, 1);
        EXPECT_EQ(w->falling, 1);
        EXPECT_EQ(w->attacking, 0);
        // The owner and the damage are wiped along with the attack, so that a loose weapon no
        // longer counts as the former holder's.
        EXPECT_EQ(w->owner, 0xFFFF);
        EXPECT_EQ(w->damage, 0.0f);
        EXPECT_TRUE(w->IsLinked());
    }
    EXPECT_EQ(list->Count(), 2);
    list->Clear();
    CharaData empty;
    CharaActionClass a;
    a.DropWeapon(empty);  // nothing held: nothing happens
    EXPECT_EQ(list->Count(), 0);
}

TEST(CharaAttachments, UsedUpWeaponIsDestroyedAfterTheAction)
{
    CharaData rec;
    CharaGrappleAction a;
    auto* w = new TestWeapon;
    rec.HoldArms(w);
    EXPECT_FALSE(a.RunAfterAction(rec, nullptr));
    EXPECT_EQ(rec.heldArms, w);
    // Behave now answers false, and that makes the record let go of the weapon in the next call.
    // After it, w must not be read.
    w->usedUp = true;
    a.RunAfterAction(rec, nullptr);
    EXPECT_EQ(rec.heldArms, nullptr);
}

TEST(CharaAttachments, HeavySwingThatHitWearsTheWeapon)
{
    AttackList* list = AttackList::GetInstance();
    list->Reset();
    CharaData rec;
    CharaGrappleAction a;
    int wear = 0;
    auto* w = new TestWeapon;
    w->wear = &wear;
    rec.HoldArms(w);
    auto* attack = new AttackData;
    attack->attackId = list->NextId();
    list->Add(attack);
    // The action keeps the id of its current swing in scratch[1], and CheckOwnHit finds the posted
    // record through it; without the id the hit recorded below would not be linked to this weapon.
    a.scratch[1] = attack->attackId;
    // Wear needs a heavy swing and a recorded hit. The first check has the state without the hit,
    // the second the hit without the state, and the third has both.
    rec.status.state = kStateHeavySwing;
    a.CheckOwnHit(rec);
    EXPECT_EQ(wear, 0) << "the swing has not hit";
    attack->RecordHit(2);
    rec.status.state = kStateSwing;
    a.CheckOwnHit(rec);
    EXPECT_EQ(wear, 0) << "light swings do not wear";
    rec.status.state = kStateHeavySwingAir;
    a.CheckOwnHit(rec);
    EXPECT_EQ(wear, 1);
    list->Reset();
}

TEST(CharaAttachments, PoisonousWeaponPoisonsItsHolder)
{
    for (int id : {CharaName::Tavra, CharaName::Goska, CharaName::Quantrel}) {
        CharaData rec;
        SetCharaParam(rec.param, id, -1, 0);
        CharaGrappleAction a;
        auto* w = new ArmsDataClass;
        w->statusTimer = 300;
        rec.HoldArms(w);
        a.UpdateAttachments(rec);
        // The holder's character decides: the same weapon gives Tavra a poisonTime of 720 and
        // leaves the other two at 0. The weapon's own timer of 300 is not what gets stored.
        EXPECT_EQ(a.poisonTime, id == CharaName::Tavra ? 720 : 0) << id;
    }
}

class CarryTest : public ::testing::Test {
protected:
    // The body table is shared, and the carry tests write positions into it, so it is set up again
    // on both sides of a test.
    void SetUp() override { CharaManager::GetInstance()->Setup(); }
    void TearDown() override { CharaManager::GetInstance()->Setup(); }
};

TEST_F(CarryTest, CarriedBodyRidesAboveWithTheWalkAndTheRun)
{
    CharaManager* cm = CharaManager::GetInstance();
    CharaStatus s;
    s.x = 100.0f;
    s.y = 200.0f;
    s.z = 30.0f;
    s.carried = 2;
    s.facing = 1;
    struct Case {
        int state;
        uint16_t timer;
        float y;
    };
    // The carried body rides 58 above the carrier, 200 - 58 = 142, and 10 lower in states 5 and 8.
    // Walking lifts it by 1 from timer 12 to 20 and again at 75; running drops it by 2 at timers 9
    // and 29. Larger y is lower.
    const Case cases[] = {{0, 0, 142.0f},  {5, 0, 152.0f},  {8, 0, 152.0f},  {1, 11, 142.0f}, {1, 12, 141.0f},
                          {1, 20, 141.0f}, {1, 21, 142.0f}, {1, 75, 141.0f}, {3, 8, 142.0f},  {3, 9, 144.0f},
                          {3, 15, 142.0f}, {3, 29, 144.0f}};
    for (const Case& c : cases) {
        s.state = c.state;
        s.motionTimer = c.timer;
        CharaActionClass::PlaceCarried(s);
        CharaStatus other;
        cm->GetStatus(other, 2);
        EXPECT_EQ(other.y, c.y) << c.state << "/" << c.timer;
        EXPECT_EQ(other.x, 100.0f);
        // The tiny addition to z keeps the two bodies from sharing the same depth.
        EXPECT_FLOAT_EQ(other.z, 30.0001f);
    }
    // Turning turns the carried body too.
    CharaStatus other;
    cm->GetStatus(other, 2);
    const uint8_t before = other.facing;
    CharaActionClass::SetFacing(s, 0);
    cm->GetStatus(other, 2);
    EXPECT_NE(other.facing, before);
    // The carrier already faces 0, so this call must not flip the other body; a second flip would
    // bring it back to the old facing and fail the check below.
    CharaActionClass::SetFacing(s, 0);
    cm->GetStatus(other, 2);
    EXPECT_NE(other.facing, before) << "no change, no turn";

    // A carried index out of the table is ignored.
    s.carried = 7;
    // Both calls just have to return without reaching into the table at index 7.
    CharaActionClass::PlaceCarried(s);
    CharaActionClass::FlipCarried(s);
}

TEST(CharaStep, StepKeepsToItsLedgeAndEndsStanding)
{
    FakeCharaWorld world;
    world.Load({{200.0f, 0.0f, 600.0f, 0.0f, 400.0f}}, {});
    CharaData rec;
    SetCharaParam(rec.param, CharaName::Tavra, -1, 0);
    rec.status.active = 1;
    rec.status.x = 604.0f;  // x - 6 still over the floor
    rec.status.y = 200.0f;
    rec.status.z = 100.0f;
    rec.status.state = 33;
    rec.status.recoveryLock = 1;
    rec.status.liftBlock = 1;
    CharaGrappleAction a;
    rec.PushInput(kInputRight | kInputUp, -1);
    // Passing the state enters the step: the lock and the lift block are cleared and defenceMode
    // is set. The floor ends at 600, so from 604 a step of 6 would put even the probe at x - 6
    // past the edge, and the move in z is held back with it.
    a.StateStep(rec, kStateStep);
    EXPECT_EQ(rec.status.state, kStateStep);
    EXPECT_EQ(rec.status.defenceMode, 1);
    EXPECT_EQ(rec.status.recoveryLock, 0);
    EXPECT_EQ(rec.status.liftBlock, 0);
    EXPECT_EQ(rec.status.x, 604.0f) << "6 further would leave the floor: the body stays";
    EXPECT_EQ(rec.status.z, 100.0f);
    rec.status.x = 500.0f;
    for (int f = 1; f < 10; ++f) {
        // -1 asks for no new state, so the step goes on, and no further input is pushed. From x =
        // 500 nine calls move 6 right and 3 back each, to 554 and 73, and motion 21 appears from
        // the second call.
        a.StateStep(rec, -1);
        EXPECT_EQ(rec.status.state, kStateStep);
        EXPECT_EQ(rec.status.motion, f >= 2 ? 21 : 0) << f;
    }
    EXPECT_EQ(rec.status.x, 500.0f + 9 * 6.0f);
    EXPECT_EQ(rec.status.z, 100.0f - 9 * 3.0f);
    // The tenth call ends the step, so the position is checked before it and the return to
    // standing after it.
    a.StateStep(rec, -1);
    EXPECT_EQ(rec.status.state, kStateStand);
    EXPECT_EQ(rec.status.defenceMode, 0);
}

}  // namespace
