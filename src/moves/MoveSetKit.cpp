// The move sets' shared pieces: command gates, attack records, gauges, gauge items, body drawing.
#include "moves/MoveSetKit.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "arms/ArmsDataClass.h"
#include "arms/ShinkouItemClass.h"
#include "arms/ItemList.h"
#include "chara/AttackList.h"
#include "chara/CharaManager.h"
#include "chara/MissingSheet.h"
#include "platform/GameRandom.h"
#include "platform/RenderClass.h"
#include "platform/SoundManager.h"
#include "world/EffectSet.h"

namespace MoveKit {

// ---- Bodies and commands ----

bool SpecialGate(const CharaData& record, const CharaStatus& status)
{
    // A negative attackLock counts as free, as zero does. The weapon is read from the record, but
    // the other three tests use the status passed in, so a caller working on a local copy is
    // judged by that copy.
    return IsMainBody(status) && record.heldArms == nullptr && status.carried == -1 && status.attackLock <= 0;
}

int CheckLandingPress(const CharaData& record, const CharaStatus& status, const uint16_t* history, uint16_t button)
{
    // The gate comes first, so a refused body never has its history read. The caller gets the same
    // -1 for a refusal and for no press.
    if (!SpecialGate(record, status)) return -1;
    return CharaActionClass::PressedRecently(history, button) ? 62 : -1;
}

int CheckDownDownSpecial(const CharaGrappleAction& action, const CharaData& record, const CharaStatus& status,
                         const uint16_t* history, int requested)
{
    // This gate is looser than SpecialGate: carrying somebody or a running attackLock does not
    // refuse the command here.
    if (!IsMainBody(status) || record.heldArms != nullptr) return -1;
    return action.CheckDownDownCommand(status, history, requested, 1);
}

int CheckUpUpSpecial(const CharaGrappleAction& action, const CharaData& record, const CharaStatus& status,
                     const uint16_t* history, int requested)
{
    // As in CheckDownDownSpecial, only the parent and the held weapon are tested before the input
    // history is looked at.
    if (!IsMainBody(status) || record.heldArms != nullptr) return -1;
    return action.CheckUpUpCommand(status, history, requested, 1);
}

bool ForwardAttackA2(CharaGrappleAction& action, CharaData& record, int newState, int special)
{
    // A newState of -1 is a later frame of a running state, so only the frame that enters the
    // attack can be turned into the special.
    if (newState == -1 || !IsMainBody(record.status)) return false;
    // Forward depends on the facing, so the bit to test is worked out from the record's current
    // status.
    if ((record.inputHistory[0] & CharaActionClass::ForwardBit(record.status)) == 0) return false;
    // Any value other than 59 runs special 58.
    if (special == 59)
        action.StateSpecial59(record, 59, nullptr);
    else
        action.StateSpecial58(record, 58, nullptr);
    // The special has already run its entry frame on the record, so a caller that gets true must
    // not run the common attack as well.
    return true;
}

// ---- Ids ----

int32_t NewAttackId() { return static_cast<int16_t>(AttackList::GetInstance()->NextId()); }

// ---- Attacks ----

AttackData* MakeAttackAt(const CharaActionClass& action, const CharaData& record, const CharaStatus& status,
                         const MoveAttack& spec, float ax, float ay, float az)
{
    // The record is a bare allocation that belongs to the caller until it is added to the attack
    // list.
    auto* a = new AttackData;
    a->ownerTeam = static_cast<uint16_t>(record.param.team);
    a->ownerSubBody = static_cast<uint16_t>(record.param.subBody);
    // FindOwnAttack cuts its id to 16 bits in the same way, so the scratch word used here also
    // finds the record again.
    a->attackId = static_cast<uint16_t>(spec.id);
    // An index outside 0..8 reads no rating and counts as rating 0, which gives a stun of 8 unless
    // fixedStun is set.
    const int rating = (spec.rating >= 0 && spec.rating < 9) ? record.param.ratings[spec.rating] : 0;
    // Zero is a valid fixed damage; only a negative value selects the computed one. The factor has
    // no effect on a fixed damage.
    a->damage = spec.fixedDamage >= 0.0f
                    ? spec.fixedDamage
                    : static_cast<float>(action.GetAttackPower(rating, status, 0, 0)) * spec.factor;
    // The stun goes into counterBonus. A higher rating gives less: a rating of 3 gives 8 - 3 = 5.
    a->counterBonus = spec.fixedStun >= 0.0f ? spec.fixedStun : 8.0f - static_cast<float>(rating);
    // Facing left negates and swaps the two edges, so x1 stays the lower one. With the anchor at
    // 100 and a box of 10..40, facing right gives 110..140 and facing left gives 60..90.
    if (!spec.mirror || status.facing != 0) {
        a->x1 = ax + spec.x1;
        a->x2 = ax + spec.x2;
    } else {
        a->x1 = ax - spec.x2;
        a->x2 = ax - spec.x1;
    }
    // Height and depth do not depend on the facing, so they are only moved to the anchor.
    a->y1 = ay + spec.y1;
    a->y2 = ay + spec.y2;
    a->z1 = az + spec.z1;
    a->z2 = az + spec.z2;
    a->launch = spec.launch;
    a->flyingKind = spec.flyingKind;
    a->hitRule = spec.hitRule;
    a->victimDefenceMode = spec.victimDefenceMode;
    a->knockBackX = spec.knockBackX;
    a->knockBackY = spec.knockBackY;
    a->effectKind = spec.effectKind;
    a->level = spec.level;
    // knockBackX was copied without a sign change, so attackFacing is the only field here that
    // tells which way the attack points.
    a->attackFacing = spec.oppositeFacing ? (status.facing != 0 ? 0 : 1) : status.facing;
    return a;
}

AttackData* MakeAttack(const CharaActionClass& action, const CharaData& record, const CharaStatus& status,
                       const MoveAttack& spec)
{
    // The anchor is the position in the status passed in, which may be a working copy that is
    // ahead of record.status.
    return MakeAttackAt(action, record, status, spec, status.x, status.y, status.z);
}

AttackData* PostAttackAt(const CharaActionClass& action, const CharaData& record, const CharaStatus& status,
                         const MoveAttack& spec, float ax, float ay, float az)
{
    AttackData* a = MakeAttackAt(action, record, status, spec, ax, ay, az);
    // Add comes after the record is filled. Use MakeAttackAt directly when more fields must be set
    // before the list sees it.
    AttackList::GetInstance()->Add(a);
    return a;
}

AttackData* PostAttack(const CharaActionClass& action, const CharaData& record, const CharaStatus& status,
                       const MoveAttack& spec)
{
    return PostAttackAt(action, record, status, spec, status.x, status.y, status.z);
}

AttackData* FindOwnAttack(int32_t id) { return AttackList::GetInstance()->Find(static_cast<uint16_t>(id)); }

bool OwnAttackHit(int32_t id, uint16_t* hits)
{
    const AttackData* a = FindOwnAttack(id);
    // All three entries are written even without a record, so the caller's array never keeps old
    // values.
    if (hits != nullptr)
        for (int k = 0; k < 3; ++k) hits[k] = a != nullptr ? a->bodiesHit[k] : kNoEntry;
    return a != nullptr && a->bodiesHit[0] != kNoEntry;
}

// ---- Gauges ----

const TexData* GaugeSheet(const CharaData& record)
{
    const EffectSet* set = record.effectSets[0].get();
    if (set == nullptr || set->tex == nullptr) {
        ReportMissingSheet(record.param.charaId, 100);
        return nullptr;
    }
    return set->tex.get();
}

void DrawGaugeFrame(const TexData& tex, int index, int frameCell)
{
    // The cell is a local copy, so changes to a SpriteDesc never reach the sheet.
    SpriteDesc frame = SpriteDesc::FromCell(tex, static_cast<uint32_t>(frameCell));
    // Panels are 209 apart: index 0 draws at x 59 and index 2 at 418 + 59 = 477.
    RenderClass::GetInstance()->DrawSprite(&frame, tex.texture, static_cast<float>(index * 209) + 59.0f, 380.0f,
                                           1000.0f, nullptr, 0);
}

void DrawGaugeCells(const CharaData& record, int index, int16_t gauge, int frameCell, int fillCell, int fullCell)
{
    const TexData* sheet = GaugeSheet(record);
    // Leaving before the frame is drawn means a missing sheet never shows half a gauge.
    if (sheet == nullptr) return;
    const TexData& tex = *sheet;
    RenderClass* r = RenderClass::GetInstance();
    const float panel = static_cast<float>(index * 209);
    DrawGaugeFrame(tex, index, frameCell);
    // Callers keep the gauge within 0..32; another value would pass this test and scale the fill
    // by a negative factor or beyond its cell.
    if (gauge != 0 && gauge != kGaugeFull) {
        SpriteDesc fill = SpriteDesc::FromCell(tex, static_cast<uint32_t>(fillCell));
        // A gauge of 8 keeps 8 / 32, a quarter of the cell's width, and the draw position stays
        // the same.
        fill.w = fill.w * static_cast<float>(gauge) / 32.0f;
        r->DrawSprite(&fill, tex.texture, panel + 89.0f, 397.0f, 1000.0f, nullptr, 0);
    }
    if (gauge == kGaugeFull) {
        SpriteDesc full = SpriteDesc::FromCell(tex, static_cast<uint32_t>(fullCell));
        r->DrawSprite(&full, tex.texture, panel + 85.0f, 378.0f, 1000.0f, nullptr, 0);
    }
}

void ThrowGaugeItems(int count, int16_t kind, int ownerIndex, const EffectSet* sheet, float x, float y, float z)
{
    // A count of zero or less throws nothing and uses no random draws.
    for (int n = 0; n < count; ++n) {
        auto item = std::make_unique<ShinkouItemClass>();
        item->kind = kind;
        item->target = static_cast<int16_t>(ownerIndex);
        item->textureSource = sheet;
        item->x = x;
        item->y = y;
        item->z = z;
        // Each draw has its own statement, which fixes the order x, y, z. Reordering them would
        // give other throws from the same random sequence.
        const int r1 = GameRandom::Next();
        // For draws that are not negative, vx runs from -0.75 to 0.74, vy from -4.50 to -6.49
        // (upwards) and vz from -0.40 to 0.39.
        item->vx = static_cast<float>(r1 % 150 - 75) * 0.01f;
        const int r2 = GameRandom::Next();
        item->vy = static_cast<float>(-(r2 % 200 + 450)) * 0.01f;
        const int r3 = GameRandom::Next();
        item->vz = static_cast<float>(r3 % 80 - 40) * 0.01f;
        // The list takes the item over here, so it must be complete before this line.
        ItemList::GetInstance()->Add(std::move(item));
    }
}

// ---- Special objects ----

void StartObject(ArmsDataClass& object, const CharaData& record, float x, float y, float z, uint8_t facing)
{
    // Only the shared fields are set; damage, speed, attack ids and the like stay with the maker.
    object.x = x;
    object.y = y;
    object.z = z;
    object.facing = facing;
    object.moving = 1;
    object.attacking = 1;
    object.launchPending = 1;
    object.owner = static_cast<uint16_t>(record.param.team);
    object.owner2 = static_cast<uint16_t>(record.param.subBody);
}

// ---- Sound ----

void PlaySE(int slot) { SoundManager::GetInstance()->PlaySE(slot, 0); }

// ---- Effects ----

CharaEffectSpec BodyEffect(const CharaData& record, const CharaStatus& status, int16_t anim, float x, float y,
                           float z)
{
    CharaEffectSpec e;
    e.sheets = record.effectSets[0].get();
    // Without effect set 0 the sheet pointer is null and the count is 0, so the two always agree.
    e.sheetCount = e.sheets != nullptr ? 1 : 0;
    e.setIndex = 0;
    e.animIndex = anim;
    e.mirror = status.facing != 0 ? 1 : 0;
    e.x = x;
    e.y = y;
    e.z = z;
    return e;
}

void AddEffect(const CharaEffectSpec& effect) { CharaWorld::Get().AddEffect(effect); }

// ---- Drawing ----

bool ReportMissingSheet(int charaId, int sheet) { return MissingSheet::Report(charaId, sheet); }

void ResetMissingSheets() { MissingSheet::Reset(); }

bool DrawBodyCell(const CharaData& record, CharaCamera camera, uint32_t colour, const Transform2D* transform,
                  float dx, float dy)
{
    return CharaManager::DrawBodySprite(record, camera, colour, transform, dx, dy);
}

SpriteDesc SheetRect(const TexData& tex, float x, float y, float w, float h)
{
    SpriteDesc d;
    d.x = x;
    d.y = y;
    d.w = w;
    d.h = h;
    d.texWidth = tex.width;
    d.texHeight = tex.height;
    return d;
}

void DrawLooseCell(SpriteDesc desc, const TexData& tex, uint16_t alpha, float x, float y, float z,
                   CharaCamera camera, uint32_t mode)
{
    // The cap keeps the alpha inside the top byte: 300 becomes 255 instead of spilling out of the
    // shift. desc is a copy, so the caller's cell keeps its colour.
    desc.colour = (static_cast<uint32_t>(std::min<uint16_t>(alpha, 255)) << 24) | 0x00FFFFFFu;
    // Depth moves a sprite down the screen, so y and z are added for the screen height, while z
    // alone is the drawing depth.
    RenderClass::GetInstance()->DrawSprite(&desc, tex.texture, x - camera[0] + 8.0f, y + z - camera[1] + 24.0f, z,
                                           nullptr, mode);
}

void DrawLooseCellShadow(SpriteDesc desc, const TexData& tex, uint16_t alpha, float height, float x, float z,
                         CharaCamera camera, float dy, uint32_t mode)
{
    Transform2D t;
    t.scaleX = 0.7f;
    t.scaleY = 0.2f;
    // Half the cell's size as pivot makes the squashed shadow shrink towards its own centre.
    t.pivotX = desc.w * 0.5f;
    t.pivotY = desc.h * 0.5f;
    t.orderFlags = 1;
    // A lift of 180 or more (or no number at all) leaves nothing to see.
    const float lift = std::fabs(height);
    // An alpha of 255 at height -50 gives 180 - 50 = 130. Testing the lift first also keeps a huge
    // value or NaN away from the cast to int.
    const int a = lift < 180.0f ? std::max(0, std::min<int>(alpha, 180) - static_cast<int>(lift)) : 0;
    desc.colour = static_cast<uint32_t>(a) << 24;
    // The height is left out of the position, so the shadow stays on the floor while the cell
    // rises and only its alpha changes.
    RenderClass::GetInstance()->DrawSprite(&desc, tex.texture, x - camera[0] + 8.0f, z - camera[1] + dy, 0.0f, &t,
                                           mode);
}

}  // namespace MoveKit
