// Character 2's melee moves: the doll, its attachment, pull-back and fade, the special command,
// the weapon fetch, the doll swings and the doll launch.
#include "moves/PemraAction.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "arms/ArmsDataClass.h"
#include "arms/ArmsList.h"
#include "arms/DollClass.h"
#include "arms/DrinkClass.h"
#include "arms/OharaiClass.h"
#include "moves/BodyCell.h"
#include "platform/RenderClass.h"
#include "chara/AttackData.h"
#include "chara/AttackList.h"
#include "chara/CharaData.h"
#include "chara/CharaWorld.h"
#include "platform/GameRandom.h"
#include "platform/SoundManager.h"

namespace {

void PlaySE(int slot) { SoundManager::GetInstance()->PlaySE(slot, 0); }

bool IsMain(const CharaData& record) { return MoveKit::IsMainBody(record.status); }

int32_t NewId() { return MoveKit::NewAttackId(); }

// Radians in one degree; the angle tables and constants here are in degrees, the weapon and effect
// angles in radians.
constexpr float kDegree = 0.017453292f;

// One row of the doll's grip table (poses 3..11).
struct DollGrip {
    // Reaches the weapon's inFront by way of the frame's weaponBehind.
    uint8_t inFront;
    uint8_t flipped;
    int16_t handX, handY;
    float angle0, angle1;  // degrees for pose variant 0 and 1
};

// The first row belongs to pose 3, so a pose indexes the table as pose - 3.
constexpr DollGrip kGrips[9] = {
    {0, 0, -9, -23, 60.0f, 30.0f},   {1, 0, -8, -27, -30.0f, -60.0f}, {1, 1, -8, -27, -60.0f, -30.0f},
    {0, 1, -9, -23, 30.0f, 60.0f},   {0, 0, -7, -37, -130.0f, -130.0f}, {0, 0, -10, -25, -70.0f, -70.0f},
    {0, 0, -8, -20, -20.0f, -20.0f}, {0, 0, -7, -20, -70.0f, -70.0f},  {1, 0, -8, -22, -70.0f, -70.0f},
};

bool Blade(const ArmsDataClass* w)
{
    return w != nullptr && (w->kind == ArmsList::kSword || w->kind == ArmsList::kBroom || w->kind == ArmsList::kWand);
}

}  // namespace

// ---- The doll ----

void PemraAction::SetDollPose(MotionFrame& frame, int pose, ArmsDataClass* weapon) const
{
    // Poses 0 to 2 and anything above 11 have no grip row and leave the frame as the caller made
    // it.
    if (pose < 3 || pose > 11) return;
    const DollGrip& g = kGrips[pose - 3];
    frame.weaponBehind = g.inFront;
    frame.weaponFlipped = g.flipped;
    frame.handX = g.handX;
    frame.handY = g.handY;
    frame.weaponAngle = poseVariant == 1 ? g.angle1 : g.angle0;
    // In the spinning poses 3 to 6 a blade is squashed along y, more so in variant 1. The scale
    // stays on the weapon, so the code that ends the fetch or drops the weapon has to set it back
    // to 1.
    if (pose <= 6 && Blade(weapon)) {
        weapon->transform.scaleY = poseVariant == 1 ? 0.65f : 0.85f;
        weapon->transform.order = 1;
    }
}

// While the doll is out, the held weapon follows the doll's position, facing and pose instead of
// hers. Callers therefore move the doll first and call this last, or the weapon would trail by a
// frame.
void PemraAction::UpdateAttachments(CharaData& record)
{
    if (dollOut == 0) {
        CharaGrappleAction::UpdateAttachments(record);
        return;
    }
    ArmsDataClass* w = record.heldArms;
    if (w == nullptr) return;
    if (w->statusTimer != 0) poisonTime = 720;
    w->x = dollX;
    w->y = dollY;
    w->z = dollZ;
    w->facing = dollFacing;
    MotionFrame grip;
    SetDollPose(grip, dollPose, w);
    // The flip comes before the side is chosen below, so a flipped weapon is both mirrored and
    // held out on the other side of the doll.
    if (grip.weaponFlipped != 0) w->facing = w->facing != 0 ? 0 : 1;
    const float reach = static_cast<float>(grip.handX + w->gripX);
    // The two sides mirror offset, angle and pivot together. In pose 3, variant 0, with a gripX of
    // 10, the reach is -9 + 10 = 1: facing 1 puts the weapon at dollX - 1 turned 60 degrees, the
    // other facing at dollX + 1 turned -60.
    if (w->facing == 1) {
        w->x = dollX - reach;
        w->angle = grip.weaponAngle * kDegree;
        w->transform.pivotX = static_cast<float>(w->gripX);
    } else {
        w->x = dollX + reach;
        w->angle = -grip.weaponAngle * kDegree;
        w->transform.pivotX = static_cast<float>(-w->gripX);
    }
    w->y = dollY + static_cast<float>(grip.handY + w->gripY);
    w->transform.pivotY = static_cast<float>(w->gripY);
    w->inFront = grip.weaponBehind;
    w->hidden = 0;
}

