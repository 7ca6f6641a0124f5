// The interim results' timeline without drawing: the seats' confirms, the rising count, the
// leader, the automatic close and the fade that leads on to the between-events screen.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

class InterimResultFlow {
public:
    static constexpr int kBarMax = 226;          // the tallest bar in pixels
    static constexpr uint32_t kAutoClose = 3600;  // frames after the count before the screen closes itself

    // Seats from humanPlayers on are the computer's and count as confirmed from the start.
    void Begin(int humanPlayers);

    // The seats' pad words of this pass (what every seat's controller gives now); words receives
    // what the pass feeds to the lockstep, seat by seat (the OR of all in word 0 once confirmed).
    void Input(const std::array<uint16_t, 4>& pads, std::array<uint16_t, 4>& words);
    // One pass after the input: the next scene (the between-events screen, or the title when the
    // event order has nothing at the current index) once the close has faded in, else 0.
    int Pass(const std::array<int16_t, 4>& totals, uint16_t currentEvent);
    // The next scene by the close alone (what Pass returns first thing).
    int NextPart(uint16_t currentEvent) const;
    // A spectator whose host has left the screen: the close starts once the screen has opened
    // (openTimer at 30), unless it runs already.
    void BeginCloseOnceOpen();
    // A spectator's close runs at twice the pace: 25 more while it is under way (1..511).
    void HastenClose();

    // The bar height of a team: its shown value over the top total, 0 when the top is 0 or less.
    static int BarHeight(int shown, int top);
    // The value a team's number and bar show now: min(total, count), held in 0..9999.
    int Shown(int16_t total) const;
    static int Top(const std::array<int16_t, 4>& totals);

    bool AllConfirmed() const;
    bool confirmed(int seat) const { return seatConfirmed_[static_cast<size_t>(seat & 3)] != 0; }
    int leadingTeam() const { return leadingTeam_; }
    uint32_t countValue() const { return countValue_; }
    int openTimer() const { return openTimer_; }
    int closeFade() const { return closeFade_; }
    uint32_t decideLock() const { return decideLock_; }
    uint32_t autoTimer() const { return autoTimer_; }
    int scrollY() const { return scrollY_; }

    // Everything that decides the next passes, folded for the determinism checks.
    uint64_t Hash() const;

private:
    uint32_t countDelay_ = 0;
    uint32_t countValue_ = 0;
    int32_t leadingTeam_ = -1;
    int16_t openTimer_ = 0;
    int16_t closeFade_ = 0;
    uint32_t decideLock_ = 0;
    uint32_t autoTimer_ = 0;
    int16_t scrollY_ = 0;
    std::array<uint8_t, 4> seatConfirmed_{};
};
