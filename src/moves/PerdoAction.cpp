// Character 33's moves: the ground and jumping fireballs with their muzzle flash, the turning dive
// command, the dive with its held opponent and ground blast, and the sun with its pull, hold, sparks,
// strikes and the blast over the whole stage; she drops any weapon and never takes one.
#include "moves/PerdoAction.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "arms/ArmsList.h"
#include "arms/Corestorm.h"
#include "chara/AttackList.h"
#include "chara/CharaManager.h"
#include "chara/CharaWorld.h"
#include "platform/GameRandom.h"
#include "platform/SoundManager.h"

namespace {

// Runs one character's fireballs, her dive and the sun that can follow it, as state methods called
// again and again: a newState other than -1 enters a move, and -1 carries it on. Each state works
// on a local CharaStatus, acts by its stateFrame and writes the copy back with SetStatus, while
// the scratch words carry speed, phase, strength and sun size between calls. CheckSpecialCommand3
// selects the dive, StateSpecial58 steps through its phases, and the helpers queue hits on
// opponents or add attacks and effects to the shared lists. For the fireballs and weapon handling,
// bodies other than the main one are passed to MoveSetAction.
constexpr float kDegree = 0.01745328f;

void PlaySE(int slot) { SoundManager::GetInstance()->PlaySE(slot, 0); }

float Dir(const CharaStatus& s) { return s.facing != 0 ? 1.0f : -1.0f; }

// Callers add life, scale and speed to what this fills in. The sheet pointer is borrowed from the
// record's first effect set, so that set must outlive the effect.
CharaEffectSpec Sheet(const CharaData& record, int16_t anim, uint8_t mirror, float x, float y, float z)
{
    CharaEffectSpec e;
    e.sheets = record.effectSets[0].get();
    e.sheetCount = 1;
    e.animIndex = anim;
    e.mirror = mirror;
    e.x = x;
    e.y = y;
    e.z = z;
    return e;
}

// The turn detector of one sense: the direction sequence repeated, three steps back in time.
bool TurnIn(const uint16_t* h, const uint16_t (&seq)[4])
{
    // The newest word must hold a direction, as it fixes where in the cycle the search starts. On
    // a diagonal the first match in seq order wins, so up with left starts at up.
    int i = -1;
    for (int k = 0; k < 4; ++k)
        if ((h[0] & seq[k]) != 0) {
            i = k;
            break;
        }
    if (i < 0) return false;
    // Walks from new to old and counts a step when two neighbouring words hold two neighbouring
    // directions. With seq up, left, down, right and left newest, it needs left before down, down
    // before right, then right before up. A held direction just delays the next step, but an empty
    // word between two directions loses that step. The bound on k + 1 keeps the older word inside
    // the history.
    int n = 0;
    for (int k = 0; k + 1 < kInputHistorySize && n < 3; ++k)
        if ((h[k] & seq[(i + n) % 4]) != 0 && (h[k + 1] & seq[(i + n + 1) % 4]) != 0) n++;
    return n >= 3;
}

}  // namespace

bool PerdoAction::HasFullTurn(const uint16_t* h)
{
    static constexpr uint16_t kOneWay[4] = {kInputUp, kInputLeft, kInputDown, kInputRight};
    static constexpr uint16_t kOtherWay[4] = {kInputUp, kInputRight, kInputDown, kInputLeft};
    return TurnIn(h, kOneWay) || TurnIn(h, kOtherWay);
}

int PerdoAction::HangFrames(int strength)
{
    // Length of the climb in phase 1 of the dive. A strength outside 0 to 2 is clamped, so it
    // cannot index past the table; the next two tables do the same.
    static constexpr int kHang[3] = {23, 60, 120};
    return kHang[std::clamp(strength, 0, 2)];
}

float PerdoAction::BlastDamage(int strength)
{
    // Strength 2 has the weakest ground blast, but it alone goes on to the sun, which adds its own
    // strikes.
    static constexpr float kDamage[3] = {48.0f, 72.0f, 32.0f};
    return kDamage[std::clamp(strength, 0, 2)];
}

