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

// Feeds the simulation's records, field by field, into one running 64-bit hash, so that two runs
// can be compared by a single number. World drives a full pass: bodies with their behaviours, then
// the teams, then the global lists and the random state, with each record method descending into
// the records it points at. The hash depends on order, so adding, moving or resizing a field gives
// a new number for the same state. Addresses stay out: a pointer counts as a present-or-absent
// flag, followed where needed by what it points at. Label and DumpLine write only to the optional
// dump and leave the hash alone.
void StateHash::Label(const std::string& text)
{
    // Without a dump there is nothing to write to. World tests dump_ as well before it calls,
    // which spares it building the text for every body and team.
    if (dump_ == nullptr) return;
    *dump_ += "== ";
    *dump_ += text;
    *dump_ += '\n';
}

// Uses dump_ without a test, so a caller must have checked it first, as Value does before it goes
// through DumpValue. A value hashed without a name is shown as "?", which keeps every line in the
// form of a name, a space and a value.
void StateHash::DumpLine(const char* name, const std::string& value)
{
    *dump_ += name != nullptr ? name : "?";
    *dump_ += ' ';
    *dump_ += value;
    *dump_ += '\n';
}

// Hashes one body's status in a single pass, including two linked chains whose lengths are never
// hashed; the tags after them show where they end. A field counts with the width of its type, so
// turning a four-byte field into a two-byte one changes the hash even when the number it holds
// stays the same.
void StateHash::Status(const CharaStatus& s)
{
    // A tag goes in as four bytes, lowest first: this one as 54 53 00 00. It is hashed like any
    // other value and also appears in the dump as a "tag" line in decimal, 21332 here, which helps
    // to find a record's start.
    Tag(0x5354);
    Value(s.placement, "s.placement");
    Value(s.sectionEntered, "s.sectionEntered");
    Value(s.active, "s.active");
    Value(s.fallsAsAttack, "s.fallsAsAttack");
    Value(s.sectionEntryTimer, "s.sectionEntryTimer");
    Value(s.out, "s.out");
    Value(s.goalLeft, "s.goalLeft");
    Value(s.courseOut, "s.courseOut");
    Value(s.struck, "s.struck");
    Value(s.vitality, "s.vitality");
    Value(s.state, "s.state");
    Value(s.facing, "s.facing");
    Value(s.airborne, "s.airborne");
    Value(s.stateFrame, "s.stateFrame");
    Value(s.motionTimer, "s.motionTimer");
    Value(s.recoverCount, "s.recoverCount");
    Value(s.downHold, "s.downHold");
    Value(s.motion, "s.motion");
    Value(s.stun, "s.stun");
    Value(s.stunClearTimer, "s.stunClearTimer");
    Value(s.defenceMode, "s.defenceMode");
    Value(s.shotGuard, "s.shotGuard");
    Value(s.hitsTaken, "s.hitsTaken");
    Value(s.downHits, "s.downHits");
    Value(s.recoveryLock, "s.recoveryLock");
    Value(s.carried, "s.carried");
    Value(s.points, "s.points");
    Value(s.pendingPoints, "s.pendingPoints");
    Value(s.chainPoints, "s.chainPoints");
    Value(s.chainTimer, "s.chainTimer");
    // Values adds no length, since the array's size is fixed by its type. In the dump each element
    // gets a line with the same name, so an index is found by counting those lines.
    Values(s.stats, "s.stats");
    // A field of type float counts by its bits, so 0.0 (0x00000000) and -0.0 (0x80000000) hash
    // differently although they compare equal.
    Value(s.x, "s.x");
    Value(s.y, "s.y");
    Value(s.z, "s.z");
    // Chain order counts: the same attacks linked the other way round give another hash. Each one
    // opens with the tag from Attack, and an empty chain adds nothing.
    for (const AttackData* a = s.queuedAttacks; a != nullptr; a = a->next) Attack(*a);
    // Closes the chain of queued attacks. With none queued this tag follows s.z directly; with two
    // it comes after two full attack records, so an attack more or less cannot blend into the
    // fields below.
    Tag(0x5155);
    Value(s.attacking, "s.attacking");
    Value(s.superArmour, "s.superArmour");
    Value(s.colour, "s.colour");
    Value(s.tintColour, "s.tintColour");
    Value(s.colourOp, "s.colourOp");
    Value(s.tintTimer, "s.tintTimer");
    Value(s.attackLock, "s.attackLock");
    Value(s.lastAttackerTeam, "s.lastAttackerTeam");
    Value(s.lastHitFacing, "s.lastHitFacing");
    Values(s.hitTeamFlags, "s.hitTeamFlags");
    Values(s.guardHitTeamFlags, "s.guardHitTeamFlags");
    Value(s.lastDamage, "s.lastDamage");
    Value(s.lastLoss, "s.lastLoss");
    Value(s.damaged, "s.damaged");
    Value(s.lockKey, "s.lockKey");
    Value(s.gaugeRaised, "s.gaugeRaised");
    Value(s.bumpArmed, "s.bumpArmed");
    Value(s.liftBlock, "s.liftBlock");
    Value(s.noCount, "s.noCount");
    Value(s.burstPending, "s.burstPending");
    Value(s.burstPoints, "s.burstPoints");
    Value(s.burstDecay, "s.burstDecay");
    Value(s.downExtra, "s.downExtra");
    Value(s.spriteOwner, "s.spriteOwner");
    Value(s.waterDepth, "s.waterDepth");
    Value(s.onWaterSurface, "s.onWaterSurface");
    Value(s.gauge, "s.gauge");
    Value(s.specialMode, "s.specialMode");
    Value(s.specialWord, "s.specialWord");
    // The segments carry no tag of their own, just four values each, so three segments give twelve
    // values before the closing tag.
    for (const DamageGaugeSegment* g = s.damageGauge; g != nullptr; g = g->next) {
        Value(g->amount, "g->amount");
        Value(g->delay, "g->delay");
        Value(g->active, "g->active");
        Value(g->parity, "g->parity");
    }
    // Ends the segment chain, so that its last values stay apart from whatever the caller hashes
    // next; in Body that is the member entry.
    Tag(0x4447);
}

