// The network side of one networked scene: its start handshake, the lockstep step with the input
// delay, and what the scene's role (host, remote player or spectator) sends and takes each tick.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "net/InputLog.h"
#include "net/NetMessages.h"

struct NetPacket;
class WinSockUDP;

class NetLockstep {
public:
    enum class Role : uint8_t { Host, Client, Watch };

    // Silence allowed inside a scene, in ticks of 60 a second. Waiting for the start covers a
    // peer that still loads the scene, so it allows more.
    static constexpr uint32_t kStartSilenceTicks = 900;  // 15 s
    static constexpr uint32_t kRunSilenceTicks = 300;    // 5 s
    // A spectator that lags by this many frames behind the host's newest takes extra passes.
    static constexpr uint32_t kCatchUpLead = 5;
    // How far ahead of a spectator's frame the host's answer reaches.
    static constexpr uint32_t kWatchReach = 7;
    // Where a scene goes when the network has failed or a peer has left it.
    static constexpr int kHostLobby = 16, kClientLobby = 17, kNetMenu = 15, kNetFailed = -1;
    static constexpr int kWatchJunction = 50, kFinalResults = 26;

    struct Options {
        Role role = Role::Host;
        int hostScene = 0;             // the host's id of the scene (kinds 3, 16 and 18 name it)
        bool everySecondSend = false;  // the event hosts send kind 2 on every second tick
        bool watchUsesDelay = false;   // a spectator that keeps the input delay's margin
        // A spectator seeds its generator again with the scene's seed when it starts, so that a
        // load that draws cannot leave it apart from the host.
        bool watchSeedsAtStart = true;
        bool seatMapFromOrder = true;  // the between-events screen keeps the identity seat map
        bool renewSeeds = true;        // ... and the seed the scene before left
        // The lobby's next scene: its remote players acknowledge a late start, and its host gives
        // the start again to a member still in its lobby.
        bool answerLobbyStart = false;
    };

    // The kind 16 answer to a spectator's request. It is built when the scene sets it (in its
    // constructor: the state the scene starts from, which a spectator replays from its first
    // frame), and Load puts the scene's seed into it. A set-up built at the moment of the reply
    // would carry what the scene has changed since (a round already counted, a weapon taken up).
    using SetupBuilder = std::function<net::Setup()>;

    explicit NetLockstep(const Options& options);
    ~NetLockstep();
    NetLockstep(const NetLockstep&) = delete;
    NetLockstep& operator=(const NetLockstep&) = delete;

    // The network part of the scene's load: the host's own ready mark, the seat map, the seeds.
    void Load();

    // The first part of every pass: receives everything waiting. False on a receive error (the
    // scene returns kNetFailed).
    static bool RecvAll();
    // Takes every received message and handles the kinds of the role.
    void Receive();
    // Handles one received message (Receive does this for each; the benchmarks feed it directly).
    void Take(std::unique_ptr<NetPacket>& packet);
    // One due frame of the start handshake, after Receive: true when the scene starts now. The
    // messages of the frame are sent.
    bool WaitTick();
    // The lockstep step of one simulation pass: the own pad word is logged, the log assembled and
    // the advance rule applied. True when a step may run; words then holds each seat's input of
    // the step (all neutral for the scene's first step, which every machine takes alike).
    // A player whose inputs are missing sends the frame's messages at once and polls for them
    // for the rest of the frame (see SetStallPoller): a step that comes late within its frame is
    // no stall, and the machine stays on its clock, so nobody else waits for it in turn.
    bool Step(uint16_t ownWord, std::array<uint16_t, 4>& words);
    // The messages of one tick (stalled or not), then the flush. Nothing more when the step of
    // the tick sent them already.
    void SendFrame();

