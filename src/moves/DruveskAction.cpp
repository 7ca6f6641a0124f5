// Druvesk: the dive, ride, hop and lone flight of the blade, the orphaned blade, the circle sweep.
#include "moves/DruveskAction.h"

#include <algorithm>
#include <cmath>

#include "chara/AttackList.h"
#include "chara/CharaWorld.h"
#include "platform/GameRandom.h"
#include "platform/RenderClass.h"

namespace {

constexpr float kDegree = 0.01745328f;

// Strike shared by the dive and the ride. Each caller fills in the box edges itself, and the ride
// also picks its own factor.
MoveKit::MoveAttack DiveAttack(int32_t id)
{
    return MoveKit::MoveAttack::Strike(id, kRatingAttack, 2.8f, 0.0f, 0.0f, 0.0f, 0.0f, 2.4f, -6.7f);
}

}  // namespace

// ---- Commands ----

int DruveskAction::CheckSpecialCommand(CharaData& record, CharaStatus& status, const uint16_t* history,
                                       int requested)
{
    return MoveKit::CheckDownDownSpecial(*this, record, status, history, requested);
}

// ---- Air attack A: the blade ride ----

void DruveskAction::StateAirAttackA(CharaData& record, int newState)
{
    // On the main body the attack runs through four phases kept in scratch[kWordPhase]: 0 dives
    // until the ground is met, 1 rides, 2 prepares the hop, 3 flies off and ends in the fall
    // state. Other bodies use the inherited attack and leave the blade fields alone.
    if (!MoveKit::IsMainBody(record.status)) {
        CharaGrappleAction::StateAirAttackA(record, newState);
        return;
    }
    CharaStatus status;
    if (BeginAirSpecial(record, status, newState, 44)) {
        scratch[kWordPhase] = 0;
        scratch[kWordId] = MoveKit::NewAttackId();
        scratch[kWordSweepId] = MoveKit::NewAttackId();
        bladeState = kBladeNone;
        bladeAlive = 1;
        // The facing is fixed here for the blade's whole life, because DrawBlade picks the sprite
        // sheet by it. The character may turn later without flipping a blade left behind.
        bladeFacing = status.facing;
        bladeCell = 0;
        bladeTimer = 0;
        bladeAlpha = 0;
    }
    // Each phase method reads its own copy of the status from the record, so this one has to be
    // stored before the switch.
    record.SetStatus(status);
    switch (scratch[kWordPhase]) {
    case 0: AirDive(record); break;
    case 1: BladeRide(record); break;
    case 2: HopStart(record); break;
    default: HopFlight(record); break;
    }
}

void DruveskAction::AirDive(CharaData& record)
{
    CharaStatus status;
    record.GetStatus(status);
    const int frame = status.stateFrame;
    SetScratchFloat(11, GetFallSpeed(frame + scratch[kWordK], Vy(), scratch[kWordFallMode]));
    StageMoveQuery query;
    query.Set(status.x, status.y, status.z, Vx(), Vy(), Vz());
    // HitWalls shortens the step inside the query, so a changed vx means a wall was met. The
    // stored speed is cleared for the following frames, while this frame still moves by the
    // query's step.
    if (CharaWorld::Get().HitWalls(query) && query.vx != Vx()) {
        SetScratchFloat(10, 0.0f);
        BumpWall(status, 1, 1, 1);
    }
    if (CheckGround(query, status)) {
        // Landing keeps a quarter of the dive's speed plus 0.4 forward: 8 becomes 2.4. The
        // vertical speed must be exactly 0, as BladeRide takes that value to mean it is on the
        // floor.
        SetVelocity(Vx() * 0.25f + MoveKit::Forward(status, 0.4f), 0.0f, 0.0f);
        scratch[kWordPhase] = 1;
        bladeState = kBladeNone;
        bladeCell = 0;
        bladeAlive = 1;
        bladeTimer = 0;
        // The ride's acceleration is a function of stateFrame, so the count restarts at touchdown.
        status.stateFrame = 0;
        status.motionTimer = 0;
        status.motion = 45;
        status.bumpArmed = 1;
        status.airborne = 0;  // the ride runs on the ground
    } else {
        bladeState = kBladeCarried;
    }
    AddMove(status, query);
    // Fades in by 42 a frame from 0: the sixth dive frame gives 252 and the seventh is held at
    // 255.
    bladeAlpha = static_cast<uint16_t>(std::min(bladeAlpha + 42, 255));
    bladeX = status.x;
    bladeZ = status.z;
    // Y grows downwards. The blade hangs 20 below the body but stops at 4: a body at -30 puts it
    // at -10 with cell 0, a body at -10 would put it at 10, so it stays at 4 with cell 1.
    if (status.y + 20.0f > 4.0f) {
        bladeY = 4.0f;
        bladeCell = 1;
    } else {
        bladeY = status.y + 20.0f;
        bladeCell = 0;
    }
    // The phase is tested again because the landing above may just have changed it; the landing
    // frame posts no dive attack.
    if (scratch[kWordPhase] == 0 && frame >= 5) {
        MoveKit::MoveAttack a = DiveAttack(scratch[kWordId]);
        a.x1 = -10.0f;
        a.x2 = 25.0f;
        a.y1 = -35.0f;
        a.y2 = -25.0f;
        MoveKit::PostAttackAt(*this, record, status, a, bladeX, bladeY, bladeZ);
    }
    record.SetStatus(status);
    UpdateAttachments(record);
}

