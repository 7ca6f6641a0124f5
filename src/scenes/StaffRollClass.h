// The staff roll (scene 13): credits timed in frames over its own music, a section per team with
// its members' points, the finale, then the epilogue or the title.
#pragma once
#include <cstdint>
#include <memory>

#include "frame/PartControlClass.h"
#include "platform/AthleticProgress.h"
#include "platform/RuleBlock.h"
#include "scenes/StaffRollPlan.h"

class StreamSData;
class TexData;

class StaffRollClass : public PartControlClass {
public:
    enum SubState { kLoad = 0, kMain = 3 };

    StaffRollClass();
    ~StaffRollClass() override;
    int Run() override;
    virtual void SendFrame() {}

    const StaffRollPlan& plan() const { return plan_; }
    const StaffRollPlan::Roles& roles() const { return roles_; }
    bool toEpilogue() const { return toEpilogue_; }
    bool extraPlate() const { return extraPlate_; }

protected:
    void Load();
    int Main();
    void Draw();
    void DrawBackdrop(float x, float y, float w, float h, RollColour lift);
    void DrawSlide(int cell, int row, float x, float windowTop, uint32_t mode, int start, int end, float speed);
    void DrawMemberStrip(int team, int member, int start, int end, bool fromBelow);
    void DrawFinale(int start);
    void DrawPortraitColumn(int team, int member, float srcX, float srcW, float x, float y);

    std::unique_ptr<TexData[]> sheets_;
    std::unique_ptr<TexData[]> portraits_;  // team-major, 4 x 5
    StreamSData* music_ = nullptr;
    StaffRollPlan plan_;
    StaffRollPlan::Roles roles_{};
    RuleBlock rules_{};
    AthleticProgress progress_{};
    bool toEpilogue_ = false;
    bool extraPlate_ = false;
};