// Used for a body's own entry and for each member of a team, so the same content is hashed alike
// in both places.
void StateHash::Param(const CharaParam& p)
{
    Tag(0x5041);
    Value(p.team, "p.team");
    Value(p.subBody, "p.subBody");
    Value(p.alternate, "p.alternate");
    Value(p.charaId, "p.charaId");
    Value(p.baseVitality, "p.baseVitality");
    Value(p.carriedVitality, "p.carriedVitality");
    Values(p.ratings, "p.ratings");
    Value(p.weight, "p.weight");
    // The flag goes in before the contents, so an entry without a weapon still leaves a mark (a
    // single zero byte) and the weapon's fields are read only when there is one.
    Value(p.carriedArms != nullptr, "p.carriedArms != nullptr");
    if (p.carriedArms != nullptr) Arms(*p.carriedArms);
}

// Members go in by position, each opened by the tag from Param. Two members trading places
// therefore change the hash although the team still holds the same entries.
void StateHash::Team(const TeamRecord& t)
{
    Tag(0x5445);
    for (const CharaParam& m : t.members) Param(m);
    Values(t.memberPoints, "t.memberPoints");
    Value(t.memberInPlay, "t.memberInPlay");
    Values(t.memberMarks, "t.memberMarks");
    Values(t.lineUp, "t.lineUp");
}

// Adds no tag. Body and Effect each hash a presence flag just before calling it, and that flag
// tells a missing transform from one whose fields are all zero.
void StateHash::Transform(const Transform2D& t)
{
    Value(t.scaleX, "t.scaleX");
    Value(t.scaleY, "t.scaleY");
    Value(t.angle, "t.angle");
    Value(t.pivotX, "t.pivotX");
    Value(t.pivotY, "t.pivotY");
    Value(t.offsetX, "t.offsetX");
    Value(t.offsetY, "t.offsetY");
    Value(t.edgePin, "t.edgePin");
    Value(t.orderFlags, "t.orderFlags");
    Value(t.pivotFlags, "t.pivotFlags");
    Value(t.spare, "t.spare");
    Value(t.tilt, "t.tilt");
}

