// The base of the three event scenes: what every event owns, the tick with its catch-up passes, the
// results phase, the closing fade, the score write-back, the next scene and the heads-up display.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "chara/CharaStatus.h"
#include "frame/PartControlClass.h"

class PauseMenu;
class StreamSData;
class TexData;
struct TeamRecord;

class PartAthleticBase : public PartControlClass {
public:
    // Sub-states shared by the events (the race adds its own between 2 and 100).
    enum SubState { kLoad = 0, kReady = 2, kMain = 3, kWaitMembers = 100 };
    // Scene ids the events return.
    static constexpr int kTitleScene = 2, kMemberSelect = 5, kInterimResults = 10, kFinalResults = 11;
    static constexpr int kRaceScene = 6, kTinkonScene = 7, kMeleeScene = 8;
    // The most simulation passes one tick makes while a spectator catches up.
    static constexpr uint32_t kMaxPassesPerTick = 5;
    // How often a stream start is asked for before the scene goes on without it.
    static constexpr int kStreamTries = 40;
    // Results phase constants.
    static constexpr int kSettleFrame = 60, kFanfareFrame = 65, kConfirmFrame = 120, kIdleLimit = 1800;
    static constexpr uint16_t kFadeStep = 25, kFadeEnd = 255, kFadeCap = 512;
    // Panel layout.
    static constexpr float kPanelX = 17.0f, kPanelStep = 209.0f, kHudDepth = 1000.0f;

    PartAthleticBase();
    ~PartAthleticBase() override;

    // By sub-state: 0 Load (returns 0), 2 Ready, 3 Main, 100 WaitMembers, any other 0.
    int Run() override;

    // Heads-up display operations the events may replace.
    virtual void DrawResultBoard(int32_t f);
    virtual void DrawTimeLimit(int32_t t);
    virtual void DrawBackground();

    // Hooks of the networked variants; the local bodies are the events' own.
    virtual void SendFrame() {}
    // Advances the tournament record after a round and chooses the next scene.
    virtual void NextPart(int& next);
    // Reads the pads: false (next = title, pads untouched) when Esc is down; otherwise each
    // seat's pad word is ORed with its controller's bits.
    virtual bool StepFrame(int& next, std::array<uint16_t, 4>& padWords);
    virtual void DrawMemberNames(int /*seat*/, float /*x*/, float /*y*/) {}
    virtual void Load() {}
    virtual int Ready() { return 0; }
    virtual int Main() { return 0; }
    virtual int WaitMembers() { return 0; }

    // Raises a member's carried vitality toward its base vitality between rounds.
    static void RecoverVitality(TeamRecord& team, int16_t member);

    // The tournament after a round: the next scene and whether the progress changes.
    struct NextPartPlan {
        int next = 0;
        bool writeProgress = false;
        bool passOn = false;
    };
    // For event slot e whose round r was just finished (r already advanced).
    static NextPartPlan PlanNextPart(uint16_t eventIndex, uint16_t round, const std::array<uint16_t, 4>& eventOrder,
                                     const std::array<uint16_t, 4>& rounds);
    // Points times the round multiplier, truncated toward zero, kept inside i16.
    static int16_t ApplyMultiplier(int16_t points, float multiplier);
    // a + b kept inside i16.
    static int16_t SaturatingAdd(int16_t a, int32_t b);

    // Which event's rules the write-back follows where they differ.
    enum class EventKind { Race, Tinkon, Melee };

    // Whether the rules and the progress name this event and stay inside every table the event
    // indexes with them (the rules can come from a file or from a network host).
    static bool RulesFitEvent(int eventScene);

    // Tests: called after every simulation pass, before the attack list is cleared; and whether
    // ticks draw at all (long simulated rounds run without the device).
    std::function<void()> passObserver;
    bool drawing = true;

    // Fields the tests and the networked variants reach.
    uint8_t catchUp = 0;        // set by a spectator that is behind: up to five passes this tick
    uint32_t catchUpCount = 0;  // extra passes made in this tick
    std::array<uint8_t, 4> resultReady{};
    std::array<uint16_t, 4> boostBlink{};
    std::array<int16_t, 4> roundPoints{};  // race round points before the multiplier
    uint16_t endCounter = 0;    // passes of the results phase
    uint16_t fadeLevel = 0;     // closing fade: 0 none, 25 more a pass, the round ends at 255
    uint16_t shownFrames = 0;   // ticks shown since the scene started
    float cam[2] = {0.0f, 0.0f};  // camX, camY: every draw takes their address
    std::array<uint16_t, 4> pads{};  // this pass's pad words
    int nextScene = 0;          // what the tick returns (0 stay)
    std::array<CharaStatus, 4> statusCopy{};  // the bodies' status after the tick's passes

