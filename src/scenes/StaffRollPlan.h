// The staff roll without drawing: the members it features (best, runner-up, fewest points), the
// ending condition, the pass with its fast-forward and decide, and the timeline of every layer as
// functions of the roll's frame.
#pragma once
#include <array>
#include <cstdint>

#include "chara/TeamRecord.h"
#include "platform/AthleticProgress.h"
#include "platform/RuleBlock.h"

struct RollColour {
    int r, g, b;
    bool operator==(const RollColour&) const = default;
};

class StaffRollPlan {
public:
    struct Member {
        int team = 0;
        int member = 0;
        bool operator==(const Member&) const = default;
    };
    struct Roles {
        Member best, runner, lowest;
    };
    // Best and fewest in one pass over team then member (points as signed 16-bit; ties go to the
    // later member), the runner-up the best of those whose points differ from the best's. A role
    // nobody qualifies for (everyone tied: no runner-up; everyone above 10000: no lowest) is given
    // to the highest (runner-up) or lowest (fewest) other member, so every role names a member.
    static Roles PickRoles(const std::array<TeamRecord, 4>& teams);

    // The last team whose total equals the top total.
    static int FeaturedTeam(const std::array<int16_t, 4>& totals);
    // The ending condition that leads on to the epilogue.
    static bool ToEpilogue(const std::array<TeamRecord, 4>& teams, const RuleBlock& rules,
                           const AthleticProgress& progress, int humanPlayers);
    // The plate shown with the closing plate: team 0 featured with one player, no epilogue.
    static bool ExtraPlate(int featuredTeam, int humanPlayers, bool toEpilogue)
    {
        return featuredTeam == 0 && humanPlayers == 1 && !toEpilogue;
    }

    // The slice of a portrait the columns show, by character.
    static float PortraitOffset(int charaId);

    // The lift colours of the backdrop parts by frame.
    struct Backdrop {
        bool middle = false, sides = false;
        RollColour full{}, mid{}, left{}, right{};
    };
    static Backdrop BackdropAt(int f, const Roles& roles);
    static RollColour TeamColour(int team);

    // Alphas and positions of the timeline.
    static int OpeningPlateAlpha(int f);  // < 0: not drawn
    static int BandAlpha(int f);          // < 0: not drawn
    static int FlashAlpha(int f);
    static int ClosingFadeAlpha(int f);
    static int ClosingPlateAlpha(int f, int endCounter);  // < 0: not drawn
    // The y of a column rule (k 0..3 at x 169.4, 339.4, 510.2, 680.6), or no rule.
    static bool ColumnRuleY(int f, int k, float& y);
    // The x of a band rule (k 0..3 at y 12, 40, 363, 453), or no rule.
    static bool BandRuleX(int f, int k, float& x);

    // One cell moving down through a window of its own height: what part of it shows where.
    struct Slide {
        bool drawn = false;
        float srcTop = 0.0f;  // texels cut from the cell's top
        float height = 0.0f;  // texels drawn
        float y = 0.0f;       // offset of the drawn piece from the window's top edge
    };
    static Slide SlideAt(int f, int start, int end, float speed, float h);
    static constexpr float kTitleSpeed = 1.4666f, kCaptionSpeed = 0.4333f;

    // A member column's top for its window, or not drawn.
    static bool StripY(int f, int start, int end, bool fromBelow, float& y);

    // The pass: frame counters, fast-forward, decide and the end.
    struct Pass {
        int next = 0;           // the next scene, 0 stay
        bool playMusic = false;
        bool stopMusic = false;
    };
    Pass Step(uint16_t padsOr, bool esc, bool toEpilogue);
    int rollFrame() const { return rollFrame_; }
    int scrollA() const { return scrollA_; }
    int scrollB() const { return scrollB_; }
    int endCounter() const { return endCounter_; }
    uint64_t Hash() const;

private:
    int32_t rollFrame_ = 0;
    int32_t scrollA_ = 20000;
    int32_t scrollB_ = 20000;
    int16_t endCounter_ = -1;
};