// Goes from the data held in the record itself to the data it points at. Each pointer is hashed as
// a flag before it is followed, so a body with nothing in hand, no controller and no transform is
// still hashed completely.
void StateHash::Body(const CharaData& r)
{
    Tag(0x424F);
    Status(r.status);
    Param(r.param);
    Values(r.hitRing, "r.hitRing");
    Value(r.hitRingIndex, "r.hitRingIndex");
    // The loop types set the widths: two bytes for each input word, four for each requested state.
    // The dump calls them all "w" and "s", so the third "w" line under a body's label is the third
    // entry of this history.
    for (uint16_t w : r.inputHistory) Value(w, "w");
    for (int32_t s : r.requestedStates) Value(s, "s");
    Value(r.heldArms != nullptr, "r.heldArms != nullptr");
    // The weapon is hashed here in full, whether or not it is also in the weapon list. One that is
    // in both places is hashed twice, which is harmless for comparing because the same state
    // repeats it in the same way.
    if (r.heldArms != nullptr) Arms(*r.heldArms);
    Value(r.cpuPlayer != nullptr, "r.cpuPlayer != nullptr");
    // The cast is unchecked: it gives no null for a controller of another class, so a new kind of
    // controller must derive from CPUClass before a body may hold it.
    if (r.cpuPlayer != nullptr) Cpu(static_cast<const CPUClass&>(*r.cpuPlayer));  // every controller is one
    // Only the presence of the table counts. Going from one table to another leaves this value
    // unchanged.
    Value(r.motionTable != nullptr, "r.motionTable != nullptr");
    Value(r.transform != nullptr, "r.transform != nullptr");
    if (r.transform != nullptr) Transform(*r.transform);
}

// Hashes the base fields first and then, behind a tag, those of the melee player. A controller of
// another derived class contributes its base fields alone.
void StateHash::Cpu(const CPUClass& c)
{
    Tag(0x4350);
    Value(c.referenceBody, "c.referenceBody");
    Values(c.referencePoint, "c.referencePoint");
    Values(c.targetPoint, "c.targetPoint");
    if (const auto* g = dynamic_cast<const GrappleCPUClass*>(&c)) {
        Tag(1);
        Value(g->target, "g->target");
        Value(g->mode, "g->mode");
        Value(g->modeTimer, "g->modeTimer");
        Value(g->modeTimerReload, "g->modeTimerReload");
        Value(g->farModeChance, "g->farModeChance");
        Value(g->nearModeChance, "g->nearModeChance");
        Value(g->chaseModeChance, "g->chaseModeChance");
    }
}

// Takes a pointer because a body may have no behaviour. In that case the tag and one zero byte go
// in and nothing else. The base fields come first, followed by a block for each derived class the
// object turns out to be.
void StateHash::Action(const CharaActionClass* action)
{
    Tag(0x4143);
    Value(action != nullptr, "action != nullptr");
    if (action == nullptr) return;
    Values(action->scratch, "action->scratch");
    Value(action->fromRun, "action->fromRun");
    Value(action->jumpCancel, "action->jumpCancel");
    Value(action->noJump, "action->noJump");
    Value(action->attackAllowed, "action->attackAllowed");
    Value(action->specialLiftCheck, "action->specialLiftCheck");
    Value(action->noPickUp, "action->noPickUp");
    Value(action->levelBoost, "action->levelBoost");
    // These class checks are separate, not alternatives: an object that passes several adds
    // several blocks, in the order written here. The tags need to differ only within this method;
    // the 1 here and the 1 in Cpu or Arms follow different opening tags. State that a new
    // behaviour class adds enters the hash only once it has a block of its own.
    if (const auto* g = dynamic_cast<const CharaGrappleAction*>(action)) {
        Tag(1);
        Value(g->poisonTime, "g->poisonTime");
        Value(g->poisonPhase, "g->poisonPhase");
        Value(g->fumbleTime, "g->fumbleTime");
        Value(g->airFrames, "g->airFrames");
        Value(g->holdCutDone, "g->holdCutDone");
        Value(g->fifthFrameCutDone, "g->fifthFrameCutDone");
    }
    if (const auto* r = dynamic_cast<const CharaRaceAction*>(action)) {
        Tag(2);
        Value(r->waterSplash, "r->waterSplash");
        Value(r->enteredWaterFalling, "r->enteredWaterFalling");
        Value(r->inWater, "r->inWater");
        Value(r->rippleTimer, "r->rippleTimer");
        Value(r->offScreenFrames, "r->offScreenFrames");
    }
    // No fields follow, but the tag still lets the hash tell this kind of behaviour from one with
    // equal base fields.
    if (dynamic_cast<const CharaTinkonAction*>(action) != nullptr) Tag(3);
    if (const auto* l = dynamic_cast<const LisrecAction*>(action)) {
        Tag(0x1701);
        Value(l->doubleX, "l->doubleX");
        Value(l->doubleY, "l->doubleY");
        Value(l->doubleZ, "l->doubleZ");
        Value(l->doubleFrame, "l->doubleFrame");
        Value(l->mirrorTimer, "l->mirrorTimer");
        Value(l->standTimer, "l->standTimer");
        Value(l->leapTimer, "l->leapTimer");
        Value(l->doubleFloor, "l->doubleFloor");
    }
    if (const auto* h = dynamic_cast<const HelwyAction*>(action)) {
        Tag(0x2701);
        Value(h->fullTimer, "h->fullTimer");
        Value(h->auraTimer, "h->auraTimer");
        Value(h->startFull, "h->startFull");
    }
}

