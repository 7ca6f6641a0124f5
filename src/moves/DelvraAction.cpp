// Character 15's moves: the forward string with its effects, the bowls, the fire columns, the orb
// strike, the branch spiral, the treasure gates of her commands and the treasure gauge.
#include "moves/DelvraAction.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "arms/ArmsList.h"
#include "arms/Firepelt.h"
#include "arms/Jadetwigs.h"
#include "arms/ShellcharmOrb.h"
#include "arms/StoneGoblet.h"
#include "chara/AttackList.h"
#include "chara/CharaWorld.h"
#include "moves/SheetEffect.h"
#include "platform/GameRandom.h"
#include "platform/RenderClass.h"
#include "platform/TexData.h"
#include "world/EffectSet.h"

namespace {

// A summoned object stamped for its maker: kind 50, the serial, owner, facing and first sheet.
template <class T>
std::unique_ptr<T> Summon(const CharaData& record, const CharaStatus& status, float x, float y, float z)
{
    // The object is only stamped here. The caller fills in damage, animation and motion and then
    // moves it into the ArmsList; until that happens it belongs to the caller alone.
    auto o = std::make_unique<T>();
    o->kind = BulletArmsClass::kProjectileKind;
    o->serial = ArmsList::GetInstance()->TakeSerial();
    o->owner = static_cast<uint16_t>(record.param.team);
    o->owner2 = static_cast<uint16_t>(record.param.subBody);
    o->facing = status.facing;
    // Borrowed from the record, which still owns the set.
    o->effectSet = record.effectSets[0].get();
    o->x = x;
    o->y = y;
    o->z = z;
    o->moving = 1;
    o->specialThrow = 1;
    return o;
}

}  // namespace

// ---- Commands ----

int DelvraAction::CheckLandingCommand(CharaData& record, CharaStatus& status, const uint16_t* history)
{
    // -1 reports no command. Treasure 1 is earned in CheckOwnHit when the forward string connects,
    // so this command stays shut until then.
    if (treasures[1] == 0) return -1;
    return MoveKit::CheckLandingA(record, status, history);
}

int DelvraAction::CheckSpecialCommand(CharaData& record, CharaStatus& status, const uint16_t* history, int requested)
{
    // Needs the main body, empty hands and treasure 2 before the input history is even looked at.
    if (!MoveKit::IsMainBody(status) || record.heldArms != nullptr || treasures[2] == 0) return -1;
    return MoveKit::CheckDownDownSpecial(*this, record, status, history, requested);
}

int DelvraAction::CheckSpecialCommand2(CharaData& record, CharaStatus& status, const uint16_t* history, int requested)
{
    // Treasure 4 is earned by a hit of the orb strike, which in turn needs treasure 3.
    if (treasures[4] == 0) return -1;
    return MoveKit::CheckUpUpSpecial(*this, record, status, history, requested);
}

// ---- The forward string ----

void DelvraAction::StateAttackA(CharaData& record, int newState)
{
    if (!MoveKit::IsMainBody(record.status)) {
        CharaGrappleAction::StateAttackA(record, newState);
        return;
    }
    // The choice between the own string and the common one is made on entry only. Later frames
    // arrive with -1 and follow ownString, so letting go of forward does not switch strings
    // halfway. CheckOwnHit reads the same flag.
    if (newState != -1) {
        const bool forward = (record.inputHistory[0] & ForwardBit(record.status)) != 0;
        ownString = (newState == 12 || newState == 13) && forward ? 1 : 0;
    }
    if (ownString != 0) {
        StateForwardString(record, newState);
    } else {
        CharaGrappleAction::StateAttackA(record, newState);
    }
}

