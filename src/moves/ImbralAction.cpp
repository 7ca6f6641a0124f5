// Character 10's gliding sweep, pillar hover and sweep glow.
#include "moves/ImbralAction.h"

#include <cmath>

#include "chara/AttackList.h"
#include "chara/CharaData.h"
#include "chara/CharaMotion.h"
#include "chara/CharaWorld.h"
#include "moves/SheetEffect.h"
#include "platform/RenderClass.h"
#include "platform/SoundManager.h"
#include "platform/SpriteDesc.h"
#include "world/EffectSet.h"

namespace {

using MoveKit::kDegree;

// These two numbers start the moves through BeginSpecial. The newState passed to the entry methods
// is only compared with -1, so it does not matter which jumping attack asked for the move.
constexpr int kSweep = 58, kHover = 59;

void PlaySE(int slot) { SoundManager::GetInstance()->PlaySE(slot, 0); }

// The clamp comes before the shift so that an out-of-range fade cannot wrap in the top byte: 300
// becomes 255 and -5 becomes 0. WhiteAlpha(128) gives 0x80FFFFFF.
uint32_t WhiteAlpha(int a) { return static_cast<uint32_t>(a < 0 ? 0 : (a > 255 ? 255 : a)) << 24 | 0x00FFFFFFu; }

// A record of the move with the hover's and the sweep's shared fields.
AttackData* OwnRecord(const CharaData& record, const CharaStatus& status, int32_t id)
{
    // The id is cut to 16 bits, just as Curtains cuts the previous id for lockKeys, so the two
    // stay comparable. The caller fills in damage and box, then puts the record on the AttackList.
    AttackData* a = CharaGrappleAction::NewOwnAttack(record, status);
    a->attackId = static_cast<uint16_t>(id);
    a->effectKind = 0;
    return a;
}

}  // namespace

// ---- Entries from the jumping attacks ----

void ImbralAction::StateAirAttackA(CharaData& record, int newState)
{
    // Bodies other than the main one keep the base attack. newState goes through unchanged, so -1
    // still continues a running hover and other values request a new one, which StateSpecial59 may
    // refuse.
    if (MoveKit::IsMainBody(record.status)) {
        StateSpecial59(record, newState, nullptr);
        return;
    }
    CharaGrappleAction::StateAirAttackA(record, newState);
}

void ImbralAction::StateAirAttackB(CharaData& record, int newState)
{
    if (MoveKit::IsMainBody(record.status)) {
        StateSpecial58(record, newState, nullptr);
        return;
    }
    CharaGrappleAction::StateAirAttackB(record, newState);
}

void ImbralAction::StateAirAttackB2(CharaData& record, int newState)
{
    // Both B attacks lead to the same sweep. StateSpecial58 tells a run jump by the state she came
    // from, not by which of these methods called it.
    if (MoveKit::IsMainBody(record.status)) {
        StateSpecial58(record, newState, nullptr);
        return;
    }
    CharaGrappleAction::StateAirAttackB2(record, newState);
}

// The working status has to be stored first, because StateAir10 is given only the record and would
// otherwise start from last frame's position.
void ImbralAction::ToAir(CharaData& record, const CharaStatus& status)
{
    record.SetStatus(status);
    scratch[kHandOver] = 1;
    StateAir10(record, kStateAir);
}

// ---- The gliding sweep ----