// Serves both the attacks queued on a body and those in the global list. The link to the next
// attack is left out; the order of the calls stands for it.
void StateHash::Attack(const AttackData& a)
{
    Tag(0x4154);
    Value(a.x1, "a.x1");
    Value(a.y1, "a.y1");
    Value(a.z1, "a.z1");
    Value(a.x2, "a.x2");
    Value(a.y2, "a.y2");
    Value(a.z2, "a.z2");
    Value(a.ownerTeam, "a.ownerTeam");
    Value(a.ownerSubBody, "a.ownerSubBody");
    Value(a.attackId, "a.attackId");
    Values(a.lockKeys, "a.lockKeys");
    Value(a.damage, "a.damage");
    Value(a.counterBonus, "a.counterBonus");
    Value(a.strength, "a.strength");
    Value(a.landingDamage, "a.landingDamage");
    Value(a.launch, "a.launch");
    Value(a.flyingKind, "a.flyingKind");
    Value(a.hitRule, "a.hitRule");
    Value(a.victimDefenceMode, "a.victimDefenceMode");
    Value(a.knockBackX, "a.knockBackX");
    Value(a.knockBackY, "a.knockBackY");
    Value(a.knockBackZ, "a.knockBackZ");
    Value(a.knockBackYAir, "a.knockBackYAir");
    Value(a.attackFacing, "a.attackFacing");
    Value(a.noImmediateDamage, "a.noImmediateDamage");
    Value(a.effectKind, "a.effectKind");
    Value(a.hitSound, "a.hitSound");
    Value(a.shotFlag, "a.shotFlag");
    Value(a.counterProof, "a.counterProof");
    Value(a.sendsBack, "a.sendsBack");
    Value(a.breaksObject, "a.breaksObject");
    Value(a.pushFromCentre, "a.pushFromCentre");
    Value(a.dropsItem, "a.dropsItem");
    Value(a.rawDamage, "a.rawDamage");
    Value(a.heavyStun, "a.heavyStun");
    Value(a.ignoreDefence, "a.ignoreDefence");
    Value(a.instantRecovery, "a.instantRecovery");
    Value(a.bounceSpeed, "a.bounceSpeed");
    Value(a.holdTime, "a.holdTime");
    Value(a.poisonTime, "a.poisonTime");
    Value(a.boostVictim, "a.boostVictim");
    Value(a.fumbleTime, "a.fumbleTime");
    Value(a.burstPoints, "a.burstPoints");
    // The arrays go in whole, used entries or not, so leftovers in unused entries count as a
    // difference too.
    Values(a.bodiesHit, "a.bodiesHit");
    Values(a.counterHits, "a.counterHits");
    Value(a.struckMark, "a.struckMark");
    Value(a.level, "a.level");
}

// Adds no tag: it always gives exactly four values, so the caller's fixed order is enough to tell
// one box from the next.
void StateHash::Rect(const ArmsRect& r)
{
    Value(r.left, "r.left");
    Value(r.top, "r.top");
    Value(r.right, "r.right");
    Value(r.bottom, "r.bottom");
}

// The weapon's transform is part of the weapon record, not behind a pointer, so no presence flag
// comes before it. Its fields are not those of the other overload, so the two lists have to be
// kept up separately.
void StateHash::Transform(const ArmsTransform& t)
{
    Value(t.scaleX, "t.scaleX");
    Value(t.scaleY, "t.scaleY");
    Value(t.angle, "t.angle");
    Value(t.pivotX, "t.pivotX");
    Value(t.pivotY, "t.pivotY");
    Value(t.offsetX, "t.offsetX");
    Value(t.offsetY, "t.offsetY");
    Value(t.order, "t.order");
    Value(t.pivotFlags, "t.pivotFlags");
    Value(t.tilt, "t.tilt");
}

