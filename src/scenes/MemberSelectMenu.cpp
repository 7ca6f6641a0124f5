// Member select's passes: the seat rules, the notice, the timer and the closing fade.
#include "scenes/MemberSelectMenu.h"

#include <cmath>

#include "platform/GameSetting.h"

// Runs member select one pass at a time. Begin resets the state, and Step then counts the notice,
// the timer and the fades and sends each team's input through SeatRules. Once the time is out,
// ApplyTimeOut has to change the pads before Step reads them. When all four teams have stayed
// decided long enough Step starts the closing fade, and it returns true when that has ended, which
// is when HandOver may write the choices into the team records. The static helpers compute drawing
// values and touch no state.
void MemberSelectMenu::Begin(const Rules& rules, bool bonusNotice)
{
    *this = MemberSelectMenu();
    rules_ = rules;
    rules_.humans = GameSetting::HumanSeats(rules_.humans);
    bonusNotice_ = bonusNotice ? 1 : 0;
}

void MemberSelectMenu::ApplyTimeOut(uint16_t pads[kTeams])
{
    // Clearing the previous input makes button 1 a new press for SeatRules, even for a seat that
    // was holding it. The word carries no direction, so an undecided seat on the cross panel ends
    // on member 2.
    if (!rules_.timerOn || timer_ > 0) return;
    for (int i = 0; i < kTeams; ++i) {
        pads[i] = menu::kButton1;
        prevInput_[i] = 0;
    }
}

bool MemberSelectMenu::Step(const uint16_t pads[kTeams], bool pauseOpen, TeamRecord* teams)
{
    sounds_.Clear();
    if (pauseOpen) {
        // Buttons 1, 2 and 4 as held, so that the key that closes the menu gives no edge.
        prevInput_.fill(menu::kHeldWhilePaused);
    } else {
        if (bonusNotice_) {
            if (fadeIn_ >= 30) {
                // The notice holds back the timer, the seats and the decided counts. Its time
                // counts from 0 to 120, so it closes on the 121st counted pass.
                if (bonusNoticeTime_ == kNoticeLength) bonusNotice_ = 0;
                ++bonusNoticeTime_;
            }
        } else {
            if (rules_.timerOn && timer_ > 0) --timer_;
            // Once the fade has begun no seat is read, so the choices that started it can't be
            // taken back.
            if (shownFrames_ >= kInputFrom && fadeOut_ == 0)
                for (int i = 0; i < kTeams; ++i) SeatRules(i, pads[i], teams);
            bool allLong = true;
            for (int t = 0; t < kTeams; ++t) {
                if (!decided_[t])
                    decidedTime_[t] = 0;
                else if (decidedTime_[t] <= 60)
                    ++decidedTime_[t];
                if (moveTime_[t] < 30) ++moveTime_[t];
                // A team must stay decided for 31 passes, the deciding one included. A cancel puts
                // its count back to 0.
                if (decidedTime_[t] <= 30) allLong = false;
            }
            if (allLong && fadeOut_ == 0) fadeOut_ = 1;
        }
        // The counter settles at 120 and 121, well above kInputFrom.
        if (shownFrames_ > 120)
            shownFrames_ = 120;
        else
            ++shownFrames_;
        if (fadeIn_ < 60) ++fadeIn_;
        scroll_ = static_cast<int16_t>(scroll_ <= 0 ? 479 : scroll_ - 1);
    }
    // The fade goes 1, 26, 51 and so on to 276, and true comes on its twelfth pass. This stands
    // outside the pause branch, so an open pause menu doesn't stop the fade.
    if (fadeOut_ >= 255) return true;
    if (fadeOut_ != 0 && fadeOut_ < 512) fadeOut_ = static_cast<int16_t>(fadeOut_ + 25);
    return false;
}