float PerdoAction::BlastScale(int strength)
{
    // This factor sizes the landing ring, the blast pictures, the blast's box and its upward
    // knock-back together, so a change here alters reach as well as looks.
    static constexpr float kScale[3] = {1.0f, 3.0f, 3.4f};
    return kScale[std::clamp(strength, 0, 2)];
}

// ---- No weapons ----

int PerdoAction::CheckPickUp(CharaData& record, const uint16_t* history)
{
    if (MoveKit::IsMainBody(record.status)) return -1;
    return MoveSetAction::CheckPickUp(record, history);
}

bool PerdoAction::CheckLiftOrPickUp(CharaData& record)
{
    if (MoveKit::IsMainBody(record.status)) return false;
    return MoveSetAction::CheckLiftOrPickUp(record);
}

void PerdoAction::PostAction(CharaData& record)
{
    // Catches a weapon that reached her hands by a way other than the two pick-up checks, and
    // drops it before the base class does its own work.
    if (MoveKit::IsMainBody(record.status) && record.heldArms != nullptr) DropWeapon(record);
    MoveSetAction::PostAction(record);
}

// ---- The fireballs ----

void PerdoAction::Fireball(const CharaData& record, const CharaStatus& s, float x, float y, float vy) const
{
    ArmsList* list = ArmsList::GetInstance();
    auto orb = std::make_unique<Corestorm>();
    orb->kind = BulletArmsClass::kProjectileKind;
    orb->damage = 48.0f;
    orb->attackId = AttackList::GetInstance()->NextId();
    orb->moving = 1;
    orb->attacking = 1;
    orb->specialThrow = 1;
    orb->animation = 0;
    orb->facing = s.facing;
    orb->owner = static_cast<uint16_t>(record.param.team);
    orb->owner2 = static_cast<uint16_t>(record.param.subBody);
    // The serial comes from the list that is to own the orb, and is taken before the orb is moved
    // into it; after Add the local pointer is empty.
    orb->serial = list->TakeSerial();
    orb->colour = 0xFF808080u;
    orb->transform.scaleX = 0.1f;
    orb->transform.scaleY = 0.1f;
    orb->transform.pivotX = 79.0f;
    orb->transform.pivotY = 79.0f;
    orb->bodyBox = {-36, -56, 36, 56};
    orb->effectSet = record.effectSets[0].get();
    orb->x = x;
    orb->y = y;
    orb->z = s.z;
    orb->vx = MoveKit::Forward(s, 0.8f);
    // Negative y is up: the ground shot passes -0.8 and climbs slowly, the jumping one passes 0.8
    // and sinks.
    orb->vy = vy;
    list->Add(std::move(orb));
    PlaySE(68);
    PlaySE(69);
}

void PerdoAction::MuzzleFlash(const CharaData& record, const CharaStatus& s, float x, float y, float b) const
{
    CharaWorld& w = CharaWorld::Get();
    CharaEffectSpec f = Sheet(record, 2, s.facing, x, y, s.z);
    f.life = 22;
    f.fadeStart = 8;
    // Start scale and step are equal on both axes, so the flash keeps its flat shape of 0.1 to
    // 0.035 while it grows.
    f.scaleX = 0.1f;
    f.scaleY = 0.035f;
    f.scaleStepX = 0.1f;
    f.scaleStepY = 0.035f;
    f.pivotX = 63.0f;
    f.pivotY = 63.0f;
    f.angle = b;
    f.colour = 0x80FFFFFFu;
    w.AddEffect(f);
    // The callers pass 45 or 135 degrees times the facing sign, so this is about 0.71 or -0.71: it
    // slows the sparks and mirrors their directions by facing.
    const float sb = std::sin(b);
    for (int k = 0; k < 16; ++k) {
        CharaEffectSpec e = Sheet(record, 4, s.facing, x, y, s.z);
        // Four separate draws per spark, in a fixed order: angle, x speed, y speed, life. Swapping
        // them would give other sparks from the same random sequence.
        const int ra = GameRandom::Next() % 360;
        const float r = static_cast<float>(ra) * kDegree;
        const int rx = GameRandom::Next() % 20;
        // Base speeds run from 1.6 to 3.5 and are drawn apart for x and y, so the sparks spread as
        // a ragged ring, not an exact circle.
        e.vx = (-1.6f - 0.1f * static_cast<float>(rx)) * std::sin(r) * sb;
        const int ry = GameRandom::Next() % 20;
        e.vy = (1.6f + 0.1f * static_cast<float>(ry)) * std::cos(r) * sb;
        const int rl = GameRandom::Next() % 22;
        e.life = static_cast<int16_t>(14 + rl);
        e.fadeStart = 7;
        e.angle = r;
        w.AddEffect(e);
    }
}