void ImbralAction::StateSpecial58(CharaData& record, int newState, CharaData* /*records*/)
{
    CharaStatus status;
    if (newState != -1) {
        const CharaStatus& now = record.status;
        // y grows downwards with the floor at 0, so the first test refuses a start more than 5
        // below floor level. The second refuses one near either side of the stage when z is under
        // 230: x 50 is refused at z 200 but accepted at z 240.
        if (now.y > 5.0f || (now.z < 230.0f && (now.x < 60.0f || now.x > 898.0f))) {
            // Refused: she goes on falling with the velocity she had.
            scratch[kHandOver] = 1;
            StateAir10(record, kStateAir);
            return;
        }
        // This has to be read before BeginSpecial starts the new state, and stored after it along
        // with the other work words. It later picks the damage factor.
        const bool fromRunJump = now.state == kStateRunJump;
        BeginSpecial(record, status, kSweep, 45);
        scratch[kFromRunJump] = fromRunJump ? 1 : 0;
        status.bumpArmed = 1;
        const uint16_t input = record.inputHistory[0];
        // Up or down held on the entry frame fixes the depth drift for the whole glide; up wins if
        // both are held. Later input is not read here.
        float vz = 0.0f;
        if ((input & kInputUp) != 0) {
            vz = -0.75f;
        } else if ((input & kInputDown) != 0) {
            vz = 0.75f;
        }
        SetForwardVelocity(status, 2.4f, -0.5f, vz);
        // One id is taken per sweep and reused by the hit record of each live frame, so frames 6
        // to 33 all post the same attack.
        scratch[kAttackId] = MoveKit::NewAttackId();
    } else {
        BeginSpecial(record, status, -1, 45);
    }
    const int f = status.stateFrame;
    if (f >= 50) {
        ToAir(record, status);
        return;
    }
    // Negative vy is upwards. Until frame 12 a lift that grows with the square of the frame is
    // taken off before the fall step, 0.0058 at frame 1 and about 0.84 at frame 12, which bends
    // the path up before she sinks. Slot 11 is what Vy() reads back below.
    float vy = Vy();
    if (f < 13) vy -= static_cast<float>(f * f) * 0.0058f;
    SetScratchFloat(11, GetFallSpeed(-1, vy, 0));

    StageMoveQuery q;
    q.Set(status.x, status.y, status.z, Vx(), Vy(), Vz());
    CharaWorld& world = CharaWorld::Get();
    // HitWalls alters the query's velocity, so comparing vx picks out walls that block sideways
    // motion and ignores contact that leaves it alone. The rebound keeps three quarters of the
    // speed: 2.4 becomes -1.8. Being 76 or more above the floor adds 13 to the attack lock, which
    // must happen before ToAir stores the status.
    if (world.HitWalls(q) && q.vx != Vx()) {
        SetScratchFloat(10, Vx() * -0.75f);
        BumpWall(status, 1, 1, 1);
        if (status.y <= -76.0f) status.attackLock = static_cast<int16_t>(status.attackLock + 13);
        ToAir(record, status);
        return;
    }
    // A false return ends the frame here. The local status must not be stored afterwards, or it
    // would overwrite what LandOrMove put in the record.
    if (!LandOrMove(record, status, q)) return;
    // The box slides ahead as the sweep goes on, its front edge a little faster than its back.
    // Facing right, it spans x-24 to x+12 at frame 6 and x+16.5 to x+57.9 at frame 33; facing left
    // mirrors this. Damage is 3.0 times the attack power, or 3.4 times after a run jump.
    if (f >= 6 && f <= 33) {
        const int rating = record.param.ratings[kRatingAttack];
        const float m = scratch[kFromRunJump] != 0 ? 1.7f : 1.5f;
        const float g = static_cast<float>(f - 6);
        AttackData* a = OwnRecord(record, status, scratch[kAttackId]);
        a->damage = static_cast<float>(GetAttackPower(rating, status, 0, 0)) * m * 2.0f;
        a->counterBonus = 8.0f - static_cast<float>(rating);
        if (status.facing != 0) {
            a->x1 = status.x - 24.0f + 1.5f * g;
            a->x2 = status.x + 12.0f + 1.7f * g;
        } else {
            a->x1 = status.x - 12.0f - 1.7f * g;
            a->x2 = status.x + 24.0f - 1.5f * g;
        }
        a->y1 = status.y - 42.0f;
        a->y2 = status.y - 18.0f;
        a->z1 = status.z - 18.0f;
        a->z2 = status.z + 17.0f;
        a->launch = 1;
        a->flyingKind = 3;
        a->burstPoints = 10;
        a->knockBackX = 1.0f;
        a->knockBackY = -3.0f;
        AttackList::GetInstance()->Add(a);
        if (f == 6) PlaySE(39);
    }
    SweepEffects(record, status);
    // UpdateAttachments gets only the record, so the moved status has to be in it first.
    record.SetStatus(status);
    UpdateAttachments(record);
}

