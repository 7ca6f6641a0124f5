// Character 27: the gauge and its aura, attack A with the star, the wand swings, the rising strike.
#include "moves/HelwyAction.h"

#include <algorithm>
#include <cmath>

#include "arms/ArmsList.h"
#include "arms/HelwyStarBulletClass.h"
#include "arms/OharaiClass.h"
#include "arms/RiceBulletClass.h"
#include "chara/AttackList.h"
#include "chara/CharaManager.h"
#include "chara/CharaWorld.h"
#include "platform/RenderClass.h"
#include "platform/SoundManager.h"

namespace {

// Runs the gauge, the star attack and the rising strike of one character. A state method is
// entered with a newState other than -1 and then continued with -1; it works on a copy of the
// status and writes it back at the end, unless a helper has already moved the character to another
// state. What has to last between frames, such as charge level, glow size and attack id, lives in
// the scratch words, which the different attacks reuse. A full gauge is a condition of the special
// command, and it runs out unless it is raised again in time.
void PlaySE(int slot) { SoundManager::GetInstance()->PlaySE(slot, 0); }
void StopSE(int slot) { SoundManager::GetInstance()->StopSE(slot); }

constexpr float kDegree = 0.017453292f;
constexpr uint16_t kWandKind = 6;

bool HoldsWand(const CharaData& record) { return record.heldArms != nullptr && record.heldArms->kind == kWandKind; }

}  // namespace

// ---- The gauge ----

void HelwyAction::PostAction(CharaData& record)
{
    // The gauge is handled on a copy, which must be written back before the base PostAction runs,
    // because that call gets the record and not the copy.
    CharaStatus status;
    record.GetStatus(status);
    if (status.gauge >= MoveKit::kGaugeFull) {
        fullTimer++;
        // On the 900th full call without a raise the gauge drops to 16 and the aura is started
        // with 16 frames.
        if (fullTimer >= kFullFrames) {
            status.gauge = 16;
            fullTimer = 0;
            auraTimer = 16;
        }
        // A raise while the gauge is full restarts the countdown and tints the body for 24 frames.
        // It is tested after the expiry, so a raise on the expiring frame does not undo the drop
        // to 16.
        if (status.gaugeRaised != 0) {
            fullTimer = 0;
            status.tintColour = 0x0080FF80u;
            status.tintTimer = 24;
        }
    } else {
        fullTimer = 0;
        // The aura runs down only while the gauge is below full, which takes 16 calls if it stays
        // there.
        if (auraTimer > 0) auraTimer--;
    }
    // The first call fills the gauge, whatever the timer code above decided on that call.
    if (startFull != 0) {
        status.gauge = MoveKit::kGaugeFull;
        startFull = 0;
    }
    // Cleared on each call, so one raise restarts the countdown once.
    status.gaugeRaised = 0;
    record.SetStatus(status);
    CharaGrappleAction::PostAction(record);
}

int HelwyAction::DrawGauge(CharaData& record, CharaCamera, int index)
{
    MoveKit::DrawGaugeCells(record, index, record.status.gauge, 6, 7, 8);
    return 0;
}

bool HelwyAction::DrawTopLayer(CharaData& record, CharaCamera camera)
{
    if (auraTimer == 0) return false;
    const CharaStatus& s = record.status;
    // As auraTimer falls from 16, grow rises from 0: the sprite starts at the body's size and
    // swells while it fades. With an opaque body, timer 16 gives alpha 16 * 255 / 30 = 136; timer
    // 1 gives alpha 8 and a width scale 1.8 above the body's.
    const float grow = static_cast<float>(16 - auraTimer);
    Transform2D t;
    // A record may have no transform; scale 1 and angle 0 then stand in for it.
    const Transform2D* body = record.transform.get();
    t.scaleX = (body != nullptr ? body->scaleX : 1.0f) + 0.12f * grow;
    t.scaleY = (body != nullptr ? body->scaleY : 1.0f) + 0.04f * grow;
    t.angle = body != nullptr ? body->angle : 0.0f;
    t.pivotFlags = 3;  // about the cell's centre
    t.orderFlags = 1;
    const uint32_t alpha = static_cast<uint32_t>(TruncToInt(static_cast<float>(auraTimer) *
                                                            static_cast<float>(s.colour >> 24) / 30.0f));
    RenderClass* r = RenderClass::GetInstance();
    r->SetBlendMode(2);
    // Just behind the body's own depth: it glows around the figure and does not cover it. The cell's
    // own offset is kept, so that the aura stays centred on the figure in a frame drawn off its feet.
    CharaManager::DrawBodySprite(record, camera, alpha << 24 | 0x10C010u, &t, 0.0f, 0.0f, -0.1f);
    // The render object is shared, so the mode is put back to 1 before anything else is drawn.
    r->SetBlendMode(1);
    return false;
}

