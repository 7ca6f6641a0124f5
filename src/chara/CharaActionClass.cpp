// The shared slot bodies of every behaviour: command checks, stand, landing, step, stage probes,
// level tables, held weapon and carried body, dropping a weapon, pending damage, score chain.
#include "chara/CharaActionClass.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "arms/ArmsDataClass.h"
#include "arms/ArmsList.h"
#include "chara/AttackData.h"
#include "chara/CharaData.h"
#include "chara/CharaManager.h"
#include "chara/CharaWorld.h"
#include "chara/MotionFrame.h"
#include "platform/SoundManager.h"

namespace {

// Turns input history and the body's status into the next state, and runs the states that the
// behaviours share. The Check methods for commands answer with a state, or -1 for none; a State
// method enters its state when newState is not -1 and otherwise advances it by a frame. The states
// work on a local copy of the status, which must be stored with SetStatus before another state or
// UpdateAttachments reads the record. Values that must outlast a frame are kept in the scratch
// words. The rest covers floor probes, level tables, held and carried things, and the damage and
// score counters.
constexpr float kDegree = 0.01745328f;

bool ValidMainBody(int index) { return index >= 0 && index < CharaManager::kBodies; }

}  // namespace

// ---- Scratch words ----

float CharaActionClass::ScratchFloat(int i) const
{
    // Copies the bits instead of converting the value, so a word written by SetScratchFloat must
    // be read back here; read as an integer it would give the float's bit pattern.
    float v;
    std::memcpy(&v, &scratch[i], sizeof v);
    return v;
}

void CharaActionClass::SetScratchFloat(int i, float v) { std::memcpy(&scratch[i], &v, sizeof v); }

void CharaActionClass::ClearScratch() { std::fill(std::begin(scratch), std::end(scratch), 0); }

// ---- Command checks ----

int CharaActionClass::CheckWalk(const CharaStatus& /*status*/, const uint16_t* history)
{
    return (history[0] & (kInputUp | kInputDown | kInputLeft | kInputRight)) != 0 ? 1 : -1;
}

int CharaActionClass::CheckRun(const CharaStatus& status, const uint16_t* history, int state)
{
    // A body already running gets the run state back without a look at the input, so ending the
    // run is not decided here.
    if (state == kStateRun) return kStateRun;
    const uint16_t forward = ForwardBit(status);
    if ((history[0] & forward) == 0) return -1;
    if ((history[0] & kInputDash) != 0) return kStateRun;
    // Looks for a double tap: forward is held now, and some earlier frame without left or right
    // directly follows one with forward. Forward at 0, neither at 3 and forward at 4 starts a run.
    // The loop reads up to history[9], so the caller must pass at least ten entries.
    for (int k = 1; k <= 8; ++k) {
        if ((history[k] & (kInputLeft | kInputRight)) == 0 && (history[k + 1] & forward) != 0) return kStateRun;
    }
    return -1;
}

int CharaActionClass::CheckJump(CharaStatus& status, const uint16_t* history, int cancel)
{
    if (noJump != 0) return -1;
    const bool both = PressedRecently(history, kInputA) && PressedRecently(history, kInputB);
    // When cancelling another state, the jump button alone is not enough unless jumpCancel is set
    // and four frames have passed. With cancel 1 and jumpCancel 0, A and B together work in frames
    // 0 to 3, and from frame 4 on nothing does.
    const bool strict = cancel != 0 && (jumpCancel == 0 || status.stateFrame < 4);
    if (strict) return (status.stateFrame < 4 && both) ? kStateJumpStart : -1;
    if (Pressed(history, 0, kInputJump)) return kStateJumpStart;
    return both ? kStateJumpStart : -1;
}

// The states an attack button leads to: on the ground with a light weapon, a heavy one, while
// carrying, from a run, plain; then the same in the air (no run form there).
struct AttackStates {
    int light, heavy, carrying, run, plain;
    int airLight, airHeavy, airCarrying, air;
};

