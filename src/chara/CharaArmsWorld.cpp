// The game's world as the weapons see it: the current stage, the attack list, the effect manager, the
// sound bank, the body table and the renderer.
#include "chara/CharaArmsWorld.h"

#include "chara/AttackList.h"
#include "chara/CharaActionClass.h"
#include "chara/CharaManager.h"
#include "platform/GameSetting.h"
#include "platform/RenderClass.h"
#include "platform/SoundManager.h"
#include "platform/TexData.h"
#include "world/CharaEffect.h"
#include "world/EffectManager.h"
#include "world/StageHolder.h"

namespace {

// A null r returns false and leaves out untouched, so the caller's cell keeps whatever it held
// before; the callers here pass that false on as their own result.
bool Copy(const TexRect* r, ArmsCell& out)
{
    if (!r) return false;
    out = ArmsCell{r->x, r->y, r->w, r->h};
    return true;
}

// Both drawn sprites and added effects pass through here, so a field left out of this list would
// stay at its Transform2D default for both.
Transform2D ToTransform2D(const ArmsTransform& a)
{
    Transform2D t;
    t.scaleX = a.scaleX;
    t.scaleY = a.scaleY;
    t.angle = a.angle;
    t.pivotX = a.pivotX;
    t.pivotY = a.pivotY;
    t.offsetX = a.offsetX;
    t.offsetY = a.offsetY;
    t.orderFlags = a.order;
    t.pivotFlags = a.pivotFlags;
    t.tilt = a.tilt;
    return t;
}

// Puts the probe to the current stage and takes back the velocity the test left.
template <class Test>
bool Ask(ArmsQuery& q, Test test)
{
    // The test works on this local probe, so anything it changes besides the velocity is dropped:
    // the caller's position and sizes stay as they were.
    StageMoveQuery s;
    s.x = q.x;
    s.y = q.y;
    s.z = q.z;
    s.vx = q.vx;
    s.vy = q.vy;
    s.vz = q.vz;
    s.radius = q.radius;
    s.height = q.height;
    s.fullHeight = q.wallTest;
    s.footOffset = q.floorOffset;
    bool result = test(s);
    // The velocity goes back whatever the result is, so a caller that needs the speed from before
    // the test must save it first, even when the answer is false.
    q.vx = s.vx;
    q.vy = s.vy;
    q.vz = s.vz;
    return result;
}

}  // namespace

bool CharaArmsWorld::HitWalls(ArmsQuery& q)
{
    return Ask(q, [](StageMoveQuery& s) { return StageHolder::GetInstance()->HitWalls(s); });
}

bool CharaArmsWorld::MissesFloor(ArmsQuery& q)
{
    return Ask(q, [](StageMoveQuery& s) { return StageHolder::GetInstance()->IsOnFloor(s); });
}

bool CharaArmsWorld::LandOnTriangle(ArmsQuery& q, uint16_t* flags)
{
    // The lambda captures the pointer itself, so the stage is handed the caller's own flags
    // variable; unlike the velocity, it does not go through the probe.
    return Ask(q, [flags](StageMoveQuery& s) { return StageHolder::GetInstance()->LandOnTriangle(s, flags); });
}

bool CharaArmsWorld::HitType10Box(ArmsQuery& q)
{
    return Ask(q, [](StageMoveQuery& s) { return StageHolder::GetInstance()->HitType10Box(s); });
}

bool CharaArmsWorld::IsAttackActive(uint16_t id) { return AttackList::GetInstance()->IsActive(id); }

uint16_t CharaArmsWorld::NextAttackId() { return AttackList::GetInstance()->NextId(); }

void CharaArmsWorld::SetEffect(uint32_t type, float x, float y, float z, uint8_t facing, int32_t colour,
                               int32_t variant, int32_t last)
{
    EffectManager::GetInstance()->SetEffect(type, x, y, z, facing, colour, variant, last);
}

const EffectSet* CharaArmsWorld::CommonSheets() { return EffectManager::GetInstance()->Sets(); }

void CharaArmsWorld::PlaySE(int slot) { SoundManager::GetInstance()->PlaySE(slot, 0); }