// Draws from the status already moved this frame but not yet stored in the record, so the glow and
// after-images match the new position.
void ImbralAction::SweepEffects(const CharaData& record, const CharaStatus& status)
{
    const int f = status.stateFrame;
    CharaWorld& world = CharaWorld::Get();
    if (f >= 5) {
        // The anchor stops following after frame 27. From then on the glow keeps that height and
        // depth, while its x still comes from her current position.
        if (f <= 27) {
            effectAnchor[0] = status.x;
            effectAnchor[1] = status.y;
            effectAnchor[2] = status.z;
        }
        // The offset ahead of her equals the frame number up to 12, then shrinks by 2.2 a frame.
        // It is 15.8 at frame 13 and turns negative at frame 21, so the glow ends up trailing
        // behind her.
        const float d = f <= 12 ? static_cast<float>(f - 4 + 4) : 18.0f - static_cast<float>(f - 12) * 2.2f;
        int alpha = 128;
        if (f <= 10) alpha = (f - 4) * 21;
        if (f >= 27) alpha = 494 - 10 * f;
        CharaEffectSpec e = MoveKit::SheetEffect(record, status.facing != 0 ? status.x + d : status.x - d,
                                                 effectAnchor[1] - 57.0f, effectAnchor[2] + 17.0f);
        e.animIndex = 11;
        e.animClock = static_cast<int16_t>(f - 5);
        e.mirror = status.facing;
        e.life = 1;
        e.fadeStart = 1;
        e.colour = WhiteAlpha(alpha);
        world.AddEffect(e);
    }
    // Four after-images are dropped, at frames 9, 16, 23 and 30; the lower bound keeps frame 2
    // out. Their angle steps back 63 degrees each time, from 179 to -10, which sets them along an
    // arc around her. The acceleration opposes the drift, so they slow down.
    if (f >= 3 && f <= 34 && (f - 2) % 7 == 0) {
        const float a = static_cast<float>(260 - 9 * f) * kDegree;
        const float drop = static_cast<float>(f - 5);
        const float side = 54.0f * std::sin(a);
        CharaEffectSpec e = MoveKit::SheetEffect(record, status.facing != 0 ? status.x + side : status.x - side,
                                                 status.y - (14.04f * std::cos(a) + 61.0f - drop),
                                                 status.z + 17.0f - drop);
        e.animIndex = 10;
        e.mirror = status.facing;
        e.vx = status.facing != 0 ? 2.1f : -2.1f;
        e.ax = status.facing != 0 ? -0.045f : 0.045f;
        e.scaleX = e.scaleY = 0.3f;
        e.colour = 0x80FFFFFF;
        e.life = 40;
        e.fadeStart = 28;
        e.fadeFromGrey = 128;
        world.AddEffect(e);
    }
}

// ---- The pillar hover ----