int CharaActionClass::AttackCommand(const CharaData& record, const CharaStatus& status, const uint16_t* history,
                                    uint16_t button, const AttackStates& to) const
{
    // PressedRecently accepts a press from before this frame, so the lock and the permission are
    // tested along with it on each call.
    if (attackAllowed == 0 || status.attackLock > 0 || !PressedRecently(history, button)) return -1;
    const ArmsDataClass* weapon = record.heldArms;
    if (status.airborne == 0) {
        // A held weapon decides before a carried body, and both before the run, so a running body
        // with a weapon gets the weapon's state and not the run attack.
        if (weapon != nullptr) return weapon->heavy != 0 ? to.heavy : to.light;
        if (status.carried != -1) return to.carrying;
        if (status.state == kStateRun || status.state == kStateRunStop) return to.run;
        return to.plain;
    }
    if (weapon != nullptr) return weapon->heavy != 0 ? to.airHeavy : to.airLight;
    if (status.carried != -1) return to.airCarrying;
    return to.air;
}

int CharaActionClass::CheckAttackA(CharaData& record, CharaStatus& status, const uint16_t* history)
{
    // The values are matched to the members of AttackStates by position alone; two swapped entries
    // would still compile and send the button to the wrong state.
    static constexpr AttackStates kA{kStateSwing,         kStateHeavySwing, kStateCarryThrow,
                                     kStateRunAttackA,    kStateAttackA,    kStateSwingAir,
                                     kStateHeavySwingAir, kStateCarryThrowAir, kStateAirAttackA};
    return AttackCommand(record, status, history, kInputA, kA);
}

int CharaActionClass::CheckAttackB(CharaData& record, CharaStatus& status, const uint16_t* history)
{
    // Differs from the A table in throwing the held weapon where A swings it; the two carry-throw
    // states are the same for both buttons.
    static constexpr AttackStates kB{kStateWeaponThrow,   kStateHeavyThrow, kStateCarryThrow,
                                     kStateRunAttackB,    kStateAttackB,    kStateWeaponThrowAir,
                                     kStateHeavyThrowAir, kStateCarryThrowAir, kStateAirAttackB};
    return AttackCommand(record, status, history, kInputB, kB);
}

// More than a test: on success the weapon has already left the unique_ptr and been given to the
// record by HoldArms. Call it only when the pick-up state will really be entered. On -1 the record
// is unchanged.
int CharaActionClass::CheckPickUp(CharaData& record, const uint16_t* history)
{
    if (!Pressed(history, 0, kInputA) && !Pressed(history, 0, kInputB)) return -1;
    const CharaStatus& s = record.status;
    if (s.airborne != 0 || s.carried != -1 || record.heldArms != nullptr) return -1;
    std::unique_ptr<ArmsDataClass> weapon = ArmsList::GetInstance()->PickUp(s.x, s.y, s.z, false);
    if (weapon == nullptr) return -1;
    record.HoldArms(weapon.release());
    return kStatePickUp;
}

bool CharaActionClass::TryPickUp(CharaData& record)
{
    if (record.status.stateFrame != 0 || noPickUp != 0) return false;
    uint16_t history[kInputHistorySize];
    record.GetInputHistory(history);
    if (CheckPickUp(record, history) == -1) return false;
    // heldArms was set by CheckPickUp just above, so this looks at the weapon picked up in this
    // very call.
    if (record.heldArms != nullptr && record.heldArms->heavy != 0)
        StateHeavyPickUp(record, kStateHeavyPickUp);
    else
        StatePickUp(record, kStatePickUp);
    return true;
}

bool CharaActionClass::IsHolding(const CharaData& record, const CharaStatus& status)
{
    // A light weapon does not count as holding; only a heavy one or a carried body does.
    return (record.heldArms != nullptr && record.heldArms->heavy != 0) || status.carried != -1;
}

bool CharaActionClass::IsHolding(const CharaData& record) { return IsHolding(record, record.status); }

// ---- Stand, landing, step ----

void CharaActionClass::StateStand(CharaData& record, int newState)
{
    CharaStatus status;
    record.GetStatus(status);
    if (newState != -1) {
        // Saved and put back around EnterState, so that the carried body stays with this one
        // whatever EnterState resets. It must be back before IsHolding reads it for the choice of
        // motion below.
        const int16_t carried = status.carried;
        EnterState(status);
        status.carried = carried;
        status.state = kStateStand;
        status.airborne = 0;
        status.motion = IsHolding(record, status) ? 23 : 0;
        record.FreeTransform();
    } else {
        FrameTick(status, record.param);
    }
    StageMoveQuery query;
    query.Set(status.x, status.y, status.z, 0.0f, 0.0f, 0.0f);
    // On a fall the local copy is dropped: StateFall has already worked on the record, and storing
    // this older status would overwrite its result.
    if (CheckFallOff(record, query, status)) return;
    record.SetStatus(status);
    UpdateAttachments(record);
}