// Detects a wall by comparing vx before and after HitWalls. On false the query keeps whatever
// HitWalls changed, ready for the caller's AddMove. On true the caller must return at once:
// storing its own stale status would overwrite the blown-away state entered here.
bool DruveskAction::RideWall(CharaData& record, CharaStatus& status, StageMoveQuery& query)
{
    const float vx = query.vx;
    CharaWorld::Get().HitWalls(query);
    if (query.vx == vx) return false;
    // The vitality loss happens once per arming, and landing and the start of the hop each arm it
    // again. The points below are taken on each strike.
    if (status.bumpArmed != 0) {
        status.bumpArmed = 0;
        status.vitality -= 10.0f;
        AddDamageGauge(status, 10.0f);
    }
    // The crash does not leave vitality negative: 4 left becomes -6 and is then set to 0.1.
    if (status.vitality < 0.0f) status.vitality = 0.1f;
    status.pendingPoints = static_cast<int16_t>(status.pendingPoints - 5);
    status.y -= 12.0f;
    AddMove(status, query);
    record.SetStatus(status);
    AttackData attack;
    attack.knockBackX = 1.0f;
    attack.knockBackY = -4.1f;
    // The attack faces against the character, as if struck by someone standing in front.
    attack.attackFacing = status.facing != 0 ? 0 : 1;
    StateBlownAway(record, nullptr, kStateBlownAway, &attack);
    return true;
}

