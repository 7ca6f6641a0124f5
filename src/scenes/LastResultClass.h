// The final results (scene 11): the ranking show in three phases, the winner screen and one
// confirm per seat, then the staff roll.
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "frame/PartControlClass.h"
#include "platform/AthleticProgress.h"
#include "platform/RuleBlock.h"
#include "scenes/LastResultShow.h"

class EffectSet;
class StreamSData;
class TexData;

class LastResultClass : public PartControlClass {
public:
    enum SubState { kLoad = 0, kOpening = 1, kReveal = 3, kWinner = 4, kWaitMembers = 100 };

    LastResultClass();
    ~LastResultClass() override;
    int Run() override;

    // Hooks the networked variants replace.
    virtual void SendFrame() {}
    virtual void NextPart(int* id);
    virtual bool StepFrame(int* id, std::array<uint16_t, 4>& words);
    virtual void DrawMemberNames(int /*seat*/, float /*x*/, float /*y*/) {}
    virtual int WaitMembers() { return 0; }

    const LastResultShow& show() const { return show_; }

protected:
    void Load();
    // The team's leader's two sheets (shared when a set holds them already).
    void LoadLeader(int team);
    int Phase();
    void ApplyRequests(const LastResultShow::Requests& req);
    void DrawOpening();
    void DrawReveal();
    void DrawWinner();
    void DrawLeader(int team, int cell, float x, float y, bool shadow, int shadowAlpha);
    void DrawTeamNumber(int team, int value, float x, float y, float step, float labelX);
    void DrawLightShafts();

    std::unique_ptr<TexData[]> backdrop_;
    std::unique_ptr<TexData[]> leaderRight_;
    std::unique_ptr<TexData[]> leaderLeft_;
    std::unique_ptr<TexData> winnerPortrait_;
    std::unique_ptr<EffectSet> parts_;
    StreamSData* resultMusic_ = nullptr;
    StreamSData* fanfare_ = nullptr;
    LastResultShow show_;
    RuleBlock rules_{};
    AthleticProgress progress_{};
    int musicSetting_ = 10;
    bool drawn_ = true;
};