// Hashes the fields common to all weapons, then one tagged block for each derived class that
// matches. It can call itself for a weapon held inside another, so such a chain must come to an
// end.
void StateHash::Arms(const ArmsDataClass& a)
{
    Tag(0x4152);
    Value(a.kind, "a.kind");
    Value(a.subKind, "a.subKind");
    Value(a.serial, "a.serial");
    Value(a.x, "a.x");
    Value(a.y, "a.y");
    Value(a.z, "a.z");
    Value(a.vx, "a.vx");
    Value(a.vy, "a.vy");
    Value(a.vz, "a.vz");
    Value(a.heavy, "a.heavy");
    Value(a.broken, "a.broken");
    Value(a.facing, "a.facing");
    Value(a.inFront, "a.inFront");
    Value(a.pushFromCentre, "a.pushFromCentre");
    Value(a.power, "a.power");
    Value(a.throwClass, "a.throwClass");
    Value(a.swingLead, "a.swingLead");
    Value(a.throwLead, "a.throwLead");
    Value(a.swingRecovery, "a.swingRecovery");
    Value(a.throwRecovery, "a.throwRecovery");
    Rect(a.heldBox);
    Rect(a.bodyBox);
    // The box is hashed even when this flag is false, so old coordinates left in an unused box
    // still make two states differ.
    Value(a.attackBoxValid, "a.attackBoxValid");
    Rect(a.attackBox);
    Value(a.gripX, "a.gripX");
    Value(a.gripY, "a.gripY");
    Value(a.angle, "a.angle");
    Value(a.strength, "a.strength");
    Value(a.airThrow, "a.airThrow");
    Value(a.runThrow, "a.runThrow");
    Value(a.throwRating, "a.throwRating");
    Value(a.flightFrames, "a.flightFrames");
    Value(a.subFrames, "a.subFrames");
    Value(a.pickable, "a.pickable");
    Value(a.held, "a.held");
    Value(a.dead, "a.dead");
    Value(a.moving, "a.moving");
    Value(a.falling, "a.falling");
    Value(a.attacking, "a.attacking");
    Value(a.damage, "a.damage");
    Value(a.owner, "a.owner");
    Value(a.owner2, "a.owner2");
    Value(a.attackId, "a.attackId");
    Value(a.bounces, "a.bounces");
    Value(a.launchPending, "a.launchPending");
    Value(a.hidden, "a.hidden");
    Value(a.blendMode, "a.blendMode");
    Value(a.variant, "a.variant");
    Value(a.specialThrow, "a.specialThrow");
    Value(a.statusTimer, "a.statusTimer");
    Value(a.warping, "a.warping");
    Value(a.warpTarget, "a.warpTarget");
    Values(a.warpPoint, "a.warpPoint");
    Transform(a.transform);
    // As in Action, the checks do not exclude each other: a weapon that is both a bullet and one
    // of the classes below adds tag 1 with its fields and then the other block. Without the tags,
    // equal numbers from two different classes could be taken for the same state.
    if (const auto* b = dynamic_cast<const BulletArmsClass*>(&a)) {
        Tag(1);
        Value(b->colour, "b->colour");
        Value(b->frontLayer, "b->frontLayer");
        Value(b->drawBlend, "b->drawBlend");
        Value(b->animation, "b->animation");
        Value(b->drawMode, "b->drawMode");
        Value(b->finished, "b->finished");
    }
    if (const auto* d = dynamic_cast<const DollClass*>(&a)) {
        Tag(2);
        Value(d->fuse, "d->fuse");
        Value(d->lit, "d->lit");
    }
    if (const auto* d = dynamic_cast<const DrinkClass*>(&a)) {
        Tag(3);
        Value(d->amount, "d->amount");
    }
    if (const auto* ice = dynamic_cast<const IceBlockArmsClass*>(&a)) {
        Tag(4);
        Value(ice->drawX, "ice->drawX");
        Value(ice->drawY, "ice->drawY");
        Value(ice->drawZ, "ice->drawZ");
        Value(ice->lastHitId, "ice->lastHitId");
        Value(ice->life, "ice->life");
        Value(ice->airborne, "ice->airborne");
        // A block with nothing frozen in it adds one zero byte. Otherwise the flag is followed by
        // a complete weapon record with its own opening tag, nested inside this one.
        Value(ice->frozenWeapon != nullptr, "ice->frozenWeapon != nullptr");
        if (ice->frozenWeapon != nullptr) Arms(*ice->frozenWeapon);
    }
    if (const auto* o = dynamic_cast<const OharaiClass*>(&a)) {
        Tag(5);
        Value(o->charged, "o->charged");
        Value(o->streamerX, "o->streamerX");
        Value(o->streamerY, "o->streamerY");
        Value(o->lastTipX, "o->lastTipX");
        Value(o->lastTipY, "o->lastTipY");
        Value(o->streamerAngle, "o->streamerAngle");
        Value(o->lastFacing, "o->lastFacing");
        Value(o->glowCounter, "o->glowCounter");
    }
    if (const auto* p = dynamic_cast<const PANBallClass*>(&a)) {
        Tag(6);
        Value(p->rolling, "p->rolling");
        Value(p->rollTimer, "p->rollTimer");
    }
    if (const auto* q = dynamic_cast<const QuakestudClass*>(&a)) {
        Tag(7);
        Value(q->stallFrames, "q->stallFrames");
        Value(q->hitsLeft, "q->hitsLeft");
        Value(q->slowStall, "q->slowStall");
    }
    if (const auto* l = dynamic_cast<const LisrecMEClass*>(&a)) {
        Tag(0x1711);
        Value(l->pulsing, "l->pulsing");
        Value(l->pulseTimer, "l->pulseTimer");
        Value(l->pulses, "l->pulses");
    }
    if (const auto* c = dynamic_cast<const CorlapUtaClass*>(&a)) {
        Tag(0x2411);
        Value(c->scale, "c->scale");
        Value(c->maxScale, "c->maxScale");
        Value(c->scaleGrowth, "c->scaleGrowth");
        Value(c->singing, "c->singing");
        Value(c->songTimer, "c->songTimer");
        Value(c->songAttackId, "c->songAttackId");
    }
    if (const auto* r = dynamic_cast<const RiceBulletClass*>(&a)) {
        Tag(0x2711);
        Value(r->size, "r->size");
        Value(r->fragment, "r->fragment");
    }
    if (const auto* h = dynamic_cast<const HelwyStarBulletClass*>(&a)) {
        Tag(0x2712);
        Value(h->charge, "h->charge");
        Value(h->fadeCount, "h->fadeCount");
        Value(h->burst, "h->burst");
        Value(h->spin, "h->spin");
    }
}

