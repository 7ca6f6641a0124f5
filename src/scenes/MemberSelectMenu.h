// Member select without drawing: per team a cursor over its five members or the cross panel, the
// computer teams' choice, the time limit, the bonus-round notice, and the closing fade.
#pragma once
#include <array>
#include <cstdint>

#include "chara/TeamRecord.h"
#include "scenes/ComputerLineUp.h"
#include "scenes/MenuInput.h"

class MemberSelectMenu {
public:
    static constexpr int kTeams = 4, kMembers = 5;
    static constexpr int16_t kTimeLimit = 1800;
    static constexpr int kInputFrom = 30;     // passes without input at the start
    static constexpr int kNoticeLength = 120;

    struct Rules {
        int humans = 1;           // teams 0 .. humans-1 are chosen by their seats (0 to 4)
        bool timerOn = false;
        int eventScene = 6;       // picks the computer line-up's formula
        int rounds = 1;           // rounds of the current event
        int round = 0;            // the coming round
    };

    // A fresh screen; a notice runs first when the round has a bonus multiplier.
    void Begin(const Rules& rules, bool bonusNotice);

    // What StepFrame gives every seat once the time has run out: a fresh button 1 press.
    void ApplyTimeOut(uint16_t pads[kTeams]);
    // One update pass with the seats' input words; the computer teams' line-ups are made in the
    // team records. True when the fade has ended: the hand-over is due.
    bool Step(const uint16_t pads[kTeams], bool pauseOpen, TeamRecord* teams);
    // The closing fade starts now, unless it runs already (a networked spectator whose host has
    // moved on: no step of the scene comes again, and the fade runs by the passes alone).
    void BeginFadeOut()
    {
        if (fadeOut_ == 0) fadeOut_ = 1;
    }
    // The hand-over into the team records: the member in play and its round mark.
    void HandOver(TeamRecord* teams) const;

    // The ratings bars' length of a member's rating k after t frames of growth (not positive: not seen).
    static float BarWidth(int rating, int t);
    // A three-place number (the last three characters of value + 1000): the digit of each place, -1
    // for a leading zero left blank; the units are always drawn.
    static void Number3(int value, int out[3]);
    // The timer's digits and their x: tens and units from 600 frames up, else the units alone.
    struct DigitPlace {
        int digit;
        float x;
    };
    static int TimerDigits(int timer, DigitPlace out[2]);
    // The x of entry i of an event order of n events, right-aligned at the screen's edge.
    static float EventOrderX(int i, int n) { return static_cast<float>(620 + 77 * (3 - n + i)); }

    // The human teams as the seat rules count them; the scene reads the seats' pads for these only.
    int humans() const { return rules_.humans; }
    int cursor(int t) const { return cursor_[t]; }
    bool decided(int t) const { return decided_[t] != 0; }
    int decidedTime(int t) const { return decidedTime_[t]; }
    bool directMode(int t) const { return directMode_[t] != 0; }
    bool blocked(int t) const { return blocked_[t] != 0; }
    int moveTime(int t) const { return moveTime_[t]; }
    uint16_t prevInput(int t) const { return prevInput_[t]; }
    int timer() const { return timer_; }
    int shownFrames() const { return shownFrames_; }
    bool bonusNotice() const { return bonusNotice_ != 0; }
    int bonusNoticeTime() const { return bonusNoticeTime_; }
    int fadeOut() const { return fadeOut_; }
    int fadeIn() const { return fadeIn_; }
    int scroll() const { return scroll_; }
    const menu::SoundRequests& sounds() const { return sounds_; }

private:
    void SeatRules(int i, uint16_t input, TeamRecord* teams);

    Rules rules_;
    std::array<int16_t, kTeams> cursor_{};
    std::array<uint8_t, kTeams> decided_{};
    std::array<int16_t, kTeams> decidedTime_{};
    std::array<uint16_t, kTeams> prevInput_{255, 255, 255, 255};
    std::array<uint8_t, kTeams> directMode_{};
    std::array<uint8_t, kTeams> blocked_{};
    int16_t timer_ = kTimeLimit;
    int16_t shownFrames_ = 0;
    uint8_t bonusNotice_ = 0;
    int16_t bonusNoticeTime_ = 0;
    int16_t fadeOut_ = 0;
    std::array<int32_t, kTeams> moveTime_{};
    int16_t fadeIn_ = 0;
    int16_t scroll_ = 0;
    menu::SoundRequests sounds_;
};
