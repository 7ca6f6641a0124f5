// The state hash: every field of the simulation records, in declaration order.
#include "StateHash.h"

#include "arms/ArmsList.h"
#include "arms/BulletArmsClass.h"
#include "arms/DollClass.h"
#include "arms/DrinkClass.h"
#include "arms/HelwyStarBulletClass.h"
#include "arms/IceBlockArmsClass.h"
#include "arms/LisrecMEClass.h"
#include "arms/RiceBulletClass.h"
#include "arms/SPCorlapUtaClass.h"
#include "arms/ItemList.h"
#include "arms/OharaiClass.h"
#include "arms/PANBallClass.h"
#include "arms/QuakestudClass.h"
#include "chara/AttackList.h"
#include "chara/CharaData.h"
#include "chara/CharaGrappleAction.h"
#include "chara/CharaManager.h"
#include "chara/CharaRaceAction.h"
#include "chara/CharaTinkonAction.h"
#include "cpu/CPUClass.h"
#include "cpu/GrappleCPUClass.h"
#include "moves/HelwyAction.h"
#include "moves/LisrecAction.h"
#include "platform/GameRandom.h"
#include "world/CharaEffect.h"
#include "world/DropBouncEffect.h"
#include "world/EffectManager.h"

void StateHash::Status(const CharaStatus& s)
{
    Tag(0x5354);
    Value(s.placement);
    Value(s.sectionEntered);
    Value(s.active);
    Value(s.fallsAsAttack);
    Value(s.sectionEntryTimer);
    Value(s.out);
    Value(s.goalLeft);
    Value(s.courseOut);
    Value(s.struck);
    Value(s.vitality);
    Value(s.state);
    Value(s.facing);
    Value(s.airborne);
    Value(s.stateFrame);
    Value(s.motionTimer);
    Value(s.recoverCount);
    Value(s.downHold);
    Value(s.motion);
    Value(s.stun);
    Value(s.stunClearTimer);
    Value(s.defenceMode);
    Value(s.shotGuard);
    Value(s.hitsTaken);
    Value(s.downHits);
    Value(s.recoveryLock);
    Value(s.carried);
    Value(s.points);
    Value(s.pendingPoints);
    Value(s.chainPoints);
    Value(s.chainTimer);
    Values(s.stats);
    Value(s.x);
    Value(s.y);
    Value(s.z);
    for (const AttackData* a = s.queuedAttacks; a != nullptr; a = a->next) Attack(*a);
    Tag(0x5155);
    Value(s.attacking);
    Value(s.superArmour);
    Value(s.colour);
    Value(s.tintColour);
    Value(s.colourOp);
    Value(s.tintTimer);
    Value(s.attackLock);
    Value(s.lastAttackerTeam);
    Value(s.lastHitFacing);
    Values(s.hitTeamFlags);
    Values(s.guardHitTeamFlags);
    Value(s.lastDamage);
    Value(s.lastLoss);
    Value(s.damaged);
    Value(s.lockKey);
    Value(s.gaugeRaised);
    Value(s.bumpArmed);
    Value(s.liftBlock);
    Value(s.noCount);
    Value(s.burstPending);
    Value(s.burstPoints);
    Value(s.burstDecay);
    Value(s.downExtra);
    Value(s.spriteOwner);
    Value(s.waterDepth);
    Value(s.onWaterSurface);
    Value(s.gauge);
    Value(s.specialMode);
    Value(s.specialWord);
    for (const DamageGaugeSegment* g = s.damageGauge; g != nullptr; g = g->next) {
        Value(g->amount);
        Value(g->delay);
        Value(g->active);
        Value(g->parity);
    }
    Tag(0x4447);
}

void StateHash::Param(const CharaParam& p)
{
    Tag(0x5041);
    Value(p.team);
    Value(p.subBody);
    Value(p.alternate);
    Value(p.charaId);
    Value(p.baseVitality);
    Value(p.carriedVitality);
    Values(p.ratings);
    Value(p.weight);
    Value(p.carriedArms != nullptr);
    if (p.carriedArms != nullptr) Arms(*p.carriedArms);
}

void StateHash::Team(const TeamRecord& t)
{
    Tag(0x5445);
    for (const CharaParam& m : t.members) Param(m);
    Values(t.memberPoints);
    Value(t.memberInPlay);
    Values(t.memberMarks);
    Values(t.lineUp);
}