// ---- Gauge items ----

void HelwyAction::CheckOwnHit(CharaData& record)
{
    // scratch[1] holds the strike's id only in state 58; the vortex keeps its own id in the same
    // word, hence the state test.
    if (record.status.state == 58) {
        uint16_t hits[3];
        MoveKit::OwnAttackHit(scratch[1], hits);
        const CharaStatus& s = record.status;
        for (uint16_t h : hits) {
            // Places without a hit hold kNoEntry. Each real entry throws its own batch, 48 units
            // in front of her.
            if (h == kNoEntry) continue;
            MoveKit::ThrowGaugeItems(4, kGaugeCell, record.param.team, record.effectSets[0].get(),
                                     s.x + MoveKit::Forward(s, 48.0f), s.y, s.z);
        }
    }
    CharaGrappleAction::CheckOwnHit(record);
}

void HelwyAction::OnVictimDown(int victimTeam, int attackerTeam)
{
    CharaManager* cm = CharaManager::GetInstance();
    const CharaData* victim = cm->GetData(victimTeam);
    const CharaData* own = cm->GetData(attackerTeam);
    // Without both records nothing is thrown. The items start at the victim's position but carry
    // the attacker's team and sheet.
    if (victim == nullptr || own == nullptr) return;
    MoveKit::ThrowGaugeItems(2, kGaugeCell, own->param.team, own->effectSets[0].get(), victim->status.x,
                             victim->status.y, victim->status.z);
}

// ---- Commands ----

int HelwyAction::CheckSpecialCommand(CharaData& record, CharaStatus& status, const uint16_t* history, int requested)
{
    // The refusals return -1: not the main body, a held item other than the wand, or a gauge below
    // full. Only then is the input history looked at.
    if (!MoveKit::IsMainBody(status)) return -1;
    if (record.heldArms != nullptr && record.heldArms->kind != kWandKind) return -1;
    if (status.gauge < MoveKit::kGaugeFull) return -1;
    return CheckDownDownCommand(status, history, requested, 1);
}

void HelwyAction::StateAttackA2(CharaData& record, int newState)
{
    // ForwardAttackA2 gets the first try; the base version runs when it returns false.
    if (!MoveKit::ForwardAttackA2(*this, record, newState)) CharaGrappleAction::StateAttackA2(record, newState);
}

void HelwyAction::StateWeaponSwing(CharaData& record, int newState)
{
    // Only the entry is redirected, and only with an uncharged wand. A charged wand, a failed cast
    // and the frames after the entry go to the base swing.
    if (newState != -1 && MoveKit::IsMainBody(record.status) && HoldsWand(record)) {
        const auto* wand = dynamic_cast<const OharaiClass*>(record.heldArms);
        if (wand != nullptr && wand->charged == 0) {
            StateAttackA(record, newState);
            return;
        }
    }
    CharaGrappleAction::StateWeaponSwing(record, newState);
}

void HelwyAction::StateWeaponSwingAir(CharaData& record, int newState)
{
    // In the air the wand's charge does not matter: entering a swing with one starts the star
    // attack.
    if (newState != -1 && MoveKit::IsMainBody(record.status) && HoldsWand(record)) {
        StateAttackA(record, newState);
        return;
    }
    CharaGrappleAction::StateWeaponSwingAir(record, newState);
}

// ---- Attack A: the star ----