void PerdoAction::StateAttackA(CharaData& record, int newState)
{
    if (!MoveKit::IsMainBody(record.status)) {
        MoveSetAction::StateAttackA(record, newState);
        return;
    }
    CharaStatus s;
    if (newState != -1) {
        // The run's speed is taken before BeginSpecial sets up the new move and is stored again
        // after it, so the slide can start from it.
        const RunStart run = TakeRunStart(record);
        BeginSpecial(record, s, newState, 44);
        SetVelocity(run.vx, 0.0f, run.vz);
        scratch[kRunStop] = run.k;
        s.state = Vx() != 0.0f ? kStateRunAttackA : kStateAttackA;
    } else {
        BeginSpecial(record, s, newState, 0);
    }
    const int16_t f = s.stateFrame;
    // The status is written back before StateStand, which works on the record and would otherwise
    // start from last frame's values.
    if (f >= 61) {
        record.SetStatus(s);
        StateStand(record, kStateStand);
        return;
    }
    float vx = 0.0f, vz = 0.0f;
    // The run's slide ends earlier the larger the stored run-stop frame is: with 4 in the word she
    // slides on frames below 6.
    if (f < 10 - scratch[kRunStop]) {
        vx = Vx();
        vz = Vz();
    }
    // Only stores the recoil speed; this frame still moves with vx 0, and the push backward starts
    // on frame 28.
    if (f == 27) SetScratchFloat(10, MoveKit::Forward(s, -9.0f));
    if (f >= 28 && f <= 52) {
        // Each frame keeps 76% of the stored speed, so 9 gives 6.84, then about 5.2. Below 0.1 it
        // snaps to 0, around frame 44 if nothing else alters it, rather than creeping on.
        float r = Vx() * 0.76f;
        if (std::fabs(r) < 0.1f) r = 0.0f;
        SetScratchFloat(10, r);
        vx = r;
        vz = 0.0f;
    }
    // On false the method ends without SetStatus, so the local copy is dropped and cannot
    // overwrite what the record now holds.
    if (!SpecialGroundMove(record, s, vx, vz, true)) return;
    if (f == 9) PlaySE(3);
    if (f == 13) {
        // The launch point is kept in work words because the flash ten frames later is drawn
        // there, wherever she stands by then. These words are numbers 1 and 2, which the dive uses
        // for strength and phase.
        SetScratchFloat(kPointX, s.x + MoveKit::Forward(s, 44.0f));
        SetScratchFloat(kPointY, s.y - 62.0f);
        Fireball(record, s, ScratchFloat(kPointX), ScratchFloat(kPointY), -0.8f);
    }
    if (f == 23) MuzzleFlash(record, s, ScratchFloat(kPointX), ScratchFloat(kPointY), Dir(s) * 45.0f * kDegree);
    record.SetStatus(s);
}

void PerdoAction::StateAirAttackA(CharaData& record, int newState)
{
    if (!MoveKit::IsMainBody(record.status)) {
        MoveSetAction::StateAirAttackA(record, newState);
        return;
    }
    CharaStatus s;
    // Sets the vertical speed that brings her to y -106 in 18 steps from any height: from -52 it
    // is (52 - 106) / 18 = -3, and from -160 it is +3, downward.
    if (BeginSpecial(record, s, newState, 45, kEntryKeepVelocity)) SetScratchFloat(11, (-s.y - 106.0f) / 18.0f);
    const int16_t f = s.stateFrame;
    if (f == 18) SetVelocity(0.0f, 0.0f, 0.0f);
    // The shot's recoil: after hanging still on frames 18 to 32 she is pushed back and up, and the
    // fall acts from this same frame.
    if (f == 33) SetVelocity(MoveKit::Forward(s, -2.0f), -4.0f, 0.0f);
    if (f >= 33) ApplyFall();
    if (f > 18 && f < 33) SetVelocity(0.0f, 0.0f, 0.0f);
    if (!SpecialAirMove(record, s, 0)) return;
    if (f == 20) PlaySE(3);
    if (f == 24) {
        SetScratchFloat(kPointX, s.x + MoveKit::Forward(s, 44.0f));
        SetScratchFloat(kPointY, s.y - 6.0f);
        Fireball(record, s, ScratchFloat(kPointX), ScratchFloat(kPointY), 0.8f);
    }
    if (f == 34) MuzzleFlash(record, s, ScratchFloat(kPointX), ScratchFloat(kPointY), Dir(s) * 135.0f * kDegree);
    record.SetStatus(s);
}