// Brings the doll home over three calls while another state runs. dollTimer values 0, 1 and 2
// allow it 48, 32 and 16 units from her, and the next call puts it away.
void PemraAction::PullBack(CharaData& record)
{
    if (dollOut != 0) {
        const CharaStatus& s = record.status;
        if (dollTimer < 3) {
            const float offset = static_cast<float>(3 - dollTimer) * 16.0f;
            const float x = dollFacing != 0 ? s.x + offset : s.x - offset;
            // The doll is moved only when it is at least the offset away. One 20 units off stays
            // put at offsets 48 and 32, then is drawn in to 16.
            if (!(std::fabs(dollX - s.x) < offset)) dollX = x;
            dollY = s.y - 10.0f;
            dollZ = s.z + 0.01f;
            dollPose = 10;
            ++dollTimer;
        } else {
            dollOut = 0;
        }
        UpdateAttachments(record);
    }
    // The state is read after the base class has run, so a jump or stand entered in this same
    // frame drops the doll at once, whatever the timer says.
    if (record.status.state == kStateJump || record.status.state == kStateStand) dollOut = 0;
}

void PemraAction::StateJumpStart(CharaData& record, int newState)
{
    // The base state goes first because PullBack places the doll by the position and state it
    // leaves in the record.
    CharaGrappleAction::StateJumpStart(record, newState);
    PullBack(record);
}

void PemraAction::StateLanding(CharaData& record, int newState, int extraFrames)
{
    CharaGrappleAction::StateLanding(record, newState, extraFrames);
    PullBack(record);
}

// Lies in pose 11 up to count 15, then fades: count 16 gives alpha 767 - 512 = 255 and count 23
// gives 31. At 24 the doll is gone. The count carries on from dollTimer, which the swing and the
// fetch both zero when they start.
void PemraAction::FadeDoll()
{
    const int t = dollTimer;
    if (t < 16)
        dollPose = 11;
    else if (t < 24)
        dollAlpha = static_cast<uint16_t>(std::max(0, 767 - 32 * t));
    else
        dollOut = 0;
    ++dollTimer;
}

// A hit during the fetch makes the doll drop its weapon and fade out where it is. A hit during a
// swing leaves the weapon held: the doll lies still for eight counts, then slides back to her.
void PemraAction::StateHitStun(CharaData& record, CharaData* records, int newState, AttackData* attack)
{
    CharaGrappleAction::StateHitStun(record, records, newState, attack);
    if (dollOut == 0) return;
    if (fetchFlag != 0) {
        // The weapon is placed in the doll's hand first, so that it falls from there. On later
        // frames nothing is held and both calls do nothing, leaving just the fade.
        UpdateAttachments(record);
        DropWeapon(record);
        FadeDoll();
        return;
    }
    const CharaStatus& s = record.status;
    const int t = dollTimer;
    if (t < 8) {
        dollPose = 11;
    } else if (t == 8) {
        // A third of the gap is taken as the speed, but only counts 9 and 10 move the doll. From
        // 30 units away it goes 10 and 10, and is put away on count 11 with 10 left.
        dollReturnSpeed = (s.x - dollX) / 3.0f;
    } else if (t <= 10) {
        dollX += dollReturnSpeed;
        dollY = s.y - 10.0f;
        dollZ = s.z + 0.001f;
    } else {
        dollOut = 0;
    }
    ++dollTimer;
    UpdateAttachments(record);
}

void PemraAction::StateHitStun2(CharaData& record, CharaData* records, int newState, AttackData* attack)
{
    CharaGrappleAction::StateHitStun2(record, records, newState, attack);
    if (dollOut != 0) FadeDoll();
}

void PemraAction::StateBlownAway(CharaData& record, CharaData* records, int newState, AttackData* attack)
{
    CharaGrappleAction::StateBlownAway(record, records, newState, attack);
    if (dollOut != 0) FadeDoll();
    // The base class may have left the state during this call; the doll then goes at once, even
    // with its fade unfinished.
    if (record.status.state != kStateBlownAway) dollOut = 0;
}

void PemraAction::DropWeapon(CharaData& record)
{
    if (dollOut == 0 && record.status.state == 64) {
        CharaGrappleAction::DropWeapon(record);
        return;
    }
    ArmsDataClass* w = record.heldArms;
    if (w == nullptr) return;
    // The side of the last hit decides which way the weapon is shifted and tilted; it then drifts
    // slowly back the opposite way while hopping up at 3.
    if (record.status.lastHitFacing != 0) {
        w->x += 9.99f;
        w->vx = -1.0f;
        w->angle = -50.0f * kDegree;
    } else {
        w->x -= 9.99f;
        w->vx = 1.0f;
        w->angle = 50.0f * kDegree;
    }
    w->y -= 4.0f;
    w->vy = -3.0f;
    w->vz = 0.0f;
    w->moving = 1;
    w->falling = 1;
    w->attacking = 0;
    w->held = 0;
    w->owner = 0xFFFF;
    w->owner2 = 0xFFFF;
    w->damage = 0.0f;
    // Undoes the pivot, draw order and scale that the doll's grip set, so the loose weapon is
    // drawn plainly.
    w->transform.pivotX = 0.0f;
    w->transform.pivotY = 0.0f;
    w->transform.order = 0;
    w->transform.scaleX = 1.0f;
    w->transform.scaleY = 1.0f;
    // The weapon leaves the hand before it joins the list, so it is never in both. The local
    // pointer carries it across.
    record.HoldArms(nullptr);
    ArmsList::GetInstance()->Add(w);
}

