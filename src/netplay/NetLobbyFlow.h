// What the three roles of the lobby share without drawing: the lobby state that the host shows
// and the others mirror, the counters, and one pass of receiving and, when due, one frame.
#pragma once
#include <array>
#include <cstdint>

#include "net/NetMessages.h"
#include "net/WinSockUDP.h"
#include "scenes/MenuInput.h"

class GameSetting;
struct NetPacket;

// The keys a lobby frame reads: the OR of player 1's pad and the lobby's own keys, and the Esc
// key itself (read apart from the buttons, so that it works while the editor is open).
struct LobbyInput {
    uint16_t bits = 0;
    bool esc = false;
};

class NetLobbyFlow {
public:
    static constexpr int kSlots = 4;
    // Receive passes of silence after which a peer leaves the lobby (or the host is given up).
    static constexpr uint32_t kSilenceLimit = WinSockUDP::kSilenceLimit;
    // Receive passes of silence after which a peer is sent nothing more until it speaks again: a
    // login from a forged address earns a few small replies, not a stream of large ones.
    static constexpr uint32_t kQuietLimit = 30;
    // Scene ids the lobby leads to.
    static constexpr int kNetMenu = 15, kHostTeamSelect = 18, kMemberTeamSelect = 19, kJunction = 50;

    struct Slot {
        net::Name name{};
        uint8_t icon = 0;
        int anim = -1;       // -1 empty, else 0..20 while it pops in
        uint8_t ready = 0;
        uint8_t sound = 0;   // 0 none, 1 decide, 255 cancel; cleared every pass
        uint8_t ack = 0;
        uint8_t order = 0;
        uint8_t present = 0;
    };

    explicit NetLobbyFlow(GameSetting& settings);
    virtual ~NetLobbyFlow() = default;

    // The lobby's set-up: the tournament progress reset, the seeds renewed, the seats in order, the
    // roles' own slots.
    void Load();
    // One pass: every waiting message is handled; when due, one frame of input, counters and sending.
    // The next scene id, 0 to stay, -1 after a receive error in a pass that goes on.
    virtual int Pass(bool due, const LobbyInput& in) = 0;

    const std::array<Slot, kSlots>& slots() const { return slots_; }
    int cursorRow() const { return cursorRow_; }
    int16_t cursorTargetY() const { return cursorTargetY_; }
    int16_t cursorY() const { return cursorY_; }
    bool editorOpen() const { return editorOpen_ != 0; }
    int editorEvent() const { return editorEvent_; }
    int editorRow() const { return editorRow_; }
    int blink() const { return blink_; }
    int questionAnim() const { return questionAnim_; }
    bool startYes() const { return startYes_ != 0; }
    int fadeIn() const { return fadeIn_; }
    int fadeOut() const { return fadeOut_; }
    int16_t scroll() const { return scroll_; }
    int nextScene() const { return nextScene_; }
    bool closing() const { return closeOnExit_ != 0; }
    const menu::SoundRequests& sounds() const { return sounds_; }

    // The state as kind 14 carries it.
    net::LobbyState Mirror() const;

protected:
    virtual void InitMember() {}
    WinSockUDP* Endpoint() const;
    // Reads every waiting datagram; false after a receive error.
    bool RecvAll();
    // Esc, newly pressed.
    bool EscPressed(const LobbyInput& in);
    uint16_t Edges(const LobbyInput& in);
    // The counters every role runs in a due frame after its input.
    void Counters();
    // The fade-out, background scroll, cursor easing and blink of a due frame.
    void Animate();
    // When the fade-out has passed 255: the names handed to the session and, when the lobby
    // closes, the session closed. True when the scene ends with nextScene().
    bool Finish();
    void Send(const uint8_t* payload, int n, bool spectatorsToo);
    void LeaveSlot(int slot, bool keepName);
    static bool IsSlot(uint32_t id) { return id < static_cast<uint32_t>(kSlots); }

    GameSetting& settings_;
    std::array<Slot, kSlots> slots_{};
    int hostReady_ = -1;
    int cursorRow_ = 0;
    int16_t cursorTargetY_ = 8;
    int16_t cursorY_ = -40;
    uint8_t editorOpen_ = 0;
    uint8_t editorEvent_ = 0;
    uint8_t editorRow_ = 0;
    int blink_ = 0;
    int questionAnim_ = -1;
    uint8_t allReady_ = 0;
    uint8_t startYes_ = 1;
    uint8_t loginsOpen_ = 1;
    uint8_t closeOnExit_ = 0;
    int nextScene_ = 0;
    int fadeIn_ = 0;
    int fadeOut_ = 0;
    int16_t scroll_ = 0;
    uint16_t prevBits_ = 144;
    uint8_t escPrev_ = 100;
    menu::SoundRequests sounds_;
};
