// The between-events screen (scene 12): a cover parts on the coming event's picture while its
// ordinal and name fly in; then member select. The networked variant replaces the hooks.
#pragma once
#include <cstdint>
#include <memory>

#include "frame/PartControlClass.h"
#include "scenes/BetweenEventsTimeline.h"

class SoundDataClass;
class TexData;

class InterAthleticClass : public PartControlClass {
public:
    enum SubState { kLoad = 0, kMain = 3, kWaitMembers = 100 };

    InterAthleticClass();
    ~InterAthleticClass() override;
    int Run() override;

    // The hooks, in the order the networked scenes rely on.
    virtual void SendFrame() {}
    virtual bool StepFrame(int* next);
    virtual void NextPart(int* next);
    virtual void Load();
    virtual int Main();
    virtual int WaitMembers() { return 0; }

    // The kind index (0 race, 1 Tinkon, 2 melee) of the coming event; the race for an entry that
    // names no event.
    static int EventKind();

    const BetweenEventsTimeline& timeline() const { return timeline_; }

protected:
    void Draw();

    std::unique_ptr<TexData[]> pictures_;  // 0 the event picture, 1 the cover and labels
    std::unique_ptr<SoundDataClass> koto_;
    BetweenEventsTimeline timeline_;
    uint8_t catchUp_ = 0;  // set only by the networked spectator
    uint32_t catchUpPasses_ = 0;
};