    // A player's stall resumes as soon as the missing frame is assembled, with this margin of
    // further frames (the delay's worth would make every short wait as long as the delay, and
    // the waiting machine's own inputs stop meanwhile, so the others wait for it next).
    static constexpr uint32_t kResumeMargin = 0;
    // How long one poll of a stalled step waits, and what it leaves of the frame for its pass.
    static constexpr uint32_t kPollMs = 1;
    // The most polls one stalled step makes (a frame holds fewer).
    static constexpr int kMaxPolls = 20;
    // One poll of a stalled step: waits up to kPollMs, receives what came (net.Receive); false
    // when the frame has no time left for it (or the receive failed). By default the frame
    // timer's clock and sleep and the session's receive; a model of the network sets its own.
    // Null stops the polling.
    using StallPoller = std::function<bool(NetLockstep& net)>;
    static void SetStallPoller(StallPoller poller);
    static void ResetStallPoller();

    // Non-zero once the scene must end at once because a peer fell silent (the report has been
    // shown): the host goes back to its lobby, a remote player to its lobby, a spectator to the
    // network menu.
    int exitScene() const { return exitScene_; }
    // Spectators: the host's newest frame lies kCatchUpLead or more ahead (taken and cleared).
    bool TakeCatchUp();
    // Spectators: the host has left the scene this spectator follows.
    bool mismatch() const { return mismatch_; }

    void SetSetupBuilder(const SetupBuilder& builder);
    // The set-up this scene answers with (none before SetSetupBuilder).
    const std::optional<net::Setup>& entrySetup() const { return entrySetup_; }
    // The scene's end is decided and it is fading out: its last passes run on every machine
    // whether their steps come or not, so a step taken now is no longer in step with the other
    // machines' passes (the scenes say so before each step).
    void SetClosing(bool closing) { closing_ = closing; }
    bool closing() const { return closing_; }

    // What the lockstep of this process has done, over every scene (for a driver's figures): the
    // steps taken and the ticks that found the inputs missing.
    struct Counters {
        uint64_t steps = 0;
        uint64_t stalledTicks = 0;
        uint64_t closingTicks = 0;  // ticks (stepped or not) of scenes that were closing
    };
    static Counters counters();
    // Called at every step taken, before the scene simulates it, with the step's inputs (a
    // driver hashes the world there), except the steps of a closing scene. Game thread; null
    // removes it.
    using StepObserver = std::function<void(const NetLockstep& net, const std::array<uint16_t, 4>& words)>;
    static void SetStepObserver(StepObserver observer);

    // How often this machine waited for an input once the scene ran: the passes after the first
    // step, those of them that could not step, and the length of each wait (in passes) as a
    // histogram whose last bucket holds every longer one.
    struct StallFigures {
        static constexpr size_t kBuckets = 64;
        uint32_t passes = 0;
        uint32_t stalledPasses = 0;
        uint32_t waits = 0;
        uint32_t worstWait = 0;
        std::array<uint32_t, kBuckets> waitLengths{};
        // The median wait's length (0 when none).
        uint32_t MedianWait() const;
    };
    const StallFigures& stallFigures() const { return stallFigures_; }
    // Kind 12 messages that must carry the same seed before a remote player takes it: the host
    // answers every ready report alike, so a forged seed from someone else is never seen twice.
    static constexpr int kSeedCopies = 2;
    // Kind 18 messages in a row (no inputs of the host between them) that make a spectator leave,
    // and lobby messages of the host (kinds 14 and 9) that make a remote player leave.
    static constexpr int kMismatchCopies = 3;