// The link to the next item is not hashed, and the texture source counts only as present or
// absent.
void StateHash::Item(const ItemDataClass& i)
{
    Tag(0x4954);
    Value(i.x, "i.x");
    Value(i.y, "i.y");
    Value(i.z, "i.z");
    Value(i.vx, "i.vx");
    Value(i.vy, "i.vy");
    Value(i.vz, "i.vz");
    Value(i.kind, "i.kind");
    Value(i.target, "i.target");
    Value(i.age, "i.age");
    Value(i.textureSource != nullptr, "i.textureSource != nullptr");
}

// Hashes the common fields and then a block for each derived class that matches. The set table is
// covered by its presence, its count and the current indices, not by its contents.
void StateHash::Effect(const EffectData& e)
{
    Tag(0x4546);
    Value(e.setTable != nullptr, "e.setTable != nullptr");
    Value(e.setTableCount, "e.setTableCount");
    Values(e.vel, "e.vel");
    Value(e.setIndex, "e.setIndex");
    Value(e.animIndex, "e.animIndex");
    Value(e.mirror, "e.mirror");
    Value(e.age, "e.age");
    Value(e.animClock, "e.animClock");
    Value(e.drawFlags, "e.drawFlags");
    Value(e.blend, "e.blend");
    Value(e.body, "e.body");
    Value(e.life, "e.life");
    Value(e.fadeStart, "e.fadeStart");
    Value(e.overlay, "e.overlay");
    Value(e.delay, "e.delay");
    Value(e.seSlot, "e.seSlot");
    Value(e.seFrame, "e.seFrame");
    Values(e.scaleStep, "e.scaleStep");
    Values(e.scaleMax, "e.scaleMax");
    Value(e.spin, "e.spin");
    Values(e.pos, "e.pos");
    Value(e.xform != nullptr, "e.xform != nullptr");
    if (e.xform != nullptr) Transform(*e.xform);
    // An optional pair. When absent it adds one zero byte; when present, a one and then both
    // elements. The flag keeps a missing size apart from a size of 0 by 0.
    Value(e.drawSize != nullptr, "e.drawSize != nullptr");
    if (e.drawSize != nullptr) {
        Value((*e.drawSize)[0], "(*e.drawSize)[0]");
        Value((*e.drawSize)[1], "(*e.drawSize)[1]");
    }
    Value(e.color, "e.color");
    Value(e.fadeDepth, "e.fadeDepth");
    if (const auto* c = dynamic_cast<const CharaEffect*>(&e)) {
        Tag(1);
        Values(c->accel, "c->accel");
        Value(c->colorFadeDepth, "c->colorFadeDepth");
        Values(c->scaleAccel, "c->scaleAccel");
        Value(c->fadeIn, "c->fadeIn");
        Value(c->fadeInPeak, "c->fadeInPeak");
        Value(c->stopOnFloor, "c->stopOnFloor");
    }
    if (const auto* d = dynamic_cast<const DropBouncEffect*>(&e)) {
        Tag(2);
        Values(d->accel, "d->accel");
    }
}

