// The trio's damage hand-on and knock-out with the leader.
#include "moves/TriskalenTrio.h"

#include "chara/CharaActionClass.h"
#include "chara/CharaData.h"
#include "chara/CharaManager.h"

namespace TriskalenTrio {

namespace {

// The member body of extra group g at the leader's body number, or null when there is none.
CharaData* Member(const CharaData& leader, int g)
{
    CharaManager* cm = CharaManager::GetInstance();
    const int index = leader.param.team;
    if (!cm->HasExtraBody(index, g)) return nullptr;
    return cm->GetData(index, g);
}

}  // namespace

void HandOnDamage(CharaData& leader, HandOn rule)
{
    if (leader.param.subBody != -1) return;
    for (int g = 0; g < CharaManager::kGroups; ++g) {
        CharaData* member = Member(leader, g);
        if (member == nullptr) continue;
        CharaStatus m;
        member->GetStatus(m);
        if (m.damaged == 0) continue;
        CharaStatus l;
        leader.GetStatus(l);  // read again: the second member sees the first one's change
        if (rule != HandOn::kNone) {
            const float d = rule == HandOn::kHalf ? m.lastDamage * 0.5f : m.lastDamage;
            l.vitality -= d;
            l.lastDamage = d;
            l.lastLoss = rule == HandOn::kHalf ? d : m.lastLoss;
            CharaActionClass::AddDamageGauge(l, d);
            leader.SetStatus(l);
        }
        m.damaged = 0;
        m.vitality = static_cast<float>(leader.param.carriedVitality);
        member->SetStatus(m);
        member->ClearDamageGauge();
    }
}

void KnockOutWithLeader(CharaData& leader, bool markOut)
{
    if (leader.param.subBody != -1) return;
    CharaManager* cm = CharaManager::GetInstance();
    const CharaStatus& l = leader.status;
    if (l.state == kStateKnockedOut || l.active == 0) {
        for (int g = 0; g < CharaManager::kGroups; ++g) {
            CharaData* member = Member(leader, g);
            if (member == nullptr) continue;
            CharaStatus m;
            member->GetStatus(m);
            m.vitality = 0.0f;
            member->SetStatus(m);
            if (m.state == kStateKnockedOut || m.state == kStateBlownAway || m.state == kStateDown) continue;
            // Knocked flying by its own behaviour object, so the leader's work words stay its own.
            if (CharaActionClass* action = cm->GetAction(leader.param.team, g)) action->ForceBlowAway(*member);
        }
    }
    if (markOut && l.out != 0) {
        for (int g = 0; g < CharaManager::kGroups; ++g) {
            CharaData* member = Member(leader, g);
            if (member == nullptr) continue;
            CharaStatus m;
            member->GetStatus(m);
            m.out = 1;
            member->SetStatus(m);
        }
    }
}

}  // namespace TriskalenTrio