void ImbralAction::StateSpecial59(CharaData& record, int newState, CharaData* /*records*/)
{
    CharaStatus status;
    if (newState != -1) {
        if (record.status.y > 0.0f) {
            scratch[kHandOver] = 1;
            StateAir10(record, kStateAir);
            return;
        }
        // These values belong to the state being left and are read before BeginSpecial replaces
        // it. The vertical and depth speeds are put back into slots 11 and 12 afterwards.
        const int32_t fromFrames = record.status.stateFrame + 1;
        const bool fromRunJump = record.status.state == kStateRunJump;
        const float vy = Vy(), vz = Vz();
        BeginSpecial(record, status, kHover, 44);
        SetScratchFloat(11, vy);
        SetScratchFloat(12, vz);
        scratch[kFromFrames] = fromFrames;
        scratch[kFromRunJump] = fromRunJump ? 1 : 0;
        scratch[kAttackId] = MoveKit::NewAttackId();
        scratch[kPreviousId] = 0;
        // The anchor is set where the rise will end: frames 0 to 17 at 1.2 each make 21.6. Effects
        // drawn about it therefore stay put while she climbs towards it.
        effectAnchor[0] = status.x;
        effectAnchor[1] = status.y - 21.6f;
        effectAnchor[2] = status.z;
        // Each pillar starts out open; the wall probe at frame 27 in Pillars can close it for the
        // rest of the hover.
        for (int k = 0; k < 4; ++k) scratch[kPillars + k] = 1;
    } else {
        BeginSpecial(record, status, -1, 44);
    }
    const int f = status.stateFrame;
    if (f >= 109) {
        record.SetStatus(status);
        StateAir10(record, kStateAir);
        return;
    }
    float mx = 0.0f, my = 0.0f, mz = 0.0f;
    bool moves = true;
    // The hover has three phases. She rises straight up through frame 17, hangs still from 18 to
    // 84, then falls from rest until 108. Frame 18 clears the vertical and depth speeds but not
    // slot 10, so whatever sideways speed is stored there applies again in the fall.
    if (f <= 17) {
        my = -1.2f;
    } else if (f == 18) {
        SetScratchFloat(11, 0.0f);
        SetScratchFloat(12, 0.0f);
        moves = false;
    } else if (f <= 84) {
        moves = false;
    } else {
        SetScratchFloat(11, GetFallSpeed(-1, Vy(), 0));
        mx = Vx();
        my = Vy();
        mz = Vz();
    }
    // While she hangs, the wall and landing tests are skipped altogether.
    if (moves) {
        StageMoveQuery q;
        q.Set(status.x, status.y, status.z, mx, my, mz);
        CharaWorld& world = CharaWorld::Get();
        if (world.HitWalls(q) && q.vx != mx) {
            SetScratchFloat(10, Vx() * -0.75f);
            BumpWall(status, 1, 1, 1);
            record.SetStatus(status);
            StateAir10(record, kStateAir);
            return;
        }
        if (!LandOrMove(record, status, q)) return;
    }
    if (f >= 46 && f <= 71) {
        // A new id every third frame, from 46 to 70, splits the stream into nine volleys. The old
        // id is kept for lockKeys. This must run before both Curtains and DrawSpecial59Effects,
        // since the floor strikes under the beams use the same id.
        if ((f - 46) % 3 == 0) {
            scratch[kPreviousId] = scratch[kAttackId];
            scratch[kAttackId] = MoveKit::NewAttackId();
        }
        Curtains(record, status);
    }
    DrawSpecial59Effects(status, record);
    record.SetStatus(status);
    UpdateAttachments(record);
}

// Stacks hit boxes 12 high at steps of 18, leaving gaps of 6, down to the floor. With her at y
// -21.6 the inner curtains have five rows and the outer three, which makes 16 records a frame. The
// kPillars flags are not consulted here.
void ImbralAction::Curtains(const CharaData& record, const CharaStatus& status)
{
    AttackList* list = AttackList::GetInstance();
    auto hit = [&](float cx, float r, uint8_t facing) {
        AttackData* a = OwnRecord(record, status, scratch[kAttackId]);
        a->counterProof = 1;
        a->damage = 9.0f;
        a->counterBonus = 6.0f;
        a->launch = 1;
        a->flyingKind = 3;
        a->hitRule = 2;
        a->victimDefenceMode = 3;
        a->lockKeys[0] = static_cast<uint16_t>(scratch[kPreviousId]);
        a->knockBackX = 0.5f;
        a->knockBackY = -1.2f;
        a->attackFacing = facing;
        a->x1 = cx - 3.0f;
        a->x2 = cx + 3.0f;
        a->y1 = r - 6.0f;
        a->y2 = r + 6.0f;
        a->z1 = status.z - 12.0f;
        a->z2 = status.z + 17.0f;
        list->Add(a);
    };
    int n = 0;
    for (float r = status.y - 65.0f; r < 0.0f; r += 18.0f, ++n) {
        // The inner rows close in by 0.78 a step and the outer ones spread by 1.56, following the
        // lean of the beams. Hits on her right face right and those on her left face left, away
        // from her.
        const float k = 0.78f * static_cast<float>(n);
        hit(status.x + 39.0f - k, r, 1);
        hit(status.x - 39.0f + k, r, 0);
    }
    n = 0;
    for (float r = status.y - 30.0f; r < 0.0f; r += 18.0f, ++n) {
        const float k = 1.56f * static_cast<float>(n);
        hit(status.x + 84.0f + k, r, 1);
        hit(status.x - 84.0f - k, r, 0);
    }
}