// Notes in word 6 that the current swing strike has touched a body. DollSwing reads the word to
// hold the doll at the target, and it stays set through the later strikes until a new swing clears
// it.
void PemraAction::CheckOwnHit(CharaData& record)
{
    const int32_t state = record.status.state;
    if (state == kStateSwing || state == kStateSwingAir) {
        // The id sits in a different word for the ground and air swings, matching idWord in
        // DollSwing.
        const int32_t id = scratch[state == kStateSwing ? 1 : 3];
        const AttackData* a = AttackList::GetInstance()->Find(static_cast<uint16_t>(id));
        if (a != nullptr && a->bodiesHit[0] != kNoEntry) scratch[6] = 1;
    }
    CharaGrappleAction::CheckOwnHit(record);
}

// ---- Special command and the fetch ----

bool PemraAction::Fetchable(const ArmsDataClass* weapon)
{
    // Null is a valid argument and simply not fetchable, so callers can pass a list lookup
    // straight in.
    return weapon != nullptr && weapon->pickable != 0 && weapon->kind != ArmsList::kIceBlock;
}

ArmsDataClass* PemraAction::DrawFetchable()
{
    ArmsList* list = ArmsList::GetInstance();
    const int count = list->Count();
    // Draws again until a fetchable weapon comes up, so at least one must exist: both callers test
    // AnyFetchable first, and without that the loop would never end.
    for (;;) {
        const int n = GameRandom::Next() % (count + 1);
        ArmsDataClass* w = list->GetAt(n);
        if (Fetchable(w)) return w;
    }
}

namespace {

bool AnyFetchable()
{
    for (ArmsDataClass* w = ArmsList::GetInstance()->First(); w != nullptr; w = w->next)
        if (PemraAction::Fetchable(w)) return true;
    return false;
}

}  // namespace

int PemraAction::CheckSpecialCommand(CharaData& record, CharaStatus& status, const uint16_t* history, int requested)
{
    // Returns -1 for no command. The fetch needs the main body, empty hands and something to
    // fetch, and AnyFetchable must be tested before the draw below.
    if (!IsMain(record)) return -1;
    const int r = CheckDownDownCommand(status, history, requested, 1);
    if (r == -1 || record.heldArms != nullptr || !AnyFetchable()) return -1;
    // The result is dropped, but the draw still advances GameRandom, so removing it would shift
    // the random numbers that follow.
    DrawFetchable();  // the choice itself is made again when the fetch starts
    return r;
}

// Shared by the fetch and the ground swing. On false both return at once without storing their
// status copy, which would otherwise overwrite what the move left in the record.
bool PemraAction::DollGroundMove(CharaData& record, CharaStatus& status)
{
    if (status.stateFrame == 3) fromRun = 0;
    float vx = 0.0f, vz = 0.0f;
    RunSlide(status, vx, vz);
    return SpecialGroundMove(record, status, vx, vz, true);
}