void DelvraAction::StateForwardString(CharaData& record, int newState)
{
    CharaStatus status;
    if (newState != -1) {
        // The run start is taken before BeginSpecial changes the state and stored after it, so the
        // slide survives the entry. A start with speed enters as state 13, otherwise as 12.
        const RunStart dash = TakeRunStart(record);
        BeginSpecial(record, status, dash.vx != 0.0f ? 13 : 12, 44);
        StoreRunStart(dash);
        status.defenceMode = 1;
        // One id serves the whole string, so all its boxes count as the same attack and
        // CheckOwnHit has a single id to ask about.
        scratch[kId] = MoveKit::NewAttackId();
    } else {
        BeginSpecial(record, status, -1, 0);
    }
    const int f = status.stateFrame;
    if (f >= 58) {
        // Stored before StateStand, which works from the record and not from this local copy.
        record.SetStatus(status);
        StateStand(record, kStateStand);
        return;
    }
    // A string started from a run carries on as state 12 from here. CheckOwnHit therefore accepts
    // both 12 and 13.
    if (f == 3) {
        fromRun = 0;
        status.state = 12;
    }
    if (f == 10) status.defenceMode = 0;
    float vx = 0.0f, vz = 0.0f;
    RunSlide(status, vx, vz);
    if (!SpecialGroundMove(record, status, vx, vz, true)) return;
    // Posts a box every third frame, 13 in all from frame 18 to 54. It grows as it goes: at 18 it
    // reaches 57 forward and 60 up, at 30 it reaches 72 forward and 72 up. Forward reach is capped
    // at 72 and height at 94.
    if (f >= 18 && f <= 55 && f % 3 == 0) {
        const float m = static_cast<float>(std::min(f, 52));
        const float h = static_cast<float>(std::min(static_cast<int>(1.5f * static_cast<float>(f)), 42));
        MoveKit::MoveAttack spec;
        spec.id = scratch[kId];
        spec.fixedDamage = 4.0f;
        spec.launch = 1;
        spec.victimDefenceMode = 3;
        spec.hitRule = 1;
        spec.effectKind = 0;
        spec.knockBackX = 0.8f;
        spec.knockBackY = -2.1f;
        spec.x1 = 5.0f;
        spec.x2 = 30.0f + h;
        spec.y1 = -42.0f - m;
        spec.y2 = -20.0f;
        AttackData* a = MoveKit::MakeAttack(*this, record, status, spec);
        // MakeAttack leaves the adding to the caller, so this flag can be set before the list gets
        // the attack.
        a->counterProof = 1;
        AttackList::GetInstance()->Add(a);
    }
    // Five bursts, at frames 18, 24, 30, 36 and 42. The origin runs along an ellipse 13.5 wide and
    // 27 high, from directly below the body's y at 180 degrees to above and in front at 36
    // degrees.
    if (f >= 18 && f <= 43 && f % 6 == 0) {
        float a = static_cast<float>(6 * (48 - f)) * MoveKit::kDegree;
        if (status.facing == 0) a = -a;
        const float px = status.x + 13.5f * std::sin(a), py = status.y - 27.0f * std::cos(a);
        // The burst direction turns from 100 degrees at frame 18 to 52 at frame 42, measured from
        // straight up towards the facing, so the string sweeps upwards. Each of the five kinds
        // adds a piece and a spark, ten effects a burst.
        for (int k = 0; k <= 4; ++k) AddStringEffects(record, px, py, status.z, k, static_cast<float>(2 * (68 - f)));
        MoveKit::PlaySE(3);
    }
    record.SetStatus(status);
}

