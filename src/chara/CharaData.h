// The record of one body in play: status, member entry, hit ring, input history, owned objects.
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "chara/CharaController.h"
#include "chara/CharaParam.h"
#include "chara/CharaStatus.h"
#include "chara/MotionEntry.h"
#include "platform/SpriteDesc.h"
#include "platform/TexData.h"
#include "platform/Transform2D.h"
#include "world/EffectSet.h"

class ArmsDataClass;

constexpr int kHitRingSize = 12;
constexpr int kInputHistorySize = 30;
constexpr int kSpriteSetSize = 2;

// The source cell and texture size of a frame's cell in a sheet pair; an empty desc when the
// pair or the cell is missing. The colour is left white for the caller.
SpriteDesc GetSpriteCell(const MotionFrame& frame, const TexData* pair);

class CharaData {
public:
    // carried -1, colour white, lockKey 0xFFFF, spriteOwner -1, empty ring and histories
    // (requested states -1), no owned objects; everything else 0.
    CharaData();
    // Frees the queued attacks, the pending-damage list and every owned object.
    ~CharaData();
    CharaData(const CharaData&) = delete;
    CharaData& operator=(const CharaData&) = delete;

    // Whole-record copies: the action code works on a copy and stores it back last.
    void GetStatus(CharaStatus& out) const { out = status; }
    void SetStatus(const CharaStatus& in) { status = in; }
    void GetParam(CharaParam& out) const { out = param; }
    void SetParam(const CharaParam& in) { param = in; }

    void GetInputHistory(uint16_t (&out)[kInputHistorySize]) const;
    // Shifts both histories one place back (the oldest falls out) and stores the pair at 0.
    void PushInput(uint16_t word, int32_t requestedState);
    void ClearInput();

    void AddHitId(uint16_t id);
    bool HasHitId(uint16_t id) const;
    // Whether the id is the one added last (the entry before the write index).
    bool IsLastHitId(uint16_t id) const;

    void ClearDamageGauge();

    // The body whose sheets this body is drawn with: itself, or the main body its sprite owner
    // names (n, or -2 - n for n <= -2), followed on; a missing body, a name out of range or
    // a loop ends the walk at the last body reached.
    const CharaData* SpriteSource() const;

    // The body's sheet pairs (two textures each, the first filled by the sheet loader): facing
    // left, facing right; those of the body named by the sprite owner when it is set.
    TexData* GetSpriteSet() const { return SpriteSource()->spritesLeft.get(); }
    TexData* GetSpriteSet2() const { return SpriteSource()->spritesRight.get(); }
    // Frees both pairs and makes two empty ones.
    void ReloadSprites();

    // The body's draw transform, made on first use (scale 1, everything else 0).
    Transform2D* GetTransform();
    void FreeTransform() { transform.reset(); }

    // Puts a weapon in the body's hands (null: empty hands; the weapon is not destroyed).
    void HoldArms(ArmsDataClass* arms);
    // Destroys the held weapon, if any, and leaves the hands empty.
    void DestroyHeldArms();

    CharaStatus status;
    CharaParam param;
    uint16_t hitRing[kHitRingSize] = {};
    uint16_t hitRingIndex = 0;
    std::array<uint16_t, kInputHistorySize> inputHistory{};   // index 0 newest
    std::array<int32_t, kInputHistorySize> requestedStates{}; // parallel, -1 none
    ArmsDataClass* heldArms = nullptr;   // the weapon in the body's hands
    std::unique_ptr<CharaController> cpuPlayer; // the computer player, null for a person
    std::unique_ptr<MotionTable> motionTable;
    std::unique_ptr<TexData[]> spritesLeft;
    std::unique_ptr<TexData[]> spritesRight;
    std::unique_ptr<Transform2D> transform;   // null: drawn untransformed
    // The character's own effect sheets (the "_ef" sheet, a second sheet); null where it has none.
    std::array<std::unique_ptr<EffectSet>, 2> effectSets;
};