void DruveskAction::BladeRide(CharaData& record)
{
    CharaStatus status;
    record.GetStatus(status);
    const int frame = status.stateFrame;
    const uint16_t input = record.inputHistory[0];
    // Up and down steer in depth by 0.015 a frame within -1 to 1, so full speed from rest takes 67
    // frames. Holding both cancels out.
    float vz = Vz();
    if ((input & kInputUp) != 0) vz = std::max(vz - 0.015f, -1.0f);
    if ((input & kInputDown) != 0) vz = std::min(vz + 0.015f, 1.0f);
    SetScratchFloat(12, vz);
    if (Vy() != 0.0f) SetScratchFloat(11, GetFallSpeed(frame + scratch[kWordK], Vy(), scratch[kWordFallMode]));
    StageMoveQuery query;
    // The query takes the speed before it grows, so the acceleration computed below moves the body
    // from the next frame on. Frame 10 adds 0.2, frame 15 adds 0.3, and frame 16 drops to 0.24
    // with the smaller rate.
    query.Set(status.x, status.y, status.z, Vx(), Vy(), Vz());
    const float growth = frame >= 16 ? 0.015f : 0.02f;
    SetScratchFloat(10, Vx() + MoveKit::Forward(status, growth * static_cast<float>(frame)));
    if (RideWall(record, status, query)) return;
    if (Vy() == 0.0f) {
        CharaWorld& world = CharaWorld::Get();
        StageMoveQuery ray;
        ray.SetDownRay(status.x + 6.0f, status.y, status.z);
        // A false from IsOnFloor counts as floor found, hence the negation. The ride starts to
        // fall when neither probe, 6 to each side, finds any.
        const bool right = !world.IsOnFloor(ray);
        ray.SetDownRay(status.x - 6.0f, status.y, status.z);
        const bool left = !world.IsOnFloor(ray);
        if (!right && !left) {
            // A tiny nonzero speed is enough: it makes the next frame take the GetFallSpeed branch
            // above and skip these probes.
            SetScratchFloat(11, 0.01f);
            status.airborne = 1;
        }
    }
    AddMove(status, query);
    const uint16_t* h = record.inputHistory.data();
    // The hop needs a speed of at least 2 in either direction. This frame still finishes as a
    // ride, with both attacks posted below; HopStart takes over on the next call.
    if (std::fabs(Vx()) >= 2.0f &&
        (Pressed(h, 0, kInputB) || Pressed(h, 0, kInputA) || Pressed(h, 0, kInputJump))) {
        scratch[kWordPhase] = 2;
        bladeState = kBladeHop;
        bladeCell = 3;
        status.y -= 12.0f;
        status.stateFrame = 0;
        status.motionTimer = 0;
        status.motion = 3;
        status.bumpArmed = 1;
        status.airborne = 1;
    }
    bladeX = status.x;
    bladeY = 4.0f;
    bladeZ = status.z;
    bladeSpeed = Vx();
    // The ride keeps the dive's attack id instead of drawing a new one. From a speed of 6.1 the
    // factor rises from 2.8 to 4.
    MoveKit::MoveAttack ride = DiveAttack(scratch[kWordId]);
    ride.factor = std::fabs(Vx()) >= 6.1f ? 4.0f : 2.8f;
    ride.x1 = -16.0f;
    ride.x2 = 38.0f;
    ride.y1 = -17.0f;
    ride.y2 = 0.0f;
    ride.z1 = -20.0f;
    ride.z2 = 19.0f;
    MoveKit::PostAttackAt(*this, record, status, ride, bladeX, bladeY, bladeZ);
    // A second, damageless box, taller and longer than the ride's, with its own id so that its
    // contacts are kept apart from the ride's hits. The strength is set on the posted attack
    // through the returned pointer.
    MoveKit::MoveAttack sweep;
    sweep.id = scratch[kWordSweepId];
    sweep.rating = kRatingAttack;
    sweep.fixedDamage = 0.0f;
    sweep.x1 = -16.0f;
    sweep.x2 = 48.0f;
    sweep.y1 = -35.0f;
    sweep.y2 = 0.0f;
    sweep.z1 = -20.0f;
    sweep.z2 = 19.0f;
    sweep.hitRule = 11;
    sweep.effectKind = 0;
    MoveKit::PostAttackAt(*this, record, status, sweep, bladeX, bladeY, bladeZ)->strength = 2;
    RideEffect(record, status);
    record.SetStatus(status);
    UpdateAttachments(record);
}

void DruveskAction::HopStart(CharaData& record)
{
    CharaStatus status;
    record.GetStatus(status);
    // Until frame 2 the body glides on with the blade. Then it takes off at -3.5 with half its
    // depth speed, and the blade gets the body's new forward speed as its own, which BladeFlies
    // slows separately.
    if (status.stateFrame >= 2) {
        scratch[kWordPhase] = 3;
        SetVelocity(MoveKit::Forward(status, 3.375f), -3.5f, Vz() * 0.5f);
        bladeSpeed = Vx();
        bladeState = kBladeAlone;
        bladeAlpha = 255;
        bladeTimer = 0;
        status.stateFrame = 0;
        status.motionTimer = 0;
        status.motion = 4;
        MoveKit::PlaySE(13);
    }
    StageMoveQuery query;
    // The vertical speed is passed as 0, so the take-off set above has no effect on height until
    // HopFlight runs.
    query.Set(status.x, status.y, status.z, Vx(), 0.0f, Vz());
    if (RideWall(record, status, query)) return;
    AddMove(status, query);
    bladeX = status.x;
    bladeY = 4.0f;
    bladeZ = status.z;
    BladeEffect(record, status, false);
    record.SetStatus(status);
    UpdateAttachments(record);
}