void CharaActionClass::StateLanding(CharaData& record, int newState, int extraFrames)
{
    CharaStatus status;
    record.GetStatus(status);
    if (newState != -1) {
        const int16_t carried = status.carried;
        EnterState(status);
        status.carried = carried;
        status.state = kStateLanding;
        status.motion = 5;
        // Kept as a plain integer for the later frames, which no longer look at extraFrames. The
        // landing lasts until stateFrame reaches 8 plus this value, so 4 extra frames end it at
        // 12.
        scratch[0] = extraFrames;
        status.airborne = 0;
        SoundManager::GetInstance()->PlaySE(18, 0);
    } else {
        FrameTick(status, record.param);
    }
    if (status.stateFrame < scratch[0] + 8) {
        record.SetStatus(status);
        UpdateAttachments(record);
        return;
    }
    const uint16_t input = record.inputHistory[0];
    // With left and right both held, left wins. SetFacing is used instead of a plain assignment so
    // that a carried body turns too.
    if ((input & kInputLeft) != 0)
        SetFacing(status, 0);
    else if ((input & kInputRight) != 0)
        SetFacing(status, 1);
    // StateStand reads the status from the record again, so the new facing would be lost without
    // this store.
    record.SetStatus(status);
    StateStand(record, kStateStand);
}

void CharaActionClass::StateStep(CharaData& record, int newState)
{
    CharaStatus status;
    record.GetStatus(status);
    if (newState != -1) {
        EnterState(status);
        float vx = 0.0f;
        float vz = 0.0f;
        // The direction is read once, on entry, and kept in scratch words 10 and 11; input during
        // the step does not steer it. Of two opposite directions the later test wins: down over
        // up, right over left.
        const uint16_t input = record.inputHistory[0];
        if ((input & kInputUp) != 0) vz = -3.0f;
        if ((input & kInputDown) != 0) vz = 3.0f;
        if ((input & kInputLeft) != 0) vx = -6.0f;
        if ((input & kInputRight) != 0) vx = 6.0f;
        SetScratchFloat(10, vx);
        SetScratchFloat(11, vz);
        status.state = kStateStep;
        status.defenceMode = 1;
        status.recoveryLock = 0;
        status.liftBlock = 0;
        record.FreeTransform();
    } else {
        FrameTick(status, record.param);
    }
    if (status.stateFrame >= 10) {
        StateStand(record, kStateStand);
        return;
    }
    if (status.stateFrame == 2) status.motion = 21;
    StageMoveQuery query;
    query.Set(status.x, status.y, status.z, ScratchFloat(10), 0.0f, ScratchFloat(11));
    // Comes before the floor probe, so that the floor is looked for under the move as HitWalls
    // leaves it.
    CharaWorld::Get().HitWalls(query);
    if (!FloorUnderMove(status, query)) {
        // Off the ledge: stay on it if the place where the body stands still has a floor.
        query.vx = 0.0f;
        query.vz = 0.0f;
        // The query now holds no move, so this probes the spot where the body stands. If there is
        // floor, the step goes on in place until its frames run out.
        if (CheckFallOff(record, query, status)) return;
    }
    AddMove(status, query);
    record.SetStatus(status);
}

// ---- Air control ----

float CharaActionClass::AirControl(const uint16_t* history, float vx, float vy, int moving)
{
    // In the moving case, input against the motion only brakes, and only while vy is positive
    // (downward): vx 2.0 with left held becomes 1.8. Otherwise input steers by 0.13 a call up to
    // 1.35 either way, unless the body still rises at 2 or faster. The limit also cuts a greater
    // speed at once: vx 3.0 with right held becomes 1.35.
    const uint16_t input = history[0];
    if (moving != 0) {
        const bool against = ((input & kInputLeft) != 0 && vx > 0.0f) || ((input & kInputRight) != 0 && vx <= 0.0f);
        return (vy > 0.0f && against) ? vx * 0.9f : vx;
    }
    if (vy > -2.0f) {
        if ((input & kInputLeft) != 0) vx = std::max(vx - 0.13f, -1.35f);
        if ((input & kInputRight) != 0) vx = std::min(vx + 0.13f, 1.35f);
    }
    return vx;
}

