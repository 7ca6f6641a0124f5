// The melee move set of character 29: the camouflage (a faint shimmer that strengthens with what
// she does and breaks for good when she goes down hurt), and the forward thrusts.
#pragma once
#include <cstdint>

#include "moves/MoveSetAction.h"

class BexalmAction : public MoveSetAction {
public:
    bool DrawBody(CharaData& record, CharaCamera camera) override;
    bool DrawTopLayer(CharaData& record, CharaCamera camera) override;
    bool DrawShadow(CharaData& record, CharaCamera camera) override;
    void StateAttackA(CharaData& record, int newState) override;
    void StateWeaponSwing(CharaData& record, int newState) override;
    void StateDown(CharaData& record, int newState) override;
    void PostAction(CharaData& record) override;
    void StateSpecial58(CharaData& record, int newState, CharaData* records) override;
    void StateSpecial59(CharaData& record, int newState, CharaData* records) override;

    // What the body's state this frame adds to the visibility.
    static int VisibilityGain(int32_t state);
    // The colours drawn from the body's draw colour: the camouflaged body at a visibility, the
    // break flash with frames left, and the silhouette's alpha at a height above the floor.
    static uint32_t CamouflageColour(uint32_t drawColour, int visibility);
    static uint32_t FlashColour(uint32_t drawColour, int timer);
    static int ShadowAlpha(uint32_t drawColour, int visibility, float height);

    int16_t visibility = 40;    // strength of the camouflaged drawing, 40..117
    uint8_t camouflaged = 1;
    uint8_t startTaken = 0;     // the start vitality has been taken
    int16_t startVitality = 0;  // the vitality of the first camouflaged frame
    int16_t flashTimer = 0;     // frames left of the break flash

private:
    // The thrusts of states 58 and 59.
    void Thrust(CharaData& record, int newState, int state);
};