    PauseMenu* pause() const { return pauseMenu.get(); }
    StreamSData* music() const { return bgmStream; }
    StreamSData* fanfare() const { return handOver; }
    int subStateValue() const { return subState; }
    void SetSubState(int s) { subState = s; }

    // What a pass of a state tells the tick: go on, or leave at once with a scene (the pass has
    // done whatever sending its rule asks for; nothing more is sent or drawn this tick).
    struct PassOutcome {
        bool leave = false;
        int scene = 0;
        static PassOutcome Continue() { return {}; }
        static PassOutcome Leave(int s) { return {true, s}; }
    };

protected:
    // The frame skeleton of a count-in or main tick: the timer, up to five passes (each starting
    // with the pads and StepFrame), the status copies, SendFrame, the draw when the timer allows.
    // The attack list is cleared after every pass, drawn or not, so that every peer starts each
    // pass with the same list. maxPasses 1 gives the race's one pass a tick.
    int RunTick(const std::function<PassOutcome()>& pass, const std::function<void()>& draw,
                uint32_t maxPasses = kMaxPassesPerTick);

    // The closing fade's step before a pass simulates: true when the round ends now.
    bool FadeStep();
    // The shared part of the results phase, after the event added 1 to endCounter: the fanfare
    // at 65, the confirmations from 120 on and the fade start.
    void ResultsStep();
    // The score write-back at the end of a round, NextPart and SendFrame; returns the next scene.
    // placementPoints is indexed by placement 0..4.
    int EndRound(const std::array<int16_t, 5>& placementPoints, EventKind kind);

    // Pictures and sounds every event loads. The gauge sheet gets its sixteen cells and room for
    // `extraGaugeCells` more (the race's), which the event sets itself.
    void LoadHudPictures(uint32_t extraGaugeCells = 0);
    void LoadMemberSheets();
    void CreatePauseMenu();
    // A music stream on a member of "data\Sound.npf"; it stays unopened when the member is missing.
    static StreamSData* OpenStream(const char16_t* member, uint32_t loopMs);
    // Asks the stream to play until it accepts, at most kStreamTries times with a pause between
    // (a stream that cannot play must not stall the game). True when it plays.
    static bool StartStream(StreamSData* stream, bool loop, uint32_t pauseMs);
    // Both streams' volume and the effect bank's from the options.
    void ApplyVolumes();
    // Stops a stream once its refill thread is done with the buffer and frees it.
    static void ReleaseStream(StreamSData*& stream);

    // Drawing: the frame's start and end, and the white of the closing fade.
    void BeginDraw();
    void EndDraw();
    void DrawFade() const;
    void DrawWhite(int alpha) const;
    // Heads-up display pieces.
    void DrawPanels();
    void DrawScores(bool showChanges);
    void DrawPanelState();
    void DrawPanelParts();
    void DrawBodyMarkers();
    void DrawBadge(int seat, int row);
    void DrawCountInBanner(int f);
    void DrawStartBanner(int f);
    // One cell (or a row / column of a cell sheet) at a screen point.
    void DrawHudCell(TexData& tex, int cell, int column, int row, float x, float y, float depth = kHudDepth,
                     uint32_t colour = 0xFFFFFFFF, uint32_t mode = 0, float width = -1.0f) const;

    // The event's status of body i at the start of the pass (what the HUD reads).
    const CharaStatus& HudStatus(int i) const { return statusCopy[static_cast<size_t>(i)]; }

    int loadExit = 0;  // what Run returns after Load: the title when the rules do not fit the event
    StreamSData* bgmStream = nullptr;                 // owned
    std::unique_ptr<std::array<TexData, 2>> hudTex;   // [0] the frame, [1] the gauge sheet
    std::unique_ptr<TexData> chipTex;                 // the race's runner chips
    std::unique_ptr<TexData> statePartsTex;           // banners and panel parts
    std::unique_ptr<std::array<TexData, 4>> memberTex;  // per seat, the small sheet of the body
    std::unique_ptr<PauseMenu> pauseMenu;
};