void ImbralAction::DrawSpecial59Effects(CharaStatus& status, CharaData& record)
{
    const int f = status.stateFrame;
    CharaWorld& world = CharaWorld::Get();
    const float ax = effectAnchor[0], ay = effectAnchor[1], az = effectAnchor[2];
    if (f >= 1 && f <= 92) {
        CharaEffectSpec e = MoveKit::SheetEffect(record, ax, ay - 33.0f, az - 1.0f);
        e.animIndex = 6;
        e.life = 4;
        e.fadeStart = 4;
        e.blend = 1;
        e.colour = 0x40FFFFFF;
        // The core glow first widens as a flat strip, from about 0.25 at frame 1 to 0.44, then
        // opens in height from 0.11 at frame 12 to 0.44 at frame 22. The pieces join without a
        // jump.
        if (f <= 7) {
            e.scaleX = 0.22f + 0.031f * static_cast<float>(f);
            e.scaleY = 0.11f;
        } else if (f <= 11) {
            e.scaleX = 0.44f;
            e.scaleY = 0.11f;
        } else if (f <= 22) {
            e.scaleX = 0.44f;
            e.scaleY = 0.11f + 0.033f * static_cast<float>(f - 12);
        } else {
            e.scaleX = e.scaleY = 0.44f;
        }
        world.AddEffect(e);
    }
    if (f >= 40 && f <= 104) {
        // The sparks fade in by 32 a frame to 192 at frame 45 and fade out from 87, reaching 12 at
        // frame 104. Meanwhile the wheel radius grows from 0.6 to 39.
        int w = f < 46 ? 32 * (f - 39) : 192;
        if (f > 86) w -= 10 * (f - 86);
        const float radius = static_cast<float>(f - 44) * 0.6f + 3.0f;
        for (int s = 0; s < 2; ++s) {
            const float sign = s == 0 ? 1.0f : -1.0f;
            for (int j = 0; j < 3; ++j) {
                const float bi = static_cast<float>(2 * (40 - 30 * s - 60 * j - f));
                const float c = static_cast<float>(2 * (f + 30 * s + 60 * j));
                const float bo = c - 80.0f;
                // Each row holds the animation, orbit angle, side distance, height and sprite
                // angle. The distances and heights match the pillar tops in Pillars, so change
                // both together. The inner wheel turns 2 degrees a frame one way and the outer the
                // other way, with three sparks 120 degrees apart on each.
                const float wheels[2][5] = {{7.0f, bi, 39.0f, 82.0f, bi - 45.0f}, {8.0f, bo, 84.0f, 47.0f, c - 35.0f}};
                for (const auto& wh : wheels) {
                    const float b = wh[1] * kDegree;
                    CharaEffectSpec e = MoveKit::SheetEffect(record, ax + radius * std::sin(b) + sign * wh[2],
                                                             ay - (radius * std::cos(b) + wh[3]), az + 17.0f);
                    e.animIndex = static_cast<int16_t>(wh[0]);
                    e.angle = wh[4] * kDegree;
                    e.pivotFlags = 3;
                    e.mirror = status.facing;
                    e.life = 1;
                    e.fadeStart = 1;
                    e.scaleX = e.scaleY = 0.28f;
                    e.colour = WhiteAlpha(w);
                    world.AddEffect(e);
                }
            }
        }
    }
    if (f >= 27 && f <= 83) Pillars(status, record);
}