int CharaArmsWorld::StageVariant()
{
    const GameSetting* gs = GameSetting::GetInstance();
    const uint16_t e = gs->progress.eventIndex, r = gs->progress.round;
    // Both indexes are checked before the table is read. An event or round past its limit gives 0,
    // which a caller cannot tell from a stored variant of 0.
    return e < RuleBlock::kSlots && r < RuleBlock::kMaxRounds ? gs->rules.roundVariant[e][r] : 0;
}

bool CharaArmsWorld::SheetAnimCell(const EffectSet* sheet, int animation, int timer, ArmsCell& out)
{
    // The sheet is tested first, so a null one never reaches CellAt. The timer is cut to 16 bits:
    // 65536 becomes 0 and -1 becomes 65535.
    return sheet && Copy(sheet->CellAt(animation, static_cast<uint16_t>(timer)), out);
}

bool CharaArmsWorld::SheetCell(const EffectSet* sheet, int cell, ArmsCell& out)
{
    return sheet && Copy(sheet->Cell(cell), out);
}

void CharaArmsWorld::SetBlendMode(uint32_t mode) { RenderClass::GetInstance()->SetBlendMode(mode); }

void CharaArmsWorld::SetTexFilter(uint32_t filter) { RenderClass::GetInstance()->SetTexFilter(0, filter); }

void CharaArmsWorld::SetColourOp(uint32_t op) { RenderClass::GetInstance()->SetColorOp(0, op); }

void CharaArmsWorld::PostAttack(const ArmsAttack& a)
{
    // The record is made with a plain new and its pointer is handed to the attack list at the end;
    // nothing here deletes it. Fields of AttackData that are not set below keep the values its
    // construction gave them.
    auto* d = new AttackData();
    d->x1 = a.x1;
    d->y1 = a.y1;
    d->z1 = a.z1;
    d->x2 = a.x2;
    d->y2 = a.y2;
    d->z2 = a.z2;
    d->ownerTeam = a.ownerTeam;
    d->ownerSubBody = a.ownerSub;
    d->attackId = a.attackId;
    d->damage = a.damage;
    d->counterBonus = a.stun;
    d->strength = a.strength;
    d->launch = a.launch;
    d->flyingKind = a.blowKind;
    d->hitRule = a.hitRule;
    d->victimDefenceMode = a.victimDefence;
    d->knockBackX = a.knockX;
    d->knockBackY = a.knockY;
    d->attackFacing = a.facing;
    d->effectKind = a.effectKind;
    d->hitSound = a.hitSound;
    d->shotFlag = a.objectFlag;
    d->pushFromCentre = a.pushFromCentre;
    d->poisonTime = a.poisonTime;
    d->holdTime = a.downFrames;
    // Only the first lock key is filled from the weapon; the others are left as constructed.
    d->lockKeys[0] = a.linkedId;
    d->counterProof = a.noCounter;
    d->fumbleTime = a.vulnerableTime;
    d->boostVictim = a.boostVictim;
    d->heavyStun = a.heavyStun;
    d->bounceSpeed = a.bounceSpeed;
    AttackList::GetInstance()->Add(d);
}

namespace {

// Shows one listed attack to a weapon and keeps the deflection mark it leaves; false: stop.
bool ShowAttack(AttackData* d, const std::function<bool(ArmsAttackView&)>& visit)
{
    // The visitor gets a copy, so its changes to the box, strength or hit bodies never reach the
    // listed attack. The deflection mark is the one field carried back.
    ArmsAttackView v;
    v.x1 = d->x1;
    v.y1 = d->y1;
    v.z1 = d->z1;
    v.x2 = d->x2;
    v.y2 = d->y2;
    v.z2 = d->z2;
    v.ownerTeam = d->ownerTeam;
    v.attackId = d->attackId;
    v.strength = d->strength;
    v.knockX = d->knockBackX;
    v.facing = d->attackFacing;
    v.takeOver = d->sendsBack;
    v.breakFlag = d->breaksObject;
    v.pushFromCentre = d->pushFromCentre;
    v.deflected = d->struckMark;
    for (int k = 0; k < 3; ++k) v.bodiesHit[k] = d->bodiesHit[k];
    bool goOn = visit(v);
    // Stored before the visitor's answer is returned, so an attack that is deflected and also ends
    // the walk still keeps its mark.
    d->struckMark = v.deflected;
    return goOn;
}

}  // namespace

