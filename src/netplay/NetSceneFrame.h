// The passes every networked scene shares around its local scene: the start handshake's pass with
// its blank frame, the opening of a run-state pass, the own pad word, and the scene ids by role.
#pragma once
#include <cstdint>
#include <functional>

#include "netplay/NetLockstep.h"

class PartControlClass;
struct NetModeRecord;

namespace net_scene {

// The families of networked scenes, and the host, remote-player and spectator ids of each.
enum class Family { TeamSelect, BetweenEvents, MemberSelect, Race, Tinkon, Melee, InterimResults, FinalResults };
int SceneId(Family family, NetLockstep::Role role);
// Where a scene of the role goes on to the next family's scene: a spectator always to the junction.
int NextScene(Family next, NetLockstep::Role role);
constexpr int kWatchJunction = 50;

// One pass of the start handshake (state 100): receive (kNetFailed on a receive error), and in a
// due frame the handshake's tick, `start` once it starts, and the blank white frame. Returns what
// the scene's pass returns.
int WaitPass(NetLockstep& net, PartControlClass& scene, const std::function<void()>& receive,
             const std::function<void()>& start);
// The opening of a run-state pass: receive; non-zero is what the pass returns at once (a receive
// error, or a peer that left).
int OpenPass(NetLockstep& net, const std::function<void()>& receive);
// This machine's pad word: the first seat's controller.
uint16_t OwnPadWord();
// Tests: where OwnPadWord takes its word instead of the controller (empty: the controller again).
void SetOwnPadForTest(std::function<uint16_t()> source);

// A spectator's login (kind 5) from this machine's player card, built into buf; its length.
int MakeWatchLogin(uint8_t* buf, const NetModeRecord& card);
// Ticks without an answer from the host after which a spectator logs in again, and again as
// often: a host drops a spectator it has not heard from for a while (while its scene loads, say),
// and a dropped spectator's requests are answered by nothing but a new login.
constexpr uint32_t kWatchRelogTicks = 30;

}  // namespace net_scene