// Posts this frame's strikes for the spinning doll, centred on the doll and not on the weapon,
// along with a one-frame spin effect.
void PemraAction::FetchStrikes(const CharaData& record, const CharaStatus& status, int f)
{
    const ArmsDataClass* w = record.heldArms;
    const int rating = record.param.ratings[kRatingWeapon];
    const float base = GetDamageRate(rating, status, static_cast<float>(w->power));
    const float L = static_cast<float>(w->heldBox.left);
    const float reach = L + 24.0f;
    struct Part {
        float factor, x, z;
    };
    // Three overlapping boxes approximate a round sweep: as x shrinks, z grows. With heldBox.left
    // at -44 the reach is -20, so the first box spans 20 units each side and z from -18 to 17; the
    // third spans 11.6 each side and z from -27.24 to 26.24.
    const Part parts[3] = {{1.0f, 1.0f, 0.0f}, {1.5f, 0.8f, 0.15f}, {1.5f, 0.58f, 0.21f}};
    AttackList* list = AttackList::GetInstance();
    for (const Part& p : parts) {
        AttackData* a = NewOwnAttack(record, status);
        // The id was taken once when the fetch began, so the three boxes, on every frame of the
        // spin, count as one attack.
        a->attackId = static_cast<uint16_t>(scratch[1]);
        a->damage = base * p.factor;
        // Falls as the weapon rating rises: a rating of 3 gives 5.
        a->counterBonus = 8.0f - static_cast<float>(rating);
        a->pushFromCentre = 1;
        a->launch = 1;
        a->effectKind = 1;
        a->x1 = dollX + p.x * reach;
        a->x2 = dollX - p.x * reach;
        a->y1 = dollY + static_cast<float>(w->heldBox.top) + 12.0f;
        a->y2 = dollY + static_cast<float>(w->heldBox.bottom) + 12.0f;
        a->z1 = dollZ + p.z * L - 18.0f;
        a->z2 = dollZ + 17.0f - p.z * L;
        a->knockBackX = 0.0f;
        a->knockBackY = -7.6f;
        if (w->statusTimer != 0) a->poisonTime = 720;
        list->Add(a);
    }
    CharaEffectSpec e;
    e.sheets = record.effectSets[0].get();
    e.sheetCount = 1;
    e.colour = 0x80FFFFFF;
    e.mirror = dollFacing;
    e.x = dollX;
    e.y = dollY - 28.0f;
    e.z = dollZ;
    e.animIndex = 1;
    e.life = 1;
    e.fadeStart = 1;
    e.transformOrder = 1;
    float scale = 1.0f;
    // This is a range test, so it depends on the order of the weapon kinds from kKnife to kDoll.
    if (w->kind >= ArmsList::kKnife && w->kind <= ArmsList::kDoll) scale = 0.6f;
    if (w->kind == ArmsList::kBroom) scale = 1.35f;
    e.scaleX = scale;
    e.scaleY = 0.4f * scale;
    e.pivotX = 64.0f;
    e.pivotY = 64.0f;
    // Turns 45 degrees a frame, a full circle in eight frames, the same length as the doll's pose
    // cycle.
    e.angle = static_cast<float>(f) * (dollFacing != 0 ? -45.0f : 45.0f) * kDegree;
    CharaWorld::Get().AddEffect(e);
}

