// A dropped item: bounces for a while, then flies to its target body and changes its record when taken.
#pragma once
#include <cstdint>

#include "arms/ArmsWorld.h"

using ItemCamera = const float*;

class ItemDataClass {
public:
    ItemDataClass() = default;
    virtual ~ItemDataClass() = default;
    ItemDataClass(const ItemDataClass&) = delete;
    ItemDataClass& operator=(const ItemDataClass&) = delete;

    // Each draws this item only (the list walks the chain).
    virtual void Draw(ItemCamera camera, const ArmsTexture* texture);
    virtual void DrawShadow(ItemCamera camera, const ArmsTexture* texture);
    // One frame; false = remove. `wait` is the melee's drop-wait counter or null.
    virtual bool Update(int16_t* wait, int32_t bodiesInPlay);

    // Item kinds of the point and stat items.
    static constexpr int16_t kFivePoints = 0;
    static constexpr int16_t kStatUp = 1;
    static constexpr int16_t kOnePoint = 2;

    float x = 0, y = 0, z = 0;
    float vx = 0, vy = 0, vz = 0;
    int16_t kind = 0;
    int16_t target = -1;  // body 0..3, -1 none
    int16_t age = 0;
    ItemDataClass* next = nullptr;
    ItemDataClass* prev = nullptr;
    const EffectSet* textureSource = nullptr;

protected:
    static ArmsWorld& World() { return ArmsWorld::Get(); }
    bool HasTarget() const { return target >= 0 && target < 4; }
    // Gravity and bounces for the first 60 frames, then homing; moves the item. `body` is the target's.
    void Fly(const ArmsBody& body);
    // Within reach of the target, after the first 60 frames.
    bool Reaches(const ArmsBody& body) const;
    // The cell `kind` of the picture, or of the sheet when one is given.
    bool Source(const ArmsTexture* texture, const EffectSet* sheet, ArmsSprite& s) const;
    void DrawCell(ItemCamera camera, const ArmsTexture* texture, const EffectSet* sheet);
    void DrawCellShadow(ItemCamera camera, const ArmsTexture* texture, const EffectSet* sheet);

private:
    void StatUp(ArmsBody& body);
};