void DelvraAction::AddStringEffects(const CharaData& record, float px, float py, float pz, int kind,
                                    float angleDegrees) const
{
    // Angles count from straight up, so a direction is (sin, -cos). Facing left negates the angle,
    // which mirrors x and leaves y alone.
    const CharaStatus& status = record.status;
    const bool right = status.facing != 0;
    float t = angleDegrees * MoveKit::kDegree;
    if (!right) t = -t;
    const float cx = right ? px + 20.0f : px - 20.0f, cy = py - 59.0f;
    float qx = cx, qy = cy;
    // Kinds 0 to 3 sit a quarter turn apart on a circle of radius 8, and kind 4 stays at its
    // centre. With an angle of 100 degrees, kind 0 lies at 190 and kind 1 at 100.
    if (kind < 4) {
        float d = (angleDegrees + 90.0f - 90.0f * static_cast<float>(kind)) * MoveKit::kDegree;
        if (!right) d = -d;
        qx += 8.0f * std::sin(d);
        qy -= 8.0f * std::cos(d);
    }
    CharaEffectSpec piece = MoveKit::SheetEffect(record, qx, qy - 17.0f, pz + 17.0f);
    piece.animIndex = static_cast<int16_t>(kind);
    piece.mirror = status.facing;
    piece.life = 24;
    piece.fadeStart = 8;
    // The piece flies along the same angle it is drawn at, so it points where it goes.
    piece.vx = 2.6f * std::sin(t);
    piece.vy = -2.6f * std::cos(t);
    piece.angle = t;
    piece.scaleX = 0.5f;
    // Starts flat and stretches by 0.08 a step until it reaches its full height of 0.5 on the
    // seventh.
    piece.scaleY = 0.0f;
    piece.scaleStepY = 0.08f;
    piece.scaleMaxY = 0.5f;
    piece.pivotX = 14.0f;
    piece.pivotY = 60.0f;
    piece.offsetY = 52.0f;
    CharaWorld::Get().AddEffect(piece);
    // The spark starts 23 behind the piece along its line of flight. Its animations are 5 to 9,
    // matching kinds 0 to 4.
    CharaEffectSpec spark = MoveKit::SheetEffect(record, qx - 23.0f * std::sin(t), qy + 23.0f * std::cos(t) - 17.0f, pz + 17.0f);
    spark.animIndex = static_cast<int16_t>(kind + 5);
    spark.mirror = status.facing;
    spark.life = 18;
    spark.fadeStart = 6;
    spark.scaleX = spark.scaleY = 0.2f;
    // Two draws, in this order: the direction, then the speed.
    const int re = GameRandom::Next() % 60;
    // The first draw spreads the direction from 29 degrees below the angle to 30 above it. This
    // one gives speeds 2, 1, 0 or -1, so a spark can also hang still or fly backwards.
    const int rk = GameRandom::Next() % 4;
    const float e = (angleDegrees - static_cast<float>(re) + 30.0f) * MoveKit::kDegree;
    const float k = static_cast<float>(2 - rk);
    // The angle was not negated for this one, so facing left is mirrored by the sign of vx.
    spark.vx = right ? k * std::sin(e) : -k * std::sin(e);
    spark.vy = -k * std::cos(e);
    CharaWorld::Get().AddEffect(spark);
}

// ---- Stone bowls ----

