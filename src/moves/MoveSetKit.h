// The shared pieces of the characters' move sets: attack records, command gates and checks,
// gauges and gauge items, and the drawing rules of the hooks that draw a body's sheets.
#pragma once
#include <cstdint>

#include "chara/AttackData.h"
#include "chara/CharaActionClass.h"
#include "chara/CharaData.h"
#include "chara/CharaGrappleAction.h"
#include "chara/CharaWorld.h"
#include "platform/SpriteDesc.h"

class ArmsDataClass;
class EffectSet;

namespace MoveKit {

// ---- Bodies and commands ----

// A main body (not one of the trio's extra bodies): parent byte 0xFF.
inline bool IsMainBody(const CharaStatus& status) { return status.spriteOwner == -1; }
// The gate of the specials a body starts from its own hands: a main body holding no weapon,
// carrying nobody and not flashing from a hit.
bool SpecialGate(const CharaData& record, const CharaStatus& status);
// The landing command: past the gate, `button` newly pressed in one of the three newest input
// words gives 62, else -1. Button A (0x20) for Orvisca, Qyv, Jastel, Fend and Uvo; button B
// (0x10) for Ostravy, Tavra and Gresh.
int CheckLandingPress(const CharaData& record, const CharaStatus& status, const uint16_t* history,
                      uint16_t button);
inline int CheckLandingA(const CharaData& record, const CharaStatus& status, const uint16_t* history)
{
    return CheckLandingPress(record, status, history, kInputA);
}
inline int CheckLandingB(const CharaData& record, const CharaStatus& status, const uint16_t* history)
{
    return CheckLandingPress(record, status, history, kInputB);
}

// The down-down special command (Druvesk, Brol, Goska, Vathe, Lorquenta, Morvesh; Quantrel and
// Zag have the same body): -1 for a body that is not a main body or holds a weapon; else the
// double tap of down with A (64 or -1; the computer player's request of 64 gives 64).
int CheckDownDownSpecial(const CharaGrappleAction& action, const CharaData& record, const CharaStatus& status,
                         const uint16_t* history, int requested);
// The up-up special command (Delvra, Dentra): the same gate, then the double tap of up with A (63 or
// -1; the computer player's request of 63 gives 63).
int CheckUpUpSpecial(const CharaGrappleAction& action, const CharaData& record, const CharaStatus& status,
                     const uint16_t* history, int requested);
// The attack A2 that Helwy, Oru and Tarnwisp share: a main body entering it with forward held in the
// newest input word enters the class's special 58 instead (true); otherwise false, and the caller runs
// the common attack A2. Quantrel's enters its special 59 (`special` 59) the same way.
bool ForwardAttackA2(CharaGrappleAction& action, CharaData& record, int newState, int special = 58);

// ---- Speeds and ids ----

// A speed towards the facing: +s facing right, -s facing left.
inline float Forward(const CharaStatus& status, float s) { return status.facing != 0 ? s : -s; }
// A fresh attack id for one activation of a move, as the sign-extended 16-bit word the
// scratch block keeps. Ids are 1..30000: never 0 (the default id of a record) and a new one
// on every call.
int32_t NewAttackId();

// ---- Attacks ----

// One attack of a move, as the class tables give it. The box is relative to an anchor point
// (the body's position unless given), for facing right: x a..b becomes anchor - b .. anchor - a
// facing left (unless `mirror` is off); y relative to the feet (negative above).
struct MoveAttack {
    int32_t id = 0;             // the activation's attack id (scratch word), kept as 16 bits
    int rating = 0;             // the CharaParam rating of damage and stun
    float factor = 1.0f;        // damage = GetAttackPower(rating, status, 0, 0) x factor
    float fixedDamage = -1.0f;  // >= 0: this damage instead
    float fixedStun = -1.0f;    // >= 0: this stun instead of 8 - rating
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0, z1 = -18.0f, z2 = 17.0f;
    bool mirror = true;
    uint8_t launch = 0;
    uint32_t flyingKind = 0;
    uint32_t hitRule = 0;
    uint16_t victimDefenceMode = 0;
    float knockBackX = 0.0f, knockBackY = 0.0f;
    uint16_t effectKind = kNoEntry;
    uint16_t level = 0;
    bool oppositeFacing = false;  // the attack faces away from the body (a recoil)

