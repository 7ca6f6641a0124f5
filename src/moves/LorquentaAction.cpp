// Character 8's spell ring, the five spells with their objects, the whirlwind's fling and the regeneration.
#include "moves/LorquentaAction.h"

#include <cmath>
#include <memory>

#include "arms/ArmsList.h"
#include "arms/FlameBallArmsClass.h"
#include "arms/LegholdArmsClass.h"
#include "arms/RockWallArmsClass.h"
#include "chara/AttackList.h"
#include "chara/CharaData.h"
#include "chara/CharaManager.h"
#include "chara/CharaWorld.h"
#include "moves/SheetEffect.h"
#include "platform/GameRandom.h"
#include "platform/SoundManager.h"

namespace {

using MoveKit::kDegree;

constexpr int kRing = 64, kCast = 58;
constexpr int kRingFrom = 10;      // frames before the ring takes commands
constexpr int kTurnFrames = 7;     // a turn of the ring takes six frames
// On this frame of the cast CastSpell leaves for the ring or the stand, so the spells act up to
// frame 30.
constexpr int kSpellEnd = 31;

void PlaySE(int slot) { SoundManager::GetInstance()->PlaySE(slot, 0); }

// The common fields of the spells' objects: kind, owner, serial, sheet; the list takes it.
template <class T>
T* Launch(std::unique_ptr<T> o, const CharaData& record, float damage, ArmsRect box, uint16_t id)
{
    // The caller sets position, speed and animation first, because its own pointer is empty once
    // moved in here. The returned pointer is a plain view: the list owns the object.
    o->kind = BulletArmsClass::kProjectileKind;
    o->damage = damage;
    o->bodyBox = box;
    o->strength = 2;
    o->attackId = id;
    o->moving = 1;
    o->attacking = 1;
    o->specialThrow = 1;
    o->owner = static_cast<uint16_t>(record.param.team);
    o->owner2 = static_cast<uint16_t>(record.param.subBody);
    o->serial = ArmsList::GetInstance()->TakeSerial();
    o->effectSet = record.effectSets[0].get();
    T* raw = o.get();
    ArmsList::GetInstance()->Add(std::move(o));
    return raw;
}

uint16_t FreshId() { return static_cast<uint16_t>(MoveKit::NewAttackId()); }

}  // namespace

LorquentaAction::LorquentaAction() { regenerating = 0; }

// ---- The ring ----