void DelvraAction::StateSpecial62(CharaData& record, int newState)
{
    CharaStatus status;
    if (BeginSpecial(record, status, newState, 45)) {
        // A hop backwards and up. The speed is stored now but used only once airborne is set at
        // frame 10, so the bowls at frame 5 are placed from the starting spot.
        SetVelocity(MoveKit::Forward(status, -1.7f), -4.6f, 0.0f);
        scratch[kPhase] = 0;
    }
    const int f = status.stateFrame;
    // Phase 1 is the recovery after landing: 30 frames with no movement, counted from the
    // touchdown.
    if (scratch[kPhase] == 1) {
        if (f >= 30) {
            record.SetStatus(status);
            StateStand(record, kStateStand);
            return;
        }
        record.SetStatus(status);
        return;
    }
    if (f == 5) {
        const float d = status.facing != 0 ? 1.0f : -1.0f;
        struct Bowl {
            float dx, dy, tilt;
        };
        // Offsets along the facing: one bowl 32 ahead, one at 64 and one at the body, the outer
        // two 6 higher and tilted 12 degrees in opposite directions. Multiplying dx and tilt by d
        // mirrors the row when facing left.
        const Bowl bowls[3] = {{32.0f, -12.0f, 0.0f}, {64.0f, -18.0f, 12.0f}, {0.0f, -18.0f, -12.0f}};
        for (const Bowl& b : bowls) {
            auto g = Summon<StoneGoblet>(record, status, status.x + b.dx * d, status.y + b.dy, status.z);
            g->damage = 1.0f;
            g->attackId = 0;
            // The bowl itself has attack id 0, while each of its beams gets an id of its own and
            // so counts as a separate attack.
            for (uint16_t& id : g->beamIds) id = AttackList::GetInstance()->NextId();
            g->attacking = 1;
            g->animation = 10;
            g->transform.pivotX = g->transform.pivotY = 46.0f;
            g->transform.scaleX = g->transform.scaleY = 0.6f;
            g->transform.angle = b.tilt * d * MoveKit::kDegree;
            g->colour = 0x00FFFFFFu;
            ArmsList::GetInstance()->Add(std::move(g));
        }
    }
    if (f == 6) status.defenceMode = 1;
    if (f == 10) status.airborne = 1;
    if (status.airborne != 0) {
        // Gravity is applied before the query is built, so the wall and ground checks see the
        // speed that will actually be moved.
        ApplyFall();
        StageMoveQuery query;
        query.Set(status.x, status.y, status.z, Vx(), Vy(), 0.0f);
        query.fullHeight = 1;
        if (CharaWorld::Get().HitWalls(query) && query.vx != Vx()) {
            // The bounce is kept in the stored speed: the backward 1.7 becomes 1.275 forward for
            // the following frames.
            SetScratchFloat(10, Vx() * -0.75f);
            BumpWall(status, 1, 1, 1);
        }
        if (CheckGround(query, status)) {
            scratch[kPhase] = 1;
            // The counter must restart here. After a landing at frame 40, for example, the
            // recovery would otherwise be over on the next frame.
            status.stateFrame = 0;
            status.motionTimer = 0;
            status.motion = 46;
            status.defenceMode = 0;
            status.airborne = 0;
        }
        AddMove(status, query);
    }
    record.SetStatus(status);
}

// ---- Fire columns ----

void DelvraAction::StateSpecial64(CharaData& record, int newState)
{
    CharaStatus status;
    if (newState != -1) {
        EnterRunStartSpecial(record, status, newState, 47);
    } else {
        BeginSpecial(record, status, -1, 0);
    }
    const int f = status.stateFrame;
    if (f >= 42) {
        record.SetStatus(status);
        StateStand(record, kStateStand);
        return;
    }
    // Thirteen frames place up to two columns each, one on either side in depth. At frame 9 they
    // stand about 53.5 ahead and 224 to each side, at frame 21 they are 80 ahead and 8 to each
    // side, so the two lines close in on a point in front of the body.
    if (f >= 9 && f <= 21) {
        float dx = 80.0f * std::cos(static_cast<float>(4 * (f - 21)) * MoveKit::kDegree);
        if (status.facing == 0) dx = -dx;
        const float dz0 = static_cast<float>(18 * (f - 21) - 8);
        CharaWorld& world = CharaWorld::Get();
        for (int k = 0; k < 2; ++k) {
            const float dz = k == 0 ? dz0 : -dz0;
            StageMoveQuery floor;
            floor.SetDownRay(status.x + dx, status.y, status.z + dz + (k == 1 ? -9.0f : 0.0f));
            if (world.IsOnFloor(floor)) continue;
            StageMoveQuery wall;
            wall.Set(status.x, status.y, status.z, dx, 0.0f, dz);
            // The query runs from the body to the column's spot. If HitWalls shortened it, a wall
            // lies between and this column is left out, while the other side is still tried.
            if (world.HitWalls(wall) && (wall.vx != dx || wall.vz != dz)) continue;
            auto p = Summon<Firepelt>(record, status, status.x + dx, status.y, status.z + dz);
            p->damage = 18.0f;
            p->bodyBox = {-6, -10, 6, 0};
            // A fresh id for each column makes every one a separate attack.
            p->attackId = AttackList::GetInstance()->NextId();
            p->attacking = 1;
            p->drawMode = 5;
            p->animation = 15;
            p->colour = 0x00FFFFFFu;
            ArmsList::GetInstance()->Add(std::move(p));
        }
    }
    float vx = 0.0f, vz = 0.0f;
    RunSlide(status, vx, vz);
    if (!SpecialGroundMove(record, status, vx, vz, true)) return;
    record.SetStatus(status);
}

