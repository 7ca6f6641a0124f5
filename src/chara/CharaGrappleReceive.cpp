// The melee's reaction to an accepted hit: damage, stun, counter hits, conditions, dropped
// items, the hit effect, the attacker's records, and the reaction state the body enters.
#include <algorithm>

#include "arms/ItemDataClass.h"
#include "chara/AcceptAttack.h"
#include "chara/AttackData.h"
#include "chara/AttackList.h"
#include "chara/CharaData.h"
#include "chara/CharaGrappleAction.h"
#include "chara/CharaManager.h"
#include "chara/CharaWorld.h"
#include "platform/SoundManager.h"

namespace {

void PlaySE(int slot) { SoundManager::GetInstance()->PlaySE(slot, 0); }

// The centre of [a, b] held within [lo, hi]; the middle of [lo, hi] when [a, b] spans it.
float HitCentre(float a, float b, int32_t lo, int32_t hi, bool& spans)
{
    const float flo = static_cast<float>(lo);
    const float fhi = static_cast<float>(hi);
    spans = a < flo && fhi < b;
    if (spans) return (flo + fhi) * 0.5f;
    // std::clamp needs its lower bound first, so min and max put the rectangle's edges in order.
    // With [a, b] = [10, 30] against [25, 60] the centre 20 is moved to 25.
    return std::clamp((a + b) * 0.5f, std::min(flo, fhi), std::max(flo, fhi));
}

}  // namespace