void LorquentaAction::StateSpecial64(CharaData& record, int newState)
{
    // Entry and running frames share this handler; newState is -1 on a running frame. The previous
    // state and the run's speed must be read before BeginSpecial, which enters the ring state.
    CharaStatus status;
    if (newState != -1) {
        const int32_t previous = record.status.state;
        const RunStart run = TakeRunStart(record);
        BeginSpecial(record, status, kRing, 44);
        scratch[kRunStop] = run.k;
        SetVelocity(run.vx, 0.0f, run.vz);
        noJump = 1;
        scratch[kExitTimer] = -1;
        // Coming back from a cast keeps the used marks, the angles and the selection. From any
        // other state the ring is set up afresh with all spells available.
        if (previous != kCast) {
            for (int i = 0; i < kSpells; ++i) {
                spellUsed[i] = 0;
                // The spells start 72 degrees apart and one step off their resting place. Facing
                // nonzero, spell 0 starts at 72 and the opening turns it back by 10 * 7.2;
                // otherwise it starts at -72 and turns forward. Both ways it ends at 0, the front
                // of the ring.
                ringAngle[i] = static_cast<float>(72 * (i + 1)) - (status.facing != 0 ? 0.0f : 144.0f);
            }
            selectedSpell = 0;
            ringOpening = 1;
            ringClosing = 0;
            ringAnimFrame = 0;
            ringTurnAge = 0;
        }
    } else {
        BeginSpecial(record, status, -1, 44);
    }
    const int f = status.stateFrame;
    const uint16_t* h = record.inputHistory.data();
    if (f == 2) PlaySE(43);
    if (f >= kRingFrom && ringClosing == 0) {
        // The exit timer is -1 while the ring stays open. B sets it to 0 and starts the closing
        // animation; it is counted up from this same frame, and the stand follows when it reaches
        // 10.
        if (Pressed(h, 0, kInputB) && scratch[kExitTimer] == -1) {
            scratch[kExitTimer] = 0;
            ringOpening = 0;
            ringClosing = 1;
            ringAnimFrame = 0;
            PlaySE(44);
        }
        // A spell already used is ignored. The status is stored before the cast because
        // StateSpecial58 works from the record, and the return keeps this older copy from being
        // written over the cast state.
        if (Pressed(h, 0, kInputA) && spellUsed[selectedSpell] == 0) {
            record.SetStatus(status);
            StateSpecial58(record, kCast, nullptr);
            return;
        }
        // A new turn waits until the last has finished; DrawSpellRing advances the age. The
        // selection changes at once and wraps at both ends, while the picture catches up over the
        // following frames.
        if (ringTurnAge >= kTurnFrames) {
            if (Pressed(h, 0, kInputLeft)) {
                selectedSpell = selectedSpell == 0 ? kSpells - 1 : selectedSpell - 1;
                ringTurnLeft = 1;
                ringTurnAge = 0;
            }
            if (Pressed(h, 0, kInputRight)) {
                selectedSpell = selectedSpell == kSpells - 1 ? 0 : selectedSpell + 1;
                ringTurnLeft = 0;
                ringTurnAge = 0;
            }
        }
    }
    if (scratch[kExitTimer] != -1) {
        ++scratch[kExitTimer];
        if (scratch[kExitTimer] >= 10) {
            record.SetStatus(status);
            StateStand(record, kStateStand);
            return;
        }
    }
    // The speed taken over from a run carries the body on while Sliding holds; after that it
    // stands still.
    const bool sliding = Sliding(status, scratch[kRunStop]);
    if (!SpecialGroundMove(record, status, sliding ? Vx() : 0.0f, sliding ? Vz() : 0.0f, true)) return;
    DrawSpellRing(record, status);
    record.SetStatus(status);
    UpdateAttachments(record);
}

// Drawing also advances the ring's animation and turn age, so it must run once a frame. The ring
// state and the cast state both call it, and the cast skips it when CastSpell has already left the
// state.
void LorquentaAction::DrawSpellRing(const CharaData& record, const CharaStatus& status)
{
    const float d = status.facing != 0 ? 7.2f : -7.2f;
    float r = 0.0f;
    int alpha = 64;
    if (ringOpening != 0) {
        // The extra radius shrinks from 20 to 2 over ten frames, so the ring closes in from 56 to
        // its resting 36. The closing branch runs the other way and lowers alpha by 6 a frame.
        r = static_cast<float>(2 * (10 - ringAnimFrame));
        for (float& a : ringAngle) a -= d;
        if (++ringAnimFrame >= 10) {
            ringOpening = 0;
            ringAnimFrame = 0;
        }
    }
    if (ringClosing != 0) {
        r = static_cast<float>(2 * ringAnimFrame);
        alpha = 64 - 6 * ringAnimFrame;
        if (alpha < 0) alpha = 0;
        for (float& a : ringAngle) a -= d;
        if (++ringAnimFrame >= 10) ringAnimFrame = 0;
    }
    ++ringTurnAge;
    // Ages 1 to 6 turn the ring by 12 degrees each, together the 72 between two spells, which
    // brings the new selection to the front. The opening is excluded because a fresh ring starts
    // at age 0 and would otherwise turn as well.
    if (ringTurnAge < kTurnFrames && ringOpening == 0 && ringClosing == 0)
        for (float& a : ringAngle) a += ringTurnLeft != 0 ? 12.0f : -12.0f;
    CharaWorld& world = CharaWorld::Get();
    auto icon = [&](int16_t anim, float x, float y, float z) {
        CharaEffectSpec e = MoveKit::SheetEffect(record, x, y, z);
        e.animIndex = anim;
        e.mirror = status.facing;
        e.life = 6;
        e.fadeStart = 6;
        e.blend = 1;
        e.colour = static_cast<uint32_t>(alpha) << 24 | 0x00FFFFFFu;
        e.fadeFromGrey = static_cast<uint32_t>(alpha);
        world.AddEffect(e);
    };
    for (int i = 0; i < kSpells; ++i) {
        // The ring is a flat ellipse, 36 wide and 12 deep at rest, and angle 0 is its point of
        // greatest z. A used spell shows cell 5 in place of its own.
        const float a = ringAngle[i] * kDegree;
        icon(static_cast<int16_t>(spellUsed[i] != 0 ? 5 : i), status.x + (36.0f + r) * std::sin(a), status.y - 40.0f,
             status.z + (12.0f + 0.33f * r) * std::cos(a));
    }
    // This icon does not turn with the ring. It stays just in front of angle 0, where the selected
    // spell comes to rest.
    icon(9, std::round(status.x), std::round(status.y - 42.0f), std::round(status.z + 14.0f));
}