void StateHash::Transform(const Transform2D& t)
{
    Value(t.scaleX);
    Value(t.scaleY);
    Value(t.angle);
    Value(t.pivotX);
    Value(t.pivotY);
    Value(t.offsetX);
    Value(t.offsetY);
    Value(t.edgePin);
    Value(t.orderFlags);
    Value(t.pivotFlags);
    Value(t.spare);
    Value(t.tilt);
}

void StateHash::Body(const CharaData& r)
{
    Tag(0x424F);
    Status(r.status);
    Param(r.param);
    Values(r.hitRing);
    Value(r.hitRingIndex);
    for (uint16_t w : r.inputHistory) Value(w);
    for (int32_t s : r.requestedStates) Value(s);
    Value(r.heldArms != nullptr);
    if (r.heldArms != nullptr) Arms(*r.heldArms);
    Value(r.cpuPlayer != nullptr);
    if (r.cpuPlayer != nullptr) Cpu(static_cast<const CPUClass&>(*r.cpuPlayer));  // every controller is one
    Value(r.motionTable != nullptr);
    Value(r.transform != nullptr);
    if (r.transform != nullptr) Transform(*r.transform);
}

void StateHash::Cpu(const CPUClass& c)
{
    Tag(0x4350);
    Value(c.referenceBody);
    Values(c.referencePoint);
    Values(c.targetPoint);
    if (const auto* g = dynamic_cast<const GrappleCPUClass*>(&c)) {
        Tag(1);
        Value(g->target);
        Value(g->mode);
        Value(g->modeTimer);
        Value(g->modeTimerReload);
        Value(g->farModeChance);
        Value(g->nearModeChance);
        Value(g->chaseModeChance);
    }
}

void StateHash::Action(const CharaActionClass* action)
{
    Tag(0x4143);
    Value(action != nullptr);
    if (action == nullptr) return;
    Values(action->scratch);
    Value(action->fromRun);
    Value(action->jumpCancel);
    Value(action->noJump);
    Value(action->attackAllowed);
    Value(action->specialLiftCheck);
    Value(action->noPickUp);
    Value(action->levelBoost);
    if (const auto* g = dynamic_cast<const CharaGrappleAction*>(action)) {
        Tag(1);
        Value(g->poisonTime);
        Value(g->poisonPhase);
        Value(g->fumbleTime);
        Value(g->airFrames);
        Value(g->holdCutDone);
        Value(g->fifthFrameCutDone);
    }
    if (const auto* r = dynamic_cast<const CharaRaceAction*>(action)) {
        Tag(2);
        Value(r->waterSplash);
        Value(r->enteredWaterFalling);
        Value(r->inWater);
        Value(r->rippleTimer);
        Value(r->offScreenFrames);
    }
    if (dynamic_cast<const CharaTinkonAction*>(action) != nullptr) Tag(3);
    if (const auto* l = dynamic_cast<const LisrecAction*>(action)) {
        Tag(0x1701);
        Value(l->doubleX);
        Value(l->doubleY);
        Value(l->doubleZ);
        Value(l->doubleFrame);
        Value(l->mirrorTimer);
        Value(l->standTimer);
        Value(l->leapTimer);
        Value(l->doubleFloor);
    }
    if (const auto* h = dynamic_cast<const HelwyAction*>(action)) {
        Tag(0x2701);
        Value(h->fullTimer);
        Value(h->auraTimer);
        Value(h->startFull);
    }
}

void StateHash::Attack(const AttackData& a)
{
    Tag(0x4154);
    Value(a.x1);
    Value(a.y1);
    Value(a.z1);
    Value(a.x2);
    Value(a.y2);
    Value(a.z2);
    Value(a.ownerTeam);
    Value(a.ownerSubBody);
    Value(a.attackId);
    Values(a.lockKeys);
    Value(a.damage);
    Value(a.counterBonus);
    Value(a.strength);
    Value(a.landingDamage);
    Value(a.launch);
    Value(a.flyingKind);
    Value(a.hitRule);
    Value(a.victimDefenceMode);
    Value(a.knockBackX);
    Value(a.knockBackY);
    Value(a.knockBackZ);
    Value(a.knockBackYAir);
    Value(a.attackFacing);
    Value(a.noImmediateDamage);
    Value(a.effectKind);
    Value(a.hitSound);
    Value(a.shotFlag);
    Value(a.counterProof);
    Value(a.sendsBack);
    Value(a.breaksObject);
    Value(a.pushFromCentre);
    Value(a.dropsItem);
    Value(a.rawDamage);
    Value(a.heavyStun);
    Value(a.ignoreDefence);
    Value(a.instantRecovery);
    Value(a.bounceSpeed);
    Value(a.holdTime);
    Value(a.poisonTime);
    Value(a.boostVictim);
    Value(a.fumbleTime);
    Value(a.burstPoints);
    Values(a.bodiesHit);
    Values(a.counterHits);
    Value(a.struckMark);
    Value(a.level);
}

