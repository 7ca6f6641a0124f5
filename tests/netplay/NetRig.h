// A machine under test on the network session and fake peers beside it, all on 127.0.0.1: the
// peers send and read raw messages, the session's endpoint is the real one.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "net/InputRecord.h"
#include "net/NetPacket.h"
#include "net/WinSockUDPSocket.h"
#include "platform/NetAddress.h"

class NetLockstep;
class PartControlClass;

// A peer beside the machine under test: its own socket on 127.0.0.1.
class FakePeer {
public:
    FakePeer();
    NetAddress address() const { return sock_.LocalAddress(); }
    void Send(const uint8_t* payload, int n, NetAddress to);
    void SendKind(uint8_t kind, NetAddress to);
    // Ten records of one line, newest `newest` down (frames below 1 cleared), each with `word`.
    void SendInput(uint32_t newest, uint16_t word, NetAddress to);
    // Kind 2 whose line l holds frames newest[l] down (0 = a cleared block).
    void SendInputAll(const uint32_t newest[4], uint16_t word, NetAddress to);
    // The host's seed, in as many kind 12 messages as a remote player wants before it takes one
    // (the host answers every ready report alike).
    void SendSeed(uint16_t seed, NetAddress to, int copies = 2);
    // Everything that has arrived, in order.
    std::vector<std::unique_ptr<NetPacket>> Drain();
    // Just the kinds of what has arrived.
    std::vector<int> DrainKinds();

private:
    WinSockUDPSocket sock_{0};
};

namespace net_rig {

// Settings for a networked tournament of four human seats in order, with input delay d.
void SetUpSettings(uint32_t delay, uint16_t humans = 4);
// The session's endpoint: a host on a free port (member id 0) ...
void OpenHost();
// ... with a joined member entry for a peer.
void AddMember(const FakePeer& peer, uint32_t memberId);
// ... or a remote player of member id `memberId` whose host is `host`.
void OpenClient(const FakePeer& host, uint16_t memberId);
// Where peers send to reach the machine under test (a client's address is known after it sent).
NetAddress SessionAddress();
void CloseSession();

// A lobby in brief for the multi-process tests, on the session's endpoint, a frame every 16 ms until
// the deadline. The host: `members` remote players log in, then the start (delay, the host and the
// members as players) goes out until each has acknowledged it; true when all have.
bool BriefLobbyHost(int members, uint32_t delay, std::chrono::steady_clock::time_point deadline);
// A remote player (its host added): logs in until answered, then takes the first start into the
// settings (delay, players, seats) and acknowledges it once; true when started.
bool BriefLobbyMember(std::chrono::steady_clock::time_point deadline);

// A host scene from the scene table run pass by pass on a fake clock (GameClock's test clock),
// with member 1 played by a fake peer whose word for each of its input frames is memberWord(f):
// what the scene returned (0 when it did not end) and the steps it took.
struct HostRun {
    int result = 0;
    uint32_t steps = 0;
    int passes = 0;
};
HostRun RunHostScene(int sceneId, const std::function<NetLockstep*(PartControlClass*)>& netOf,
                     const std::function<uint16_t(uint32_t)>& memberWord, int maxPasses,
                     const std::function<void(int pass)>& onPass = {});
// A spectator scene of the scene table (this machine a spectator, its host a fake peer) that
// the host leaves early: the host answers its syncs with the records of every line up to frame
// lastFrame, and from then on, having moved to another scene, with kind 18 only. What the scene
// returned (0 when it did not end within maxPasses), its passes, the steps it took and the
// number of kind 18 the host sent.
struct WatchRun {
    int result = 0;
    int passes = 0;
    uint32_t steps = 0;
    int mismatches = 0;
};
WatchRun WatchUntilTheHostLeaves(int sceneId, const std::function<NetLockstep*(PartControlClass*)>& netOf,
                                 uint32_t lastFrame, int maxPasses);
// The fake clock the scene runs use (installed by UseFakeClock, removed by its end).
void UseFakeClock(bool on);
// Moves the fake clock on by one frame.
void Tick();
// Plays without drawing or presenting (the runs that only compare states), or with both again.
void DrawOff(bool off);

// Holds the default keys of an input word on this machine's keyboard (arrows, then Z X C V B for
// buttons 1 to 5); 0 lets every key go.
void HoldWord(uint16_t word);

// A real scene of the scene table played on this machine in one role, the other side faked: as
// the host with member 1 a fake peer, or as member 1's remote player with a fake host. The line
// of the host (member 0) holds hostWord(f) at frame f, member 1's line memberWord(f), the lines of
// members 2 and 3 nothing; this machine's own words stand in for its controller, the fake side's
// come in its messages.
struct ScenePlay {
    std::function<NetLockstep*(PartControlClass*)> netOf;
    std::function<uint64_t(PartControlClass*)> hashOf;  // the scene's state after a pass
    std::function<uint16_t(uint32_t)> hostWord = [](uint32_t) -> uint16_t { return 0; };
    std::function<uint16_t(uint32_t)> memberWord = [](uint32_t) -> uint16_t { return 0; };
    int maxPasses = 1000;
    uint16_t seed = 0x5EED;  // the fake host's scene seed
    // The fake side falls silent after this many of the scene's steps (0: never).
    uint32_t silentAfter = 0;
};
// What a play gave: the scene's result (0 when it did not end), its steps, and its state after
// each pass that stepped, with the step's number.
struct ScenePlayed {
    int result = 0;
    uint32_t steps = 0;
    int passes = 0;
    std::vector<std::pair<uint32_t, uint64_t>> states;
    uint16_t seed = 0;  // the seed the scene ran on
};
ScenePlayed PlayAsHost(int sceneId, const ScenePlay& play);
ScenePlayed PlayAsClient(int sceneId, const ScenePlay& play);

}  // namespace net_rig