// ---- Casting ----

void LorquentaAction::StateSpecial58(CharaData& record, int newState, CharaData* /*records*/)
{
    // The selection is copied and marked as used on entry, so the spell counts as spent from the
    // first frame of the cast.
    CharaStatus status;
    if (newState != -1) {
        BeginSpecial(record, status, kCast, 45);
        castSpell = selectedSpell;
        spellUsed[castSpell] = 1;
    } else {
        BeginSpecial(record, status, -1, 45);
    }
    // CastSpell reads the record afresh and may change its state, so the status is stored before
    // the call and the ring is drawn from the record's status after it.
    record.SetStatus(status);
    if (CastSpell(record, castSpell)) DrawSpellRing(record, record.status);
}

// Runs one frame of the cast and returns false once the state was left. At the end it goes back to
// the ring while a spell is still unused, otherwise to the stand.
bool LorquentaAction::CastSpell(CharaData& record, int spell)
{
    CharaStatus status;
    record.GetStatus(status);
    const int f = status.stateFrame;
    if (f >= kSpellEnd) {
        bool left = false;
        for (uint8_t used : spellUsed) left = left || used == 0;
        if (left) {
            StateSpecial64(record, kRing);
        } else {
            StateStand(record, kStateStand);
        }
        return false;
    }
    CharaWorld& world = CharaWorld::Get();
    const int16_t sign = static_cast<int16_t>(spell);
    if (f <= 23) {
        // The sign rises about 3.78 a frame from roughly 44 above the body, reaches 108 around
        // frame 17 and hangs there until frame 23. It lives one frame, so it is added again each
        // time.
        float h = static_cast<float>(f + 1) * 3.7777777f + 40.0f;
        if (h > 108.0f) h = 108.0f;
        CharaEffectSpec e = MoveKit::SheetEffect(record, status.x, status.y - h, status.z + 1.0f);
        e.animIndex = sign;
        e.life = 1;
        e.fadeStart = 1;
        world.AddEffect(e);
    } else if (f == 24) {
        // From here the sign is left to fade by itself. The same spec is then reused for cell 5
        // with a longer life, so both share one place.
        CharaEffectSpec e = MoveKit::SheetEffect(record, status.x, status.y - 108.0f, status.z - 1.0f);
        e.animIndex = sign;
        e.life = 20;
        e.fadeStart = 8;
        world.AddEffect(e);
        e.animIndex = 5;
        e.life = 48;
        e.fadeStart = 20;
        world.AddEffect(e);
    }
    switch (spell) {
    case kFireBalls:
        if (f == 21) FireBalls(record, status);
        break;
    case kRockWalls:
        if (f == 24) RockWalls(record, status);
        break;
    case kLegHolds:
        if (f == 24) LegHolds(record, status);
        break;
    case kWhirlwind:
        if (f == 6) PlaySE(48);
        if (f == 9) {
            // Both ids are drawn once per cast, before the first Whirlwind call on this same
            // frame. Whirlwind posts its attack under the first; CheckOwnHit looks that one up and
            // flings under the second.
            scratch[kWhirlId] = MoveKit::NewAttackId();
            scratch[kFlingId] = MoveKit::NewAttackId();
        }
        if (f >= 9) Whirlwind(record, status);
        break;
    default:
        if (f == 24) {
            Dispel(record, status);
            // Dispel sets noCount on the local status, so that copy has to be stored for the
            // change to reach the record.
            record.SetStatus(status);
        }
        break;
    }
    return true;
}