// ---- The dive command ----

int PerdoAction::CheckSpecialCommand3(CharaData& record, CharaStatus& status, const uint16_t* history, int requested)
{
    // States outside 0 to 4 cannot start the dive, and -1 reports that no command was found.
    if (!MoveKit::IsMainBody(status) || status.state < 0 || status.state > 4) return -1;
    // The same newest word later sets the strength in StateSpecial58, so one of these buttons must
    // be down now, not just somewhere in the history.
    if ((history[0] & (kInputB | kInputA | kInputJump)) == 0) return -1;
    if (!FindStunnedTarget(record, 0, 0.0f, 55.0f, 9.0f)) return -1;
    // A request for 58 skips the turn alone; the state, button and target tests above still apply
    // to it.
    if (requested != 58 && !HasFullTurn(history)) return -1;
    return 58;
}

// ---- The dive (58) ----

void PerdoAction::HoldOpponent(const CharaData& record)
{
    const int held = scratch[kHeld];
    CharaManager* cm = CharaManager::GetInstance();
    // Guards against a slot that is out of range or empty; the word itself is left as it is, so
    // the next frame tests it again.
    if (held < 0 || held >= 4 || cm->GetData(held) == nullptr) return;
    CharaStatus v;
    cm->GetStatus(v, held);
    auto* a = new AttackData;
    a->ownerTeam = static_cast<uint16_t>(record.param.team);
    a->ownerSubBody = static_cast<uint16_t>(record.param.subBody);
    a->attackFacing = record.status.facing;
    a->counterBonus = 6.0f;
    a->hitRule = 5;
    a->heavyStun = 1;
    a->noImmediateDamage = 1;
    a->shotFlag = 1;
    a->effectKind = kNoEntry;
    // A fresh id on each call, since the hold is queued anew every frame and the hits should not
    // count as one attack.
    a->attackId = AttackList::GetInstance()->NextId();
    QueueAttack(v, a);
    // GetStatus filled a local copy, so the queued hit reaches the opponent through this write.
    cm->SetStatus(v, held);
    // Any defence mode other than 0 ends the hold. The hit above is already queued by then, so
    // letting go takes effect from the next frame.
    if (v.defenceMode != 0) scratch[kHeld] = -1;
}