void HelwyAction::StateAttackA(CharaData& record, int newState)
{
    CharaStatus status;
    if (!BeginChargedAttack(record, status, newState, 45, record.heldArms == nullptr)) return;
    // The weapon flag is taken once on entry, so the charge keeps its form even if the held item
    // changes later. The scale of 0.2 is what the glow grows to before frame 20.
    if (newState != -1) {
        SetScratchFloat(kWordGlow, 0.0f);
        SetScratchFloat(kWordStarScale, 0.2f);
        scratch[kWordLevel] = 0;
        scratch[kWordWeapon] = record.heldArms != nullptr ? 1 : 0;
    }
    if (status.stateFrame == 4) noJump = 1;
    float m[3];
    ChargedMotion(status, m);
    StageMoveQuery query;
    if (!ChargedMove(record, status, m, query)) return;
    // The branch is chosen anew each frame: ShootStar clears kWordCharge on an early release, and
    // the next frame goes on as a punch. Once ShootStar reports the stand, the copy must not be
    // written back, or it would overwrite the new state.
    if (scratch[kWordCharge] == 1) {
        if (ShootStar(status, record)) return;
    } else if (!ChargedPunch(record, status)) {
        return;
    }
    AddMove(status, query);
    record.SetStatus(status);
    UpdateAttachments(record);
}

CharaEffectSpec HelwyAction::Sprite(const CharaData& record, int16_t anim, float x, float y, float z, int16_t life,
                                    int16_t fade) const
{
    CharaEffectSpec e;
    // The sheet pointer is borrowed; the record's effect set keeps ownership.
    e.sheets = record.effectSets[0].get();
    e.sheetCount = 1;
    e.animIndex = anim;
    e.mirror = record.status.facing;
    e.x = x;
    e.y = y;
    e.z = z;
    e.life = life;
    e.fadeStart = fade;
    return e;
}

void HelwyAction::ChargeGlow(const CharaData& record, const CharaStatus& status, bool started)
{
    CharaWorld& w = CharaWorld::Get();
    const int f = status.stateFrame;
    const float glow = ScratchFloat(kWordGlow);
    const float turn = status.facing != 0 ? -1.0f : 1.0f;
    // Places a sprite at the spot from which ThrowStar launches the star, so that glow and star
    // line up. Its life is 1, so it has to be added again on each frame of the charge.
    auto at = [&](float scale, float angle, uint32_t colour) {
        CharaEffectSpec e = Sprite(record, 0, status.x + MoveKit::Forward(status, -4.0f), status.y - 82.0f,
                                   status.z + 1.0f, 1, 1);
        e.pivotX = 64.0f;
        e.pivotY = 64.0f;
        e.scaleX = scale;
        e.scaleY = scale;
        e.angle = angle;
        e.colour = colour;
        w.AddEffect(e);
    };
    if (scratch[kWordWeapon] == 0) {
        // The turn goes 0, 14.4, 28.8, 43.2, 57.6 degrees and then back to 0 in place of 72, a
        // fifth of a circle.
        const float a = (f >= 15 && f <= 35 && !started) ? static_cast<float>((f - 15) % 5) * 14.4f * kDegree * turn : 0.0f;
        at(glow, a, 0xFFFFFFFFu);
        // An echo swells and fades on four frames out of five. At frame 22, m is 2, which gives
        // glow + 0.24 and alpha 78; frame 24 has no echo.
        if (f >= 20 && f <= 39 && (f - 20) % 5 < 4 && !started) {
            const int m = (f - 20) % 5;
            at(glow + 0.12f * static_cast<float>(m), 0.0f, static_cast<uint32_t>(128 - 25 * m) << 24 | 0x00FFFFFFu);
        }
        return;
    }
    // The weapon charge is shorter: it turns up to frame 10, sends out one echo whose alpha falls
    // from 128 at frame 10 to 18 at frame 15, and then holds at 0.8.
    if (f <= 15) {
        at(glow, f <= 10 ? static_cast<float>(f % 5) * 14.4f * kDegree * turn : 0.0f, 0xFFFFFFFFu);
        if (f >= 10) at(glow + 0.13f * static_cast<float>(f - 10), 0.0f,
                        static_cast<uint32_t>(128 - 22 * (f - 10)) << 24 | 0x00FFFFFFu);
    } else {
        at(0.8f, 0.0f, 0xFFFFFFFFu);
    }
}