// ---- Orb strike ----

void DelvraAction::StateAirAttackA(CharaData& record, int newState)
{
    if (!MoveKit::IsMainBody(record.status)) {
        CharaGrappleAction::StateAirAttackA(record, newState);
        return;
    }
    // Treasure 3 is checked on entry only, so a strike under way is not changed by the gauge.
    // CheckOwnHit uses this flag to tell it from the common air attack.
    if (newState != -1) ownAirAttack = treasures[3] != 0 ? 1 : 0;
    if (ownAirAttack == 0) {
        CharaGrappleAction::StateAirAttackA(record, newState);
        return;
    }
    CharaStatus status;
    if (BeginSpecial(record, status, newState, 48)) {
        // In this state word 10 is the fall speed, not the x speed it is in the other moves.
        SetScratchFloat(10, 0.0f);
        scratch[kId] = MoveKit::NewAttackId();
        scratch[kSecondId] = MoveKit::NewAttackId();
        scratch[kPhase] = 0;
    }
    const int f = status.stateFrame;
    // Phase 0 hangs in the air for 60 frames without any move, phase 1 falls until the ground is
    // met, and phase 2 waits for the landing motion to reach timer 10.
    if (scratch[kPhase] == 0) {
        if (f >= 60) scratch[kPhase] = 1;
    } else if (scratch[kPhase] == 1) {
        const float v = GetFallSpeed(-1, ScratchFloat(10), 0);
        SetScratchFloat(10, v);
        StageMoveQuery query;
        query.Set(status.x, status.y, status.z, 0.0f, v, 0.0f);
        if (CheckGround(query, status)) {
            scratch[kPhase] = 2;
            status.motion = 50;
            status.motionTimer = 2;
        }
        AddMove(status, query);
    } else if (status.motionTimer >= 10) {
        record.SetStatus(status);
        StateStand(record, kStateStand);
        return;
    }
    const float d = status.facing != 0 ? 1.0f : -1.0f;
    if (f == 2) status.defenceMode = 1;
    if (f == 21) status.defenceMode = 0;
    // The glow lives one frame and is added again on each one, so it stays with the body and can
    // change brightness from frame to frame.
    if (f >= 5 && f <= 50) {
        CharaEffectSpec glow = MoveKit::SheetEffect(record, status.x + 4.0f * d, status.y - 40.0f, status.z - 1.0f);
        glow.animIndex = 16;
        glow.mirror = status.facing;
        glow.life = 1;
        glow.fadeStart = 1;
        if (f <= 18) {
            glow.colour = 0x60FFFFFFu;
            glow.fadeFromGrey = 96;
        } else if (f <= 41) {
            glow.fadeFromGrey = 255;
        } else {
            // Fades out from frame 42: 255 there, 31 at 49, and -1 at 50, which is clamped to 0.
            // The clamps keep the value within the top byte of the colour.
            const int a = std::max(0, 1599 - 32 * f);
            glow.colour = (static_cast<uint32_t>(std::min(a, 255)) << 24) | 0x00FFFFFFu;
            glow.fadeFromGrey = static_cast<uint32_t>(std::min(a, 255));
        }
        CharaWorld::Get().AddEffect(glow);
    }
    if (f == 5) {
        // Sixteen orbs: eight directions 45 degrees apart, two in each, 3 degrees to either side
        // and turning opposite ways. Here facing tells the two sets apart and no longer follows
        // the body.
        for (int n = 0; n < 8; ++n) {
            const float a = static_cast<float>(45 * n);
            for (int k = 0; k < 2; ++k) {
                auto o = Summon<ShellcharmOrb>(record, status, status.x + 4.0f * d, status.y - 40.0f, status.z - 1.0f);
                o->damage = -100.0f;
                o->attackId = 0;
                // The orbs do not attack; the damage comes from the boxes posted from frame 19 on.
                o->attacking = 0;
                o->animation = 14;
                o->facing = k == 0 ? 1 : 0;
                o->transform.pivotX = o->transform.pivotY = 14.0f;
                o->transform.scaleX = o->transform.scaleY = 0.5f;
                o->angle = (k == 0 ? -3.0f : 3.0f) * MoveKit::kDegree;
                o->dartAngle = (k == 0 ? a + 78.0f : a - 78.0f) * MoveKit::kDegree;
                const float b = (k == 0 ? a + 3.0f : a - 3.0f) * MoveKit::kDegree;
                o->vx = 6.0f * std::sin(b);
                o->vy = 6.0f * std::cos(b);
                ArmsList::GetInstance()->Add(std::move(o));
            }
        }
    }
    if (f >= 19 && f <= 41) {
        // A wide box of 156 by 70 and a tall one of 70 by 156 form a cross around the orb centre,
        // 4 ahead and about 40 up. Each keeps its own id through frames 19 to 41, and a hit by
        // either one earns the treasure.
        for (int k = 0; k < 2; ++k) {
            MoveKit::MoveAttack spec;
            spec.id = scratch[k == 0 ? kId : kSecondId];
            spec.fixedDamage = 26.0f;
            spec.fixedStun = 6.0f;
            spec.launch = 1;
            spec.effectKind = 1;
            spec.knockBackX = 3.2f;
            spec.knockBackY = -4.1f;
            spec.x1 = k == 0 ? -74.0f : -31.0f;
            spec.x2 = k == 0 ? 82.0f : 39.0f;
            spec.y1 = k == 0 ? -70.0f : -118.0f;
            spec.y2 = k == 0 ? 0.0f : 38.0f;
            AttackData* r = MoveKit::MakeAttack(*this, record, status, spec);
            r->pushFromCentre = 1;
            r->counterProof = 1;
            AttackList::GetInstance()->Add(r);
        }
    }
    record.SetStatus(status);
}

