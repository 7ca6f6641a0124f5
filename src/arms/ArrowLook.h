// The looks character 16's arrow and rockets share: the streak behind them, the rings and the explosion.
#pragma once
#include <cstdint>

#include "arms/BulletArmsClass.h"

struct ArrowLook {
    // Streak behind the object every frame: animation, offsets from the object, turned with the object.
    int16_t streakAnim = 0;
    float streakDy = 0, streakDz = 0;
    bool streakTurns = false;
    // A ring every fourth frame, and the flash of the explosion.
    int16_t ringAnim = 0;
    float ringGrowX = 0, ringGrowY = 0;
    float flashGrowX = 0, flashGrowY = 0;
    uint32_t ringBlend = 2, ringColour = 0xFFFFFFFF, ringFade = 0;
    // The explosion's flames and smoke.
    int16_t flameAnim = 0;
    uint32_t flameBlend = 2, flameColour = 0xFFFFFFFF, flameFade = 0;
    int16_t puffAnim = 0;
    uint32_t puffBlend = 2, puffColour = 0xFF101010, puffFade = 16;
    // How far ahead of the object the explosion stands (facing right; mirrored facing left).
    float ahead = 0;

    // The flight of a frame while not spent: a wall that cuts the x speed, a box floor, a slope or a
    // triangle floor spends it; the object moves by the query's velocity either way. True while it flies on.
    static bool Fly(BulletArmsClass& o, float radius);
    // The streak and, when the flight count is 1 past a multiple of 4, a ring.
    void Trail(const BulletArmsClass& o) const;
    // Flash, four flames (x, y, delay each), sixteen puffs (vx, vy, life, spin each), in that order.
    void Explode(const BulletArmsClass& o) const;

private:
    // A ring or the flash: turning, growing from nothing, at dx ahead of the object.
    ArmsEffect Spinner(const BulletArmsClass& o, float dx, float spin, float growX, float growY, int16_t life,
                       int16_t fadeStart) const;
};