void StateHash::Rect(const ArmsRect& r)
{
    Value(r.left);
    Value(r.top);
    Value(r.right);
    Value(r.bottom);
}

void StateHash::Transform(const ArmsTransform& t)
{
    Value(t.scaleX);
    Value(t.scaleY);
    Value(t.angle);
    Value(t.pivotX);
    Value(t.pivotY);
    Value(t.offsetX);
    Value(t.offsetY);
    Value(t.order);
    Value(t.pivotFlags);
    Value(t.tilt);
}

void StateHash::Arms(const ArmsDataClass& a)
{
    Tag(0x4152);
    Value(a.kind);
    Value(a.subKind);
    Value(a.serial);
    Value(a.x);
    Value(a.y);
    Value(a.z);
    Value(a.vx);
    Value(a.vy);
    Value(a.vz);
    Value(a.heavy);
    Value(a.broken);
    Value(a.facing);
    Value(a.inFront);
    Value(a.pushFromCentre);
    Value(a.power);
    Value(a.throwClass);
    Value(a.swingLead);
    Value(a.throwLead);
    Value(a.swingRecovery);
    Value(a.throwRecovery);
    Rect(a.heldBox);
    Rect(a.bodyBox);
    Value(a.attackBoxValid);
    Rect(a.attackBox);
    Value(a.gripX);
    Value(a.gripY);
    Value(a.angle);
    Value(a.strength);
    Value(a.airThrow);
    Value(a.runThrow);
    Value(a.throwRating);
    Value(a.flightFrames);
    Value(a.subFrames);
    Value(a.pickable);
    Value(a.held);
    Value(a.dead);
    Value(a.moving);
    Value(a.falling);
    Value(a.attacking);
    Value(a.damage);
    Value(a.owner);
    Value(a.owner2);
    Value(a.attackId);
    Value(a.bounces);
    Value(a.launchPending);
    Value(a.hidden);
    Value(a.blendMode);
    Value(a.variant);
    Value(a.specialThrow);
    Value(a.statusTimer);
    Value(a.warping);
    Value(a.warpTarget);
    Values(a.warpPoint);
    Transform(a.transform);
    if (const auto* b = dynamic_cast<const BulletArmsClass*>(&a)) {
        Tag(1);
        Value(b->colour);
        Value(b->frontLayer);
        Value(b->drawBlend);
        Value(b->animation);
        Value(b->drawMode);
        Value(b->finished);
    }
    if (const auto* d = dynamic_cast<const DollClass*>(&a)) {
        Tag(2);
        Value(d->fuse);
        Value(d->lit);
    }
    if (const auto* d = dynamic_cast<const DrinkClass*>(&a)) {
        Tag(3);
        Value(d->amount);
    }
    if (const auto* ice = dynamic_cast<const IceBlockArmsClass*>(&a)) {
        Tag(4);
        Value(ice->drawX);
        Value(ice->drawY);
        Value(ice->drawZ);
        Value(ice->lastHitId);
        Value(ice->life);
        Value(ice->airborne);
        Value(ice->frozenWeapon != nullptr);
        if (ice->frozenWeapon != nullptr) Arms(*ice->frozenWeapon);
    }
    if (const auto* o = dynamic_cast<const OharaiClass*>(&a)) {
        Tag(5);
        Value(o->charged);
        Value(o->streamerX);
        Value(o->streamerY);
        Value(o->lastTipX);
        Value(o->lastTipY);
        Value(o->streamerAngle);
        Value(o->lastFacing);
        Value(o->glowCounter);
    }
    if (const auto* p = dynamic_cast<const PANBallClass*>(&a)) {
        Tag(6);
        Value(p->rolling);
        Value(p->rollTimer);
    }
    if (const auto* q = dynamic_cast<const QuakestudClass*>(&a)) {
        Tag(7);
        Value(q->stallFrames);
        Value(q->hitsLeft);
        Value(q->slowStall);
    }
    if (const auto* l = dynamic_cast<const LisrecMEClass*>(&a)) {
        Tag(0x1711);
        Value(l->pulsing);
        Value(l->pulseTimer);
        Value(l->pulses);
    }
    if (const auto* c = dynamic_cast<const CorlapUtaClass*>(&a)) {
        Tag(0x2411);
        Value(c->scale);
        Value(c->maxScale);
        Value(c->scaleGrowth);
        Value(c->singing);
        Value(c->songTimer);
        Value(c->songAttackId);
    }
    if (const auto* r = dynamic_cast<const RiceBulletClass*>(&a)) {
        Tag(0x2711);
        Value(r->size);
        Value(r->fragment);
    }
    if (const auto* h = dynamic_cast<const HelwyStarBulletClass*>(&a)) {
        Tag(0x2712);
        Value(h->charge);
        Value(h->fadeCount);
        Value(h->burst);
        Value(h->spin);
    }
}

