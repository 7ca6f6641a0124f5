// The stages of the running scene: loading by event, background drawing and the collision queries.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/Singleton.h"
#include "world/StageData.h"
#include "world/StageMoveQuery.h"

class StageHolder : public Singleton<StageHolder> {
public:
    // Makes n empty stages; false (and the loaded stages kept) when stages exist already.
    bool Create(uint32_t n);
    // Frees every stage; the scene machine calls it at every scene switch.
    void Release();

    bool LoadKakutouStage(uint32_t index, int32_t variant);
    bool LoadTinkonStage(uint32_t variant);
    bool LoadRaceStage(int16_t course, uint32_t variant);

    // The stage that queries and drawing use; null when none is loaded.
    StageData* Current();
    StageData* GetStage(uint32_t index);
    int32_t StageCount() const { return count_; }

    // Every background layer (type 1) of the current stage, in file order: the 836-pixel window of its
    // picture's cell that starts at the camera's x, shown at screen (8, 24). Layers naming a picture or
    // cell the stage lacks draw nothing.
    void DrawBackground(float cameraX, float cameraY);
    // The race's form: the window starts at (camera x, camera y - yOffset) and is 384 rows high.
    void DrawBackgroundAt(float cameraX, float cameraY, float yOffset);
    // Picture `index` of the current stage as a layer at screen (x + 8, y + 24) with the alpha given.
    void DrawLayer(float cameraX, float cameraY, int32_t index, float x, float y, uint32_t alpha);

    uint16_t BackgroundAlpha() const { return backgroundAlpha_; }
    void SetBackgroundAlpha(uint16_t alpha) { backgroundAlpha_ = alpha; }

    // Collision queries on the current stage; each corrects the query's velocity in place.
    // Polygon walls, then the walls blocking z, then those blocking x; true when any was hit.
    bool HitWalls(StageMoveQuery& q);
    // Box floors (type 2) and flat triangle floors (type 3); true when any stopped the move.
    bool LandOnFloor(StageMoveQuery& q);
    // The same tests with the opposite answer: true when no floor stopped the move.
    bool IsOnFloor(StageMoveQuery& q);
    // The first quadrilateral floor (type 7) that stops the move, with its slope flags when asked.
    bool LandOnTriangle(StageMoveQuery& q, uint16_t* slopeFlags);
    // The first slowing floor (types 8, 9, 12) that stops the move.
    bool HitSecondFloorSet(StageMoveQuery& q);
    // The first water box (type 10) / trip box (type 11) that stops the move.
    bool HitType10Box(StageMoveQuery& q);
    bool HitType11Box(StageMoveQuery& q);

private:
    friend class Singleton<StageHolder>;
    StageHolder() = default;

    bool FirstBox(StageMoveQuery& q, int32_t type);
    void DrawWindow(TexData& tex, float sx, float sy, float sh, float x, float y, uint32_t alpha);

    uint16_t current_ = 0;
    uint16_t backgroundAlpha_ = 255;
    int32_t count_ = 0;
    std::unique_ptr<StageData[]> stages_;
};