// ---- Jewelled-branch spiral ----

void DelvraAction::StateSpecial63(CharaData& record, int newState)
{
    CharaStatus status;
    if (newState != -1) {
        EnterRunStartSpecial(record, status, newState, 49);
        status.defenceMode = 1;
    } else {
        BeginSpecial(record, status, -1, 0);
    }
    const int f = status.stateFrame;
    if (f >= 106) {
        // Reaching the end spends every treasure but number 0. A spiral broken off earlier does
        // not get here and leaves the gauge as it was.
        for (int k = 1; k < kTreasures; ++k) treasures[k] = 0;
        record.SetStatus(status);
        StateStand(record, kStateStand);
        return;
    }
    if (f == 92) {
        status.motion = 50;
        status.motionTimer = 0;
    }
    const float d = status.facing != 0 ? 1.0f : -1.0f;
    if (f == 11) {
        CharaEffectSpec halo = MoveKit::SheetEffect(record, status.x + 2.0f * d, status.y, status.z - 4.0f);
        halo.animIndex = 17;
        halo.mirror = status.facing;
        halo.latePass = 1;
        // Added at frame 11 with a life of 94, the halo lasts until about the end of the move at
        // 106.
        halo.life = 94;
        halo.fadeStart = 82;
        halo.scaleX = halo.scaleY = 0.0f;
        halo.scaleStepX = 0.12f;
        // The height is 0.32 of the width in both step and limit, the same flattening the rings
        // below use for depth, so the halo and the rings share one perspective.
        halo.scaleStepY = 0.0384f;
        halo.scaleMaxX = 1.7f;
        halo.scaleMaxY = 0.544f;
        halo.pivotX = halo.pivotY = 94.0f;
        halo.transformOrder = 1;
        halo.spin = 4.0f * d * MoveKit::kDegree;
        CharaWorld::Get().AddEffect(halo);
    }
    // Eleven rings, every sixth frame from 30 to 90, with eight objects each.
    if (f >= 30 && f <= 91 && (f - 30) % 6 == 0) {
        const float r = static_cast<float>(140 - scratch[kRingStep]);
        for (int n = 0; n < 4; ++n) {
            for (int k = 0; k < 2; ++k) {
                // Four arms a quarter turn apart, each doubled: one copy turns by the ring angle
                // and the other by its negative. At angle 0 the two coincide, and they part by 10
                // degrees more with each ring.
                const float g = static_cast<float>(90 * n + (k == 0 ? scratch[kRingTurn] : -scratch[kRingTurn])) * MoveKit::kDegree;
                auto j = Summon<Jadetwigs>(record, status, status.x + r * std::sin(g) + 2.0f * d, status.y,
                                           status.z - 6.0f + 0.32f * r * std::cos(g));
                j->damage = 10.0f;
                j->attackId = AttackList::GetInstance()->NextId();
                j->attacking = 1;
                j->animation = static_cast<int16_t>(18 + scratch[kCycle]);
                j->vy = -4.8f;
                j->transform.pivotX = j->transform.pivotY = 30.0f;
                j->transform.scaleX = j->transform.scaleY = 0.5f;
                j->bodyBox = {-6, -16, 6, 16};
                ArmsList::GetInstance()->Add(std::move(j));
            }
        }
        // Cycles through animations 18 to 22, one for each ring.
        scratch[kCycle] = scratch[kCycle] >= 4 ? 0 : scratch[kCycle] + 1;
        // Counted from 0, the radius shrinks through 140, 114, 88, 62, 36 and 10 and then jumps
        // back to 140, so it never becomes negative.
        scratch[kRingStep] += 26;
        if (scratch[kRingStep] > 130) scratch[kRingStep] = 0;
        scratch[kRingTurn] += 5;
    }
    float vx = 0.0f, vz = 0.0f;
    RunSlide(status, vx, vz);
    if (!SpecialGroundMove(record, status, vx, vz, true)) return;
    record.SetStatus(status);
}