void ImbralAction::Pillars(CharaStatus& status, const CharaData& record)
{
    const int f = status.stateFrame;
    CharaWorld& world = CharaWorld::Get();
    if (f == 44) PlaySE(40);
    // The four pillars: inner right, inner left, outer right, outer left.
    struct Pillar {
        float dx, dy;       // the beam's top from her position
        float k;            // how far below her the beam reaches
        float tilt;         // degrees
        int16_t base, beam, flash;
        float flashShift;   // the flash beside the floor point
    };
    static constexpr Pillar kPillarsOf[4] = {{39.0f, -82.0f, 65.0f, 3.0f, 0, 1, 2, -6.0f},
                                             {-39.0f, -82.0f, 65.0f, -3.0f, 0, 1, 2, 6.0f},
                                             {84.0f, -47.0f, 30.0f, -6.0f, 3, 4, 5, 6.0f},
                                             {-84.0f, -47.0f, 30.0f, 6.0f, 3, 4, 5, -6.0f}};
    // One probe is enough because she hangs still until frame 84. Each query tries to move
    // sideways just past the pillar, and a changed vx means a wall is in the way.
    if (f == 27) {
        static constexpr float kReach[4] = {45.0f, -45.0f, 89.0f, -89.0f};
        for (int p = 0; p < 4; ++p) {
            StageMoveQuery q;
            q.Set(status.x, status.y, status.z, kReach[p], 0.0f, 0.0f);
            q.radius = 4.0f;
            if (world.HitWalls(q) && q.vx != kReach[p]) scratch[kPillars + p] = 0;
        }
    }
    // The beam stays a thin 0.02 line until frame 43, then bursts open ahead of the first hits at
    // 46: frame 44 gives 3 * 0.085 + 0.02 = 0.275 and frame 47 gives 0.53, before it settles at
    // 0.36.
    float width = 0.36f;
    if ((f >= 26 && f <= 43) || (f >= 76 && f <= 82)) width = 0.02f;
    if (f >= 44 && f <= 47) width = static_cast<float>(f - 41) * 0.085f + 0.02f;
    if (f >= 72 && f <= 75) width = static_cast<float>(f - 71) * 0.085f + 0.02f;
    for (int p = 0; p < 4; ++p) {
        const Pillar& pl = kPillarsOf[p];
        const float px = status.x + pl.dx, py = status.y + pl.dy, pz = status.z + 17.0f;
        CharaEffectSpec base = MoveKit::SheetEffect(record, px, py, pz);
        base.animIndex = pl.base;
        base.life = 12;
        base.fadeStart = 12;
        base.scaleX = base.scaleY = 0.36f;
        base.colour = 0x15FFFFFF;
        base.mirror = status.facing;
        world.AddEffect(base);
        // A pillar closed by a wall still shows its base, but gets no beam, flash or floor strike.
        if (scratch[kPillars + p] == 0) continue;
        // The floor under the beam, probed straight down from its top.
        const float tilt = pl.tilt * kDegree;
        StageMoveQuery probe;
        probe.SetDownRay(px, py, status.z);
        const bool floor = world.LandOnFloor(probe);
        // With a floor, the length is her height plus k: at y -21.6 an inner beam is 86.6 long and
        // an outer one 51.6. Over a gap 270 stands in for the height. The sprite is placed half a
        // length below the top.
        const float length = floor ? -status.y + pl.k : 270.0f + pl.k;
        CharaEffectSpec beam = MoveKit::SheetEffect(record, px, py + length / 2.0f, pz);
        beam.animIndex = pl.beam;
        beam.angle = tilt;
        beam.pivotY = 2.0f;
        beam.pivotFlags = 1;
        beam.scaleX = width;
        beam.life = 12;
        beam.fadeStart = 12;
        beam.colour = 0x15FFFFFF;
        beam.drawWidth = 124.0f;
        beam.drawHeight = length;
        world.AddEffect(beam);
        if (!floor) continue;
        const float hitX = px;
        if (f >= 42 && f <= 77) {
            CharaEffectSpec flash = MoveKit::SheetEffect(record, hitX + pl.flashShift, 0.0f, pz);
            flash.animIndex = pl.flash;
            flash.life = 6;
            flash.fadeStart = 6;
            flash.scaleX = 0.63f;
            flash.scaleY = 0.23f;
            flash.colour = 0x20FFFFFF;
            flash.latePass = 1;
            flash.drawFlags = 3;
            flash.angle = static_cast<float>(28 * f) * kDegree;
            flash.pivotFlags = 3;
            flash.transformOrder = 1;
            world.AddEffect(flash);
        }
        // Both records take the id that StateSpecial59 renewed earlier in the frame. The first is
        // the wider and stronger; the second is half as wide and carries the hold time.
        if (f >= 46 && f <= 71) {
            // The floor strike and the blow on a lying body under the beam.
            auto floorHit = [&](float damage, uint32_t rule, float half, float zBack, float knockX, float knockY) {
                AttackData* a = OwnRecord(record, status, scratch[kAttackId]);
                a->counterProof = 1;
                a->pushFromCentre = 1;
                a->damage = damage;
                a->counterBonus = 6.0f;
                a->hitRule = rule;
                a->x1 = hitX - half;
                a->x2 = hitX + half;
                a->y1 = -8.0f;
                a->y2 = 1.0f;
                a->z1 = status.z - 16.0f;
                a->z2 = status.z + zBack;
                a->knockBackX = knockX;
                a->knockBackY = knockY;
                return a;
            };
            AttackList* list = AttackList::GetInstance();
            list->Add(floorHit(5.0f, 4, 32.0f, 24.0f, 1.0f, -3.0f));
            AttackData* lying = floorHit(3.0f, 7, 16.0f, 20.0f, 0.0f, 0.0f);
            lying->holdTime = 40;
            list->Add(lying);
        }
    }
    CharaEffectSpec glow = MoveKit::SheetEffect(record, status.x, status.y - 33.0f, status.z - 1.0f);
    glow.animIndex = 6;
    glow.life = 1;
    glow.fadeStart = 1;
    glow.scaleX = glow.scaleY = 0.44f;
    glow.blend = 1;
    world.AddEffect(glow);
}

