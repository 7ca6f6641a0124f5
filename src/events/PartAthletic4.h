// The melee (scene 8): one round in which the four members in play fight on a stage until at most one
// is left, weapons fall from the sky on two channels, and the order of dropping out gives the points.
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "events/PartAthleticBase.h"

class PartAthletic4 : public PartAthleticBase {
public:
    static constexpr int kCountInFrames = 180;
    // Placement points: placement 1 (first out) 10 ... 4 (last standing) 200.
    static constexpr std::array<int16_t, 5> kPlacementPoints = {0, 10, 50, 100, 200};
    static constexpr float kTimeUpDrain = 0.035f;

    PartAthletic4();
    ~PartAthletic4() override;

    void Load() override;
    int Ready() override;
    int Main() override;

    // One pass of each state, as the tick runs it (the tests call them through the tick).
    PassOutcome ReadyPass();
    PassOutcome MainPass();

    // Weapon drops. `countIn` keeps the first kind drawn (the count-in's drop); otherwise a wand
    // (kind 6) stays only one time in three. Every draw is its own statement, in the game's order.
    static void DropWeapon(bool countIn);
    // The two drop channels of a main pass, given the weapon total and the out count.
    void UpdateWeaponDrops(int weaponTotal, int outCount);

    // Stage pictures of variants 1 and 2.
    void LoadStage(uint16_t variant);
    void UpdateStage();
    void DrawStage(int layer);

    uint16_t bannerCounter = 0;
    uint32_t dropChanceA = 0;
    int16_t dropWaitA = 0;
    uint32_t dropChanceB = 0;
    int16_t dropWaitB = 0;
    int32_t timeLeft = -1;
    uint16_t stageDir = 0;
    int16_t stageFade = 0;
    int16_t stagePhase = 0;
    int16_t stageScroll = 0;
    uint16_t stageVariant = 0;  // the round's stage, read at Load
    bool reducedPictures = false;
    bool musicStopped = false;
    int fastForwardRuns = 0;    // runs of the simulation step in the last main pass

    TexData* stageTextures() const { return stageTex.get(); }
    int stageTextureCount() const { return stageTexCount; }

private:
    void Simulate(int outCount);
    void SettleSurvivors(int& outCount);
    // After the time limit: a body the drain has emptied goes down as if hit.
    void KnockDownDrained();
    void DrawReady();
    void DrawMain();
    void DrawPlayfield(bool main);
    void DrawDisplay(bool main);
    void DrawPicture(int entry, int cell, float x, float y, float depth, uint32_t colour) const;

    std::unique_ptr<TexData[]> stageTex;
    int stageTexCount = 0;
};