// Word 1 holds the attack id, word 2 the return stage, word 3 the frames since the target went
// missing, and float words 12 to 14 the doll's speed. The doll waits, flies out on frames 6 to 19,
// grabs on 20, drifts up to 28 and then flies home, striking from frame 25 while armed.
void PemraAction::StateSpecial64(CharaData& record, int newState)
{
    CharaStatus status;
    if (newState != -1) {
        // The list may have changed since the command was accepted. With nothing left to fetch the
        // state is not entered.
        if (!AnyFetchable()) return;
        const ArmsDataClass* target = DrawFetchable();
        // The serial is kept instead of the pointer, because the weapon can leave the list during
        // the flight; it is looked up again each frame.
        targetSerial = target->serial;
        // The run's data is taken before BeginState, which is told to keep nothing, and put back
        // after it.
        const RunStart dash = TakeRunStart(record);
        BeginState(record, status, newState, kKeepNothing);
        StoreRunStart(dash);
        if (dash.fromRun) fromRun = 1;
        status.motion = 45;
        status.attacking = 1;
        dollOut = 1;
        dollTimer = 0;
        dollX = status.x;
        dollY = status.y - 10.0f;
        dollZ = status.z;
        // The gap is split into 15 but flown in 14 steps: a weapon 150 away gives 10 a frame and
        // leaves the doll 10 short. The pick-up uses the weapon's own position, so the shortfall
        // does not matter.
        const float sx = (target->x - status.x) / 15.0f;
        const float sz = (target->z - status.z) / 15.0f;
        SetScratchFloat(12, sx);
        SetScratchFloat(13, 1.44f);
        SetScratchFloat(14, sz);
        dollFacing = sx >= 0.0f ? 1 : 0;
        dollPose = sz < -1.9f ? 2 : 1;
        dollAlpha = 255;
        // Tells StateHitStun that a hit now makes the doll lose the weapon.
        fetchFlag = 1;
        scratch[1] = NewId();
        scratch[2] = 0;
        scratch[3] = 0;
    } else {
        BeginState(record, status, -1, kKeepNothing);
    }
    const int f = status.stateFrame;
    // Tested only once the return has begun, as the doll starts at her position and would end the
    // fetch at once. Arrival clears dollOut, which keeps this branch true: word 2 counts 2, 3 and
    // 4 as she holds still, and at 5 she stands.
    if (scratch[2] >= 1 &&
        (std::fabs(status.x - dollX) + std::fabs(status.z - dollZ) <= 12.0f || dollOut == 0)) {
        dollOut = 0;
        status.motionTimer = 1000;
        if (ArmsDataClass* w = record.heldArms) {
            w->transform.scaleX = 1.0f;
            w->transform.scaleY = 1.0f;
            w->transform.order = 0;
        }
        ++scratch[2];
        if (scratch[2] >= 5) {
            targetSerial = -1;
            StateStand(record, kStateStand);
            return;
        }
        record.SetStatus(status);
        UpdateAttachments(record);
        return;
    }
    if (!DollGroundMove(record, status)) return;
    const ArmsDataClass* target = targetSerial != -1 ? ArmsList::GetInstance()->FindById(targetSerial) : nullptr;
    // Lost means nothing in hand and a target that is gone or can no longer be picked up. A
    // fetched weapon in hand keeps this false whatever the list says.
    const bool missing = record.heldArms == nullptr && (target == nullptr || target->pickable == 0);
    if (missing) {
        dollPose = 0;
        // The doll stands idle for ten frames, and the last of them sets its way home at an eighth
        // of the gap per frame. From 80 units away it moves 10 a frame and is within the 12-unit
        // limit after seven steps.
        if (scratch[3] == 9) {
            scratch[2] = 1;
            SetScratchFloat(12, (status.x - dollX) / 8.0f);
            SetScratchFloat(13, (status.y - dollY - 10.0f) / 8.0f);
            SetScratchFloat(14, (status.z - dollZ) / 8.0f);
        }
        if (scratch[3] >= 10) {
            dollX += ScratchFloat(12);
            dollY += ScratchFloat(13);
            dollZ += ScratchFloat(14);
            dollPose = ScratchFloat(14) < -1.9f ? 2 : 1;
            dollFacing = ScratchFloat(12) < 0.0f ? 0 : 1;
        }
        ++scratch[3];
    } else {
        if (f >= 6 && f <= 19) {
            dollX += ScratchFloat(12);
            dollY += ScratchFloat(13);
            dollZ += ScratchFloat(14);
        } else if (f == 20) {
            dollPose = 9;
            // With empty hands the target cannot be null here, since the missing test above has
            // caught that case.
            std::unique_ptr<ArmsDataClass> w = ArmsList::GetInstance()->PickUp(target->x, target->y, target->z, false);
            if (w != nullptr) {
                targetSerial = -1;
                // release() passes the weapon on to the record. Its serial is then read back from
                // the hand, because the pick-up went by position and not by serial.
                record.HoldArms(w.release());
                targetSerial = record.heldArms->serial;
            }
        } else if (f >= 21 && f <= 28) {
            dollPose = 9;
            // The speed drops by a quarter each frame, from 10 to 7.5 to about 5.6, while the doll
            // rises 2.7 a frame. That regains 21.6 units over the eight frames, against the 20.16
            // it sank on the way out.
            const float sx = ScratchFloat(12) * 0.75f;
            const float sz = ScratchFloat(14) * 0.75f;
            SetScratchFloat(12, sx);
            SetScratchFloat(14, sz);
            StageMoveQuery q;
            q.Set(dollX, dollY, dollZ, sx, -2.7f, sz);
            CharaWorld::Get().HitWalls(q);
            // A wall that cuts either direction stops both for this frame, so the doll does not
            // slide along it; the rise goes on.
            if (q.vx != sx || q.vz != sz) {
                q.vx = 0.0f;
                q.vz = 0.0f;
            }
            dollX += q.vx;
            dollY += q.vy;
            dollZ += q.vz;
        } else if (f == 29) {
            scratch[2] = 1;
            // Sine goes to x and cosine to z because atan2 is given x first. The homeward speed is
            // 14 at any distance: a gap of 30 and 40 gives 8.4 and 11.2.
            const float a = std::atan2(status.x - dollX, status.z - dollZ);
            SetScratchFloat(12, 14.0f * std::sin(a));
            SetScratchFloat(13, 0.0f);
            SetScratchFloat(14, 14.0f * std::cos(a));
        } else if (f >= 30) {
            dollX += ScratchFloat(12);
            dollZ += ScratchFloat(14);
        }
        if (f >= 25 && dollOut != 0) {
            // Eight frames step through poses 3, 3, 4, 4, 5, 5, 6, 6 with the variant alternating.
            // Frame 30 has c = 5, so pose 5 with variant 1.
            const int c = (f - 25) % 8;
            dollPose = static_cast<uint16_t>(static_cast<int>(static_cast<float>(c) * 0.5f + 3.0f));
            poseVariant = static_cast<uint16_t>(c % 2);
            if (record.heldArms != nullptr) FetchStrikes(record, status, f);
        }
    }
    record.SetStatus(status);
    UpdateAttachments(record);
}

// ---- Doll swings ----

void PemraAction::StateWeaponSwing(CharaData& record, int newState)
{
    // Bodies other than the main one have no doll and use the common swing.
    if (!IsMain(record)) {
        CharaGrappleAction::StateWeaponSwing(record, newState);
        return;
    }
    DollSwing(record, newState, false);
}

void PemraAction::StateWeaponSwingAir(CharaData& record, int newState)
{
    if (!IsMain(record)) {
        CharaGrappleAction::StateWeaponSwingAir(record, newState);
        return;
    }
    DollSwing(record, newState, true);
}

