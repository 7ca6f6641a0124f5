// The rule-set scene (scene 4): the four teams' members and the rounds of the current event, which
// can be changed before member select. No scene of the flow leads here.
#pragma once
#include <memory>

#include "frame/PartControlClass.h"
#include "scenes/RuleSetMenu.h"

class PauseMenu;
class StreamSData;
class TexData;

class RuleSetPartClass : public PartControlClass {
public:
    enum SubState { kLoad = 0, kMain = 3 };

    RuleSetPartClass();
    ~RuleSetPartClass() override;
    int Run() override;
    const RuleSetMenu& menu() const { return menu_; }

private:
    void Load();
    int Main();
    void Draw(const RuleBlock& rules, int eventIndex);

    std::unique_ptr<TexData[]> pictures_;
    std::unique_ptr<TexData[]> chips_;
    StreamSData* music_ = nullptr;
    std::unique_ptr<PauseMenu> pause_;
    RuleSetMenu menu_;
};