void HelwyAction::ThrowStar(const CharaData& record, const CharaStatus& status, uint16_t charge, float scale,
                            bool special)
{
    static constexpr float kDamage[4] = {20.0f, 24.0f, 28.0f, 32.0f};
    auto star = std::make_unique<HelwyStarBulletClass>();
    // The box grows with the level: half a side is 8 at level 0 and 26 at level 3.
    const int32_t half = 8 + 6 * static_cast<int32_t>(charge);
    star->kind = 50;
    star->charge = charge;
    star->bodyBox = {-half, -half, half, half};
    star->strength = 1;
    // A level above 3 takes the last entry, which keeps the index inside the table.
    star->damage = kDamage[charge < 4 ? charge : 3];
    star->attackId = static_cast<uint16_t>(scratch[kWordId]);
    star->attacking = 1;
    star->moving = 1;
    star->animation = 0;
    star->vx = status.facing != 0 ? -0.4f : 0.4f;
    star->vy = 5.5f;
    star->vz = 0.0f;
    star->facing = status.facing;
    star->x = status.x + (status.facing != 0 ? -4.0f : 4.0f);
    star->y = status.y - 82.0f;
    star->z = status.z;
    star->transform.angle = 0.0f;
    star->transform.pivotX = 64.0f;
    star->transform.pivotY = 64.0f;
    star->transform.scaleX = scale;
    star->transform.scaleY = scale;
    if (special) star->specialThrow = 1;
    star->owner = static_cast<uint16_t>(record.param.team);
    star->owner2 = static_cast<uint16_t>(record.param.subBody);
    ArmsList* list = ArmsList::GetInstance();
    // Serial and sheet are set before the move, since Add takes the star over and leaves this
    // pointer empty.
    star->serial = list->TakeSerial();
    star->effectSet = record.effectSets[0].get();
    list->Add(std::move(star));
    // Ends the charging sound that ShootStar started, then plays the throw.
    StopSE(60);
    PlaySE(61);
}

