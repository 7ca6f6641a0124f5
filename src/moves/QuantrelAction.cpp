// Quantrel: the companion, the poison back, the poisoned lift, the lunge and the hop.
#include "moves/QuantrelAction.h"

#include "chara/AttackList.h"
#include "chara/CharaManager.h"
#include "platform/GameRandom.h"

namespace {

// Runs a poisonous fighter's moves on top of the common grapple behaviour. Both specials, 59 and
// 64, count along status.stateFrame, draw one attack id on entry into a scratch word, and on their
// hit frames post three poison boxes, with one cloud on the first of those frames. The hit
// reactions run the base reaction and then charge the striker; a lift writes poison into the
// lifted body's action. After the body has acted, PostAction steps the companion, and the two draw
// hooks draw it from the state that step left.
constexpr int16_t kLungeEnd = 33, kLungeForwardEnd = 12, kLungeHitFirst = 14, kLungeHitLast = 32;
constexpr int16_t kHopStand = 56, kHopHitFirst = 29, kHopHitLast = 39;
constexpr float kLungeForward = 1.5f;
constexpr float kHopRise = -1.7f;
constexpr int kPuffs = 20;

}  // namespace

// ---- Commands ----

int QuantrelAction::CheckSpecialCommand(CharaData& record, CharaStatus& status, const uint16_t* history,
                                        int requested)
{
    return MoveKit::CheckDownDownSpecial(*this, record, status, history, requested);
}

void QuantrelAction::StateAttackA2(CharaData& record, int newState)
{
    // The kit gets the first say with special 59; the ordinary A2 runs just when the kit returns
    // false, so one press does not start both.
    if (!MoveKit::ForwardAttackA2(*this, record, newState, 59)) CharaGrappleAction::StateAttackA2(record, newState);
}

// ---- The poison back ----

void QuantrelAction::PoisonBack(const CharaData& record, CharaData* records, const AttackData* attack,
                                float loss) const
{
    // Only on the hit itself, and only for an ordinary attack of another body: an attack that
    // never counts as a counter hit or one made by an object costs nothing.
    if (records == nullptr || attack == nullptr) return;
    if (attack->counterProof != 0 || attack->shotFlag != 0) return;
    const int owner = attack->OwnerIndex();  // -1: no owner, or not one of the four bodies
    // The team value doubles as the body's index here, so a body's own attack costs it nothing,
    // and the test for -1 keeps records[owner] inside the array.
    if (owner < 0 || owner == record.param.team) return;
    CharaStatus s;
    records[owner].GetStatus(s);
    s.vitality -= loss;
    AddDamageGauge(s, loss);
    s.tintColour = 0x00FF00FF;
    s.tintTimer = 21;
    records[owner].SetStatus(s);
}

void QuantrelAction::StateHitStun(CharaData& record, CharaData* records, int newState, AttackData* attack)
{
    CharaGrappleAction::StateHitStun(record, records, newState, attack);
    PoisonBack(record, records, attack, kBackHitStun);
}

void QuantrelAction::StateHitStun2(CharaData& record, CharaData* records, int newState, AttackData* attack)
{
    CharaGrappleAction::StateHitStun2(record, records, newState, attack);
    PoisonBack(record, records, attack, kBackHitStun2);
}

void QuantrelAction::StateBlownAway(CharaData& record, CharaData* records, int newState, AttackData* attack)
{
    CharaGrappleAction::StateBlownAway(record, records, newState, attack);
    PoisonBack(record, records, attack, kBackBlownAway);
}

// ---- The poisoned lift ----

void QuantrelAction::StateLift(CharaData& record, int newState)
{
    const int16_t lifted = record.status.carried;
    // A newState of -1 marks a lift already running, so the poison is set on entry and not
    // refreshed while the lift lasts. The index must be 0 to 3 before the lookup.
    if (newState != -1 && lifted >= 0 && lifted < 4) {
        auto* action = dynamic_cast<CharaGrappleAction*>(CharaManager::GetInstance()->GetAction(lifted));
        // Assigned, not added: a body lifted again with 300 left goes back to 720.
        if (action != nullptr) action->poisonTime = kLiftPoison;
    }
    CharaGrappleAction::StateLift(record, newState);
}

