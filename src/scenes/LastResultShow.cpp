// The final results' show: ranking, opening, reveal, winner screen.
#include "scenes/LastResultShow.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/GameRandom.h"
#include "platform/PadBits.h"

namespace {

// Steps the final results without drawing them: a fixed timeline of frame numbers moves the team
// columns, the backdrop, the glows and the light shafts. Rank must come first, since the running
// count, the jumps and the featured team rest on its result, and PlaceShafts before the winner
// phase. Step then advances one frame of the current phase and resets frame_ when the next phase
// begins. Sounds and sprites are only asked for through Requests. The random draws share one
// sequence, so adding, dropping or reordering a draw changes what follows.
constexpr float kJumpSpeed[5] = {-30.0f, -26.5f, -23.0f, -19.5f, -16.0f};
// Chances (in 100) of each jump speed, by place.
constexpr int kJumpChance[4][5] = {{35, 30, 20, 15, 0}, {20, 35, 25, 15, 5}, {5, 20, 40, 25, 10}, {0, 10, 30, 40, 20}};
// Percent chances by place, used only in the one frame in five in which a floating team may be
// kicked. First place is pushed up in about 3.4% of frames (a fifth of 17%).
constexpr int kRiseChance[4] = {17, 16, 15, 16};
constexpr int kSinkChance[4] = {12, 13, 14, 15};
constexpr float kKick[6] = {0.4f, 0.6f, 0.7f, 0.8f, 1.0f, 1.2f};
// Where the teams still counting gather, by how many have dropped away.
constexpr float kGatherX[4][4] = {{366, 406, 446, 486}, {386, 426, 466, 0}, {406, 446, 0, 0}, {426, 0, 0, 0}};
// Steps in x and y per frame. Neighbouring entries have opposite signs, so Wrap has to handle both
// ends.
constexpr float kShaftASpeed[6][2] = {{0.1f, 0.3f}, {-0.1f, -0.3f}, {0.2f, 0.6f}, {-0.2f, -0.6f}, {0.3f, 0.9f}, {-0.3f, -0.9f}};
constexpr float kShaftBSpeedX[10] = {0.1f, -0.1f, 0.2f, -0.2f, 0.3f, -0.3f, 0.4f, -0.4f, 0.2f, -0.2f};
constexpr float kShaftBSpeedY[10] = {0.3f, -0.3f, 0.6f, -0.6f, 0.9f, -0.9f, 1.2f, -1.2f, 0.6f, -0.6f};

// Steps toward a target; exactly on it stays, otherwise the step may cross it.
float Toward(float v, float target, float step)
{
    // With v 219, target 220 and step 1.8 the value goes to 220.8 and then back to 219, so it
    // keeps swinging about the target.
    if (v < target) return v + step;
    if (v > target) return v - step;
    return v;
}

// Corrects by one range only, which is enough because the shafts move at most 1.2 a frame.
float Wrap(float v, float range)
{
    if (v < 0.0f) return v + range;
    if (v > range) return v - range;
    return v;
}

}  // namespace

LastResultShow::LastResultShow() = default;

void LastResultShow::Rank(const std::array<int16_t, 4>& totals)
{
    totals_ = totals;
    std::array<int16_t, 4> scores = totals;
    std::array<uint16_t, 4> teams{0, 1, 2, 3};
    // Exchanges only on a strictly lower score, yet ties can change order: totals 5, 5, 9, 1 swap
    // team 0 with team 2 and give the order 2, 1, 0, 3.
    for (size_t i = 0; i < 3; ++i)
        for (size_t j = i + 1; j < 4; ++j)
            if (scores[i] < scores[j]) {
                std::swap(scores[i], scores[j]);
                std::swap(teams[i], teams[j]);
            }
    placeTeam_ = teams;
    topTotal_ = scores[0];
    // Later teams overwrite earlier ones, so with totals 9, 9, 1, 1 the featured team is 1
    // although place 0 holds team 0.
    for (uint16_t t = 0; t < 4; ++t)
        if (totals[t] == topTotal_) featuredTeam_ = t;
}

void LastResultShow::PlaceShafts()
{
    for (size_t i = 0; i < shaftAX_.size(); ++i) {
        int x = GameRandom::Next() % 360;
        int y = GameRandom::Next() % 480;
        shaftAX_[i] = static_cast<float>(x);
        shaftAY_[i] = static_cast<float>(y);
    }
    for (size_t i = 0; i < shaftBX_.size(); ++i) {
        int x = GameRandom::Next() % 360;
        int y = GameRandom::Next() % 480;
        shaftBX_[i] = static_cast<float>(x);
        shaftBY_[i] = static_cast<float>(y);
    }
}