    // The common launching strike of the specials: launch flag 1, knock-flying kind 4, hit-effect
    // kind 1, the box x1..x2 (facing right), y1..y2 from the feet, z -18..17.
    static MoveAttack Strike(int32_t id, int rating, float factor, float x1, float x2, float y1, float y2,
                             float knockBackX, float knockBackY)
    {
        MoveAttack a;
        a.id = id;
        a.rating = rating;
        a.factor = factor;
        a.x1 = x1;
        a.x2 = x2;
        a.y1 = y1;
        a.y2 = y2;
        a.launch = 1;
        a.flyingKind = 4;
        a.effectKind = 1;
        a.knockBackX = knockBackX;
        a.knockBackY = knockBackY;
        return a;
    }
};

// Builds the record (owner team and member, id, damage, stun, box, reaction fields, facing);
// the caller adds it to the attack list or changes it first.
AttackData* MakeAttack(const CharaActionClass& action, const CharaData& record, const CharaStatus& status,
                       const MoveAttack& spec);
AttackData* MakeAttackAt(const CharaActionClass& action, const CharaData& record, const CharaStatus& status,
                         const MoveAttack& spec, float ax, float ay, float az);
// Builds it and hands it to the attack list (which owns it from then on); returns it.
AttackData* PostAttack(const CharaActionClass& action, const CharaData& record, const CharaStatus& status,
                       const MoveAttack& spec);
AttackData* PostAttackAt(const CharaActionClass& action, const CharaData& record, const CharaStatus& status,
                         const MoveAttack& spec, float ax, float ay, float az);

// The first record of this pass with the id (kept as 16 bits); null when none.
AttackData* FindOwnAttack(int32_t id);
// Whether the first record with the id hit a body (its first hit entry is set); `hits`, when
// given, receives its three hit entries (0xFFFF empty; all empty without a record).
bool OwnAttackHit(int32_t id, uint16_t* hits = nullptr);

// ---- Gauges ----

// The body's gauge sheet (the picture of its effect set 0); null, reported once as sheet 100, when
// it is missing.
const TexData* GaugeSheet(const CharaData& record);
// The frame cell of gauge panel `index` at (index x 209 + 59, 380), depth 1000.
void DrawGaugeFrame(const TexData& tex, int index, int frameCell);
constexpr int16_t kGaugeFull = 32;
// The three cells of a gauge of the body's effect sheet at the body's heads-up panel
// (x = index x 209): the frame at (+59, 380); the fill at (+89, 397), its width scaled by
// gauge / 32, only when the gauge is neither 0 nor full; the full marker at (+85, 378) when
// full. Depth 1000, untinted. A missing sheet is reported once and nothing is drawn.
void DrawGaugeCells(const CharaData& record, int index, int16_t gauge, int frameCell, int fillCell,
                    int fullCell);
// Gauge items thrown from a point for the gauge owner (body index), drawn from `sheet`'s cell
// `kind`; three draws each, x then y then z, item by item.
void ThrowGaugeItems(int count, int16_t kind, int ownerIndex, const EffectSet* sheet, float x, float y, float z);

// ---- Special objects ----

// What every maker gives a special object it sends off: the position and facing, the moving,
// attacking and launch-pending flags, and the making body's team and member as its owners.
void StartObject(ArmsDataClass& object, const CharaData& record, float x, float y, float z, uint8_t facing);

// ---- Sound ----

// One of the sound bank's effects (stop, rewind, play once).
void PlaySE(int slot);

// ---- Effects ----

// An effect of the body's own sheet (effect set 0, sheet index 0) at a point: the animation,
// mirrored when the body faces right, white, no sound; life and the rest are the caller's.
CharaEffectSpec BodyEffect(const CharaData& record, const CharaStatus& status, int16_t anim, float x, float y,
                           float z);
// Hands an effect to the effect list (through the world, so tests see it).
void AddEffect(const CharaEffectSpec& effect);

// ---- Drawing ----

// Reports a missing sheet ("NULLポインタ") once per character and sheet number, never on
// every drawn frame. True when this call reported it.
bool ReportMissingSheet(int charaId, int sheet);
// Forgets what was reported (tests).
void ResetMissingSheets();

// Draws the body's current cell with the hook rules: the sheet by facing (second sheet facing
// right), linear filtering while the body has a rotation transform, the body's colour
// operation while drawing (modulate restored), at the body's point moved by (dx, dy), in
// `colour`, with `transform` (null: none). False (reported once) when the sheet is missing.
bool DrawBodyCell(const CharaData& record, CharaCamera camera, uint32_t colour, const Transform2D* transform,
                  float dx = 0.0f, float dy = 0.0f);

// A rectangle (x, y, w, h texels) of a sheet as a white sprite of that size.
SpriteDesc SheetRect(const TexData& tex, float x, float y, float w, float h);
// A cell of the body's sheet drawn apart from the body (a blade or a doll left in the field):
// at (x - camera x + 8, y + z - camera y + 24), depth z, white with alpha min(alpha, 255).
void DrawLooseCell(SpriteDesc desc, const TexData& tex, uint16_t alpha, float x, float y, float z,
                   CharaCamera camera, uint32_t mode);
// Its shadow on the floor: scaled (0.7, 0.2) about the cell's centre, black with alpha
// min(alpha, 180) - |height| (never below 0), at (x - camera x + 8, z - camera y + dy), depth 0.
void DrawLooseCellShadow(SpriteDesc desc, const TexData& tex, uint16_t alpha, float height, float x, float z,
                         CharaCamera camera, float dy, uint32_t mode);

}  // namespace MoveKit