// ---- Every frame ----

void QuantrelAction::PostAction(CharaData& record)
{
    CompanionStep(record, true, false);
    CharaGrappleAction::PostAction(record);
}

bool QuantrelAction::DrawBody(CharaData& record, CharaCamera camera)
{
    if (record.status.active != 0) DrawCompanion(record, camera);
    return false;
}

bool QuantrelAction::DrawShadow(CharaData& record, CharaCamera camera)
{
    if (record.status.active != 0) DrawCompanionShadow(record, camera, false);
    return false;
}

// ---- Poison attacks and the cloud ----

void QuantrelAction::PoisonAttacks(const CharaData& record, const CharaStatus& status) const
{
    struct Box {
        float half, depth;
    };
    // Three overlapping boxes, from wide and shallow to narrow and deep, stand in for an oval on
    // the floor. Shifted 7 back, the first spans x -75 to 61 (-68 - 7, 68 - 7) and z -18 to 18.
    static constexpr Box kBoxes[3] = {{68.0f, 18.0f}, {55.0f, 21.0f}, {40.0f, 28.0f}};
    constexpr float kBack = 7.0f;  // every box sits 7 behind the body
    for (const Box& b : kBoxes) {
        MoveKit::MoveAttack spec;
        spec.id = scratch[kWordId];
        spec.rating = kRatingAttack;
        spec.factor = 1.8f;
        spec.x1 = -b.half - kBack;
        spec.x2 = b.half - kBack;
        spec.y1 = -70.0f;
        spec.y2 = 0.0f;
        spec.z1 = -b.depth;
        spec.z2 = b.depth;
        spec.launch = 1;
        spec.effectKind = 0;
        spec.knockBackX = 1.0f;
        spec.knockBackY = -3.0f;
        AttackData* a = MoveKit::MakeAttack(*this, record, status, spec);
        a->poisonTime = 720;
        a->pushFromCentre = 1;
        // PoisonBack returns early on an attack with this mark, so another body of this class
        // caught in these boxes takes nothing from their owner.
        a->counterProof = 1;
        AttackList::GetInstance()->Add(a);
    }
}

void QuantrelAction::PoisonCloud(const CharaData& record, const CharaStatus& status, CloudScale scale)
{
    const float x = status.x + MoveKit::Forward(status, -7.0f);
    CharaEffectSpec cloud = MoveKit::BodyEffect(record, status, 0, x, status.y, status.z - 4.0f);
    cloud.latePass = 1;
    cloud.life = 18;
    cloud.fadeStart = 9;
    cloud.scaleX = 0.0f;
    cloud.scaleY = 0.0f;
    cloud.scaleStepX = 0.36f;
    cloud.scaleStepY = 0.1152f;
    cloud.scaleMaxX = 1.7f;
    cloud.scaleMaxY = 0.544f;
    MoveKit::AddEffect(cloud);

    const float line = status.x - 7.0f;  // the puffs fly away from this line
    for (int i = 0; i < kPuffs; ++i) {
        CharaEffectSpec puff = MoveKit::BodyEffect(record, status, 1, x, status.y - 14.0f, status.z + 4.0f);
        // Separate statements fix the order of the seven draws a puff, 140 a cloud. One draw more,
        // fewer or swapped would shift the values that later users of the generator get. This one
        // spreads x by -54 to 55.
        const int r1 = GameRandom::Next() % 110;
        puff.x += static_cast<float>(55 - r1);
        const int r2 = GameRandom::Next() % 100;
        puff.z += static_cast<float>(50 - r2) * 0.32f;
        const int r3 = GameRandom::Next() % 40;
        const float speed = static_cast<float>(r3) * 0.1f;
        puff.vx = puff.x > line ? speed : -speed;
        const int r4 = GameRandom::Next() % 10;
        // Braking opposite to vx, at 0.040 to 0.049 of it: vx 2.0 with r4 0 gives 0.05 - 0.010 =
        // 0.04 and ax -0.08, a stop after about 25 frames.
        puff.ax = -(0.05f - static_cast<float>(10 - r4) * 0.001f) * puff.vx;
        const int r5 = GameRandom::Next() % 37;
        puff.vy = static_cast<float>(37 - r5) * 0.1f - 5.0f;
        const int r6 = GameRandom::Next() % 16;
        puff.life = static_cast<int16_t>(16 + r6);
        puff.fadeStart = static_cast<int16_t>(puff.life * 0.35);
        const int r7 = GameRandom::Next() % scale.modulus;
        // The last draw lies in 0 to modulus - 1, so the modulus must be above zero. {60, 30, 1.0}
        // gives scales 0.70 to 1.29, {20, 10, 0.5} gives 0.40 to 0.59.
        const float s = scale.base - static_cast<float>(scale.middle - r7) * 0.01f;
        puff.scaleMaxX = s;
        puff.scaleMaxY = s;
        puff.scaleStepX = s * 0.15f;
        puff.scaleStepY = s * 0.15f;
        puff.scaleX = s * 0.45f;
        puff.scaleY = s * 0.45f;
        puff.colour = 0x80808080;  // grey at half alpha
        MoveKit::AddEffect(puff);
    }
}