void PerdoAction::StateSpecial58(CharaData& record, int newState, CharaData* /*records*/)
{
    CharaStatus s;
    if (newState != -1) {
        const RunStart run = TakeRunStart(record);
        BeginSpecial(record, s, newState, 46);
        SetVelocity(run.vx, 0.0f, run.vz);
        scratch[kRunStop] = run.k;
        const uint16_t input = record.inputHistory[0];
        // B wins over A when both are down, and anything else gives strength 2, which through the
        // command check means jump.
        scratch[kStrength] = (input & kInputB) != 0 ? 0 : ((input & kInputA) != 0 ? 1 : 2);
        scratch[kPhase] = 0;
        int held = -1;
        float best = 1000.0f;
        CharaManager* cm = CharaManager::GetInstance();
        for (int i = 0; i < 4; ++i) {
            const CharaData* o = cm->GetData(i);
            // Looks at all four slots but accepts only another team's character in this stun
            // state.
            if (o == nullptr || o->param.team == record.param.team || o->status.state != kStateHitStun2) continue;
            // Distance is the sum of the x and z gaps: 30 and 5 give 35. With the strict
            // comparison below, the lower slot wins a tie, and a gap of 1000 or more leaves nobody
            // held.
            const float d = std::fabs(o->status.x - s.x) + std::fabs(o->status.z - s.z);
            if (d < best) {
                best = d;
                held = i;
            }
        }
        scratch[kHeld] = held;
        SetScratchFloat(kSunSize, 0.0f);
        SetScratchFloat(kSunHeight, 100.0f);
    } else {
        BeginSpecial(record, s, newState, 0);
    }
    // Runs before the phase code, so the opponent is also held on the frame she lands, after which
    // the word is cleared.
    if (scratch[kHeld] >= 0) HoldOpponent(record);
    CharaWorld& w = CharaWorld::Get();
    // Read once up front: a phase change below takes effect on the next call, and no frame runs
    // two phases.
    const int phase = scratch[kPhase];
    const int strength = scratch[kStrength];
    const float m = BlastScale(strength);
    if (phase == 0) {
        const bool slide = s.stateFrame < 10 - scratch[kRunStop];
        if (!SpecialGroundMove(record, s, slide ? Vx() : 0.0f, slide ? Vz() : 0.0f, true)) return;
        if (s.stateFrame == 14) {
            // Clears the run's x and z speed as well, so she climbs straight up; resetting
            // stateFrame makes the next phase count from 0.
            SetVelocity(0.0f, -2.0f, 0.0f);
            s.stateFrame = 0;
            s.airborne = 1;
            scratch[kPhase] = 1;
            PlaySE(13);
        }
    } else if (phase == 1) {
        float vy = Vy();
        // The climb starts at -2 and from frame 5 loses 0.1 a frame until about -0.2, some 18
        // frames later. From frame 60 it eases on by 0.02 to about -0.06, so a long hang still
        // drifts upward.
        if (s.stateFrame >= 60) {
            if (vy < -0.06f) vy += 0.02f;
        } else if (s.stateFrame >= 5) {
            if (vy < -0.2f) vy += 0.1f;
        }
        SetScratchFloat(11, vy);
        StageMoveQuery q;
        q.Set(s.x, s.y, s.z, Vx(), Vy(), Vz());
        AddMove(s, q);
        if (s.stateFrame >= HangFrames(strength)) {
            s.y -= 10.0f;
            s.stateFrame = 0;
            s.motionTimer = 200;
            // Positive y is down, so this starts the plunge; phase 2 lasts until the ground is
            // met, with no frame limit.
            SetVelocity(0.0f, 5.6f, 0.0f);
            scratch[kPhase] = 2;
        }
    } else if (phase == 2) {
        StageMoveQuery q;
        q.Set(s.x, s.y, s.z, Vx(), Vy(), Vz());
        q.fullHeight = 1;
        if (w.HitWalls(q) && q.vx != Vx()) {
            SetScratchFloat(10, Vx() * -0.75f);
            BumpWall(s, 1, 1, 1);
        }
        // Wall and ground tests work on the query first, and AddMove then applies it, so the move
        // takes in what they corrected.
        const bool landed = CheckGround(q, s);
        AddMove(s, q);
        if (landed) {
            SetVelocity(0.0f, 0.0f, 0.0f);
            scratch[kPhase] = 3;
            scratch[kHeld] = -1;
            s.airborne = 0;
            s.stateFrame = 0;
            s.motionTimer = 300;
            PlaySE(34);
            CharaEffectSpec ring = Sheet(record, 2, 1, s.x, 0.0f, s.z);
            ring.latePass = 1;
            ring.life = 10;
            ring.fadeStart = 0;
            ring.scaleX = 0.0f;
            ring.scaleY = 0.0f;
            // The ring starts at size 0 and grows by a fixed part plus a part scaled by strength:
            // 0.318 a step at strength 0 and about 0.793 at strength 2.
            ring.scaleStepX = 0.198f * m + 0.12f;
            ring.scaleStepY = 0.0418f * m + 0.024f;
            w.AddEffect(ring);
        }
    } else if (phase == 3) {
        if (s.stateFrame >= 39) {
            record.SetStatus(s);
            StateStand(record, kStateStand);
            return;
        }
        // Strength 2 branches off here at frame 30 and so does not reach the stand at 39, which
        // ends the other two strengths.
        if (s.stateFrame >= 30 && strength == 2) {
            s.stateFrame = 0;
            s.motionTimer = 0;
            s.motion = 47;
            // Mode 4 is also the one Sun tests for: opponents in it are neither pulled nor caught.
            s.defenceMode = 4;
            scratch[kPhase] = 4;
        } else if (s.stateFrame == 6) {
            GroundBlast(record, s);
        }
    } else {
        if (s.stateFrame >= 310) {
            record.SetStatus(s);
            StateStand(record, kStateStand);
            return;
        }
        Sun(record, s);
    }
    record.SetStatus(s);
}

