// The Tinkon computer player: hunts for a lying weapon, above all the red wand, chases a body
// that has one, carries it beside the own team's lane and swings at the target there; on the way
// it fights a rival, climbs the stage's floors and mashes out of knock-downs.
#pragma once
#include <cstdint>

#include "cpu/CPUClass.h"

class ArmsDataClass;

class TinkonCPUClass : public CPUClass {
public:
    TinkonCPUClass();

    uint32_t GetInput(int32_t* requestedState, const CharaData& own, const CharaData* records) override;
    // The rival, the weapon hunt or chase, the lane point and the floor to climb by; false gives no input.
    bool Update(const CharaData& own, const CharaData* records) override;
    uint32_t MoveToTarget(int32_t* requestedState, const CharaData& own, const CharaData* records) override;
    uint32_t Dash(int32_t* requestedState, const CharaData& own, const CharaData* records) override;
    uint32_t Jump(int32_t* requestedState, const CharaData& own, const CharaData* records) override;
    uint32_t UseWeapon(int32_t* requestedState, const CharaData& own, const CharaData* records) override;
    uint32_t Attack(int32_t* requestedState, const CharaData& own, const CharaData* records) override;
    uint32_t AirAttack(int32_t* requestedState, const CharaData& own, const CharaData* records) override;
    uint32_t Struggle(int32_t* requestedState, const CharaData& own, const CharaData* records) override;

    // The stage layout of this round: 0 or 1; any other variant is the second layout, as the
    // event takes it.
    static int LayoutVariant();
    // The lane x of a team (0..3) in a layout, and the lane height.
    static float LaneX(int variant, int team);
    static float LaneHeight(int variant);

    // Launched out of the round.
    static constexpr int32_t kStateLaunched = 70;

    float objectPoint[3] = {426.0f, 1.0f, 0.0f};  // the weapon, the chased body, or beside the lane
    int16_t rival = -1;         // main body the strikes aim at
    int16_t chased = -1;        // body chased while no weapon lies free
    int16_t targetWeapon = -1;  // serial of the weapon chosen last

private:
    static bool HoldsRedWand(const CharaData& own);
    // Whether x lies within the reach of the held weapon.
    static bool InReach(const CharaStatus& self, const ArmsDataClass& weapon, float x);
    // The rival's status (the own one when there is none).
    const CharaStatus& RivalStatus(const CharaData& own, const CharaData* records) const;
    // The floor under the body (the first box-top floor within 10 of the feet, overlapping x +- 6);
    // whether the body stands within `margin` of one of its ends. No such floor: no edge.
    static bool NearEdge(const CharaStatus& self, float margin);
};