// Sends two balls from the same point 112 above the body, one to each side, both descending. Each
// gets its own attack id, so they count as separate attacks.
void LorquentaAction::FireBalls(const CharaData& record, const CharaStatus& status)
{
    for (int k = 0; k < 2; ++k) {
        auto ball = std::make_unique<FlameBallArmsClass>();
        ball->x = status.x;
        ball->y = status.y - 112.0f;
        ball->z = status.z;
        ball->vx = k == 0 ? 8.0f : -8.0f;
        ball->vy = 4.0f;
        ball->facing = k == 0 ? 1 : 0;
        ball->animation = 6;
        ball->transform.scaleX = ball->transform.scaleY = 0.5f;
        ball->transform.pivotX = ball->transform.pivotY = 62.0f;
        Launch(std::move(ball), record, 48.0f, {-18, -18, 18, 18}, FreshId());
    }
    CharaEffectSpec e = MoveKit::SheetEffect(record, status.x, status.y - 108.0f, status.z);
    e.animIndex = 7;
    e.scaleX = e.scaleY = 0.2f;
    e.scaleStepX = e.scaleStepY = 0.08f;
    e.life = 12;
    e.fadeStart = 0;
    CharaWorld::Get().AddEffect(e);
    PlaySE(42);
}

void LorquentaAction::RockWalls(const CharaData& record, const CharaStatus& status)
{
    for (int k = 0; k < 2; ++k) {
        auto wall = std::make_unique<RockWallArmsClass>();
        wall->x = status.x;
        wall->y = status.y;
        // The walls start 30 to either side of the caster in depth and move apart, the first
        // towards smaller z, the second towards larger.
        wall->z = k == 0 ? status.z - 30.0f : status.z + 30.0f;
        wall->vz = k == 0 ? -20.0f : 20.0f;
        wall->pushFromCentre = 1;
        wall->animation = 10;
        wall->drawMode = 5;
        wall->drawBlend = 1;
        wall->facing = status.facing;
        Launch(std::move(wall), record, 42.0f, {-12, -20, 12, 0}, FreshId());
    }
}

// Sets one trap under each standing opponent, wherever that body is; the caster's own position
// plays no part. The team test also leaves out the caster.
void LorquentaAction::LegHolds(const CharaData& record, const CharaStatus& status)
{
    CharaManager* cm = CharaManager::GetInstance();
    for (int i = 0; i < 4; ++i) {
        const CharaData* other = cm->GetData(i);
        if (other == nullptr || other->param.team == record.param.team) continue;
        const CharaStatus& s = other->status;
        // Bodies out of the round get no trap.
        if (s.active == 0 || s.airborne != 0) continue;
        auto trap = std::make_unique<LegholdArmsClass>();
        trap->x = s.x;
        trap->y = s.y + 11.0f;
        trap->z = s.z + 1.0f;
        trap->pushFromCentre = 1;
        trap->animation = 12;
        trap->drawMode = 5;
        trap->drawBlend = 1;
        Launch(std::move(trap), record, 8.0f, {-20, -20, 20, 0}, FreshId());
    }
    (void)status;
}