void CharaArmsWorld::ForEachAttack(const std::function<bool(ArmsAttackView&)>& visit)
{
    // The next pointer is read after the visit, so the visitor must not free the attack it is
    // being shown. A false answer ends the walk at once.
    for (AttackData* d = AttackList::GetInstance()->Head(); d; d = d->next)
        if (!ShowAttack(d, visit)) break;
}

void CharaArmsWorld::BeginAttackChecks()
{
    // Columns left from earlier checks are dropped, so the first near search of this round builds
    // them from the list as it then stands.
    columns_.Drop();
    inChecks_ = true;
}

void CharaArmsWorld::EndAttackChecks()
{
    // Dropping the columns here keeps them from being used after the round, when the attacks they
    // were built from may have changed.
    columns_.Drop();
    inChecks_ = false;
}

void CharaArmsWorld::ForEachAttackNear(const ArmsRect& r, const std::function<bool(ArmsAttackView&)>& visit)
{
    // Outside a round of checks there are no columns to rely on, so every listed attack is shown
    // and r is ignored. Even inside a round only left and right are used, so the visitor must do
    // its own full overlap test.
    if (!inChecks_) return ForEachAttack(visit);
    AttackData* head = AttackList::GetInstance()->Head();
    // Built on the first near search, so a round in which no weapon asks costs nothing, and later
    // searches in the round share the result.
    if (!columns_.Built()) columns_.Build(head);
    columns_.ForEachNear(r.left, r.right, head, [&](AttackData& d) { return ShowAttack(&d, visit); });
}

bool CharaArmsWorld::MakeTexture(const std::vector<uint8_t>& bmp, uint32_t colourKey, ArmsTexture& out)
{
    // The shared pointer owns the TexData from the start, so either failure return below releases
    // it. The output is written only after both steps succeed.
    auto tex = std::make_shared<TexData>();
    if (!RenderClass::GetInstance()->TexMemOpen(bmp.data(), static_cast<uint32_t>(bmp.size()), &tex->texture, colourKey,
                                                nullptr, 0, 0))
        return false;
    if (!tex->GetSize()) return false;
    out.width = tex->width;
    out.height = tex->height;
    // Sharing ownership keeps the TexData alive for as long as some copy of this ArmsTexture holds
    // it.
    out.native = tex;
    return true;
}

void CharaArmsWorld::DrawSprite(const ArmsSprite& s)
{
    // The picture source is chosen in a fixed order: own texture, then sheet, then plain picture.
    // A sprite with both a texture and a sheet uses the texture, even if that texture turns out to
    // be empty.
    const TexData* tex = nullptr;
    if (s.texture) {
        // The cast is unchecked, so native must hold a TexData, as MakeTexture stores it.
        tex = static_cast<const TexData*>(s.texture->native.get());
    } else if (s.sheet) {
        tex = s.sheet->tex.get();
    } else {
        tex = s.picture;
    }
    if (!tex) return;
    SpriteDesc d;
    d.texWidth = tex->width;
    d.texHeight = tex->height;
    d.x = s.source.x;
    d.y = s.source.y;
    d.w = s.source.w;
    d.h = s.source.h;
    d.colour = s.colour;
    // Declared outside the condition because its address is passed to the draw call below; a
    // sprite without a transform passes null instead.
    Transform2D t;
    if (s.transform) t = ToTransform2D(*s.transform);
    RenderClass::GetInstance()->DrawSprite(&d, tex->texture, s.screenX, s.screenY, s.depth,
                                           s.transform ? &t : nullptr, s.mode);
}