// Works on a copy of the status and stores it before a reaction state is entered, because those
// states read the status back from the record. A later change on a path that returns here needs
// its own SetStatus.
void CharaGrappleAction::ReceiveAttack(CharaData& record, CharaData* records, AttackData& attack,
                                       const HitRect& hurt)
{
    CharaStatus status;
    record.GetStatus(status);
    CharaParam param;
    record.GetParam(param);
    if (!AcceptAttack(status, param, record, attack)) return;

    if (attack.boostVictim != 0 && param.charaId != 16) ++levelBoost;
    if (attack.poisonTime != 0 && param.charaId != 19 && param.charaId != 16) {
        const int t = attack.poisonTime;
        // With a non-negative poisonTime this restarts the time and does not add it up: 100 left
        // and a new 720 give min(820, 720) = 720.
        poisonTime = static_cast<int16_t>(std::min(poisonTime + t, t));
    }
    // Counted before the damage is worked out, so the third hit already sees 3 and gets the first
    // reduction.
    if (attack.damage > 0.0f && status.noCount <= 0) ++status.hitsTaken;

    status.lastAttackerTeam = attack.ownerTeam;
    status.lastHitFacing = attack.attackFacing;
    status.lockKey = attack.attackId;

    // Damage and stun.
    float d = 0.0f;
    float s = 0.0f;
    bool counter = false;
    // A zero-damage attack passes this test and is raised to 1 below. While noCount is above zero
    // both d and s stay 0.
    if (!(attack.damage < 0.0f) && status.noCount <= 0) {
        d = attack.damage;
        // Damage 10 counts as 10 for the first two hits, 9 for the third and 8 from the fourth on,
        // with a floor of 1.
        if (status.hitsTaken == 3) d -= 1.0f;
        if (status.hitsTaken >= 4) d -= 2.0f;
        if (d < 1.0f) d = 1.0f;
        // Stun is taken before the defence rating is applied, so a good rating saves vitality but
        // does not shorten the way to a heavier reaction.
        s = d;
        if (attack.ignoreDefence == 0) d = GetDefenceRate(param.ratings[kRatingDefence], status, d);
        // A counter needs a victim that is attacking or fumbling and has no stun yet. Its bonus
        // comes after the defence rate, so defence does not reduce it.
        if ((status.attacking != 0 || fumbleTime != 0) && status.stun == 0 && attack.shotFlag == 0 &&
            attack.counterProof == 0) {
            counter = true;
            d += attack.counterBonus;
            s += 5.0f;
            PlaySE(14);
            if (status.lastAttackerTeam != kNoOwner && status.lastAttackerTeam != param.team) {
                const float vx = attack.attackFacing != 0 ? attack.knockBackX * 1.2f : attack.knockBackX * -1.2f;
                DropItem(status.lastAttackerTeam, status.x, status.y, status.z, vx, attack.knockBackY * 1.5f,
                              0.0f, ItemDataClass::kFivePoints);
            }
            status.burstPoints = static_cast<uint16_t>(status.burstPoints + 8);
        }
    }
    if (attack.fumbleTime != 0 && param.charaId != 24) {
        const int t = attack.fumbleTime;
        fumbleTime = static_cast<int16_t>(std::min(fumbleTime + t, t));
    }
    if (attack.dropsItem != 0) {
        const float vx = attack.attackFacing != 0 ? attack.knockBackX * 1.4f : attack.knockBackX * -1.4f;
        DropItem(status.lastAttackerTeam, status.x, status.y - 20.0f, status.z + 1.0f, vx,
                      attack.knockBackY * 1.4f, 0.0f, ItemDataClass::kFivePoints);
        status.burstPoints = static_cast<uint16_t>(status.burstPoints + 4);
    }
    status.burstPoints = static_cast<uint16_t>(status.burstPoints + attack.burstPoints);

    // Vitality.
    const float amount = (attack.hitRule == 7 || attack.rawDamage != 0) ? attack.damage : d;
    status.lastLoss = status.vitality;
    // Raw damage and hit rule 7 use attack.damage as it stands, without the hit reductions,
    // defence or counter bonus in d. With noImmediateDamage the vitality is left alone, but stun
    // and burst points still build up.
    if (attack.noImmediateDamage == 0 && !(attack.damage < 0.0f)) {
        const float before = status.vitality;
        status.vitality -= amount;
        status.damaged = 1;
        status.lastDamage = amount;
        status.lastLoss = before - status.vitality;
        AddDamageGauge(status, amount);
    }
    // Must come before the addition: a body already at 18 or more is lifted to 36, the launch
    // threshold below. So 20 plus 5 ends at 41, while 12 plus 10 ends at 22 and gives the heavy
    // stun.
    if (status.stun >= 18) status.stun = 36;
    status.stun = static_cast<int16_t>(status.stun + TruncToInt(s));
    record.AddHitId(attack.attackId);
    if (attack.instantRecovery != 0) {
        status.recoverCount = 10000;
        status.downExtra = 0;
    }
    record.SetStatus(status);

    // The hit effect, between the attack box and the hurt rectangle.
    if (attack.effectKind != kNoEntry) {
        int kind = attack.effectKind;
        if (kind == 0 && TruncToInt(attack.damage) >= 18) kind = 1;
        bool spansX = false;
        bool spansY = false;
        const float ex = HitCentre(attack.x1, attack.x2, hurt.left, hurt.right, spansX);
        const float ey = HitCentre(attack.y1, attack.y2, hurt.top, hurt.bottom, spansY);
        // The depth gap moves the effect up and forward by the same amount. With z2 = 117 and
        // status.z = 100, e is 17. When the attack spans the rectangle's height there is no shift.
        const float e = spansY ? 0.0f : attack.z2 - status.z;
        const float base = (attack.hitRule == 4 || attack.hitRule == 7) ? status.z : attack.z2;
        const uint8_t mirror = attack.attackFacing == 0 ? 1 : 0;
        CharaWorld& world = CharaWorld::Get();
        world.SetEffect(kind, ex, ey - e - 17.0f, base + e, mirror, -1, 0, 0.0f);
        if (counter) world.SetEffect(100, ex, ey - e - 17.0f, base + e, mirror, -1, 0, 0.0f);
    }
    if (attack.hitSound != -1) PlaySE(attack.hitSound);

    // The attacker notes whom it hit; an attack without an owner body notes nothing.
    const int owner = attack.OwnerIndex();
    // The team is used as an index into the attacker's flag arrays, hence the range test.
    if (owner >= 0 && param.team >= 0 && param.team < CharaManager::kBodies) {
        CharaManager* cm = CharaManager::GetInstance();
        CharaStatus attacker;
        cm->GetStatus(attacker, owner);
        if (attack.shotFlag != 0)
            attacker.guardHitTeamFlags[param.team] = 1;
        else
            attacker.hitTeamFlags[param.team] = 1;
        cm->SetStatus(attacker, owner);
    }
    // Takes the first free slot, and counterHits uses the same index so that the two arrays stay
    // in step. With three victims noted, a further one is not recorded.
    for (int i = 0; i < 3; ++i) {
        if (attack.bodiesHit[i] != kNoEntry) continue;
        attack.bodiesHit[i] = static_cast<uint16_t>(param.team);
        if (counter) attack.counterHits[i] = static_cast<uint16_t>(param.team);
        break;
    }

    // The reaction.
    if (status.noCount > 0) {
        // One count is used up per accepted hit, and the body keeps its current state.
        --status.noCount;
        record.SetStatus(status);
        return;
    }
    if (attack.hitRule == 13 && status.defenceMode != 0) return;
    if (status.superArmour != 0) {
        status.tintColour = 0xFF0000;
        status.tintTimer = 21;
        record.SetStatus(status);
        return;
    }
    if (status.state == kStateFrozen2) {
        StateFrozen2(record, records, kStateFrozen2, &attack);
        return;
    }
    if ((status.state == kStateDown || status.state == kStateLanding) && attack.hitRule == 7) {
        const int16_t r = GetRecoverFrames(param.ratings[kRatingRecovery], status, 0);
        // A quick riser still has to count 25 in total: with r = 20 and a count of 5, the count
        // drops to 0, leaving 20 to go.
        if (status.downHits <= 1 && r < 25) status.recoverCount = static_cast<int16_t>(status.recoverCount + r - 25);
        if (attack.holdTime != 0) {
            status.recoveryLock = 1;
            // Leaves the count exactly holdTime short of r, and recoveryLock makes StateDown take
            // button presses back.
            status.recoverCount = static_cast<int16_t>(r - attack.holdTime);
        }
        if (attack.victimDefenceMode != 0) status.defenceMode = attack.victimDefenceMode;
        record.SetStatus(status);
        if (attack.knockBackY == 0.0f) {
            // Set after SetStatus, which would otherwise overwrite it. StateDown reads values from
            // 1000 up as the timer of a short tilt.
            record.status.motionTimer = 1000;
            return;
        }
        StateBlownAway(record, records, kStateBlownAway, &attack);
        return;
    }
    // Staying on the ground takes a grounded body, no launch flag, and stun below 36 unless
    // heavyStun is set. Stun below 18 gives the light reaction.
    if ((status.stun < 36 || attack.heavyStun != 0) && status.airborne == 0 && attack.launch == 0) {
        if (status.stun < 18 && attack.heavyStun == 0)
            StateHitStun(record, records, kStateHitStun, &attack);
        else
            StateHitStun2(record, records, kStateHitStun2, &attack);
        return;
    }
    if (status.burstPoints >= 32) {
        // StateDown turns this flag into 120 extra frames on the ground, so it is stored before
        // the flight begins.
        status.burstPending = 1;
        status.burstPoints = 0;
        CharaWorld::Get().SetEffect(101, status.x, status.y, status.z, status.facing, -1, 0, 0.0f);
        record.SetStatus(status);
    }
    switch (attack.flyingKind) {
    case 0:
    case 1:
    case 3:
    case 4: StateBlownAway(record, records, kStateBlownAway, &attack); break;
    case 2: State32(record, kStateThrown, &attack); break;
    case 5: StateFrozen(record, records, kStateFrozen, &attack); break;
    case 6: StateFrozen2(record, records, kStateFrozen2, &attack); break;
    default: break;
    }
}
