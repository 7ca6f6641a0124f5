// The team-select portraits: loaded in the background while the title or a lobby runs, turned into
// textures on the game thread, and the fly-in and fly-out animations team select drives.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "platform/Singleton.h"

class TexData;

// One portrait moving in or out (made by team select with new; the list it is in owns it).
struct PortraitAnim {
    int16_t cell = -1;      // grid cell (= CharaId) it shows
    int16_t frame = 0;      // frames in its current list, at most 100
    float xOffset = 0.0f;
    float y = 0.0f;
    uint32_t alpha = 0;
    uint32_t targetAlpha = 255;
    uint8_t leaving = 0;    // forces it out of the fly-in list
    TexData* texture = nullptr;
};

// Where the portraits come from: decoding runs on the loader thread, texture making on the game
// thread. The payloads are opaque to the loader.
class PortraitSource {
public:
    virtual ~PortraitSource() = default;
    // Loader thread: reads portrait index (0..44, 45 the extra one) and decodes it as far as the
    // source likes (the game's own keeps the member's bytes); null when it fails.
    virtual std::shared_ptr<void> Decode(int index) = 0;
    // Game thread: makes the texture (a TexData) from what Decode gave; null when it fails.
    virtual std::shared_ptr<TexData> Upload(int index, const std::shared_ptr<void>& picture) = 0;
};

class TeamSelectCharaGraphic : public Singleton<TeamSelectCharaGraphic> {
public:
    static constexpr int kPortraits = 45;
    static constexpr int kExtraIndex = 45;
    // Textures made per Pump, so that the title keeps its frame rate while they arrive.
    static constexpr int kUploadsPerPump = 2;

    // Sets where portraits come from (the game's pack reader by default).
    void SetSource(std::shared_ptr<PortraitSource> source);
    bool hasSource() const { return source_ != nullptr; }

    // Starts the loader unless portraits exist already (then false). A release deferred during
    // loading is made first when the loader has stopped, or called off while it still runs (it
    // then decodes again what the release let go). Shows a message when the thread cannot be made.
    bool StartThread();
    // Game thread, once a frame: makes textures of decoded portraits, runs a deferred release.
    void Pump();
    // Portrait i when it is ready, else null (makes its texture now when it is decoded).
    TexData* GetTex(int i);
    TexData* GetExtraTex(int i);
    // Frees the portraits and the animations; while the loader runs, it is told to stop and the
    // pictures it has decoded go at once, the rest when it has stopped.
    void Release();
    // Makes a release that was deferred while the loader ran, once it has finished (every scene
    // switch asks: after team select nothing pumps until the next title or lobby). The title asks
    // once a frame in place of Pump: it shows no portrait, so they wait as the loader left them
    // (the member's bytes, a quarter of the texels), not as textures, until team select.
    void FinishDeferredRelease();

    // The loader has finished its last portrait (stays set after a release).
    bool done() const { return done_.load(); }
    bool hasPortraits() const { return started_; }
    bool releaseRequested() const { return releaseRequested_; }
    // Waits for the loader thread to end (tests and shutdown).
    void Join();

    // Animations, game thread only.
    void AddFlyIn(PortraitAnim* node);
    void AddFlyOut(PortraitAnim* node);
    void UpdateFlyIn(int cursorCell);
    void UpdateFlyOut();
    void ClearAnimations();
    const std::vector<std::unique_ptr<PortraitAnim>>& flyIn() const { return flyIn_; }
    const std::vector<std::unique_ptr<PortraitAnim>>& flyOut() const { return flyOut_; }
    // Draws the fly-out list from its last node to its head, and the fly-in list head first, so the
    // newest portrait lies on top.
    void DrawFlyOut();
    void DrawFlyIn();

private:
    friend class Singleton<TeamSelectCharaGraphic>;
    TeamSelectCharaGraphic();

    enum SlotState : uint8_t { kEmpty, kDecoded, kFailed };
    struct Slot {
        std::atomic<uint8_t> state{kEmpty};
        std::shared_ptr<void> picture;      // written by the loader before state becomes kDecoded
        std::shared_ptr<TexData> texture;   // game thread only
        bool loaded = false;                // game thread only
    };

    void LoadThread(std::shared_ptr<PortraitSource> source);
    bool MakeTexture(int index);
    void ReleaseNow();
    void DropWhileLoading();
    static void DrawNode(const PortraitAnim& node);

    std::shared_ptr<PortraitSource> source_;
    std::thread thread_;
    // The loader only decodes; everything that frees runs on the game thread, so the loader's end
    // and a release asked for meanwhile meet only in this flag.
    std::atomic<bool> done_{false};
    // Whether the loader goes on: a release during loading asks it to stop (game thread), the
    // loader takes the request before its next portrait, a start before that calls it off.
    enum RunState : uint8_t { kRunning, kStopAsked, kStopped };
    std::atomic<uint8_t> run_{kRunning};
    bool releaseRequested_ = false;  // game thread
    bool started_ = false;           // the portrait slots exist (game thread)
    Slot slots_[kPortraits + 1];
    std::vector<std::unique_ptr<PortraitAnim>> flyIn_;
    std::vector<std::unique_ptr<PortraitAnim>> flyOut_;
};