// Sends the doll out with her weapon for three strikes, on the ground or in the air. The ground
// form moves her with DollGroundMove, the air form with the jump's fall, and the doll's path and
// strikes are shared.
void PemraAction::DollSwing(CharaData& record, int newState, bool air)
{
    ArmsDataClass* w = record.heldArms;
    // The weapon is checked every frame, since all the timing and boxes below are read from it.
    if (w == nullptr) {
        dollOut = 0;
        StateStand(record, kStateStand);
        return;
    }
    CharaStatus status;
    // Word layout: 45 keeps the current id in 1 and the first two in 2, 3; 46 in 3 and 4, 5.
    const int idWord = air ? 3 : 1;
    if (newState != -1) {
        if (!air) {
            // A charged wand or a drink with some left is used instead of swung. This is settled
            // before BeginState, so the other state starts from an untouched record.
            const auto* wand = w->kind == ArmsList::kWand ? dynamic_cast<const OharaiClass*>(w) : nullptr;
            if (wand != nullptr && wand->charged != 0) {
                State49(record, kStateUseCharge);
                return;
            }
            const auto* drink = w->kind == ArmsList::kDrink ? dynamic_cast<const DrinkClass*>(w) : nullptr;
            if (drink != nullptr && drink->amount >= 1) {
                State50(record, kStateDrink);
                return;
            }
            const RunStart dash = TakeRunStart(record);
            BeginState(record, status, newState, kKeepNothing);
            StoreRunStart(dash);
            if (dash.fromRun) fromRun = 1;
            status.motion = 44;
            jumpCancel = 1;
        } else {
            // Everything needed from the old state is read before BeginState replaces it and word
            // 0 is overwritten. Carrying on the frame count keeps the fall on its curve instead of
            // restarting it.
            const int32_t previous = record.status.state;
            const int16_t previousFrame = record.status.stateFrame;
            const int32_t hold = previous == kStateJump ? scratch[0] : 0;
            BeginState(record, status, newState, kKeepVelocity);
            scratch[0] = previousFrame + 1;
            scratch[1] = hold;
            status.motion = 47;
        }
        status.attacking = 1;
        dollTimer = 0;
        dollAlpha = 255;
        fetchFlag = 0;
        scratch[idWord] = NewId();
        scratch[idWord + 1] = -1;
        scratch[idWord + 2] = -1;
        scratch[6] = 0;
    } else {
        BeginState(record, status, -1, kKeepNothing);
    }
    const int f = status.stateFrame;
    // The whole timeline shifts with the weapon's lead. A lead of 8 gives no shift; a lead of 12
    // with a recovery of 10 makes every step 4 frames later and ends the ground swing on frame 37.
    const int s = w->swingLead - 8;
    if (!air) {
        if (f >= w->swingRecovery + s + 23) {
            dollOut = 0;
            StateStand(record, kStateStand);
            return;
        }
        if (!DollGroundMove(record, status)) return;
    } else {
        SetScratchFloat(11, GetFallSpeed(f + scratch[0], Vy(), scratch[1]));
        const AirFrameResult step = AirFrame(status);
        if (step != kAirFlying) {
            // A wall puts the doll away at once. On landing it stays out, and StateLanding draws
            // it back in with PullBack.
            if (step == kAirWall) dollOut = 0;
            // The status must be stored before the change, because the next state starts from the
            // record and not from this local copy.
            record.SetStatus(status);
            if (step == kAirWall)
                StateFall(record, kStateFall);
            else
                StateLanding(record, kStateLanding, 0);
            return;
        }
    }
    const bool hit = scratch[6] != 0;
    if (f >= s + 3 && f <= s + 22) {
        const float dir = status.facing != 0 ? 1.0f : -1.0f;
        if (!hit) {
            // Distance from her, counted from s: 11, 22, 33 and 44 on frames 3 to 6, then a slow
            // push from 44 to 77 on frames 7 to 18, then 74, 50, 26 and 2 as it comes back.
            float d;
            if (f < s + 7)
                d = static_cast<float>(f - s - 2) * 11.0f;
            else if (f <= s + 18)
                d = static_cast<float>(f - s - 7) * 3.0f + 44.0f;
            else
                d = 74.0f - static_cast<float>(f - s - 19) * 24.0f;
            dollOut = 1;
            dollX = status.x + d * dir;
            dollY = status.y - 10.0f;
            dollZ = status.z + 0.01f;
            dollFacing = status.facing;
        } else if (f < s + 19) {
            dollX += dollFacing != 0 ? 1.0f : -1.0f;
        } else {
            dollX += (status.x - dollX) * 0.5f;
            dollY += (status.y - 10.0f - dollY) * 0.5f;
            dollZ += (status.z + 0.01f - dollZ) * 0.5f;
        }
        // Poses 7, 8 and 9 play once per strike, the second and third rounds starting one frame
        // after their new id. Pose 10 is left for the way back.
        int pose = 10;
        if (f < s + 8)
            pose = 7;
        else if (f < s + 10)
            pose = 8;
        else if (f < s + 12)
            pose = 9;
        else if (f == s + 12 || f == s + 16)
            pose = 7;
        else if (f == s + 13 || f == s + 17)
            pose = 8;
        else if (f <= s + 18)
            pose = 9;
        dollPose = static_cast<uint16_t>(pose);
    }
    if (f >= s + 7 && f <= s + 18) {
        // The new id comes before the copies below, so the second copy holds the second strike's
        // id. Fresh ids at s + 11 and s + 15 make three separate attacks of four frames each.
        if (f == s + 11 || f == s + 15) scratch[idWord] = NewId();
        if (f == s + 7) scratch[idWord + 1] = scratch[idWord];
        if (f == s + 11) scratch[idWord + 2] = scratch[idWord];
        const int rating = record.param.ratings[kRatingWeapon];
        const bool dashed = ScratchFloat(10) != 0.0f;
        float damage = GetDamageRate(rating, status, static_cast<float>(w->power));
        // A nonzero word 10 counts as dashing. For a rate of 10 the air swing deals 7.5, or 8.1
        // dashing, and the ground swing 8, or 8.8 dashing.
        damage = air ? damage * (dashed ? 1.35f : 1.25f) * 0.6f : damage * (dashed ? 1.1f : 1.0f) * 0.8f;
        const ArmsRect& box = w->heldBox;
        AttackData* a = NewOwnAttack(record, status);
        a->attackId = static_cast<uint16_t>(scratch[idWord]);
        a->damage = damage;
        a->counterBonus = 8.0f - static_cast<float>(rating);
        // A swing that has hit gets 2 more units on the box.right side and 10 more at y1. The box
        // is mirrored by facing: with left -50 and right -10 it runs from -34 to 6, or from -6 to
        // 34 when facing is set, before any hit.
        const float widen = hit ? 18.0f : 16.0f;
        if (status.facing != 0) {
            a->x1 = dollX - static_cast<float>(box.right) - widen;
            a->x2 = dollX - static_cast<float>(box.left) - 16.0f;
        } else {
            a->x1 = dollX + static_cast<float>(box.left) + 16.0f;
            a->x2 = dollX + static_cast<float>(box.right) + widen;
        }
        a->y1 = dollY + static_cast<float>(box.top) + (air ? 4.0f : 9.0f) - (hit ? 10.0f : 0.0f);
        a->y2 = dollY + static_cast<float>(box.bottom) + 9.0f;
        a->z1 = dollZ - 18.0f;
        a->z2 = dollZ + 17.0f;
        a->victimDefenceMode = 3;
        a->effectKind = 0;
        a->knockBackX = 1.0f;
        a->knockBackY = -3.0f;
        if (w->statusTimer != 0) a->poisonTime = 720;
        // The later two strikes launch and carry the ids of the first and second. During the
        // second strike the second key is therefore its own id.
        if (f >= s + 11) {
            a->hitRule = 2;
            a->launch = 1;
            a->lockKeys[0] = static_cast<uint16_t>(scratch[idWord + 1]);
            a->lockKeys[1] = static_cast<uint16_t>(scratch[idWord + 2]);
        }
        AttackList::GetInstance()->Add(a);
        if (f == s + 7 || f == s + 11 || f == s + 15) PlaySE(3);
    }
    record.SetStatus(status);
    UpdateAttachments(record);
}