void StateHash::Item(const ItemDataClass& i)
{
    Tag(0x4954);
    Value(i.x);
    Value(i.y);
    Value(i.z);
    Value(i.vx);
    Value(i.vy);
    Value(i.vz);
    Value(i.kind);
    Value(i.target);
    Value(i.age);
    Value(i.textureSource != nullptr);
}

void StateHash::Effect(const EffectData& e)
{
    Tag(0x4546);
    Value(e.setTable != nullptr);
    Value(e.setTableCount);
    Values(e.vel);
    Value(e.setIndex);
    Value(e.animIndex);
    Value(e.mirror);
    Value(e.age);
    Value(e.animClock);
    Value(e.drawFlags);
    Value(e.blend);
    Value(e.body);
    Value(e.life);
    Value(e.fadeStart);
    Value(e.overlay);
    Value(e.delay);
    Value(e.seSlot);
    Value(e.seFrame);
    Values(e.scaleStep);
    Values(e.scaleMax);
    Value(e.spin);
    Values(e.pos);
    Value(e.xform != nullptr);
    if (e.xform != nullptr) Transform(*e.xform);
    Value(e.drawSize != nullptr);
    if (e.drawSize != nullptr) {
        Value((*e.drawSize)[0]);
        Value((*e.drawSize)[1]);
    }
    Value(e.color);
    Value(e.fadeDepth);
    if (const auto* c = dynamic_cast<const CharaEffect*>(&e)) {
        Tag(1);
        Values(c->accel);
        Value(c->colorFadeDepth);
        Values(c->scaleAccel);
        Value(c->fadeIn);
        Value(c->fadeInPeak);
        Value(c->stopOnFloor);
    }
    if (const auto* d = dynamic_cast<const DropBouncEffect*>(&e)) {
        Tag(2);
        Values(d->accel);
    }
}

void StateHash::Attacks()
{
    Tag(0x414C);
    const AttackList* list = AttackList::GetInstance();
    for (const AttackData* a = list->Head(); a != nullptr; a = a->next) Attack(*a);
    Value(list->Counter());
}

void StateHash::ArmsObjects()
{
    Tag(0x524C);
    const ArmsList* list = ArmsList::GetInstance();
    for (const ArmsDataClass* a = list->First(); a != nullptr; a = a->next) Arms(*a);
    Value(list->Counter());
}

void StateHash::Items()
{
    Tag(0x494C);
    for (const ItemDataClass* i = ItemList::GetInstance()->First(); i != nullptr; i = i->next) Item(*i);
}

void StateHash::Effects()
{
    Tag(0x454C);
    for (const auto& e : EffectManager::GetInstance()->Effects()) Effect(*e);
}

void StateHash::Random()
{
    Tag(0x524E);
    Value(GameRandom::State());
}

void StateHash::World(CharaManager& cm)
{
    Tag(0x574F);
    for (int i = 0; i < CharaManager::kBodies; ++i) {
        for (int group = -1; group < CharaManager::kGroups; ++group) {
            const CharaData* rec = cm.GetData(i, group);
            Value(rec != nullptr);
            if (rec == nullptr) continue;
            Body(*rec);
            Action(cm.GetAction(i, group));
        }
    }
    for (const TeamRecord& t : cm.teams) Team(t);
    Attacks();
    ArmsObjects();
    Items();
    Effects();
    Random();
}
