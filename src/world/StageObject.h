// One typed object of a stage file: a background layer, a floor or a wall, with its parameter words.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

#include "world/StageVec.h"

// Object types of the stage files.
namespace StageType {
enum : int32_t {
    Background = 1,
    BoxFloor = 2,
    FlatFloor = 3,
    Wall = 4,
    PolygonWall = 5,
    Marker = 6,
    QuadFloor = 7,
    SlowBoxFloor = 8,
    SlowFlatFloor = 9,
    WaterBox = 10,
    TripBox = 11,
    SlowQuadFloor = 12,
};
}  // namespace StageType

struct StageObject {
    int32_t type = 0;
    float x = 0.0f, y = 0.0f, z = 0.0f;  // the object's position O
    std::vector<uint32_t> params;        // the parameter words as stored; empty for types without any

    // The number of parameter words a record of this type carries.
    static int ParamWordCount(int32_t type);
    // Whether parameter word i of this type holds a number (else indices or an orientation).
    static bool ParamIsFloat(int32_t type, int i);

    // Parameter word i as a float or as raw bits; 0 past the end of the block.
    float ParamF(size_t i) const
    {
        if (i >= params.size()) return 0.0f;
        float f;
        std::memcpy(&f, &params[i], 4);
        return f;
    }
    uint32_t ParamU(size_t i) const { return i < params.size() ? params[i] : 0u; }
    // Parameter words i, i+1, i+2 as a point.
    StageVec ParamVec(size_t i) const { return {ParamF(i), ParamF(i + 1), ParamF(i + 2)}; }
    StageVec Origin() const { return {x, y, z}; }

    // Background layers: texture index in the low half of the word, cell index in the high half.
    int16_t TextureIndex() const { return static_cast<int16_t>(ParamU(0) & 0xFFFFu); }
    int16_t CellIndex() const { return static_cast<int16_t>(ParamU(0) >> 16); }
    // Straight walls: only the low byte of the orientation word counts.
    uint8_t WallOrientation() const { return static_cast<uint8_t>(ParamU(2) & 0xFFu); }

    // Makes the parameter block of the type with its defaults (all zero; a straight wall faces z).
    void InitParams();
};