bool HelwyAction::ShootStar(CharaStatus& status, CharaData& record)
{
    const uint16_t input = record.inputHistory[0];
    const bool held = (input & kInputA) != 0;
    const bool wand = scratch[kWordWeapon] != 0;
    int f = status.stateFrame;
    bool started = false;
    if (scratch[kWordPhase] == 0) {
        if (!wand) {
            // The level is settled before the button is read, so the frame of the release still
            // counts. Letting go at frame 27 gives level 1 and scale 0.5, hence damage 24 and a
            // box half-size of 14. Frames 20 to 24 enlarge the star but leave the level at 0.
            if (f >= 35) {
                scratch[kWordLevel] = 3;
                SetScratchFloat(kWordStarScale, 0.8f);
            } else if (f >= 30) {
                scratch[kWordLevel] = 2;
                SetScratchFloat(kWordStarScale, 0.65f);
            } else if (f >= 25) {
                scratch[kWordLevel] = 1;
                SetScratchFloat(kWordStarScale, 0.5f);
            } else if (f >= 20) {
                SetScratchFloat(kWordStarScale, 0.35f);
            }
            // While the button is held she can turn; with both directions down the right one wins,
            // because it is tested last. Frame 120 ends the charge even if the button is still
            // held.
            if (held && f < 120) {
                if ((input & kInputLeft) != 0) SetFacing(status, 0);
                if ((input & kInputRight) != 0) SetFacing(status, 1);
            } else {
                status.motion = 46;
                // Too short for a star: clearing kWordCharge hands the following frames to
                // ChargedPunch, and motion 6 replaces the 46 just set.
                if (f < 20) {
                    scratch[kWordCharge] = 0;
                    if (status.airborne == 0 && f >= 10) {
                        SetScratchFloat(10, 0.0f);
                        SetScratchFloat(11, 0.0f);
                    }
                    status.motion = 6;
                    StopSE(60);
                } else {
                    scratch[kWordPhase] = 1;
                    started = true;
                }
                status.stateFrame = 0;
                status.motionTimer = 0;
                // The local frame follows the reset, so the sound and glow tests below do not act
                // on the old number.
                f = 0;
            }
            if (f == 7) PlaySE(60);
            // The glow nears the star's scale by at most 0.06 a frame: from 0.2 at frame 19 to
            // 0.26, 0.32 and 0.35 at frames 20 to 22. An early release has cleared kWordCharge and
            // draws none.
            if (scratch[kWordCharge] == 1 && (f > 5 || started)) {
                SetScratchFloat(kWordGlow, std::min(ScratchFloat(kWordGlow) + 0.06f, ScratchFloat(kWordStarScale)));
                ChargeGlow(record, status, started);
            }
            return false;
        }
        if (f == 0) PlaySE(60);
        // Reaches the full 0.8 at frame 7.
        if (f <= 15) SetScratchFloat(kWordGlow, std::min(ScratchFloat(kWordGlow) + 0.1f, 0.8f));
        ChargeGlow(record, status, false);
        // A release before frame 15 is not lost: if the button stays up, the test passes at frame
        // 15, so a short tap still throws.
        if ((!held || f >= 120) && f >= 15) {
            status.motion = 46;
            scratch[kWordPhase] = 1;
            status.stateFrame = 0;
            status.motionTimer = 0;
        } else {
            if ((input & kInputLeft) != 0) SetFacing(status, 0);
            if ((input & kInputRight) != 0) SetFacing(status, 1);
        }
        return false;
    }
    // The throw ends at frame 23. On the ground she stands; in the air the state goes on with the
    // landing word set and the motion timer pinned at 17.
    if (f >= 23) {
        if (status.airborne == 0) {
            StateStand(record, kStateStand);
            return true;
        }
        scratch[kWordLand] = 1;
        status.motionTimer = 17;
    }
    // The star leaves on frame 1 of phase 1. With a weapon it has level 3 and scale 0.8 however
    // long the button was held.
    if (f == 1) {
        if (wand) {
            ThrowStar(record, status, 3, 0.8f, true);
        } else {
            ThrowStar(record, status, static_cast<uint16_t>(scratch[kWordLevel]), ScratchFloat(kWordStarScale), false);
        }
    }
    return false;
}

// ---- The rising strike ----