void DruveskAction::HopFlight(CharaData& record)
{
    CharaStatus status;
    record.GetStatus(status);
    if (status.stateFrame >= 5) {
        // The blade is ended before the fall state is entered; with bladeAlive still set,
        // PostAction would go on flying it as an orphan.
        bladeState = kBladeNone;
        bladeAlive = 0;
        StateFall(record, kStateFall);
        return;
    }
    ApplyFall();
    if (!SpecialAirMove(record, status, 0, false)) return;
    BladeFlies(status, false);
    BladeEffect(record, status, true);
    record.SetStatus(status);
    UpdateAttachments(record);
}

void DruveskAction::BladeFlies(const CharaStatus& /*status*/, bool orphan)
{
    bladeSpeed *= 0.95f;
    // An orphan faster than 15 is cut hard on top of the normal slowing: 20 becomes 19, then
    // 12.35.
    if (orphan && std::fabs(bladeSpeed) > 15.0f) bladeSpeed *= 0.65f;
    // An orphan can come from any phase, so its cell is set from the timer at once. In the hop,
    // cell 3 was already set on leaving the ride and stays until the timer passes 2.
    if (orphan) bladeCell = bladeTimer <= 2 ? 3 : 2;
    else if (bladeTimer > 2) bladeCell = 2;
    if (bladeTimer > 8) bladeCell = 1;
    if (bladeTimer >= 6) {
        // Worked out as a signed int because bladeAlpha is unsigned and would wrap. From 255 at
        // timer 6, ten steps leave 5 and the eleventh, at timer 16, ends the blade.
        const int alpha = static_cast<int>(bladeAlpha) - 25;
        if (alpha < 0) {
            bladeState = kBladeNone;
            bladeAlpha = 0;
            if (orphan) bladeAlive = 0;
        } else {
            bladeAlpha = static_cast<uint16_t>(alpha);
        }
    }
    ++bladeTimer;
    StageMoveQuery query;
    query.Set(bladeX, bladeY, bladeZ, bladeSpeed, 0.0f, 0.0f);
    if (CharaWorld::Get().HitWalls(query) && query.vx != bladeSpeed) {
        // Takes the shortened step up to the wall, then stays there, since a speed of 0 remains 0
        // under the slowing above.
        bladeX += query.vx;
        bladeSpeed = 0.0f;
    } else {
        bladeX += bladeSpeed;
    }
}

// ---- The orphaned blade ----

void DruveskAction::PostAction(CharaData& record)
{
    // A blade still alive outside the air attack was left behind, for instance by a ride that hit
    // a wall. It flies on here each frame, whatever the character does, until BladeFlies clears
    // bladeAlive.
    if (bladeAlive != 0 && record.status.state != kStateAirAttackA) {
        bladeState = kBladeAlone;
        BladeFlies(record.status, true);
        BladeEffect(record, record.status, true);
    }
    CharaGrappleAction::PostAction(record);
}

// ---- Effects ----

void DruveskAction::RideEffect(const CharaData& record, const CharaStatus& status)
{
    CharaEffectSpec e = MoveKit::BodyEffect(record, status, 2, status.x + MoveKit::Forward(status, 42.0f),
                                            status.y - 6.0f, status.z);
    e.life = 1;
    e.fadeStart = 1;
    e.scaleX = std::fabs(bladeSpeed) * 0.04f + 1.0f;
    // Two separate statements fix the order of the random draws; C++ does not fix the order of two
    // calls inside one subtraction. With draws of 0 to 9 the height scale lies between 0.55 and
    // 1.45.
    const int minuend = GameRandom::Next() % 10;
    const int subtrahend = GameRandom::Next() % 10;
    e.scaleY = static_cast<float>(minuend - subtrahend) * 0.05f + 1.0f;
    e.offsetX = MoveKit::Forward(status, -42.0f);
    MoveKit::AddEffect(e);
}

