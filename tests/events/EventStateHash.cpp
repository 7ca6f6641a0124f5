// A hash of the simulation state an event scene leaves after a pass: bodies, held and loose
// weapons, items, effects, the attack list, camera, scores and the random generator.
#include "events/EventStateHash.h"

#include <cstddef>

#include "arms/ArmsList.h"
#include "arms/ItemList.h"
#include "chara/AttackList.h"
#include "chara/CharaManager.h"
#include "events/PartAthleticBase.h"
#include "platform/GameRandom.h"
#include "platform/GameSetting.h"
#include "world/EffectManager.h"

namespace {

class Hasher {
public:
    template <class T>
    void Mix(const T& v)
    {
        const auto* b = reinterpret_cast<const uint8_t*>(&v);
        for (size_t i = 0; i < sizeof v; ++i) {
            h_ ^= b[i];
            h_ *= 0x100000001B3ull;
        }
    }
    uint64_t value() const { return h_; }

private:
    uint64_t h_ = 0xCBF29CE484222325ull;
};

void MixStatus(Hasher& h, const CharaStatus& s)
{
    h.Mix(s.placement);
    h.Mix(s.sectionEntered);
    h.Mix(s.active);
    h.Mix(s.sectionEntryTimer);
    h.Mix(s.out);
    h.Mix(s.goalLeft);
    h.Mix(s.courseOut);
    h.Mix(s.struck);
    h.Mix(s.vitality);
    h.Mix(s.state);
    h.Mix(s.facing);
    h.Mix(s.airborne);
    h.Mix(s.stateFrame);
    h.Mix(s.motionTimer);
    h.Mix(s.recoverCount);
    h.Mix(s.downHold);
    h.Mix(s.motion);
    h.Mix(s.stun);
    h.Mix(s.defenceMode);
    h.Mix(s.carried);
    h.Mix(s.points);
    h.Mix(s.pendingPoints);
    h.Mix(s.chainPoints);
    h.Mix(s.chainTimer);
    for (uint16_t v : s.stats) h.Mix(v);
    h.Mix(s.x);
    h.Mix(s.y);
    h.Mix(s.z);
    h.Mix(s.attacking);
    h.Mix(s.colour);
    h.Mix(s.attackLock);
    h.Mix(s.lastAttackerTeam);
    h.Mix(s.lockKey);
    h.Mix(s.waterDepth);
    h.Mix(s.gauge);
    h.Mix(s.specialMode);
    int segments = 0;
    for (const DamageGaugeSegment* g = s.damageGauge; g != nullptr; g = g->next) {
        h.Mix(g->amount);
        h.Mix(g->delay);
        ++segments;
    }
    h.Mix(segments);
}

void MixArms(Hasher& h, const ArmsDataClass& a)
{
    h.Mix(a.kind);
    h.Mix(a.subKind);
    h.Mix(a.serial);
    h.Mix(a.x);
    h.Mix(a.y);
    h.Mix(a.z);
    h.Mix(a.vx);
    h.Mix(a.vy);
    h.Mix(a.vz);
    h.Mix(a.angle);
    h.Mix(a.facing);
    h.Mix(a.pickable);
    h.Mix(a.held);
    h.Mix(a.dead);
    h.Mix(a.moving);
    h.Mix(a.falling);
    h.Mix(a.attacking);
    h.Mix(a.owner);
    h.Mix(a.attackId);
    h.Mix(a.power);
    h.Mix(a.variant);
}

}  // namespace

uint64_t EventStateHash(const PartAthleticBase* scene)
{
    Hasher h;
    CharaManager* cm = CharaManager::GetInstance();
    for (int group = -1; group < CharaManager::kGroups; ++group) {
        for (int i = 0; i < CharaManager::kBodies; ++i) {
            if (group >= 0 && !cm->HasExtraBody(i, group)) continue;
            const CharaData* rec = cm->GetData(i, group);
            if (!rec) continue;
            MixStatus(h, rec->status);
            for (uint16_t w : rec->inputHistory) h.Mix(w);
            if (rec->heldArms) MixArms(h, *rec->heldArms);
        }
    }
    for (const ArmsDataClass* a = ArmsList::GetInstance()->First(); a != nullptr; a = a->next) MixArms(h, *a);
    h.Mix(ArmsList::GetInstance()->Counter());
    for (const ItemDataClass* it = ItemList::GetInstance()->First(); it != nullptr; it = it->next) {
        h.Mix(it->kind);
        h.Mix(it->target);
        h.Mix(it->age);
        h.Mix(it->x);
        h.Mix(it->y);
        h.Mix(it->z);
    }
    for (const auto& e : EffectManager::GetInstance()->Effects()) {
        h.Mix(e->setIndex);
        h.Mix(e->animIndex);
        h.Mix(e->age);
        h.Mix(e->life);
        for (float p : e->pos) h.Mix(p);
    }
    AttackList* attacks = AttackList::GetInstance();
    for (const AttackData* a = attacks->Head(); a != nullptr; a = a->next) {
        h.Mix(a->attackId);
        h.Mix(a->ownerTeam);
        h.Mix(a->damage);
        h.Mix(a->x1);
        h.Mix(a->y1);
        h.Mix(a->z1);
        h.Mix(a->x2);
        h.Mix(a->y2);
        h.Mix(a->z2);
    }
    h.Mix(attacks->Counter());
    for (int16_t t : GameSetting::GetInstance()->progress.teamTotal) h.Mix(t);
    if (scene) {
        h.Mix(scene->cam[0]);
        h.Mix(scene->cam[1]);
        h.Mix(scene->endCounter);
        h.Mix(scene->fadeLevel);
        h.Mix(scene->subStateValue());
    }
    h.Mix(GameRandom::State());
    return h.value();
}