    // The state the Parts name, for the scenes and the tests.
    Role role() const { return options_.role; }
    int hostScene() const { return options_.hostScene; }
    uint32_t simFrame() const { return simFrame_; }
    uint32_t inputFrame() const { return inputFrame_; }
    uint8_t stalled() const { return stalled_; }
    uint8_t notStarted() const { return notStarted_; }
    bool seeded() const { return seeded_; }
    bool waiting() const { return waiting_; }
    const std::array<uint8_t, 4>& ready() const { return ready_; }
    // A remote player's newest own input frame (what its kind 1 carries first).
    uint32_t ownNewestFrame() const { return ownHistory_[0].frame; }
    InputLog& log() { return log_; }
    const InputLog& log() const { return log_; }
    // The input line of this machine's own member number.
    int OwnLine() const;
    // The number of machines taking part: the host and the joined members.
    static int MembersTakingPart(const WinSockUDP& endpoint);
    // The margin a spectator leaves before it steps again after a stall.
    uint32_t WatchMargin() const;

private:
    void LogOwn(uint16_t ownWord);
    // The advance rule on what the log holds now; a retry (a poll of a stalled step) logs
    // nothing and moves the input frame only with a step.
    bool Advance(std::array<uint16_t, 4>& words, bool retry);
    // The host's input message to its members, and the flush.
    void SendInputsToMembers(WinSockUDP& ep);
    // Event hosts: the members' frames are passed on as soon as two more are assembled.
    void RelayAssembled();
    void ReceiveHost(std::unique_ptr<NetPacket>& p, WinSockUDP& ep);
    void ReceiveClient(std::unique_ptr<NetPacket>& p);
    void ReceiveWatch(std::unique_ptr<NetPacket>& p);
    // Counts one tick of silence for the peers this machine waits on; ends the scene when one has
    // been silent too long.
    void TickSilence();
    void Leave(int scene, const char16_t* text);
    void CountPass(bool stepped);
    // A remote player's own records, newest first: what it sends the host. The step itself reads
    // every line, its own too, as the host has it, so that every machine takes the same record
    // even when someone else's reached the host first.
    void PushOwn(const InputRecord& r);
    // A remote player's candidate seeds, each with the kind 12 messages that carried it.
    void TakeSeedCandidate(uint16_t seed);
    uint32_t Delay() const;

    Options options_;
    std::array<uint8_t, 4> ready_{};
    uint32_t inputFrame_ = 1;
    uint32_t simFrame_ = 0;
    uint8_t stalled_ = 1;
    // Event hosts: a tick earns one, an input message costs kSendCost; a relay between ticks may
    // borrow one, so that the messages never outnumber half the ticks by more than two.
    static constexpr int kSendCost = 2;
    int sendCredit_ = 0;
    uint8_t notStarted_ = 1;  // remote players: no input of the others taken yet
    bool seeded_ = false;     // the scene's seed is in the generator
    bool waiting_ = true;     // in the start handshake
    bool catchUp_ = false;
    bool mismatch_ = false;
    bool heardInputs_ = false;  // spectators: a record of the host's has been taken
    bool closing_ = false;
    int exitScene_ = 0;
    // Ticks since the scene last heard its own messages from each member (host, by member
    // number) or from the host (entry 0 on the others). Messages of other phases (the lobby's)
    // do not count: a host back in its lobby is silent for the scene.
    std::array<uint32_t, 4> silence_{};
    std::array<uint8_t, 4> inScene_{};  // the host: the member's own inputs of this scene have come
    InputLog log_;
    std::optional<net::Setup> entrySetup_;
    std::array<InputRecord, InputLog::kHistory> ownHistory_{};
    std::array<std::pair<uint16_t, uint8_t>, 8> seedCandidates_{};
    size_t seedCandidateCount_ = 0;
    uint16_t seed_ = 0;  // the seed taken (remote players)
    int mismatchCount_ = 0;
    int hostElsewhere_ = 0;  // the same lobby message of the host's, so many in a row
    uint8_t lastLobbyKind_ = 0;
    net::LobbyState lastLobbyState_;
    StallFigures stallFigures_;
    uint32_t currentWait_ = 0;
    uint32_t loggedFrame_ = 0;    // the input frame the pass logged
    bool sentEarly_ = false;      // the tick's messages went out from its stalled step
    uint32_t relayedUpTo_ = 0;    // the newest assembled frame the host's last input message held
};