void MemberSelectMenu::SeatRules(int i, uint16_t input, TeamRecord* teams)
{
    if (!decided_[i] && i >= rules_.humans) {
        cursor_[i] = static_cast<int16_t>(
            ComputerLineUp::Choose(ComputerLineUp::KindOf(rules_.eventScene), rules_.rounds, rules_.round, teams[i]));
        decided_[i] = 1;
        sounds_.Play(menu::kSeDecide);
    }
    const uint16_t edge = static_cast<uint16_t>(input & ~prevInput_[i]);
    if (!decided_[i]) {
        if (!directMode_[i]) {
            if (edge & menu::kLeft) {
                cursor_[i] = static_cast<int16_t>(cursor_[i] == 0 ? 4 : cursor_[i] - 1);
                sounds_.Play(menu::kSeMove);
                moveTime_[i] = 0;
            }
            if (edge & menu::kRight) {
                cursor_[i] = static_cast<int16_t>(cursor_[i] == 4 ? 0 : cursor_[i] + 1);
                sounds_.Play(menu::kSeMove);
                moveTime_[i] = 0;
            }
        } else {
            // The cross panel: the direction held is the choice.
            cursor_[i] = (input & menu::kUp)      ? 1
                         : (input & menu::kDown)  ? 3
                         : (input & menu::kLeft)  ? 0
                         : (input & menu::kRight) ? 4
                                                  : 2;
            moveTime_[i] = 0;
        }
    }
    const bool diagonal = (input & (menu::kUp | menu::kDown)) && (input & (menu::kLeft | menu::kRight));
    // A diagonal blocks the decision, and the press is used up: button 1 must be pressed again
    // after the diagonal is released.
    blocked_[i] = !decided_[i] && diagonal ? 1 : 0;
    if ((edge & menu::kButton1) && !decided_[i] && !blocked_[i]) {
        decided_[i] = 1;
        sounds_.Play(menu::kSeDecide);
    }
    if ((edge & menu::kButton2) && decided_[i]) {
        decided_[i] = 0;
        sounds_.Play(menu::kSeCancel);
    }
    if (edge & menu::kButton4) {
        if (directMode_[i]) {
            directMode_[i] = 0;
            sounds_.Play(menu::kSeMove);
        } else if (!decided_[i]) {
            directMode_[i] = 1;
            sounds_.Play(menu::kSeMove);
        }
    }
    // Passes that skip the seats leave this word alone. It starts as 255, so buttons already down
    // when input opens give no edge.
    prevInput_[i] = input;
}

// Call it once per round, since each call adds another mark. A cursor out of range counts as
// member 0.
void MemberSelectMenu::HandOver(TeamRecord* teams) const
{
    for (int t = 0; t < kTeams; ++t) {
        TeamRecord r = teams[t];
        const int m = cursor_[t] >= 0 && cursor_[t] < kMembers ? cursor_[t] : 0;
        r.memberInPlay = static_cast<uint16_t>(m);
        ++r.memberMarks[m];
        teams[t] = r;
    }
}

float MemberSelectMenu::BarWidth(int rating, int t)
{
    const float degree = 3.14159265f / 180.0f;
    // The sine grows the bar to 138 over 30 frames. A rating of 2 ends at 138 - 46 = 92.
    float w = std::sin(90.0f * static_cast<float>(t) * (1.0f / 30.0f) * degree) * 138.0f;
    if (rating >= 1) w -= 23.0f * static_cast<float>(rating);
    return w;
}

void MemberSelectMenu::Number3(int value, int out[3])
{
    // The added 1000 keeps three places: 7 becomes 1007 and gives -1, -1, 7, while 105 gives 1, 0,
    // 5.
    const int v = 1000 + (value < 0 ? 0 : value > 999 ? 999 : value);
    const int d[3] = {(v / 100) % 10, (v / 10) % 10, v % 10};
    bool lead = true;
    for (int i = 0; i < 3; ++i) {
        if (lead && d[i] == 0 && i < 2) {
            out[i] = -1;
            continue;
        }
        lead = false;
        out[i] = d[i];
    }
}

int MemberSelectMenu::TimerDigits(int timer, DigitPlace out[2])
{
    const int s = (timer < 0 ? 0 : timer) / 60;
    if (timer >= 600) {
        out[0] = {(s / 10) % 10, 426.0f};
        out[1] = {s % 10, 439.0f};
        return 2;
    }
    out[0] = {s % 10, 433.0f};
    return 1;
}