// ---- Stage probes ----

bool CharaActionClass::FloorUnderMove(const CharaStatus& status, const StageMoveQuery& query)
{
    // An airborne body needs no floor, so it passes without a probe and CheckFallOff never starts
    // a second fall for it.
    if (status.airborne != 0) return true;
    CharaWorld& world = CharaWorld::Get();
    StageMoveQuery ray;
    ray.SetDownRay(status.x + query.vx + 6.0f, status.y, status.z + query.vz);
    // The answer is used negated: false from either ray counts as floor. The rays stand 6 to each
    // side of the moved position, so a body may hang half over an edge and falls only when both
    // find nothing.
    if (!world.IsOnFloor(ray)) return true;
    ray.SetDownRay(status.x + query.vx - 6.0f, status.y, status.z + query.vz);
    return !world.IsOnFloor(ray);
}

bool CharaActionClass::CheckFallOff(CharaData& record, StageMoveQuery& query, CharaStatus& status)
{
    if (FloorUnderMove(status, query)) return false;
    EnterState(status);
    // The move at the edge is handed on in scratch words 10 to 12 as x, y and z, with y at zero,
    // before StateFall takes over.
    SetScratchFloat(10, query.vx);
    SetScratchFloat(11, 0.0f);
    SetScratchFloat(12, query.vz);
    StateFall(record, kStateFall);
    return true;
}

bool CharaActionClass::CheckGround(StageMoveQuery& query, CharaStatus& /*status*/)
{
    CharaWorld& world = CharaWorld::Get();
    const float x = query.x;
    // Tries the right foot, then the left. The shifted x is not put back, so a caller must not
    // take query.x for the body's centre afterwards.
    query.x = x + 6.0f;
    if (world.LandOnFloor(query)) return true;
    query.x = x - 6.0f;
    return world.LandOnFloor(query);
}

bool CharaActionClass::CheckStage1(CharaData& /*record*/, StageMoveQuery& query, CharaStatus& status)
{
    if (status.airborne != 0) return false;
    CharaWorld& world = CharaWorld::Get();
    StageMoveQuery ray;
    ray.SetDownRay(status.x + query.vx + 6.0f, status.y, status.z + query.vz);
    // One hit among the two rays is enough, the same 6 to each side as in FloorUnderMove.
    if (world.HitSecondFloorSet(ray)) return true;
    ray.SetDownRay(status.x + query.vx - 6.0f, status.y, status.z + query.vz);
    return world.HitSecondFloorSet(ray);
}

bool CharaActionClass::CheckStage3(CharaData& /*record*/, StageMoveQuery& query, CharaStatus& status)
{
    if (status.airborne != 0) return false;
    CharaWorld& world = CharaWorld::Get();
    StageMoveQuery ray;
    ray.SetDownRay(status.x + query.vx + 6.0f, status.y, status.z + query.vz);
    if (world.HitType11Box(ray)) return true;
    ray.SetDownRay(status.x + query.vx - 6.0f, status.y, status.z + query.vz);
    return world.HitType11Box(ray);
}

bool CharaActionClass::CheckStage2(CharaData& /*record*/, StageMoveQuery& query, CharaStatus& status,
                                   int32_t* height)
{
    StageMoveQuery ray;
    ray.SetDownRay(status.x + query.vx, status.y - 32.0f, status.z + query.vz);
    // height goes both ways: its value sets the ray's vy (64 without one), and on a hit the vy
    // left in the ray comes back truncated. On a miss it keeps its value. Unlike the two probes
    // above, this one also runs for an airborne body and uses a single ray.
    ray.vy = height != nullptr ? static_cast<float>(*height) : 64.0f;
    if (!CharaWorld::Get().HitType10Box(ray)) return false;
    if (height != nullptr) *height = TruncToInt(ray.vy);
    return true;
}

// ---- Level tables ----

