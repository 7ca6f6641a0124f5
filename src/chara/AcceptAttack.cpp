// Which attacks reach a body, by hit rule and defence mode.
#include "chara/AcceptAttack.h"

#include <algorithm>
#include <iterator>

#include "chara/AttackData.h"
#include "chara/CharaData.h"

namespace {

// An empty slot never matches, also not a body whose lock key is "none".
bool ListsLockKey(const CharaStatus& status, const AttackData& attack)
{
    if (status.lockKey == kNoEntry) return false;
    return std::find(std::begin(attack.lockKeys), std::end(attack.lockKeys), status.lockKey) !=
           std::end(attack.lockKeys);
}

// Rule 2: open bodies, and locked bodies whose last hit this attack follows up.
bool FollowsUp(const CharaStatus& status, const AttackData& attack)
{
    return status.defenceMode == 0 || (status.defenceMode == 3 && ListsLockKey(status, attack));
}

}  // namespace

// Refusals come first, then the rule against the defence mode, then the owner. Status is written
// only after all of them pass, so a refused attack leaves it unchanged.
bool AcceptAttack(CharaStatus& status, const CharaParam& param, const CharaData& record,
                  const AttackData& attack, AttackRuleForm form)
{
    const unsigned m = status.defenceMode;
    if (m == 4) return false;
    if (status.shotGuard != 0 && attack.shotFlag != 0) return false;

    const uint32_t rule = attack.hitRule;
    bool accepted = false;
    // This path also skips the airborne and state conditions of the switch, but not the owner test
    // below.
    if (form == AttackRuleForm::Race && rule >= 4 && rule <= 8) {
        accepted = true;
    } else {
        switch (rule) {
        case 0: accepted = m == 0; break;
        // A body in mode 3 is reached only by the attack id that the record holds as its last hit.
        case 1: accepted = m == 0 || (m == 3 && record.IsLastHitId(attack.attackId)); break;
        case 2: accepted = FollowsUp(status, attack); break;
        case 3: accepted = m != 2; break;
        case 4:
        // These rules need a body that is not airborne; rule 6 is their airborne counterpart.
        case 5: accepted = m == 0 && status.airborne == 0 && status.state != 5; break;
        case 6: accepted = m == 0 && status.airborne != 0; break;
        case 7:
        case 8: accepted = m == 2; break;
        case 9:
        // The same test as rule 2; 9 and 10 differ from it in the owner test.
        case 10: accepted = FollowsUp(status, attack); break;
        case 11: accepted = false; break;
        default: accepted = true; break;  // 12 and above
        }
    }
    if (!accepted) return false;

    // Both numbers must match, so another sub-body of the same team does not count as the
    // attacker's own.
    const bool ownBody = param.team == static_cast<int16_t>(attack.ownerTeam) &&
                         param.subBody == static_cast<int16_t>(attack.ownerSubBody);
    // Rule 9 can reach the owner as well as others, rule 10 the owner alone, and the remaining
    // rules everyone but the owner.
    if (ownBody && rule != 9 && rule != 10) return false;
    if (!ownBody && rule == 10) return false;

    if (rule == 7 || rule == 8) {
        status.downHits = static_cast<int16_t>(status.downHits + 1);
        status.recoveryLock = 0;
    }
    return true;
}
