// Character 17: the jump images, the charged attack A with its leaping double and shot, the sweep, drawing.
#include "moves/LisrecAction.h"

#include <algorithm>
#include <cmath>

#include "arms/ArmsList.h"
#include "arms/LisrecMEClass.h"
#include "chara/AttackList.h"
#include "chara/CharaManager.h"
#include "chara/CharaWorld.h"
#include "chara/HitRect.h"
#include "platform/SoundManager.h"

namespace {

void PlaySE(int slot) { SoundManager::GetInstance()->PlaySE(slot, 0); }

}  // namespace

// ---- Jump images ----

void LisrecAction::StateJumpStart(CharaData& record, int newState)
{
    // The take-off point is recorded on the running frames, not on entry, and before the base
    // step. Each frame overwrites the last, so the point kept is that of the final take-off frame.
    // A nonzero scratch[1] picks the mirror image, zero the standing one, which the main body
    // alone receives.
    if (newState == -1) {
        const CharaStatus& s = record.status;
        if (scratch[1] != 0) {
            doubleX = s.x;
            doubleY = s.y;
            doubleZ = s.z;
            mirrorTimer = kImageFrames;
        } else if (MoveKit::IsMainBody(s)) {
            standTimer = kImageFrames;
            doubleX = s.x;
            doubleY = s.y;
            doubleZ = s.z;
            doubleFrame = 0;
        }
    }
    CharaGrappleAction::StateJumpStart(record, newState);
}

// Negative speed is upwards. While the body rises faster than 0.5 a running image timer is
// refilled to its full length, so the fade starts near the top of the jump. A timer that is
// already zero is not restarted here.
void LisrecAction::StateJump(CharaData& record, int newState)
{
    const bool rising = Vy() < -0.5f;
    if (mirrorTimer != 0 && rising) mirrorTimer = kImageFrames;
    if (standTimer != 0) {
        if (rising) standTimer = kImageFrames;
        doubleFrame++;
    }
    CharaGrappleAction::StateJump(record, newState);
}

// The three image timers age here, after the state handlers have had their chance to refill them.
// A handler that stops refilling therefore lets its image fade out by itself.
void LisrecAction::PostAction(CharaData& record)
{
    if (mirrorTimer != 0) mirrorTimer--;
    if (standTimer != 0) standTimer--;
    if (leapTimer != 0) leapTimer--;
    CharaGrappleAction::PostAction(record);
}

// ---- Drawing the images ----

void LisrecAction::DrawImage(CharaData& record, CharaCamera camera, uint8_t facing, int16_t motion, uint16_t timer,
                             float x, float y, float z, uint16_t imageTimer)
{
    // The image is drawn by lending the record a false pose: status is copied, overwritten, drawn
    // and put back. The restore must stay on every path out, or the body itself would jump to the
    // image's place.
    CharaStatus& s = record.status;
    const CharaStatus kept = s;
    // The timer sets how much alpha is taken off. At 10 nothing is subtracted, at 5 it is 127,
    // leaving an opaque body's image at 128. At 11 the term turns negative and would push alpha to
    // 280, which is why the clamp follows.
    int alpha = static_cast<int>(s.colour >> 24) - TruncToInt(255.0f - 25.5f * static_cast<float>(imageTimer));
    alpha = std::clamp(alpha, 0, 255);
    const uint32_t colour = (s.colour & 0x00FFFFFFu) | static_cast<uint32_t>(alpha) << 24;
    s.facing = facing;
    s.motion = motion;
    s.motionTimer = timer;
    s.x = x;
    s.y = y;
    s.z = z;
    // Drawn as a body standing there would be, the cell's offset included: a mirror image then
    // mirrors the figure exactly about the take-off point, and a double lines up with its pose.
    CharaManager::DrawBodySprite(record, camera, colour, record.transform.get(), 0.0f, 0.0f);
    s = kept;
}