int CharaActionClass::GetLevelIndex(int stat, int rating, const CharaStatus& status) const
{
    const int s = (stat >= 0 && stat < 4) ? status.stats[stat] : 0;
    // A higher stat or boost lowers the index, and low entries of the tables are the strong ones.
    // Rating 6 with boost 1 and stat 3 gives 2. A stat number outside 0 to 3 counts as 0. The
    // result has no general upper bound, so each caller must limit it before indexing a table.
    int index = static_cast<int16_t>(rating - levelBoost - s);
    if (index < 0) index = 0;
    if (stat == 2 && LevelPoisoned()) index = std::min(index + 2, 7);
    return index;
}

int CharaActionClass::GetAttackPower(int rating, const CharaStatus& status, int base, int flag) const
{
    static constexpr int kPower[8] = {13, 11, 9, 7, 6, 5, 4, 3};
    const int index = GetLevelIndex(0, rating, status);
    // Past the table's end the bonus stays at 2. Base 10 with index 2 and flag 0 gives 10 + 2 + 9
    // = 21.
    const int add = index <= 7 ? kPower[index] : 2;
    return base + (flag == 0 ? 2 : 0) + add;
}

float CharaActionClass::GetDamageRate(int rating, const CharaStatus& status, float amount) const
{
    static constexpr float kRate[8] = {2.0f, 1.75f, 1.5f, 1.25f, 1.0f, 0.8f, 0.6f, 0.5f};
    // Index 4 leaves the amount as it is; 20 becomes 40 at index 0 and 10 from index 7 on.
    const int index = std::min(GetLevelIndex(1, rating, status), 7);
    return amount * kRate[index];
}

float CharaActionClass::GetDefenceRate(int rating, const CharaStatus& status, float amount) const
{
    static constexpr float kRate[8] = {3.0f, 2.75f, 2.5f, 2.3f, 2.15f, 2.0f, 1.9f, 1.8f};
    const int index = std::min(GetLevelIndex(3, rating, status), 7);
    // Here the rate divides: 30 becomes 10 at index 0 and 15 at index 5. The result is never below
    // 1, so even an amount of 0 gives 1.
    const float v = amount / kRate[index];
    return v < 1.0f ? 1.0f : v;
}

float CharaActionClass::GetThrowSpeed(int rating, const CharaStatus* status, int weight) const
{
    static constexpr float kSpeed[11] = {21.0f, 17.5f, 15.0f, 12.5f, 11.0f, 9.0f, 7.5f, 6.5f, 6.0f, 5.5f, 4.5f};
    int index;
    if (status != nullptr) {
        index = GetLevelIndex(1, rating, *status);
    } else {
        // Without a status there is no stat to subtract, and only the rating and the boost count.
        index = static_cast<int16_t>(rating - levelBoost);
        if (index < 0) index = 0;
    }
    // Index 2 with weight 1 gives k = 4 and a speed of 11.0.
    const int k = index - weight + 3;
    return (k >= 0 && k <= 10) ? kSpeed[k] : 3.0f;
}

// ---- Held weapon and carried body ----

void CharaActionClass::PlaceWeapon(const CharaStatus& status, const MotionTable* motions, ArmsDataClass& weapon,
                                   float transformAngle)
{
    // Starts from the body's position on each call, so the offsets added below do not pile up from
    // frame to frame.
    weapon.x = status.x;
    weapon.y = status.y;
    weapon.z = status.z;
    MotionFrame frame;
    GetMotionFrame(frame, status, motions);
    weapon.facing = frame.weaponFlipped != 0 ? (status.facing != 0 ? 0 : 1) : status.facing;
    // The offset is mirrored by the weapon's facing, which a flipped frame turns against the
    // body's. With the body at x 100, handX 10 and gripX 4, facing 1 puts the weapon at 86 and
    // facing 0 at 114. The angle and pivotX change sign along with it.
    const float reach = static_cast<float>(frame.handX + weapon.gripX);
    if (weapon.facing == 1) {
        weapon.x -= reach;
        weapon.angle = frame.weaponAngle * kDegree;
        weapon.transform.pivotX = static_cast<float>(weapon.gripX);
    } else {
        weapon.x += reach;
        weapon.angle = -frame.weaponAngle * kDegree;
        weapon.transform.pivotX = static_cast<float>(-weapon.gripX);
    }
    weapon.y += static_cast<float>(frame.handY + weapon.gripY);
    weapon.transform.pivotY = static_cast<float>(weapon.gripY);
    weapon.hidden = frame.weaponHidden;
    weapon.inFront = frame.weaponBehind;
    // Added after the mirroring, so the body's own rotation turns the weapon the same way for both
    // facings.
    weapon.angle += transformAngle;
    weapon.Animate();
}