void DruveskAction::BladeEffect(const CharaData& record, const CharaStatus& status, bool fading)
{
    const int frame = status.stateFrame;
    CharaEffectSpec e = MoveKit::BodyEffect(record, status, 2, bladeX + MoveKit::Forward(status, 42.0f),
                                            bladeY - 11.0f, bladeZ);
    e.life = 1;
    e.fadeStart = 1;
    // Fading runs on the body's stateFrame, not on bladeTimer: frame 0 gives 255, frame 5 gives
    // 170, frame 15 and later 0. For an orphan that is the frame of the state the character is in
    // now. The clamp stops a negative value from wrapping in the unsigned cast.
    const uint32_t alpha = fading ? static_cast<uint32_t>(std::max(0, (15 - frame) * 17)) : 255u;
    e.colour = (std::min(alpha, 255u) << 24) | 0x00FFFFFFu;
    e.scaleX = std::fabs(bladeSpeed) * 0.04f + 1.0f;
    const int minuend = GameRandom::Next() % 10;
    const int subtrahend = GameRandom::Next() % 10;
    e.scaleY = static_cast<float>(minuend - subtrahend) * 0.05f + 1.0f;
    if (fading) e.scaleY -= static_cast<float>(frame) * 0.0666f;
    e.offsetX = MoveKit::Forward(status, -42.0f);
    MoveKit::AddEffect(e);
}

// ---- The circle sweep ----

void DruveskAction::StateSpecial64(CharaData& record, int newState)
{
    CharaStatus status;
    if (newState != -1) {
        // The run's speeds are taken before BeginSpecial enters the new state. They go into words
        // 10 and 11, so here word 11 is the depth speed, not the vertical one of the air attack.
        const RunStart run = TakeRunStart(record);
        BeginSpecial(record, status, newState, 46);
        scratch[0] = run.k;
        scratch[kWordFirstId] = MoveKit::NewAttackId();
        scratch[kWordSecondId] = MoveKit::NewAttackId();
        SetScratchFloat(10, run.vx);
        SetScratchFloat(11, run.vz);
    } else {
        BeginSpecial(record, status, -1, 0);
    }
    const int f = status.stateFrame;
    if (f >= 64) {
        record.SetStatus(status);
        StateStand(record, kStateStand);
        return;
    }
    const bool slide = Sliding(status, scratch[0]);
    if (!SpecialGroundMove(record, status, slide ? ScratchFloat(10) : 0.0f, slide ? ScratchFloat(11) : 0.0f, true))
        return;
    if (f == 14) {
        MoveKit::PlaySE(55);
        MoveKit::PlaySE(4);
    }
    if (f >= 14 && f <= 34) {
        for (int i = 0; i < 5; ++i) {
            // Each frame places five boxes 5 degrees apart, and the next frame starts where this
            // one ended. Facing nonzero, frame 14 covers -20 to 0 degrees and frame 15 covers 0 to
            // 20; the other facing runs the opposite way.
            const int steps = status.facing != 0 ? i + 4 * f - 60 : 4 * (15 - f) - i;
            const float a = static_cast<float>(steps * 5) * kDegree;
            // The boxes lie on an ellipse, wide in x and flat in depth, so 0 degrees is 54.25 to
            // the lower z side and 90 degrees is 223.125 to the right.
            const float sx = 223.125f * std::sin(a);
            const float cz = 54.25f * std::cos(a);
            MoveKit::MoveAttack spec;
            spec.rating = kRatingAttack;
            // The direction is already in the angle, so the box must not be mirrored again.
            spec.mirror = false;
            spec.x1 = -17.0f;
            spec.x2 = 17.0f;
            spec.y1 = f >= 31 ? -40.0f : -20.0f;
            spec.y2 = -10.0f;
            spec.z1 = -16.0f;
            spec.z2 = 16.0f;
            spec.factor = f >= 31 ? 1.5f : 2.5f;
            spec.launch = 1;
            spec.flyingKind = 4;
            spec.effectKind = 1;
            spec.knockBackX = 0.0f;
            spec.knockBackY = -4.5f;
            // From frame 31, at 320 degrees, the sweep's second part takes over with its own id, a
            // taller box and a lower factor. It also carries the first part's id in lockKeys.
            spec.id = f >= 31 ? scratch[kWordSecondId] : scratch[kWordFirstId];
            if (f <= 24) spec.victimDefenceMode = 3;
            if (f >= 31) spec.hitRule = 2;
            AttackData* attack = MoveKit::MakeAttackAt(*this, record, status, spec, status.x + sx, status.y, status.z - cz);
            attack->counterProof = 1;
            if (f >= 31) attack->lockKeys[0] = static_cast<uint16_t>(scratch[kWordFirstId]);
            AttackList::GetInstance()->Add(attack);
        }
    }
    if (f >= 14 && f <= 37) {
        CharaEffectSpec e = MoveKit::BodyEffect(record, status, 0, status.x, status.y - 20.0f, status.z);
        e.colour = 0x54FFFFFF;
        e.life = 3;
        e.fadeStart = 1;
        e.transformOrder = 1;
        e.scaleX = 4.375f;
        e.scaleY = 1.00625f;
        e.pivotX = 64.0f;
        e.pivotY = 64.0f;
        // About -77 degrees, already in radians, which tips the round sprite over to match the
        // flat ellipse of the boxes.
        e.tilt = -std::atan2(5.0f, 1.15f);
        // Turns 20 degrees a frame, the same pace as the boxes: facing nonzero, frame 14 gives -80
        // degrees and frame 15 gives -60.
        const int turn = status.facing != 0 ? f - 10 : 10 - f;
        e.angle = (-160.0f + static_cast<float>(turn * 20)) * kDegree;
        MoveKit::AddEffect(e);
    }
    record.SetStatus(status);
    UpdateAttachments(record);
}