void PerdoAction::ClearWeapons(const CharaStatus& s, const ArmsRect& box, float z1, float z2) const
{
    ArmsList* list = ArmsList::GetInstance();
    CharaWorld& w = CharaWorld::Get();
    for (uint8_t state : {uint8_t{1}, uint8_t{0}}) {
        // Skip counts the matches already handled until the search finds no more. Weapons are
        // marked dead, not removed here, and the count relies on a marked one still matching;
        // otherwise every second weapon would be passed over.
        for (int skip = 0;; ++skip) {
            ArmsDataClass* o = list->FindInRect(box, z1, z2, state, skip);
            if (o == nullptr) break;
            o->dead = 1;
            w.SetEffect(1, o->x, o->y, o->z, o->x > s.x ? 1 : 0, -1, 0, 0);
        }
    }
}

void PerdoAction::GroundBlast(const CharaData& record, const CharaStatus& s)
{
    CharaWorld& w = CharaWorld::Get();
    const int strength = scratch[kStrength];
    const float m = BlastScale(strength);
    CharaEffectSpec a = Sheet(record, 5, 1, s.x, 0.0f, s.z);
    a.latePass = 1;
    a.life = 16;
    a.fadeStart = 10;
    a.scaleX = 0.2f * m;
    a.scaleY = 0.0422f * m;
    a.scaleStepX = 0.11f * m;
    a.scaleStepY = 0.02321f * m;
    w.AddEffect(a);
    CharaEffectSpec b = Sheet(record, 6, 1, s.x, 0.0f, s.z + 8.0f);
    b.life = 16;
    b.fadeStart = 10;
    b.scaleX = 0.5f * m;
    b.scaleY = 0.5f * m;
    b.scaleStepX = 0.24f * m;
    b.scaleStepY = 0.1f * m;
    b.drawFlags = 5;
    w.AddEffect(b);
    MoveKit::MoveAttack blast;
    blast.id = MoveKit::NewAttackId();
    blast.fixedDamage = BlastDamage(strength);
    blast.fixedStun = 6.0f;
    // At strength 0 the box is 90 to either side, 300 high and 26 deep each way; at strength 2 it
    // is 234, 1020 and 50.
    blast.x1 = -30.0f - 60.0f * m;
    blast.x2 = 30.0f + 60.0f * m;
    blast.y1 = -300.0f * m;
    blast.y2 = 1.0f;
    blast.z1 = -16.0f - 10.0f * m;
    blast.z2 = 16.0f + 10.0f * m;
    blast.launch = 1;
    blast.flyingKind = 4;
    blast.effectKind = 1;
    blast.knockBackX = 0.0f;
    blast.knockBackY = -7.0f - 7.0f * m;
    AttackData* r = MoveKit::MakeAttack(*this, record, s, blast);
    r->pushFromCentre = 1;
    AttackList::GetInstance()->Add(r);
    // Takes the corners from the finished attack, so weapons are cleared in the same space where
    // fighters are hit. This reads r after Add, so the attack must still exist then.
    const ArmsRect box{TruncToInt(r->x1), TruncToInt(r->y1), TruncToInt(r->x2), TruncToInt(r->y2)};
    ClearWeapons(s, box, r->z1, r->z2);
}