void HelwyAction::StateSpecial58(CharaData& record, int newState, CharaData*)
{
    CharaStatus status;
    if (newState != -1) {
        EnterRunStartSpecial(record, status, 58, 44);
        // One id serves the three strikes below and lets CheckOwnHit find their victims.
        scratch[1] = MoveKit::NewAttackId();
    } else {
        BeginSpecial(record, status, -1, 0);
    }
    const int f = status.stateFrame;
    if (f >= 53) {
        StateStand(record, kStateStand);
        return;
    }
    // scratch[0] shortens the run-in: with 4 in it, she slides on frames 0 to 5.
    const bool slide = f < 10 - scratch[0];
    if (!SpecialGroundMove(record, status, slide ? Vx() : 0.0f, slide ? Vy() : 0.0f, true)) return;
    // The box climbs and grows with u = 1, 5, 9: it spans -68 to -34 at frame 17, -100 to -50 at
    // 21 and -132 to -66 at 25. Up is negative.
    if (f == 17 || f == 21 || f == 25) {
        const float u = static_cast<float>(f - 16);
        MoveKit::MoveAttack s;
        s.id = scratch[1];
        s.rating = 0;
        // A running start raises the first strike's factor from 0.8 to 0.96.
        s.factor = (f == 17 && Vx() != 0.0f) ? 0.8f * 1.2f : 0.8f;
        s.x1 = 0.0f;
        s.x2 = 70.0f;
        s.y1 = -60.0f - 8.0f * u;
        s.y2 = -30.0f - 4.0f * u;
        s.launch = 1;
        s.hitRule = 1;
        s.victimDefenceMode = 3;
        s.effectKind = 1;
        s.knockBackX = 0.4f;
        s.knockBackY = -7.5f;
        if (f == 25) s.flyingKind = 3;
        AttackData* a = PostAttack(record, status, s);
        a->counterProof = 1;
        if (f == 25) a->dropsItem = 1;
    }
    if (f == 3 || f == 20) PlaySE(3);
    if (f <= 15) RisingRings(record, status);
    if (f == 16 || f == 19 || f == 22) {
        static constexpr float kOffset[3] = {48.0f, 24.0f, 62.0f};
        // Frames 16, 19 and 22 give sizes 0, 1 and 2, which also pick the distance in front of
        // her: 48, 24, 62.
        const int size = (f - 16) / 3;
        auto rice = std::make_unique<RiceBulletClass>();
        rice->size = static_cast<int16_t>(size);
        rice->kind = 50;
        rice->moving = 1;
        rice->animation = 4;
        rice->damage = static_cast<float>(GetAttackPower(record.param.ratings[0], status, 0, 0)) * 1.5f;
        rice->vx = 0.0f;
        rice->vy = -4.5f;
        rice->vz = 0.0f;
        rice->facing = status.facing;
        rice->x = status.x + MoveKit::Forward(status, kOffset[size]);
        rice->y = status.y - 16.0f;
        rice->z = status.z;
        rice->transform.angle = 0.0f;
        rice->transform.pivotX = 32.0f;
        rice->transform.pivotY = 32.0f;
        rice->transform.scaleX = 0.5f;
        rice->transform.scaleY = 0.5f;
        rice->owner = static_cast<uint16_t>(record.param.team);
        rice->owner2 = static_cast<uint16_t>(record.param.subBody);
        rice->effectSet = record.effectSets[0].get();
        ArmsList::GetInstance()->Add(std::move(rice));
    }
    record.SetStatus(status);
}

void HelwyAction::RisingRings(const CharaData& record, const CharaStatus& status)
{
    CharaWorld& w = CharaWorld::Get();
    const int f = status.stateFrame;
    const float right = status.facing != 0 ? -1.0f : 1.0f;  // angles turn the other way facing right
    // Grows from 0.2 to full size at frame 10.
    const float s = std::min(0.08f * static_cast<float>(f) + 0.2f, 1.0f);
    // The angle unwinds to 0 at frame 15, where the last ring takes over unturned.
    const float angle = static_cast<float>(15 - f) * 15.0f * kDegree * right;
    auto ring = [&](int16_t life, int16_t fade) {
        // The rings lie on the floor she stands on.
        CharaEffectSpec e = Sprite(record, 1, status.x + MoveKit::Forward(status, 48.0f), status.y, status.z - 6.0f,
                                   life, fade);
        e.pivotX = 64.0f;
        e.pivotY = 64.0f;
        e.transformOrder = 1;
        e.latePass = 1;
        return e;
    };
    if (f <= 14) {
        CharaEffectSpec e = ring(1, 1);
        e.angle = angle;
        e.scaleX = s;
        e.scaleY = 0.32f * s;
        w.AddEffect(e);
    }
    // Three faint echoes spin at the main ring's rate of 15 degrees a frame, each starting one
    // step behind it. The height step is 0.32 of the width step, which keeps the ring's flat shape
    // as it grows.
    if (f == 0 || f == 6 || f == 12) {
        CharaEffectSpec e = ring(3, 0);
        e.spin = (status.facing != 0 ? 15.0f : -15.0f) * kDegree;
        e.angle = angle - e.spin;
        e.scaleX = s;
        e.scaleY = 0.32f * s;
        e.colour = 0x20FFFFFFu;
        e.scaleStepX = 0.035f;
        e.scaleStepY = 0.0112f;
        w.AddEffect(e);
    }
    // The main ring stops at frame 14; this one starts at the same full size and spreads outwards
    // for 15 frames.
    if (f == 15) {
        CharaEffectSpec e = ring(15, 0);
        e.scaleX = 1.0f;
        e.scaleY = 0.32f;
        e.scaleStepX = 0.1f;
        e.scaleStepY = 0.032f;
        w.AddEffect(e);
    }
}