// ---- Doll launch ----

void PemraAction::StateWeaponThrow(CharaData& record, int newState)
{
    // Only entry is redirected: throwing a doll becomes special 58, which runs its own frames from
    // then on.
    if (newState != -1 && IsMain(record) && record.heldArms != nullptr && record.heldArms->kind == ArmsList::kDoll) {
        StateSpecial58(record, 58, nullptr);
        return;
    }
    CharaGrappleAction::StateWeaponThrow(record, newState);
}

void PemraAction::StateWeaponThrowAir(CharaData& record, int newState)
{
    if (newState != -1 && IsMain(record) && record.heldArms != nullptr && record.heldArms->kind == ArmsList::kDoll) {
        StateSpecial58(record, 58, nullptr);
        return;
    }
    CharaGrappleAction::StateWeaponThrowAir(record, newState);
}

void PemraAction::StateSpecial58(CharaData& record, int newState, CharaData* /*records*/)
{
    CharaStatus status;
    if (newState != -1) {
        // Read before BeginState, as the choice of keeping or dropping the velocity depends on it.
        const bool air = record.status.airborne != 0;
        const int16_t previousFrame = record.status.stateFrame;
        const RunStart dash = TakeRunStart(record);
        BeginState(record, status, newState, air ? kKeepVelocity : kKeepNothing);
        if (air) {
            scratch[0] = previousFrame;
            noJump = 1;
        } else {
            scratch[0] = dash.k;
            SetVelocity(dash.vx, 0.0f, dash.vz);
            if (dash.fromRun) fromRun = 1;
        }
        status.motion = 46;
        status.attacking = 1;
        scratch[1] = record.heldArms != nullptr ? record.heldArms->throwLead : 0;
        scratch[3] = 0;
    } else {
        BeginState(record, status, -1, kKeepNothing);
    }
    const int f = status.stateFrame;
    // On the ground the move ends at frame 31. In the air it cannot stop there, so word 3 marks it
    // finished and the next touchdown goes to the landing state.
    if (f >= 31) {
        if (status.airborne != 0) {
            scratch[3] = 1;
        } else {
            StateStand(record, kStateStand);
            return;
        }
    }
    if (status.airborne != 0) {
        SetScratchFloat(11, GetFallSpeed(f + scratch[0], Vy(), scratch[1]));
        const AirFrameResult step = AirFrame(status);
        if (step == kAirWall || (step == kAirLanded && scratch[3] != 0)) {
            record.SetStatus(status);
            if (step == kAirWall)
                StateFall(record, kStateFall);
            else
                StateLanding(record, kStateLanding, 0);
            return;
        }
        // Touching down before frame 31 does not end the launch: she stops dead and plays the rest
        // of it on the ground.
        if (step == kAirLanded) {
            status.airborne = 0;
            SetVelocity(0.0f, 0.0f, 0.0f);
        }
    } else {
        // The run's speed carries her for the first ten frames, and then she stands still for the
        // launch on frame 13.
        const bool sliding = f < 10;
        if (!SpecialGroundMove(record, status, sliding ? Vx() : 0.0f, sliding ? Vz() : 0.0f, true)) return;
    }
    ArmsDataClass* w = record.heldArms;
    // The weapon may have been lost since the start, so it is tested again; without one the move
    // plays out and launches nothing.
    if (f == 13 && w != nullptr) {
        w->specialThrow = 1;
        w->angle = (status.facing != 0 ? -20.0f : 20.0f) * kDegree;
        w->x = status.x;
        w->y = status.y + 0.5f * static_cast<float>(w->gripX);
        w->z = status.z;
        w->vx = w->vy = w->vz = 0.0f;
        w->moving = 1;
        w->launchPending = 1;
        w->attacking = 0;
        w->held = 0;
        w->owner = static_cast<uint16_t>(record.param.team);
        w->owner2 = static_cast<uint16_t>(record.param.subBody);
        w->throwRating = static_cast<int16_t>(record.param.ratings[kRatingThrow]);
        w->transform.angle = 0.0f;
        w->transform.pivotX = 0.0f;
        w->transform.pivotY = 0.0f;
        w->attackId = AttackList::GetInstance()->NextId();
        // Only a DollClass has this field, hence the cast. The texture is lent, not given: the
        // record's effect set still owns it.
        if (auto* doll = dynamic_cast<DollClass*>(w)) doll->blastTexture = record.effectSets[0].get();
        record.HoldArms(nullptr);
        ArmsList::GetInstance()->Add(w);
        PlaySE(3);
    }
    record.SetStatus(status);
    UpdateAttachments(record);
}