void PerdoAction::SunEffects(const CharaData& record, const CharaStatus& s, bool burst) const
{
    CharaWorld& w = CharaWorld::Get();
    const float p = ScratchFloat(kSunSize), h = ScratchFloat(kSunHeight);
    const float sunX = s.x + MoveKit::Forward(s, 14.0f);
    for (int k = 0; k < 2; ++k) {
        CharaEffectSpec e = Sheet(record, static_cast<int16_t>(k), 1, sunX, s.y - h, s.z);
        // One frame of life: the sun is added anew on each call, which lets it follow her and its
        // changing size.
        e.life = 1;
        e.fadeStart = 1;
        e.scaleX = p;
        e.scaleY = p;
        if (k == 0) {
            e.pivotX = 79.0f;
            e.pivotY = 79.0f;
            // Two degrees a frame, so a quarter turn takes 45 frames; the second picture does not
            // turn.
            e.angle = static_cast<float>(2 * s.stateFrame) * kDegree;
        }
        // On the burst the same two pictures get a long life and grow by themselves, as no later
        // call redraws them.
        if (burst) {
            e.y -= 300.0f;
            e.z += 300.0f;
            e.life = 40;
            e.fadeStart = 20;
            e.ay = -1.0f;
            e.scaleAccelX = 0.2f;
            e.scaleAccelY = 0.2f;
        }
        w.AddEffect(e);
    }
}