void CharaActionClass::PlaceCarried(const CharaStatus& status)
{
    if (!ValidMainBody(status.carried)) return;
    CharaManager* cm = CharaManager::GetInstance();
    CharaStatus other;
    cm->GetStatus(other, status.carried);
    other.x = status.x;
    // Smaller y is higher: the carried body rides 58 above the carrier, and 10 lower while the
    // carrier starts a jump or lands.
    other.y = status.y - ((status.state == kStateJumpStart || status.state == kStateLanding) ? 48.0f : 58.0f);
    if (status.state == kStateWalk) {
        // Follows the carrier's steps, twice a cycle. In the walk, motionTimer 55 gives t = 13 and
        // lifts the body by 1; in the run, t 9 to 14 and 24 to 29 lower it by 2.
        const int t = status.motionTimer % 42;
        if ((t >= 12 && t <= 20) || t >= 33) other.y -= 1.0f;
    } else if (status.state == kStateRun) {
        const int t = status.motionTimer % 30;
        if ((t >= 9 && t <= 14) || t >= 24) other.y += 2.0f;
    }
    other.z = status.z + 0.0001f;
    cm->SetStatus(other, status.carried);
}

void CharaActionClass::SetFacing(CharaStatus& status, uint8_t facing)
{
    // Needed because FlipCarried toggles: setting the same facing again would turn the carried
    // body away from its carrier's direction.
    if (status.facing == facing) return;
    status.facing = facing;
    FlipCarried(status);
}

void CharaActionClass::FlipCarried(const CharaStatus& status)
{
    if (!ValidMainBody(status.carried)) return;
    CharaManager* cm = CharaManager::GetInstance();
    CharaStatus other;
    cm->GetStatus(other, status.carried);
    // Turned relative to its own facing, so a body carried the other way round stays so.
    other.facing = other.facing != 0 ? 0 : 1;
    cm->SetStatus(other, status.carried);
}

void CharaActionClass::UpdateAttachments(CharaData& record)
{
    // Both placements read the record's stored status, so callers store their local copy first;
    // otherwise weapon and carried body would trail behind.
    PlaceCarried(record.status);
    if (record.heldArms == nullptr) return;
    const float angle = record.transform != nullptr ? record.transform->angle : 0.0f;
    PlaceWeapon(record.status, record.motionTable.get(), *record.heldArms, angle);
}

void CharaActionClass::DropWeapon(CharaData& record)
{
    ArmsDataClass* weapon = record.heldArms;
    if (weapon == nullptr) return;
    // The sideways speed and the tilt take their signs from the facing of the last hit. The angle
    // is in radians, about 50 degrees.
    if (record.status.lastHitFacing != 0) {
        weapon->vx = -0.5f;
        weapon->angle = -0.8726639f;
    } else {
        weapon->vx = 0.5f;
        weapon->angle = 0.8726639f;
    }
    weapon->x = record.status.x;
    weapon->vy = -5.0f;
    weapon->vz = 0.0f;
    weapon->moving = 1;
    weapon->falling = 1;
    weapon->attacking = 0;
    weapon->held = 0;
    weapon->owner = 0xFFFF;
    weapon->owner2 = 0xFFFF;
    weapon->damage = 0.0f;
    weapon->transform.pivotX = 0.0f;
    weapon->transform.pivotY = 0.0f;
    // Must follow the choice above: a heavy weapon keeps the tilt but gets no sideways speed.
    if (weapon->heavy != 0) weapon->vx = 0.0f;
    // The record lets go before the list takes the weapon, so it is not held and listed at once;
    // the local pointer carries it across.
    record.HoldArms(nullptr);
    ArmsList::GetInstance()->Add(weapon);
}

void CharaActionClass::ForceBlowAway(CharaData& record)
{
    AttackData attack;
    attack.knockBackX = 0.5f;
    attack.knockBackY = -2.0f;
    // Set opposite to the body's facing, as if the blow came from in front. The attack lives on
    // the stack, so nothing may keep its address after this call.
    attack.attackFacing = record.status.facing != 0 ? 0 : 1;
    StateBlownAway(record, nullptr, kStateBlownAway, &attack);
}