void LorquentaAction::Whirlwind(const CharaData& record, const CharaStatus& status)
{
    const int f = status.stateFrame;
    // Two frames in three shed a piece of the funnel, with four random draws in a fixed order.
    // Even frames turn one way and odd frames the other.
    if (f % 3 != 0) {
        CharaEffectSpec e = MoveKit::SheetEffect(record, status.x, status.y - 19.0f, status.z + 17.0f);
        e.animIndex = 13;
        e.drawFlags = 3;
        e.mirror = status.facing;
        e.vy = -10.5f;
        e.life = 21;
        e.fadeStart = 15;
        e.colour = 0xFF606060;
        e.fadeFromGrey = 96;
        e.scaleAccelX = 0.0184f;
        e.scaleAccelY = 0.00588f;
        e.transformOrder = 1;
        const int sx = GameRandom::Next() % 16;
        // Draws of 0 to 15 become -8 to 7, so the width starts between about 0.40 and 0.58; the
        // height below varies more, from about 0.03 to 0.45.
        e.scaleX = static_cast<float>(sx - 8) * 0.012f + 0.5f;
        const int sy = GameRandom::Next() % 16;
        e.scaleY = static_cast<float>(sy - 8) * 0.028f + 0.25f;
        const int px = GameRandom::Next() % 16;
        e.pivotX = static_cast<float>(px - 8 + 64);
        const int py = GameRandom::Next() % 16;
        e.pivotY = static_cast<float>(py - 8 + 64);
        const float turn = f % 2 == 0 ? -1.0f : 1.0f;
        e.angle = turn * static_cast<float>(f) * 14.4f * kDegree;
        e.spin = turn * 8.0f * kDegree;
        CharaWorld::Get().AddEffect(e);
    }
    CharaManager* cm = CharaManager::GetInstance();
    for (int i = 0; i < 4; ++i) {
        const CharaData* other = cm->GetData(i);
        if (other == nullptr || other->param.team == record.param.team) continue;
        CharaStatus s;
        cm->GetStatus(s, i);
        // The pull works on active opponents that are already in the air and have defenceMode at
        // zero; bodies on the ground are left where they are.
        if (s.active == 0 || s.airborne == 0 || s.defenceMode != 0) continue;
        // The angle is taken from x over z, so its sine is the x part and its cosine the z part.
        // An opponent 30 to the right at equal depth gives -90 degrees and moves 2.5 to the left.
        // The step has the same length at any distance.
        const float t = std::atan2(status.x - s.x, status.z - s.z);
        s.x += 2.5f * std::sin(t);
        s.z += 2.5f * std::cos(t);
        cm->SetStatus(s, i);
    }
    AttackData* a = NewOwnAttack(record, status);
    a->damage = -10.0f;
    a->counterBonus = 0.0f;
    // A new attack record is posted each frame under the one id of this cast, which lets
    // CheckOwnHit find a hit from any of those frames.
    a->attackId = static_cast<uint16_t>(scratch[kWhirlId]);
    a->hitRule = 6;
    a->flyingKind = 3;
    a->launch = 1;
    a->pushFromCentre = 1;
    a->strength = 2;
    a->x1 = status.x - 76.0f;
    a->x2 = status.x + 76.0f;
    a->y1 = status.y - 200.0f;
    a->y2 = status.y;
    a->z1 = status.z - 32.0f;
    a->z2 = status.z + 32.0f;
    a->effectKind = kNoEntry;
    a->knockBackX = -1.5f;
    a->knockBackY = -11.0f;
    AttackList::GetInstance()->Add(a);
}

void LorquentaAction::CheckOwnHit(CharaData& record)
{
    // Turns a touch of the whirlwind into a throw. Every body listed as hit is queued a second
    // attack that does no damage at once and 72 on landing.
    const CharaStatus& me = record.status;
    if (me.state == kCast && castSpell == kWhirlwind && scratch[kWhirlId] != 0) {
        uint16_t hits[3];
        // The three entries may be partly empty, so a hit in any of them opens the block, and the
        // loop passes over the empty ones and bodies without data.
        if (MoveKit::OwnAttackHit(scratch[kWhirlId], hits) || hits[1] != kNoEntry || hits[2] != kNoEntry) {
            CharaManager* cm = CharaManager::GetInstance();
            for (uint16_t body : hits) {
                if (body == kNoEntry || cm->GetData(body) == nullptr) continue;
                CharaStatus s;
                cm->GetStatus(s, body);
                AttackData* a = new AttackData();
                a->damage = 0.0f;
                a->noImmediateDamage = 1;
                a->attackFacing = 0;
                a->launch = 1;
                a->landingDamage = 72.0f;
                a->flyingKind = 3;
                a->ownerTeam = static_cast<uint16_t>(record.param.team);
                a->ownerSubBody = static_cast<uint16_t>(record.param.subBody);
                // The fling goes away from the caster: a body on the left is sent left, one on the
                // right or at the same x is sent right.
                a->knockBackX = s.x < me.x ? -1.5f : 1.5f;
                a->knockBackY = -11.0f;
                a->attackId = static_cast<uint16_t>(scratch[kFlingId]);
                a->hitRule = 12;
                QueueAttack(s, a);
                cm->SetStatus(s, body);
            }
        }
    }
    CharaGrappleAction::CheckOwnHit(record);
}

