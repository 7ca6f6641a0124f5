// One stage: its typed objects read from a stage file, and the floor and wall tests of one object.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/TexData.h"

#include "world/StageMoveQuery.h"
#include "world/StageObject.h"
#include "world/StageVec.h"

class StageData {
public:
    StageData() = default;

    // Makes n empty pictures; an existing array is reported and replaced (its textures freed).
    void InitTextuer(uint32_t n);
    // Makes n zeroed objects; an existing array is reported and replaced.
    void InitStageData(uint32_t n);
    // Gives object index its parameter block with the type's defaults (and the type).
    void InitObjectParams(uint32_t index, int32_t type);

    int32_t ObjectCount() const { return static_cast<int32_t>(objects.size()); }
    int32_t TextureCount() const { return textureCount; }
    // Picture i, or null outside the array.
    TexData* Texture(int32_t i) { return i >= 0 && i < textureCount ? &textures[static_cast<size_t>(i)] : nullptr; }

    // The offset of a body corner from the position (corners 0..3 at the feet, 4..7 at the head).
    static StageVec GetSideOffset(const StageMoveQuery& q, int corner);

    // Tests of one object; true when the velocity was corrected.
    static bool HitBoxFloor(StageMoveQuery& q, const StageObject& o);
    static bool HitSlopeFloor(StageMoveQuery& q, const StageObject& o);
    static bool HitTriangleFloor(StageMoveQuery& q, const StageObject& o);
    static bool HitPolygonWall(StageMoveQuery& q, const StageObject& o);
    // pass 1 tests the walls that block z, pass 0 those that block x.
    static bool HitWall(StageMoveQuery& q, const StageObject& o, uint8_t pass);

    // The slope flags of a quadrilateral floor: 1 an edge along x rising, 2 falling, 4 an edge along z falling.
    static uint16_t SlopeFlags(const StageObject& o);

    uint32_t spare = 0;
    int32_t textureCount = 0;
    std::unique_ptr<TexData[]> textures;
    std::vector<StageObject> objects;  // in file order; other systems read them by index
};