// ---- Drawing ----

bool DruveskAction::FloorUnderBlade() const
{
    CharaWorld& world = CharaWorld::Get();
    StageMoveQuery ray;
    // The probe starts 4 above the blade, which is height 0 for a blade resting at 4. One side
    // with floor is enough.
    ray.SetDownRay(bladeX + 6.0f, bladeY - 4.0f, bladeZ);
    if (!world.IsOnFloor(ray)) return true;
    ray.SetDownRay(bladeX - 6.0f, bladeY - 4.0f, bladeZ);
    return !world.IsOnFloor(ray);
}

bool DruveskAction::DrawBlade(CharaData& record, CharaCamera camera, bool shadow)
{
    if (bladeState == kBladeNone) return false;
    const TexData* pair = bladeFacing != 0 ? record.GetSpriteSet2() : record.GetSpriteSet();
    if (pair == nullptr || pair[0].texture == nullptr) {
        MoveKit::ReportMissingSheet(record.param.charaId, bladeFacing != 0 ? 1 : 0);
        return false;
    }
    // What the probe changes is the drawing's own: the blade's simulated place stays as it is.
    const bool floor = FloorUnderBlade();
    float y = bladeY;
    uint16_t cell = bladeCell;
    // Without floor the blade is drawn 20 below the body, the offset AirDive uses, and it casts no
    // shadow.
    if (!floor) {
        y = record.status.y + 20.0f;
        cell = 0;
    }
    const SpriteDesc desc = MoveKit::SheetRect(pair[0], 128.0f * static_cast<float>(cell), 955.0f, 128.0f, 41.0f);
    const uint32_t mode = RenderClass::kCentreX | RenderClass::kBottom;
    if (!shadow) {
        MoveKit::DrawLooseCell(desc, pair[0], bladeAlpha, bladeX, y, bladeZ, camera, mode);
        return false;
    }
    if (!floor) return false;
    MoveKit::DrawLooseCellShadow(desc, pair[0], bladeAlpha, bladeY, bladeX, bladeZ, camera, 26.0f, mode);
    return false;
}

bool DruveskAction::DrawAfterBody(CharaData& record, CharaCamera camera) { return DrawBlade(record, camera, false); }

bool DruveskAction::DrawShadow(CharaData& record, CharaCamera camera)
{
    DrawBlade(record, camera, true);
    return false;
}