void CharaArmsWorld::AddEffect(const ArmsEffect& e)
{
    auto c = std::make_unique<CharaEffect>();
    c->setTable = e.sheet;
    c->setIndex = e.sheetIndex;
    c->animIndex = e.animation;
    c->mirror = e.mirror;
    c->animClock = static_cast<uint16_t>(e.animTime);
    c->drawFlags = e.drawFlags;
    c->blend = e.blendMode;
    c->life = e.life;
    c->fadeStart = e.fadeStart;
    c->overlay = e.topLayer;
    c->delay = e.delay;
    // A negative sound frame also clears the slot: frame -1 with slot 12 gives slot -1, while
    // frame 0 with slot 12 keeps 12.
    c->seSlot = e.soundFrame < 0 ? -1 : static_cast<int16_t>(e.soundSlot);
    c->seFrame = e.soundFrame;
    c->scaleStep[0] = e.scaleSpeedX;
    c->scaleStep[1] = e.scaleSpeedY;
    c->spin = e.spin;
    c->pos[0] = e.x;
    c->pos[1] = e.y;
    c->pos[2] = e.z;
    c->Xform() = ToTransform2D(e.transform);
    c->color = e.colour;
    c->fadeDepth = e.alpha;
    c->vel[0] = e.vx;
    c->vel[1] = e.vy;
    c->vel[2] = e.vz;
    c->accel[0] = e.ax;
    c->accel[1] = e.ay;
    c->accel[2] = e.az;
    c->scaleMax[0] = e.scaleMaxX;
    c->scaleMax[1] = e.scaleMaxY;
    c->scaleAccel[0] = e.scaleAccelX;
    c->scaleAccel[1] = e.scaleAccelY;
    c->colorFadeDepth = e.fadeLevel;
    c->fadeIn = e.fadeIn;
    c->fadeInPeak = e.fadeInLevel;
    // Ownership moves to the effect manager, so c must not be used after this call.
    EffectManager::GetInstance()->Add(std::move(c));
}

void CharaArmsWorld::LightOwnerTreasure(uint16_t ownerBody, int entry)
{
    // The body number is unsigned, so this one upper bound is enough to keep it inside the table.
    if (ownerBody >= CharaManager::kBodies) return;
    CharaActionClass* action = CharaManager::GetInstance()->GetAction(ownerBody, -1);
    // No test of the move set is needed, because the base LightTreasure does nothing.
    if (action != nullptr) action->LightTreasure(entry);
}

ArmsBody CharaArmsWorld::GetBody(int index)
{
    ArmsBody b;
    const CharaData* rec = CharaManager::GetInstance()->GetData(index);
    // An index without a record returns the default body, so callers should look at present before
    // using the other fields.
    if (!rec) return b;
    CharaStatus st;
    rec->GetStatus(st);
    CharaParam pa;
    rec->GetParam(pa);
    b.present = true;
    b.inPlay = st.active;
    b.x = st.x;
    b.y = st.y;
    b.z = st.z;
    b.pendingPoints = st.pendingPoints;
    for (int i = 0; i < 4; i++) b.stats[i] = st.stats[i];
    b.flashColour = st.tintColour;
    // The timer is read as signed here and cast back to unsigned in SetBody, so 65535 becomes -1
    // and returns as 65535 unchanged.
    b.flashTimer = static_cast<int16_t>(st.tintTimer);
    b.gauge = st.gauge;
    b.gaugeRaised = st.gaugeRaised;
    b.team = pa.team;
    b.charaId = static_cast<uint16_t>(pa.charaId);
    for (int i = 0; i < 9; i++) b.ratings[i] = pa.ratings[i];
    return b;
}

void CharaArmsWorld::SetBody(int index, const ArmsBody& b)
{
    CharaManager* cm = CharaManager::GetInstance();
    if (!cm->GetData(index)) return;
    CharaStatus st;
    // The current status is loaded first so that fields ArmsBody does not carry survive the write.
    // Changes to inPlay, team, charaId or ratings are ignored. The copied fields overwrite the
    // present ones, so a body fetched long before would undo what happened in between.
    cm->GetStatus(st, index);
    st.x = b.x;
    st.y = b.y;
    st.z = b.z;
    st.pendingPoints = b.pendingPoints;
    for (int i = 0; i < 4; i++) st.stats[i] = b.stats[i];
    st.tintColour = b.flashColour;
    st.tintTimer = static_cast<uint16_t>(b.flashTimer);
    st.gauge = b.gauge;
    st.gaugeRaised = b.gaugeRaised;
    cm->SetStatus(st, index);
}

CharaArmsWorld& CharaArmsWorld::Instance()
{
    // Made on the first call and shared by all later ones, so the attack columns and the check
    // flag exist once for the whole game.
    static CharaArmsWorld world;
    return world;
}