// ---- The glow over the sweep ----

bool ImbralAction::DrawTopLayer(CharaData& record, CharaCamera camera)
{
    const CharaStatus& s = record.status;
    // 45 is the motion the sweep passes to BeginSpecial. This method returns false on every path,
    // whether or not it drew.
    if (s.motion != 45) return false;
    const EffectSet* set = record.effectSets[0].get();
    if (set == nullptr || !set->tex || set->tex->texture == nullptr) {
        MoveKit::ReportMissingSheet(record.param.charaId, 0);
        return false;
    }
    const TexRect* glow = set->Cell(9);
    if (glow == nullptr) return false;
    MotionFrame frame;
    GetMotionFrame(frame, s, record.motionTable.get());
    // The glow cells lie 108 apart in the sheet, starting at motion cell 54. Cells 60 and up step
    // back two columns, so 60 and 61 reuse the columns of 58 and 59.
    int k = frame.cell - 54;
    if (frame.cell >= 60) k -= 2;
    SpriteDesc d;
    d.x = glow->x + static_cast<float>(k * 108);
    d.y = glow->y;
    d.w = glow->w;
    d.h = glow->h;
    d.colour = 0xFFFFFFFF;
    d.texWidth = set->tex->width;
    d.texHeight = set->tex->height;
    RenderClass* r = RenderClass::GetInstance();
    r->SetBlendMode(2);
    r->SetTexFilter(0, RenderClass::kFilterLinear);
    r->DrawSprite(&d, set->tex->texture, s.x - camera[0] + 8.0f, s.y + s.z - camera[1] + 24.0f - 1.0f, s.z + 1.0f,
                  nullptr, s.facing != 0 ? 13u : 5u);
    // Blend mode and filter are shared renderer state, so they are put back for whatever is drawn
    // next.
    r->SetBlendMode(1);
    r->SetTexFilter(0, RenderClass::kFilterPoint);
    return false;
}