// ---- Own hits and the gauge ----

void DelvraAction::CheckOwnHit(CharaData& record)
{
    const int state = record.status.state;
    // The scratch words mean something else in other states, so the ids are trusted only in the
    // state, and with the flag, of the move that stored them. A treasure once earned stays lit
    // until the spiral spends it.
    if ((state == 12 || state == 13) && ownString != 0) {
        if (MoveKit::OwnAttackHit(scratch[kId])) treasures[1] = 1;
    } else if (state == kStateAirAttackA && ownAirAttack != 0) {
        if (MoveKit::OwnAttackHit(scratch[kId]) || MoveKit::OwnAttackHit(scratch[kSecondId])) treasures[4] = 1;
    }
    CharaGrappleAction::CheckOwnHit(record);
}

int DelvraAction::DrawGauge(CharaData& record, CharaCamera, int index)
{
    const EffectSet* set = record.effectSets[0].get();
    // Without a loaded sheet there is nothing to draw from: the miss is reported and the gauge is
    // skipped.
    if (set == nullptr || set->tex == nullptr) {
        MoveKit::ReportMissingSheet(record.param.charaId, 0);
        return 0;
    }
    const TexData& tex = *set->tex;
    RenderClass* r = RenderClass::GetInstance();
    for (int k = 0; k < kTreasures; ++k) {
        SpriteDesc cell = SpriteDesc::FromCell(tex, static_cast<uint32_t>(38 + k));
        // A treasure not yet held is still drawn, only darkened to grey, so the row keeps its
        // length.
        cell.colour = treasures[k] != 0 ? 0xFFFFFFFFu : 0xFF606060u;
        // Each gauge starts 209 further right and each cell 32: for index 1, treasure 2 is drawn
        // at x 327.
        r->DrawSprite(&cell, tex.texture, static_cast<float>(209 * index + 54 + 32 * k), 390.0f, 1000.0f, nullptr, 0);
    }
    return 0;
}
