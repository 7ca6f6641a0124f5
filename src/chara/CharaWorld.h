// The behaviours' window on the stage and the effect list: collision queries and effect spawns.
#pragma once
#include <cstdint>

#include "world/StageMoveQuery.h"

class EffectSet;

// A sprite effect drawn from one of a body's own effect sheets, handed to the effect list.
struct CharaEffectSpec {
    const EffectSet* sheets = nullptr;  // the sets to draw from; null: the effect manager's shared sets
    int sheetCount = 0;
    int16_t setIndex = 0;
    int16_t animIndex = 0;
    uint8_t mirror = 0;
    float x = 0.0f, y = 0.0f, z = 0.0f;
    int16_t life = 0;
    int16_t fadeStart = 0;
    float scaleX = 1.0f, scaleY = 1.0f;
    float scaleStepX = 0.0f, scaleStepY = 0.0f;
    float scaleMaxX = 0.0f, scaleMaxY = 0.0f;
    float angle = 0.0f;  // radians
    float stretchX = 0.0f;  // extra width on the far side of the quad (the mirror decides the side)
    float pivotX = 0.0f, pivotY = 0.0f;
    uint32_t transformOrder = 0;  // the transform's order flags (1: turn before scaling)
    float spin = 0.0f;   // radians per frame
    uint32_t colour = 0xFFFFFFFF;
    float vx = 0.0f, vy = 0.0f, vz = 0.0f;  // drift per frame
    float ax = 0.0f, ay = 0.0f, az = 0.0f;  // added to the drift every frame
    uint32_t drawFlags = 3;
    uint32_t blend = 2;                     // blend mode of the draw and form of the fades
    uint8_t latePass = 0;                   // drawn in the effect list's second pass
    uint32_t fadeFromGrey = 0;              // not 0: the fade runs down from this level
    uint16_t fadeIn = 0;                    // frames of a fade-in from black, 0 none
    uint32_t fadeInPeak = 0;                // level the fade-in reaches, 0 = 255
    uint16_t seSlot = 0;
    int16_t seFrame = -1;  // -1 no sound
    // The rest of the transform, and the growth's acceleration.
    float offsetX = 0.0f, offsetY = 0.0f;  // shift in sprite pixels, scaled
    uint32_t pivotFlags = 0;               // bit 0: + half width to pivot x; bit 1: + half height
    float tilt = 0.0f;                     // radians: tips the sprite in depth
    float scaleAccelX = 0.0f, scaleAccelY = 0.0f;  // scale change per frame of age
    int16_t animClock = -1;                        // the animation's timer at creation
    float drawWidth = 0.0f, drawHeight = 0.0f;     // not 0: the cell is drawn this size
    uint8_t landsOnFloor = 0;                      // a falling effect stops on the stage floor
};

// The queries name the current stage's floors and walls; each corrects the query in place.
class CharaWorld {
public:
    virtual ~CharaWorld() = default;

    // Every wall; true when any was met.
    virtual bool HitWalls(StageMoveQuery& q) = 0;
    // Box floors of type 2 and flat triangle floors of type 3; true when one stopped the move.
    virtual bool LandOnFloor(StageMoveQuery& q) = 0;
    // The same tests with the opposite answer: true when no floor is under the move.
    virtual bool IsOnFloor(StageMoveQuery& q) = 0;
    virtual bool LandOnTriangle(StageMoveQuery& q, uint16_t* slopeFlags) = 0;
    // The first object of type 8, 9 or 12 that stops the move.
    virtual bool HitSecondFloorSet(StageMoveQuery& q) = 0;
    virtual bool HitType10Box(StageMoveQuery& q) = 0;
    virtual bool HitType11Box(StageMoveQuery& q) = 0;

    // A numbered effect on the shared effect sets (it draws from the random sequence itself).
    virtual void SetEffect(int type, float x, float y, float z, uint8_t mirror, int32_t body, int32_t variant,
                           int32_t angle) = 0;
    virtual void AddEffect(const CharaEffectSpec& effect) = 0;

    // The installed world; never null: the game's world unless another is installed.
    static CharaWorld& Get();
    // Installs a world (a test's); null restores the game's.
    static void Install(CharaWorld* world);
};

// The game's world: the queries go to the stage holder's current stage (no stage: nothing is
// hit and no floor is under anything), the effects to the effect list.
class CharaGameWorld : public CharaWorld {
public:
    bool HitWalls(StageMoveQuery& q) override;
    bool LandOnFloor(StageMoveQuery& q) override;
    bool IsOnFloor(StageMoveQuery& q) override;
    bool LandOnTriangle(StageMoveQuery& q, uint16_t* slopeFlags) override;
    bool HitSecondFloorSet(StageMoveQuery& q) override;
    bool HitType10Box(StageMoveQuery& q) override;
    bool HitType11Box(StageMoveQuery& q) override;
    void SetEffect(int type, float x, float y, float z, uint8_t mirror, int32_t body, int32_t variant,
                   int32_t angle) override;
    void AddEffect(const CharaEffectSpec& effect) override;
};
