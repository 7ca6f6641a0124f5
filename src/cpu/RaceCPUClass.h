// The race computer player: follows the route data of the section node by node, runs or walks
// to a drawn point of the node's target rectangle, jumps where the route says, and strikes the
// nearest runner ahead.
#pragma once
#include <cstdint>

#include "cpu/CPUClass.h"

struct RouteProbe;
struct RouteRecord;

class RaceCPUClass : public CPUClass {
public:
    uint32_t GetInput(int32_t* requestedState, const CharaData& own, const CharaData* records) override;
    // Start of a round: no node reached, not in a walk zone.
    void Reset() override;
    // Route progress and the target point of a newly reached node; the walk zone. Always true.
    bool Update(const CharaData& own, const CharaData* records) override;
    uint32_t MoveToTarget(int32_t* requestedState, const CharaData& own, const CharaData* records) override;
    uint32_t Dash(int32_t* requestedState, const CharaData& own, const CharaData* records) override;
    uint32_t Jump(int32_t* requestedState, const CharaData& own, const CharaData* records) override;
    uint32_t UseWeapon(int32_t* requestedState, const CharaData& own, const CharaData* records) override;
    uint32_t Attack(int32_t* requestedState, const CharaData& own, const CharaData* records) override;
    uint32_t AirAttack(int32_t* requestedState, const CharaData& own, const CharaData* records) override;
    uint32_t Struggle(int32_t* requestedState, const CharaData& own, const CharaData* records) override;

    // The body nearest ahead in the facing direction among the main bodies of other characters
    // (lowest index on a tie), -1 when there is none.
    static int NearestAhead(const CharaStatus& self, uint16_t ownCharaId, const CharaData* records);
    // Picks one of a node's target rectangles for a runner whose ratings 4 + 5 make `need`: the
    // list is gone through cyclically, each eligible entry drawing once against its chance. -1
    // (and no draw) when no entry is eligible with a chance above 0.
    static int PickTarget(const RouteRecord* targets, int count, int32_t need);

    uint8_t walkZone = 0;        // standing in a walk zone this frame
    int16_t routeProgress = -1;  // last node reached, -1 before the first area

private:
    static RouteProbe FeetProbe(const CharaStatus& s);
    static RouteProbe ColumnProbe(const CharaStatus& s);
    // Goes to a drawn point of the rectangle (x first, then z); y stays.
    void AimInside(const RouteRecord& target);
};