// ---- Pending damage and score chain ----

void CharaActionClass::AddDamageGauge(CharaStatus& status, float amount)
{
    if (status.vitality < 0.0f) {
        // Vitality below zero is the part of the damage that had nothing left to take away. Amount
        // 30 at vitality -10 leaves a segment of 20; at vitality -40 nothing is left and no
        // segment is made.
        amount += status.vitality;
        if (amount < 0.0f) return;
    }
    auto* segment = new DamageGaugeSegment;
    segment->amount = amount;
    segment->delay = 60;
    segment->active = 0;
    if (status.damageGauge == nullptr) {
        segment->parity = 1;
        status.damageGauge = segment;
        return;
    }
    DamageGaugeSegment* last = status.damageGauge;
    while (last->next != nullptr) last = last->next;
    // Neighbouring segments alternate between 1 and 0, starting with 1, so that two in a row can
    // be told apart.
    segment->parity = last->parity != 0 ? 0 : 1;
    last->next = segment;
}

void CharaActionClass::DrainDamageGauge(CharaData& record, CharaStatus& status)
{
    const int32_t st = status.state;
    if (st == kStateStand || st == kStateJump || st == kStateFall || st == kStateDown) {
        // Segments wait until the body reaches one of these states, then all those present are
        // released together. The flag is not taken back when the state changes, so a drain once
        // begun goes on.
        for (DamageGaugeSegment* s = status.damageGauge; s != nullptr; s = s->next) s->active = 1;
    }
    bool drained = false;
    DamageGaugeSegment* s = status.damageGauge;
    while (s != nullptr && s->active != 0) {
        --s->delay;
        // At most one segment loses 1 per call, while the delays of the others keep running. A
        // segment of 3 shrinks on the 60th, 61st and 62nd call after its release and is freed on
        // the last.
        if (!drained && s->delay < 1) {
            drained = true;
            s->amount -= 1.0f;
            if (s->amount <= 0.0f) {
                // The drained segment is the first one: segments are appended at the end with
                // equal delays, so none behind it can run out earlier.
                DamageGaugeSegment* first = status.damageGauge;
                status.damageGauge = first->next;
                delete first;
                s = status.damageGauge;
                continue;
            }
        }
        s = s->next;
    }
    record.SetStatus(status);
}

void CharaActionClass::UpdateScoreChain(CharaData& record, CharaStatus& status)
{
    // Zero means no chain is running; points start the timer at 1, and at 120 the chain is
    // forgotten.
    if (status.chainTimer != 0) {
        ++status.chainTimer;
        if (status.chainTimer >= 120) {
            status.chainPoints = 0;
            status.chainTimer = 0;
        }
    }
    if (status.pendingPoints != 0) {
        const bool sameSign = (status.chainPoints > 0 && status.pendingPoints > 0) ||
                              (status.chainPoints < 0 && status.pendingPoints < 0);
        // Points join the chain only within 40 frames and with the same sign. A chain of 3 with 2
        // more becomes 5, while -2 replaces it with -2. An empty chain has no sign, so the first
        // points replace its zero.
        if (status.chainTimer < 40 && sameSign)
            status.chainPoints = static_cast<int16_t>(status.chainPoints + status.pendingPoints);
        else
            status.chainPoints = status.pendingPoints;
        // The total takes the pending points whether or not they joined the chain.
        status.points = static_cast<int16_t>(status.points + status.pendingPoints);
        status.chainTimer = 1;
        status.pendingPoints = 0;
    }
    record.SetStatus(status);
}

// ---- Default upkeep ----

void CharaActionClass::PostAction(CharaData& record)
{
    CharaStatus status;
    record.GetStatus(status);
    if (status.stunClearTimer != 0) {
        --status.stunClearTimer;
        // Stun is cleared only on the call that brings the timer to zero; a timer already at zero
        // leaves it alone.
        if (status.stunClearTimer == 0) status.stun = 0;
    }
    // Values of -2 and below last only through states 12 to 27; in any other state they go back to
    // -1.
    if (status.spriteOwner <= -2 && !(status.state >= 12 && status.state <= 27)) status.spriteOwner = -1;
    record.SetStatus(status);
}