int LastResultShow::PlaceOf(int team) const
{
    for (int p = 0; p < 4; ++p)
        if (placeTeam_[static_cast<size_t>(p)] == team) return p;
    // Not reached for teams 0 to 3, since placeTeam_ holds each of them once.
    return 3;
}

void LastResultShow::Step(const std::array<uint16_t, 4>& words, int humanPlayers, Requests& out)
{
    switch (phase_) {
    case kOpening: StepOpening(); break;
    case kReveal: StepReveal(out); break;
    case kWinner: StepWinner(words, humanPlayers, out); break;
    default: break;
    }
}

void LastResultShow::StepOpening()
{
    ++frame_;
    // The last opening frame to be drawn is 319; at 320 the counter restarts for the reveal.
    if (frame_ == kOpeningFrames) {
        frame_ = 0;
        phase_ = kReveal;
        return;
    }
    if (fadeIn_ < 60) ++fadeIn_;
}

int LastResultShow::Shown(int team) const
{
    int16_t total = totals_[static_cast<size_t>(team)];
    // The factor is about 1/1150, so the count would need 1150 reveal frames to reach the top
    // total. With a top of 1000, frame 839 (revealFrame_ 670) gives 582.
    float count = static_cast<float>(revealFrame_) * 0.00086956524f;
    count = count * static_cast<float>(topTotal_);
    int shown = static_cast<int>(count);
    if (shown > total) shown = total;
    return std::clamp(shown, 1, 9999);
}

int LastResultShow::LeaderCell() const
{
    int f = frame_;
    if (f < 70) return 0;
    if (f < 86) return 3;
    if (f < 90) return 15;
    if (f < 94) return 16;
    if (f < 98) return 17;
    // Starts at the frame in which StepReveal sets the jump speeds; the two must stay in step.
    return 68;
}

