// The melee computer player: picks a body of another team, chases it or keeps a distance, and
// moves, runs, jumps, strikes, uses and picks up weapons and mashes out of a knock-down.
#pragma once
#include <cstdint>

#include "cpu/CPUClass.h"

class GrappleCPUClass : public CPUClass {
public:
    // The melee chain of the own state, after Update.
    uint32_t GetInput(int32_t* requestedState, const CharaData& own, const CharaData* records) override;
    // Mode, target and target point of this frame; false when no other team's body is in play.
    bool Update(const CharaData& own, const CharaData* records) override;
    uint32_t MoveToTarget(int32_t* requestedState, const CharaData& own, const CharaData* records) override;
    uint32_t Dash(int32_t* requestedState, const CharaData& own, const CharaData* records) override;
    uint32_t Jump(int32_t* requestedState, const CharaData& own, const CharaData* records) override;
    uint32_t UseWeapon(int32_t* requestedState, const CharaData& own, const CharaData* records) override;
    uint32_t Attack(int32_t* requestedState, const CharaData& own, const CharaData* records) override;
    uint32_t AirAttack(int32_t* requestedState, const CharaData& own, const CharaData* records) override;
    uint32_t Struggle(int32_t* requestedState, const CharaData& own, const CharaData* records) override;
    // The character hooks the melee chain adds; 0 here.
    virtual uint32_t Tactic18(int32_t* requestedState, const CharaData& own, const CharaData* records);
    virtual uint32_t Tactic19(int32_t* requestedState, const CharaData& own, const CharaData* records);
    virtual uint32_t Tactic20(int32_t* requestedState, const CharaData& own, const CharaData* records);

    // Sets the target point for the mode: the target itself when chasing, otherwise (on one
    // frame in 30, or when forced) a point at a drawn distance, kept inside the arena.
    void SetTargetPoint(const CharaData& own, const CharaData* records, bool force);

    using MeleeSlot = uint32_t (GrappleCPUClass::*)(int32_t*, const CharaData&, const CharaData*);
    struct MeleeChain {
        const MeleeSlot* slots = nullptr;
        int count = 0;
    };
    // The melee chain for an own state (empty for a state not listed).
    static MeleeChain ChainFor(int32_t state);

    enum Mode : int16_t { kChase = 0, kNear = 1, kFar = 2 };

    int16_t target = -1;              // main body fought, -1 none yet
    int16_t mode = kNear;
    int16_t modeTimer = 0;            // frames until the mode is drawn again
    int16_t modeTimerReload = 150;
    int16_t farModeChance = 60;       // per mille, at each mode draw
    int16_t nearModeChance = 120;
    int16_t chaseModeChance = 240;

    // The arena the kept distance stays in.
    static constexpr float kArenaLeft = 204.0f;
    static constexpr float kArenaRight = 678.0f;
    static constexpr float kArenaFar = 130.0f;
    static constexpr float kArenaNear = 268.0f;

protected:
    // The own status and the target's (the own one when there is no target), as they stand: a
    // computer player only reads the records.
    struct StatusPair {
        const CharaStatus& self;
        const CharaStatus& foe;
    };
    StatusPair Statuses(const CharaData& own, const CharaData* records) const;
    // Draws candidates up to `tries` times; true when one of another team in play was taken.
    bool DrawTarget(int tries, int16_t ownTeam, const CharaData* records);
};