// The double's pose follows from its own frame count and height, not from the body's state. With 4
// jump frames, frame 2 shows motion 3 at timer 2, and frame 6 above the floor shows motion 4 at
// timer 2. Back on the floor it shows motion 5 on the body's own timer.
void LisrecAction::DrawLeapingDouble(CharaData& record, CharaCamera camera)
{
    const CharaStatus& s = record.status;
    const int jumpFrames = GetJumpFrames(record, record.param.ratings[5], s, 0);
    int16_t motion = 5;
    uint16_t timer = s.motionTimer;
    if (doubleFrame < jumpFrames) {
        motion = 3;
        timer = doubleFrame;
    } else if (doubleY < doubleFloor) {
        motion = 4;
        timer = static_cast<uint16_t>(doubleFrame - jumpFrames);
    }
    DrawImage(record, camera, s.facing, motion, timer, doubleX, doubleY, doubleZ, leapTimer);
}

// The mirror image is reflected about the recorded take-off x: from 100, a body at 130 has its
// image at 70, facing the other way. The leaping double is drawn in this pass when the body's z is
// not smaller than its own.
bool LisrecAction::DrawBody(CharaData& record, CharaCamera camera)
{
    const CharaStatus& s = record.status;
    if (mirrorTimer != 0) {
        DrawImage(record, camera, s.facing != 0 ? 0 : 1, s.motion, s.motionTimer, 2.0f * doubleX - s.x, s.y, s.z,
                  mirrorTimer);
    } else if (leapTimer != 0 && !(s.z < doubleZ)) {
        DrawLeapingDouble(record, camera);
    }
    return false;
}

// The z test is the opposite of the one in DrawBody, so the leaping double lands in one of the two
// passes, over or under the body, and not in both.
bool LisrecAction::DrawAfterBody(CharaData& record, CharaCamera camera)
{
    const CharaStatus& s = record.status;
    if (standTimer != 0) {
        DrawImage(record, camera, s.facing, 44, doubleFrame, doubleX, doubleY, doubleZ, standTimer);
    } else if (leapTimer != 0 && s.z < doubleZ) {
        DrawLeapingDouble(record, camera);
    }
    return false;
}

// ---- Sprites ----

// ---- Attack A: the charged shot with the leaping double ----

void LisrecAction::StateAttackA(CharaData& record, int newState)
{
    CharaStatus status;
    if (!BeginChargedAttack(record, status, newState, 44, true, false, kShotKind)) return;
    // On entry the double starts exactly on the body and remembers that height as its floor. Its
    // depth speed is fixed here from the up or down key held at this moment; later key changes do
    // not alter it.
    if (newState != -1) {
        const uint16_t input = record.inputHistory[0];
        doubleX = status.x;
        doubleY = status.y;
        doubleZ = status.z;
        doubleFloor = status.y;
        doubleFrame = 0;
        SetScratchFloat(kWordDoubleVy, -4.2f);
        SetScratchFloat(kWordDoubleVz, (input & kInputUp) != 0 ? -0.75f : ((input & kInputDown) != 0 ? 0.75f : 0.0f));
        SetScratchFloat(kWordDoubleVx, 0.0f);
    }
    if (status.stateFrame == 4) noJump = 1;
    float m[3];
    ChargedMotion(status, m);
    // The double shares the body's sideways and depth motion in the attack, on top of its own
    // leap. The vertical part m[1] is not passed on.
    doubleX += m[0];
    doubleZ += m[2];
    StageMoveQuery query;
    if (!ChargedMove(record, status, m, query)) return;
    if (scratch[kWordCharge] == 1) {
        // When ShootSpecial returns true it has already entered the stand on the record. Storing
        // the local status after that would overwrite the new state, so the handler leaves at
        // once.
        if (ShootSpecial(status, record)) return;
        LeapStep(record, status);
    } else if (!ChargedPunch(record, status, 5.0f)) {
        return;
    }
    AddMove(status, query);
    record.SetStatus(status);
}

