// The interim results (scene 10): the team totals as growing bars, the event just finished, the
// leader, a confirm per seat, and on to the between-events screen.
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "frame/PartControlClass.h"
#include "platform/AthleticProgress.h"
#include "platform/RuleBlock.h"
#include "scenes/InterimResultFlow.h"

class TexData;

class InterimResultClass : public PartControlClass {
public:
    enum SubState { kLoad = 0, kMain = 3, kWaitMembers = 100 };
    static constexpr int kSheets = 5, kChips = 20;

    InterimResultClass();
    ~InterimResultClass() override;
    int Run() override;

    // Hooks the networked variants replace.
    virtual void SendFrame() {}
    // Sets the next scene once the close has faded in; the two first seats' words are for the
    // variants.
    virtual void NextPart(int* id, uint32_t firstWords);
    // This pass's four seat words; false when no step may run (Esc sets the title).
    virtual bool StepFrame(int* id, std::array<uint16_t, 4>& words);
    virtual void DrawMemberNames(int /*seat*/, float /*x*/, float /*y*/) {}
    virtual int WaitMembers() { return 0; }

    const InterimResultFlow& flow() const { return flow_; }

protected:
    void Load();
    int Main();
    void Draw();

    std::unique_ptr<TexData[]> sheets_;
    std::unique_ptr<TexData[]> chips_;
    InterimResultFlow flow_;
    RuleBlock rules_{};
    AthleticProgress progress_{};
    uint8_t catchUp_ = 0;
    uint32_t catchUpPasses_ = 0;
};
