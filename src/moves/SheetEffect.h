// An effect of a body's own first effect sheet at a point, with the defaults the move sets start from.
#pragma once
#include "chara/CharaData.h"
#include "chara/CharaWorld.h"

namespace MoveKit {

// Sheet index 0, white, blend 2, draw flags 3, scale 1, no sound, no motion.
inline CharaEffectSpec SheetEffect(const CharaData& record, float x, float y, float z)
{
    CharaEffectSpec e;
    e.sheets = record.effectSets[0].get();
    e.sheetCount = 1;
    e.x = x;
    e.y = y;
    e.z = z;
    return e;
}

// Degrees as the move sets turn them into radians.
constexpr float kDegree = 0.01745328f;

}  // namespace MoveKit