void PerdoAction::Sun(CharaData& record, CharaStatus& s)
{
    const int16_t f = s.stateFrame;
    CharaManager* cm = CharaManager::GetInstance();
    CharaWorld& w = CharaWorld::Get();
    // The first three frames open the growth spurts below, and 240 is the burst.
    if (f == 60 || f == 120 || f == 180 || f == 240) {
        PlaySE(68);
        PlaySE(69);
    }
    if (f >= 10 && f <= 239) {
        float p = ScratchFloat(kSunSize), h = ScratchFloat(kSunHeight);
        for (int i = 0; i < 4; ++i) {
            const CharaData* o = cm->GetData(i);
            if (o == nullptr || o->param.team == record.param.team) continue;
            CharaStatus v;
            cm->GetStatus(v, i);
            if (v.defenceMode == 4) continue;
            // Angle from the opponent to a point 2 beyond her in z. The step has a fixed length
            // for a given sun size and does not shrink with distance: at size 0.5 an opponent far
            // to the right moves 1 to the left.
            const float a = std::atan2(s.x - v.x, s.z + 2.0f - v.z);
            v.x += 2.0f * p * std::sin(a);
            v.z += 2.6f * p * std::cos(a);
            if (v.airborne != 0) {
                // Airborne opponents close a share of the gap to the sun's height: at size 0.5 and
                // height 130, one at y -50 moves 0.025 * -80 = -2, upward.
                const float step = std::min(0.05f * p, 0.4f) * (-h - v.y);
                if (!(step > 0.0f && v.y >= 0.0f)) v.y += step;
            }
            cm->SetStatus(v, i);
        }
        for (int i = 0; i < 4; ++i) {
            const CharaData* o = cm->GetData(i);
            if (o == nullptr || o->param.team == record.param.team) continue;
            CharaStatus v;
            // Read again, so this test uses the positions the pull has just written.
            cm->GetStatus(v, i);
            if (v.defenceMode == 4) continue;
            // The catch area grows with the sun: at size 1 it reaches 90 to either side and 27 in
            // depth.
            if (v.x < s.x - 90.0f * p || v.x > s.x + 90.0f * p) continue;
            if (v.z < s.z - 16.0f - 11.0f * p || v.z > s.z + 16.0f + 11.0f * p) continue;
            auto* a = new AttackData;
            a->ownerTeam = static_cast<uint16_t>(record.param.team);
            a->ownerSubBody = static_cast<uint16_t>(record.param.subBody);
            a->attackFacing = s.facing;
            a->counterBonus = 6.0f;
            a->attackId = AttackList::GetInstance()->NextId();
            a->launch = 1;
            a->noImmediateDamage = 1;
            a->shotFlag = 1;
            a->hitRule = 12;
            a->effectKind = kNoEntry;
            a->knockBackY = -8.0f;
            QueueAttack(v, a);
            cm->SetStatus(v, i);
        }
        // Grows fast to 0.5 by frame 18, then by 0.01 a frame, with three spurts of 11 frames at
        // 0.06. That makes about 0.92 at frame 59 and about 4.37 at the end.
        if (p <= 0.5f) p = std::min(p + 0.05f, 0.5f);
        if ((f >= 60 && f <= 70) || (f >= 120 && f <= 130) || (f >= 180 && f <= 190)) p += 0.05f;
        p += 0.01f;
        // Height goes from 100 to 130 in the first ten frames, then by 1 a frame to 350 on frame
        // 239.
        h += f < 20 ? 3.0f : 1.0f;
        SetScratchFloat(kSunSize, p);
        SetScratchFloat(kSunHeight, h);
        SunEffects(record, s, false);
        // Strikes fall on frames 12 to 236, 57 in all, each under a new id so that it can hit the
        // same opponent again.
        if (f % 4 == 0) {
            MoveKit::MoveAttack a;
            a.id = MoveKit::NewAttackId();
            a.fixedDamage = 1.0f;
            a.fixedStun = 6.0f;
            a.x1 = -55.0f * p;
            a.x2 = 55.0f * p;
            a.launch = 1;
            a.flyingKind = 4;
            a.hitRule = 12;
            a.effectKind = 1;
            a.knockBackX = -1.0f;
            a.knockBackY = -2.0f;
            a.z1 = -21.0f - 8.0f * p;
            a.z2 = 21.0f + 8.0f * p;
            // Its height is measured from y 0, not from her.
            a.y1 = -h - 55.0f * p;
            a.y2 = -h + 55.0f * p;
            AttackData* r = MoveKit::MakeAttackAt(*this, record, s, a, s.x, 0.0f, s.z);
            r->shotFlag = 1;
            r->pushFromCentre = 1;
            AttackList::GetInstance()->Add(r);
        }
    }
    if (f >= 31 && f <= 199 && f % 6 == 0) {
        const float p = ScratchFloat(kSunSize), h = ScratchFloat(kSunHeight);
        const float sunX = s.x + MoveKit::Forward(s, 14.0f);
        for (int k = 0; k < 10; ++k) {
            // Ten sparks 36 degrees apart; the ring's start turns with the frame number, in a
            // sense set by her facing.
            const float c = (Dir(s) * static_cast<float>(2 * f) + static_cast<float>(k * 36)) * kDegree;
            const float ox = 150.0f * p * std::sin(c), oy = 150.0f * p * std::cos(c);
            CharaEffectSpec e = Sheet(record, 7, 1, sunX + ox, s.y - h + oy, s.z);
            // The speed would reach the centre in 56 frames but life is 45, so a spark goes out
            // after about four fifths of the way.
            e.vx = -ox / 56.0f;
            e.vy = -oy / 56.0f;
            e.life = 45;
            e.fadeStart = 45;
            e.fadeIn = 8;
            e.fadeInPeak = 128;
            e.colour = 0xFF808080u;
            w.AddEffect(e);
        }
    }
    // Frame 239 was the last to redraw the sun, so the burst takes over without a gap, at the size
    // and height stored then.
    if (f == 240) SunEffects(record, s, true);
    if (f == 245) {
        MoveKit::MoveAttack a;
        a.id = MoveKit::NewAttackId();
        a.fixedDamage = 50.0f;
        a.fixedStun = 6.0f;
        // The box is placed around the stage origin, not around her, so it must not be mirrored
        // and her position does not matter to it.
        a.mirror = false;
        a.x1 = -5000.0f;
        a.x2 = 5000.0f;
        a.y1 = -5000.0f;
        a.y2 = 5000.0f;
        a.z1 = -1000.0f;
        a.z2 = 1000.0f;
        a.launch = 1;
        a.flyingKind = 4;
        a.hitRule = 12;
        a.effectKind = 1;
        a.knockBackX = 0.0f;
        a.knockBackY = -23.0f;
        AttackData* r = MoveKit::MakeAttackAt(*this, record, s, a, 0.0f, 0.0f, 0.0f);
        r->shotFlag = 1;
        r->pushFromCentre = 1;
        AttackList::GetInstance()->Add(r);
        ClearWeapons(s, ArmsRect{-5000, -5000, 5000, 5000}, s.z - 1000.0f, s.z + 1000.0f);
    }
}