// ---- Drawing ----

bool PemraAction::DrawBody(CharaData& record, CharaCamera camera)
{
    if (dollOut != 0) DrawDollCell(record, camera, false);
    return false;
}

bool PemraAction::DrawShadow(CharaData& record, CharaCamera camera)
{
    if (dollOut == 0) return false;
    CharaWorld& world = CharaWorld::Get();
    StageMoveQuery q;
    // Looks down from 20 units above the doll's position at 6 units to one side, and tries the
    // other side only if the first fails, so the shadow survives at a ledge where one side still
    // passes.
    q.SetDownRay(dollX + 6.0f, dollY - 20.0f, dollZ);
    bool floor = !world.IsOnFloor(q);
    if (!floor) {
        q.SetDownRay(dollX - 6.0f, dollY - 20.0f, dollZ);
        floor = !world.IsOnFloor(q);
    }
    if (floor) DrawDollCell(record, camera, true);
    return false;
}

bool PemraAction::DrawDollCell(const CharaData& record, CharaCamera camera, bool shadow) const
{
    const TexData* pair = dollFacing != 0 ? record.GetSpriteSet2() : record.GetSpriteSet();
    // A missing sheet is reported and the cell skipped, so the drawing below can count on a
    // texture.
    if (pair == nullptr || pair[0].texture == nullptr) {
        MoveKit::ReportMissingSheet(record.param.charaId, 0);
        return false;
    }
    // The cells lie in one row, 40 wide and 60 high, so pose 3 starts at x 120 and pose 11 at 440.
    // The shadow uses the same cell as the doll.
    const SpriteDesc d = MoveKit::SheetRect(pair[0], 40.0f * static_cast<float>(dollPose), 946.0f, 40.0f, 60.0f);
    constexpr uint32_t kMode = RenderClass::kCentreX | RenderClass::kBottom;
    if (!shadow) {
        MoveKit::DrawLooseCell(d, pair[0], dollAlpha, dollX, dollY, dollZ, camera, kMode);
        return true;
    }
    MoveKit::DrawLooseCellShadow(d, pair[0], dollAlpha, dollY, dollX, dollZ, camera, 24.0f, kMode);
    return true;
}