// ---- The poison lunge (59) ----

void QuantrelAction::StateSpecial59(CharaData& record, int newState, CharaData* /*records*/)
{
    CharaStatus status;
    if (newState != -1) {
        EnterRunStartSpecial(record, status, 59, 46);
        scratch[kWordId] = MoveKit::NewAttackId();
    } else {
        BeginSpecial(record, status, -1, 0);
    }
    const int f = status.stateFrame;
    if (f >= kLungeEnd) {
        // The status copy goes into the record before StateStand takes over, and the return keeps
        // the code below from writing the old copy over the new state.
        record.SetStatus(status);
        StateStand(record, kStateStand);
        return;
    }
    const bool slide = Sliding(status, scratch[kWordRunStop]);
    float vx = slide ? Vx() : 0.0f;
    const float vz = slide ? ScratchFloat(11) : 0.0f;
    if (f <= kLungeForwardEnd) vx += MoveKit::Forward(status, kLungeForward);
    if (!SpecialGroundMove(record, status, vx, vz, true)) return;
    if (f >= kLungeHitFirst && f <= kLungeHitLast) PoisonAttacks(record, status);
    if (f == kLungeHitFirst) PoisonCloud(record, status, {60, 30, 1.0f});
    record.SetStatus(status);
    UpdateAttachments(record);
}

// ---- The poison hop (64) ----

void QuantrelAction::StateSpecial64(CharaData& record, int newState)
{
    CharaStatus status;
    if (newState != -1) {
        // Taken before BeginSpecial, which enters state 64 and would hide that the body was
        // running.
        const RunStart run = TakeRunStart(record);
        BeginSpecial(record, status, 64, 44, kEntryAirborne);
        scratch[kWordRunStop] = run.k;
        SetVelocity(run.fromRun ? run.vx : 0.0f, kHopRise, 0.0f);
        scratch[kWordId] = MoveKit::NewAttackId();
    } else {
        BeginSpecial(record, status, -1, 0);
    }
    const int f = status.stateFrame;
    if (status.airborne != 0) {
        // The fall takes the attack id's word as its hold count, as the hop always has.
        SetScratchFloat(11, GetFallSpeed(f + scratch[kWordRunStop], Vy(), scratch[kWordId]));
        LandingAirFrame(status, false);
    } else {
        // Tested on the ground alone: a hop still airborne at frame 56 falls on and stands at its
        // first grounded frame.
        if (f >= kHopStand) {
            record.SetStatus(status);
            StateStand(record, kStateStand);
            return;
        }
        const bool slide = Sliding(status, scratch[kWordRunStop]);
        if (!SpecialGroundMove(record, status, slide ? Vx() : 0.0f, 0.0f, true, nullptr, true)) return;
    }
    if (f >= kHopHitFirst && f <= kHopHitLast) PoisonAttacks(record, status);
    if (f == kHopHitFirst) PoisonCloud(record, status, {20, 10, 0.5f});
    record.SetStatus(status);
    UpdateAttachments(record);
}