void LisrecAction::LeapStep(CharaData& record, const CharaStatus& status)
{
    float vy = ScratchFloat(kWordDoubleVy);
    // The image timer is held full only while the charge is still being held and the double is off
    // its floor and rising. Releasing the button or nearing the top starts the fade.
    if (scratch[kWordPhase] == 0 && doubleY != doubleFloor && vy < -0.5f) leapTimer = kImageFrames;
    doubleFrame++;
    const int jumpFrames = GetJumpFrames(record, record.param.ratings[5], status, 0);
    // The double stays on its floor for the body's own number of jump frames, then starts to
    // climb.
    if (doubleFrame <= jumpFrames) return;
    vy = GetFallSpeed(doubleFrame + scratch[kWordK] - 1, vy, 5);
    SetScratchFloat(kWordDoubleVy, vy);
    doubleY += vy;
    doubleZ += ScratchFloat(kWordDoubleVz);
    // Landing pins the double to its floor and stops its depth speed. The sideways speed is worked
    // out only in the air, from the current keys.
    if (doubleY > doubleFloor) {
        doubleY = doubleFloor;
        SetScratchFloat(kWordDoubleVz, 0.0f);
    } else {
        const float vx = GetJumpSpeed(record.inputHistory.data(), ScratchFloat(kWordDoubleVx), vy,
                                      ScratchFloat(kWordDoubleVz), 0);
        SetScratchFloat(kWordDoubleVx, vx);
        doubleX += vx;
    }
}

// Runs in two phases. In phase 0 holding A keeps charging and allows turning; the release decides
// between shot and punch. In phase 1 the state frame counts from the release, the shot leaves on
// frame 2 and the stand is entered on frame 22.
bool LisrecAction::ShootSpecial(CharaStatus& status, CharaData& record)
{
    const int f = status.stateFrame;
    const uint16_t input = record.inputHistory[0];
    if (scratch[kWordPhase] == 0) {
        if ((input & kInputA) != 0) {
            if ((input & kInputLeft) != 0) SetFacing(status, 0);
            if ((input & kInputRight) != 0) SetFacing(status, 1);
            if (f == 24) {
                GrowingSprite(record, 3, status.facing, status.x + MoveKit::Forward(status, -10.0f),
                              status.y - 53.0f, status.z + 3.0f, 25, 10, 0.02f, 0.02f);
                PlaySE(52);
            }
            return false;
        }
        status.motion = 45;
        // A release on frame 25 or later becomes the shot. On frame 24 it still clears the charge
        // word, which sends StateAttackA to the punch from the next frame on. Both ways restart
        // the frame counters.
        if (f >= 25) {
            scratch[kWordPhase] = 1;
        } else {
            scratch[kWordCharge] = 0;
            if (f >= 10) {
                SetScratchFloat(10, 0.0f);
                SetScratchFloat(11, 0.0f);
            }
            status.motion = 6;
        }
        status.stateFrame = 0;
        status.motionTimer = 0;
        return false;
    }
    if (f == 2) {
        auto shot = std::make_unique<LisrecMEClass>();
        shot->kind = kShotKind;
        shot->power = 9;
        shot->gripX = 0;
        shot->strength = 1;
        shot->bodyBox = {-12, -8, 8, 8};
        shot->vx = MoveKit::Forward(status, 7.0f);
        shot->vy = 0.0f;
        shot->vz = 0.0f;
        shot->facing = status.facing;
        shot->x = status.x;
        shot->y = status.y - 31.0f;
        shot->z = status.z;
        shot->angle = 0.0f;
        shot->transform.angle = 0.0f;
        shot->transform.pivotX = 0.0f;
        shot->transform.pivotY = 0.0f;
        shot->moving = 1;
        shot->attacking = 1;
        shot->launchPending = 1;
        shot->owner = static_cast<uint16_t>(record.param.team);
        shot->owner2 = static_cast<uint16_t>(record.param.subBody);
        shot->throwRating = static_cast<int16_t>(record.param.ratings[3]);
        shot->damage = 4.0f;
        shot->attackId = AttackList::GetInstance()->NextId();
        shot->effectSet = record.effectSets[0].get();
        // The list takes ownership here, so every field of the shot has to be set before this
        // call.
        ArmsList::GetInstance()->Add(std::move(shot));
        PlaySE(3);
        GrowingSprite(record, 3, status.facing, status.x + MoveKit::Forward(status, 21.0f), status.y - 52.0f,
                      status.z + 17.0f, 30, 10, 0.018f, 0.05f);
    }
    if (f >= 22) {
        StateStand(record, kStateStand);
        return true;
    }
    return false;
}

