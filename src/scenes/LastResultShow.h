// The final results' show without drawing: the ranking, the opening, the reveal with its jumps,
// floating, gathering and fly-bys, the winner screen with its confirms and closing fade. Every
// random draw is made here, one statement each, in the order the show makes them.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class LastResultShow {
public:
    enum Phase { kOpening = 1, kReveal = 3, kWinner = 4 };
    static constexpr int kOpeningFrames = 320, kRevealFrames = 1370;

    // A fly-by sprite entering from above: animation 0..3 of the parts set.
    struct FlyBy {
        int anim;
        float x;
        float speed;
    };
    // A spark rising from a team's glow.
    struct Spark {
        int team;
        float x, y;
        float vy;
    };
    // What one step asks of the scene besides drawing.
    struct Requests {
        std::vector<FlyBy> flyBys;
        std::vector<Spark> sparks;
        bool playResultMusic = false;  // the reveal's music starts
        bool playFanfare = false;      // the winner screen: the results music stops, the fanfare starts
        int fanfareFade = -1;          // frames of the closing fade the fanfare's volume follows, -1 none
    };

    LastResultShow();

    // Ranks the teams by their totals (the exchange the show has always used: equal totals do not
    // keep their team order) and picks the featured team, the last with the top total.
    void Rank(const std::array<int16_t, 4>& totals);
    // The light shafts' places: 16 pairs, x then y (draws rand).
    void PlaceShafts();

    // One stepped frame of the current phase; words are the four seats' input words.
    void Step(const std::array<uint16_t, 4>& words, int humanPlayers, Requests& out);
    // The closing fade starts at `frames` whatever the confirms (a spectator whose host has left).
    void StartClosingFade(int frames) { fadeOut_ = static_cast<int16_t>(frames); }
    // 13 once the closing fade has run 60 frames, else 0.
    int NextPart() const { return fadeOut_ >= 60 ? 13 : 0; }

    // The fanfare's attenuation after `fade` frames of the closing fade, for a music setting (0..10).
    static int FanfareVolume(int musicSetting, int fade);

    // Readers for the drawing and the tests.
    int phase() const { return phase_; }
    int frame() const { return frame_; }
    int revealFrame() const { return revealFrame_; }
    int fadeOut() const { return fadeOut_; }
    int fadeIn() const { return fadeIn_; }
    int topTotal() const { return topTotal_; }
    int featuredTeam() const { return featuredTeam_; }
    int placeTeam(int place) const { return placeTeam_[static_cast<size_t>(place & 3)]; }
    int PlaceOf(int team) const;
    int16_t total(int team) const { return totals_[static_cast<size_t>(team & 3)]; }
    float columnX(int t) const { return columnX_[static_cast<size_t>(t)]; }
    float columnY(int t) const { return columnY_[static_cast<size_t>(t)]; }
    float columnSpeed(int t) const { return columnSpeed_[static_cast<size_t>(t)]; }
    bool countDone(int t) const { return countDone_[static_cast<size_t>(t)] != 0; }
    bool confirmed(int seat) const { return confirmed_[static_cast<size_t>(seat & 3)] != 0; }
    float backdropY() const { return backdropY_; }
    float scrollSpeed() const { return scrollSpeed_; }
    float glowWidth(int layer, int team, int copy) const { return glowWidth_[layer][team][copy]; }
    // The running count of a team in the reveal: trunc(revealFrame x k x top), at most the
    // team's total, held in 1..9999.
    int Shown(int team) const;
    // The leader-sheet cell of the reveal's frame.
    int LeaderCell() const;
    float shaftAX(int i) const { return shaftAX_[static_cast<size_t>(i)]; }
    float shaftAY(int i) const { return shaftAY_[static_cast<size_t>(i)]; }
    float shaftBX(int i) const { return shaftBX_[static_cast<size_t>(i)]; }
    float shaftBY(int i) const { return shaftBY_[static_cast<size_t>(i)]; }

    uint64_t Hash() const;

private:
    void StepOpening();
    void StepReveal(Requests& out);
    void StepWinner(const std::array<uint16_t, 4>& words, int humanPlayers, Requests& out);
    void SpawnFlyBy(float speed, int kind, Requests& out);
    void AnimateTeamGlow(float x, float y, int team, int layer, Requests& out);

    int phase_ = kOpening;
    std::array<int16_t, 4> totals_{};
    std::array<float, 4> columnX_{171, 341, 511, 681};
    std::array<float, 4> columnY_{412, 412, 412, 412};
    std::array<float, 4> columnSpeed_{};
    std::array<uint16_t, 4> floatState_{};
    float backdropY_ = -160.0f;
    float scrollSpeed_ = 0.0f;
    std::array<uint16_t, 4> placeTeam_{0, 1, 2, 3};
    std::array<uint16_t, 4> countDone_{};
    uint16_t frame_ = 0;
    uint16_t revealFrame_ = 0;
    int16_t fadeOut_ = -1;
    int16_t topTotal_ = 0;
    uint16_t featuredTeam_ = 0;
    std::array<uint8_t, 4> confirmed_{};
    uint16_t fadeIn_ = 0;
    float glowWidth_[3][4][4] = {};
    std::array<float, 6> shaftAX_{}, shaftAY_{};
    std::array<float, 10> shaftBX_{}, shaftBY_{};
};