void LastResultShow::StepReveal(Requests& out)
{
    // Tested before the increment, so the music is asked for once, in the step that brings the
    // frame to 61.
    if (frame_ == 60) out.playResultMusic = true;
    ++frame_;
    if (frame_ >= 170) ++revealFrame_;
    const int f = frame_;
    if (f >= kRevealFrames) {
        frame_ = 0;
        phase_ = kWinner;
        return;
    }
    if (f > 170) {
        for (size_t t = 0; t < 4; ++t) {
            float count = static_cast<float>(revealFrame_) * 0.00086956524f;
            count = count * static_cast<float>(topTotal_);
            // A team drops away when the running count passes its total. Counting stops at frame
            // 840, at about 58% of the top: with a top of 1000 a team with 500 drops and one with
            // 600 stays. A positive top total itself is never passed.
            if (static_cast<int>(count) > totals_[t] && f < 840) countDone_[t] = 1;
        }
    }
    if (f == 98) {
        for (int t = 0; t < 4; ++t) {
            const int* row = kJumpChance[PlaceOf(t)];
            int j = 0;
            int draw = GameRandom::Next() % 100;
            // Tries the speeds in turn with a new draw each time, going round until one is
            // accepted. For first place -30 is taken in 35% of cases and -26.5 in 30% of the
            // remaining 65%, or 19.5%, on the first round. A chance of 0 is always refused, so
            // each row needs at least one above 0.
            while (draw >= row[j]) {
                j = (j + 1) % 5;
                draw = GameRandom::Next() % 100;
            }
            columnSpeed_[static_cast<size_t>(t)] = kJumpSpeed[j];
        }
    }
    if (f == 170) {
        for (size_t t = 0; t < 4; ++t) {
            // Even the slowest jump, 16 a frame since frame 98, is far above the screen by now, so
            // the move to -400 is not seen. The new fall speed is 5 after a jump of -30 and 6.4
            // after one of -16.
            columnY_[t] = -400.0f;
            columnSpeed_[t] = columnSpeed_[t] * 0.1f + 8.0f;
        }
    }
    if (f >= 190 && f < 840) {
        for (size_t t = 0; t < 4; ++t) {
            float& speed = columnSpeed_[t];
            if (countDone_[t]) {
                // A dropped team falls faster and faster and makes no more draws, so the totals
                // affect the random sequence.
                speed += 0.1f;
                continue;
            }
            // Limits the speed before the kick, so a kick of 1.2 can give 3.8 for one frame until
            // the next clamp.
            speed = std::clamp(speed, -2.6f, 2.6f);
            // Drawn before floatState_ is looked at, so a team still coming down uses up a draw as
            // well.
            int oneInFive = GameRandom::Next() % 5;
            if (oneInFive == 0 && floatState_[t] == 1) {
                int p = PlaceOf(static_cast<int>(t));
                int rise = GameRandom::Next() % 100;
                if (rise < kRiseChance[p]) {
                    int k = GameRandom::Next() % 6;
                    speed -= kKick[k];
                } else {
                    int sink = GameRandom::Next() % 100;
                    if (sink < kSinkChance[p]) {
                        int k = GameRandom::Next() % 6;
                        speed += kKick[k];
                    }
                }
            }
            if (columnY_[t] > 440.0f) speed = -2.0f;
            // Applies only to floating teams; one still coming down from -400 would otherwise be
            // slowed to 1 here.
            if (columnY_[t] < 120.0f && floatState_[t] == 1) speed = 1.0f;
            if (floatState_[t] == 0 && columnY_[t] >= 240.0f) {
                floatState_[t] = 1;
                speed = 1.0f;
            }
        }
    }
    if (f >= 840 && f < 1206) {
        int n = 0;
        for (uint16_t d : countDone_) n += d ? 1 : 0;
        // n counts the dropped teams and picks the row, k numbers the remaining ones in team
        // order. With team 1 dropped, teams 0, 2 and 3 gather at 386, 426 and 466.
        int k = 0;
        for (size_t t = 0; t < 4; ++t) {
            if (countDone_[t]) {
                columnSpeed_[t] = 12.0f;
                continue;
            }
            columnSpeed_[t] = 0.0f;
            columnY_[t] = Toward(columnY_[t], 220.0f, 1.8f);
            columnX_[t] = Toward(columnX_[t], kGatherX[n][k], 2.8f);
            ++k;
        }
    }
    // The featured team shoots up and the others sink, while the white of DrawReveal is already at
    // 224.
    if (f == 1206)
        for (size_t t = 0; t < 4; ++t) columnSpeed_[t] = t == featuredTeam_ ? -20.0f : 4.0f;
    if (f == 150) scrollSpeed_ = 30.0f;
    if (f == 840) scrollSpeed_ = 60.0f;
    if (f == 1030) scrollSpeed_ = 90.0f;
    if (f == 1032) scrollSpeed_ = 120.0f;
    // Ten frames of slowing bring the scroll from 30 to 20, which holds until frame 840.
    if (f >= 170 && f < 180) scrollSpeed_ -= 1.0f;
    if (f >= 130 && f < 170) {
        if (GameRandom::Next() % 6 != 0) SpawnFlyBy(40.0f, f % 3 == 0 ? 0 : -1, out);
    } else if (f >= 170 && f < 840) {
        if (GameRandom::Next() % 8 == 0) SpawnFlyBy(30.0f, -1, out);
    } else if (f >= 840) {
        if (GameRandom::Next() % 6 != 0) SpawnFlyBy(f < 1094 ? 80.0f : 120.0f, f % 3 == 0 ? 0 : -1, out);
    }
    // Once started a layer stays on, so from frame 1034 all three run for each team.
    constexpr int kGlowFrom[3] = {180, 840, 1034};
    for (int layer = 0; layer < 3; ++layer) {
        if (f < kGlowFrom[layer]) continue;
        for (int t = 0; t < 4; ++t) AnimateTeamGlow(columnX_[static_cast<size_t>(t)], columnY_[static_cast<size_t>(t)], t, layer, out);
    }
    // The columns move last, so this frame's sparks were placed from the positions before the
    // move.
    for (size_t t = 0; t < 4; ++t) columnY_[t] += columnSpeed_[t];
    backdropY_ += scrollSpeed_;
    // Takes off one height of the looping picture. The value stays above 480, so DrawReveal does
    // not return to the first backdrop.
    if (backdropY_ > 960.0f) backdropY_ -= 480.0f;
}

void LastResultShow::SpawnFlyBy(float speed, int kind, Requests& out)
{
    int anim = kind;
    // A given kind skips this draw; only the x draw below is made in both cases.
    if (kind == -1) anim = GameRandom::Next() & 3;
    int x = GameRandom::Next() % 852;
    out.flyBys.push_back({anim, static_cast<float>(x), speed});
}