// ---- The somersault sweep ----

void LisrecAction::StateAirAttackA(CharaData& record, int newState)
{
    // Only a main body in a straight jump, with scratch[1] at zero, turns the air attack into the
    // sweep. Other cases keep the common air attack.
    if (newState != -1 && MoveKit::IsMainBody(record.status) && record.status.state == kStateJump && scratch[1] == 0) {
        StateSpecial58(record, 58, nullptr);
        return;
    }
    CharaGrappleAction::StateAirAttackA(record, newState);
}

void LisrecAction::StateSpecial58(CharaData& record, int newState, CharaData*)
{
    CharaStatus status;
    if (BeginSpecial(record, status, newState, 46, kEntryAirborne)) {
        SetVelocity(0.0f, -3.2f, 0.0f);
        // One attack id is drawn on entry and reused by the attacks of frames 8 to 20, so they all
        // count under the same id.
        scratch[0] = MoveKit::NewAttackId();
        noJump = 1;
    }
    ApplyFall();
    if (!SpecialFallFrame(record, status)) return;
    const int f = status.stateFrame;
    if (f >= 8 && f <= 20) {
        // The angle rests at -45 degrees up to frame 10, then gains 28 a frame: frame 15 gives 95
        // and frame 20 gives 235. The blow thus circles through height and depth, with a radius of
        // 42 around a point 43 above status.y.
        const float a = static_cast<float>(f < 10 ? -45 : 28 * f - 325) * 0.017453292f;
        const float c = std::cos(a);
        const float px = status.x + MoveKit::Forward(status, 3.0f);
        const float py = status.y - 43.0f - 42.0f * c;
        const float pz = status.z + 42.0f * std::sin(a);
        MoveKit::MoveAttack s;
        s.id = scratch[0];
        s.rating = 0;
        s.factor = 2.5f;
        s.x1 = -22.0f;
        s.x2 = 22.0f;
        // The box is 56 high and centred on -42 * c - 43, the same height as the sprite, so it
        // moves up and down with it.
        s.y1 = -42.0f * c - 71.0f;
        s.y2 = -42.0f * c - 15.0f;
        s.launch = 1;
        s.flyingKind = 3;
        s.effectKind = 1;
        s.knockBackX = 0.0f;
        s.knockBackY = 6.2f;
        AttackData* rec = PostAttack(record, status, s);
        rec->bounceSpeed = -4.65f;
        for (int k = 0; k < 2; ++k) {
            CharaEffectSpec e;
            e.sheets = record.effectSets[0].get();
            e.sheetCount = 1;
            e.animIndex = k == 0 ? 5 : 4;
            e.mirror = status.facing;
            e.x = px;
            e.y = py;
            e.z = pz;
            e.life = 1;
            e.fadeStart = 1;
            e.pivotX = 31.0f;
            e.pivotY = 31.0f;
            // The second sprite flickers through 160, 192, 224 and 255. Without the limit the last
            // step would be 256, which shifts out of the 32 bits and leaves alpha 0.
            const uint32_t alpha = k == 0 ? 255u : static_cast<uint32_t>(std::min(255, (f % 4 + 5) * 32));
            e.colour = alpha << 24 | 0x00FFFFFFu;
            CharaWorld::Get().AddEffect(e);
        }
        if (f == 10) PlaySE(4);
    }
    record.SetStatus(status);
}
