// The epilogue (scene 14): a story in seven pictures with its text revealed line by line, the end
// caption, and the fades back to the title.
#pragma once
#include <memory>

#include "frame/PartControlClass.h"
#include "scenes/EpilogueFlow.h"

class StreamSData;
class TexData;

class EpilogueClass : public PartControlClass {
public:
    enum SubState { kLoad = 0, kMain = 3 };
    static constexpr int kSlots = 8, kStripSlot = 4;

    EpilogueClass();
    ~EpilogueClass() override;
    int Run() override;

    const EpilogueFlow& flow() const { return flow_; }
    // The picture slot of picture number 0..6 (the strip sits in slot 4).
    static int SlotOf(int picture) { return picture < 4 ? picture : picture + 1; }

private:
    void Load();
    int Main();
    void Draw();

    std::unique_ptr<TexData[]> pictures_;
    StreamSData* music_ = nullptr;
    int musicSetting_ = 10;
    EpilogueFlow flow_;
};