void LastResultShow::AnimateTeamGlow(float x, float y, int team, int layer, Requests& out)
{
    for (int c = 0; c < 4; ++c) {
        int w = GameRandom::Next() % 5;
        // Widths of 0.8 to 1.2, drawn anew each frame, make the glow flicker.
        glowWidth_[layer][team][c] = 0.8f + 0.1f * static_cast<float>(w);
    }
    if (GameRandom::Next() % 6 != 0) return;
    int dx = GameRandom::Next() % 80;
    int dy = GameRandom::Next() % 60;
    int dv = GameRandom::Next() % 10;
    float sx = static_cast<float>(dx) + x - (team < 2 ? 3.0f : 8.0f) - 40.0f;
    float sy = static_cast<float>(dy) + y - 4.0f - 30.0f;
    out.sparks.push_back({team, sx, sy, static_cast<float>(20 - dv)});
}

void LastResultShow::StepWinner(const std::array<uint16_t, 4>& words, int humanPlayers, Requests& out)
{
    if (frame_ > 360) {
        // Seats without a human player confirm by themselves: with two players, seats 2 and 3 do
        // so at once. A confirm is kept after the button is released.
        for (int s = 0; s < 4; ++s)
            if (s >= humanPlayers || (words[static_cast<size_t>(s)] & pad::kButton1)) confirmed_[static_cast<size_t>(s)] = 1;
        bool all = std::all_of(confirmed_.begin(), confirmed_.end(), [](uint8_t c) { return c != 0; });
        // The test for -1 keeps a running fade from being set back to 0.
        if (all && fadeOut_ == -1) fadeOut_ = 0;
    }
    if (NextPart() != 0) return;
    for (size_t i = 0; i < 6; ++i) {
        shaftAX_[i] = Wrap(shaftAX_[i] + kShaftASpeed[i][0], 360.0f);
        shaftAY_[i] = Wrap(shaftAY_[i] + kShaftASpeed[i][1], 480.0f);
    }
    for (size_t i = 0; i < 10; ++i) {
        shaftBX_[i] = Wrap(shaftBX_[i] + kShaftBSpeedX[i], 360.0f);
        shaftBY_[i] = Wrap(shaftBY_[i] + kShaftBSpeedY[i], 480.0f);
    }
    // Taken before the increment, so the volume follows fades 0 to 59.
    out.fanfareFade = fadeOut_;
    ++frame_;
    if (fadeOut_ >= 0) ++fadeOut_;
    if (frame_ == 5) out.playFanfare = true;
}

int LastResultShow::FanfareVolume(int musicSetting, int fade)
{
    int v = (musicSetting - 10) * 300;
    if (fade < 0) return v;
    // Runs in a line from the setting's volume to -3000 at fade 50 and on past it: setting 10
    // gives 0, then -1500 at 25. Setting 0 starts at -3000 and stays there.
    float f = static_cast<float>(v) - static_cast<float>(v + 3000) * static_cast<float>(fade) * 0.02f;
    return static_cast<int>(f);
}

// Folds the moving state into one number, so two shows can be compared. The order of the mixes is
// part of the result, and floats go in by their bits, so the smallest difference counts. The
// totals, the top total and the featured team are left out.
uint64_t LastResultShow::Hash() const
{
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    auto mixf = [&mix](float f) {
        uint32_t u = 0;
        static_assert(sizeof u == sizeof f);
        u = std::bit_cast<uint32_t>(f);
        mix(u);
    };
    mix(static_cast<uint64_t>(phase_));
    mix(frame_);
    mix(revealFrame_);
    // Goes through uint16_t so that -1 is mixed as 65535 and not sign-extended to 64 bits.
    mix(static_cast<uint16_t>(fadeOut_));
    mix(fadeIn_);
    for (size_t t = 0; t < 4; ++t) {
        mixf(columnX_[t]);
        mixf(columnY_[t]);
        mixf(columnSpeed_[t]);
        mix(floatState_[t]);
        mix(countDone_[t]);
        mix(confirmed_[t]);
        mix(placeTeam_[t]);
    }
    mixf(backdropY_);
    mixf(scrollSpeed_);
    for (auto& layer : glowWidth_)
        for (auto& team : layer)
            for (float w : team) mixf(w);
    for (size_t i = 0; i < 6; ++i) {
        mixf(shaftAX_[i]);
        mixf(shaftAY_[i]);
    }
    for (size_t i = 0; i < 10; ++i) {
        mixf(shaftBX_[i]);
        mixf(shaftBY_[i]);
    }
    return h;
}