// Walks the live list from its head, so both the set of attacks and their order count.
void StateHash::Attacks()
{
    Tag(0x414C);
    const AttackList* list = AttackList::GetInstance();
    for (const AttackData* a = list->Head(); a != nullptr; a = a->next) Attack(*a);
    // Shows differences that the live attacks no longer do: if one run has created and dropped an
    // extra attack, the lists may match while the counters differ. It also marks the end of the
    // chain.
    Value(list->Counter(), "list->Counter()");
}

// Hashes each weapon with the block of its actual class, then the counter, which separates runs
// whose remaining weapons are equal but whose counters have moved apart.
void StateHash::ArmsObjects()
{
    Tag(0x524C);
    const ArmsList* list = ArmsList::GetInstance();
    for (const ArmsDataClass* a = list->First(); a != nullptr; a = a->next) Arms(*a);
    Value(list->Counter(), "list->Counter()");
}

// An empty list adds just the tag. No count or counter closes the chain; in World the tag that
// opens Effects does so.
void StateHash::Items()
{
    Tag(0x494C);
    for (const ItemDataClass* i = ItemList::GetInstance()->First(); i != nullptr; i = i->next) Item(*i);
}

// Entries are dereferenced without a test, so the manager's collection must hold no null. They go
// in by its iteration order.
void StateHash::Effects()
{
    Tag(0x454C);
    for (const auto& e : EffectManager::GetInstance()->Effects()) Effect(*e);
}

// Catches a run whose random state has moved on although no record shows it yet; such a run would
// differ at a later draw.
void StateHash::Random()
{
    Tag(0x524E);
    Value(GameRandom::State(), "GameRandom::State()");
}

// Visits everything in one fixed order, which both sides of a comparison must share. Indices and
// group numbers appear only in the dump's labels; in the hash a record's place follows from the
// sequence alone.
void StateHash::World(CharaManager& cm)
{
    Tag(0x574F);
    for (int i = 0; i < CharaManager::kBodies; ++i) {
        // Starts at -1, the main group, and goes on through the extra groups; with two of those
        // the values are -1, 0 and 1.
        for (int group = -1; group < CharaManager::kGroups; ++group) {
            const CharaData* rec = cm.GetData(i, group);
            if (dump_ != nullptr) Label("body " + std::to_string(i) + " group " + std::to_string(group));
            // An empty slot still adds its zero byte and so holds its place. A body in the first
            // of two slots gives 1, its fields, 0; the same body in the second gives 0, 1, its
            // fields. The skip also leaves out the behaviour, which is hashed only for a slot that
            // has a record.
            Value(rec != nullptr, "rec != nullptr");
            if (rec == nullptr) continue;
            Body(*rec);
            Action(cm.GetAction(i, group));
        }
    }
    // The number of teams is not hashed; the tag that opens Attacks marks where they end.
    for (size_t t = 0; t < cm.teams.size(); ++t) {
        if (dump_ != nullptr) Label("team " + std::to_string(t));
        Team(cm.teams[t]);
    }
    Attacks();
    ArmsObjects();
    Items();
    Effects();
    Random();
}
