// The Tinkon event (scene 7): one round in which every body has a target in its own lane; hits wear the
// targets down and throw out point items, and the first target destroyed gives the best placement.
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "events/PartAthleticBase.h"
#include "events/TinkonLanes.h"

class EffectSet;
class StreamSData;

class PartAthletic3 : public PartAthleticBase {
public:
    // Placement points: placement 1 -> 5, 2 -> 25, 3 -> 50, 4 -> 100 (only for bodies still in play).
    static constexpr std::array<int16_t, 5> kPlacementPoints = {0, 5, 25, 50, 100};
    static constexpr uint16_t kCountIn = 180;
    static constexpr uint16_t kMusicFrame = 160;
    static constexpr uint16_t kDrainPasses = 45;
    // Music switches by frames left: the jingle (or the last stretch) at 1950, the last stretch after
    // the jingle at 1810, the jingle's end at 1722.
    static constexpr int32_t kHurryAt = 1950, kHurryAfterJingle = 1810, kJingleEnd = 1722;
    static constexpr int kGongSE = 10;

    PartAthletic3();
    ~PartAthletic3() override;

    void Load() override;
    int Ready() override;
    int Main() override;

    // The lane operations, once per simulation pass (the first two) and per draw.
    void UpdateLanes() { lanes.Update(timeLeft); }
    void HitTargets() { lanes.HitTargets(); }
    void DrawLanes() const { lanes.Draw(); }

    // 0 when the round's stage variant is 0, else 1.
    int layout() const { return lanes.layout; }

    // Scene fields the tests and the networked variants read.
    uint16_t bannerCounter = 0;  // count-in frame, then the start banner's frame (to 180)
    int32_t timeLeft = -1;       // frames of the time limit left; -1 no limit
    uint16_t drainCounter = 0;   // passes since the last vitality drain
    uint16_t hurryAlpha = 0;     // alpha of the stage's last-stretch picture
    TinkonLanes lanes;

    StreamSData* jingle() const { return jingleStream; }
    StreamSData* hurry() const { return hurryStream; }

    // A body is done when it is not in play or its target has exploded.
    static bool Done(const CharaStatus& s) { return s.active == 0 || s.out != 0; }

protected:
    PassOutcome ReadyPass();
    PassOutcome MainPass();
    // The simulation step of a main pass: the lanes, the bodies, weapons and items, the time limit
    // with its music, the vitality drain.
    void Simulate();
    void TimeLimitStep();
    void DrainStep();
    // Whether every human seat is finished and a button held, so the round runs fast.
    bool FastForward() const;

    void DrawReady();
    void DrawMain();
    // The stage, lanes and stage front with the depth writes the order wants.
    void DrawField(bool main);
    void DrawHudParts(bool showChanges);

    void StopMusic();

    StreamSData* jingleStream = nullptr;  // owned; layout 0 only
    StreamSData* hurryStream = nullptr;   // owned
    std::unique_ptr<EffectSet[]> laneEffects;
};