// Clears the three effects on the caster and on opponents nearby, ends objects' status timers in
// the area, and starts the regeneration that PostAction carries on. The noCount flag set here is
// what PostAction watches to know when to stop.
void LorquentaAction::Dispel(CharaData& record, CharaStatus& status)
{
    status.noCount = 1;
    regenerating = 1;
    levelBoost = 0;
    poisonTime = 0;
    fumbleTime = 0;
    CharaManager* cm = CharaManager::GetInstance();
    for (int i = 0; i < 4; ++i) {
        const CharaData* other = cm->GetData(i);
        if (other == nullptr || other->param.team == record.param.team) continue;
        const CharaStatus& s = other->status;
        // The reach is 120 to either side and 36 in depth, both limits included; height is not
        // checked.
        if (std::fabs(s.x - status.x) > 120.0f || std::fabs(s.z - status.z) > 36.0f) continue;
        // An action of another kind has none of these three counters, so a failed cast skips that
        // body.
        auto* action = dynamic_cast<CharaGrappleAction*>(cm->GetAction(i));
        if (action == nullptr) continue;
        action->levelBoost = 0;
        action->poisonTime = 0;
        action->fumbleTime = 0;
    }
    ArmsList* arms = ArmsList::GetInstance();
    const ArmsRect area{static_cast<int32_t>(status.x) - 120, static_cast<int32_t>(status.y) - 80,
                        static_cast<int32_t>(status.x) + 120, static_cast<int32_t>(status.y) + 20};
    // The skip count steps past the objects already handled. This relies on an object still being
    // found after its timer is zeroed; if it dropped out of the search, the next one would be
    // missed.
    for (int skip = 0;; ++skip) {
        ArmsDataClass* o = arms->FindInRect(area, status.z - 36.0f, status.z + 36.0f, 1, skip);
        if (o == nullptr) break;
        o->statusTimer = 0;
    }
    PlaySE(45);
}

// ---- The regeneration ----

void LorquentaAction::PostAction(CharaData& record)
{
    // While the regeneration is on, this adds one glow and one portion of vitality a frame. The
    // status is stored before the base step, which works from the record.
    if (regenerating != 0) {
        CharaStatus status;
        record.GetStatus(status);
        CharaEffectSpec e = MoveKit::SheetEffect(record, status.x, status.y - 47.0f, status.z + 8.0f);
        e.animIndex = 14;
        e.fadeStart = 1;
        e.colour = 0x80FFFFFF;
        e.fadeFromGrey = 128;
        if (status.noCount != 0) {
            e.life = 1;
        } else {
            // The first hit after the dispel was absorbed: a last glow, and the regeneration ends.
            e.life = 10;
            e.scaleStepX = e.scaleStepY = 0.1f;
            regenerating = 0;
        }
        CharaWorld::Get().AddEffect(e);
        const float full = static_cast<float>(record.param.carriedVitality);
        // Healing stops exactly at the carried vitality, and a body already at or above that value
        // is not lowered. The frame that ends the regeneration still heals once.
        if (status.vitality < full) {
            status.vitality += kRegeneration;
            if (status.vitality > full) status.vitality = full;
        }
        record.SetStatus(status);
    }
    CharaGrappleAction::PostAction(record);
}
