// The ids by which scenes name the scene that follows them.
#pragma once

// Scene ids: 1 start-up, 2 title, 3 team select, 4 rule set, 5 member select, 6 race, 7 Tinkon,
// 8 melee, 10 interim results, 11 final results, 12 between events, 13 staff roll, 14 epilogue,
// 15 network menu, 16 and above the networked scenes. 0 means "stay" and has no scene.
namespace SceneId {
constexpr int kStay = 0;
constexpr int kSetup = 1;
constexpr int kTitle = 2;
constexpr int kNetMenu = 15;
// What a lobby, networked scene or the junction returns when NetSession::RecvAll failed (-1 a
// receive error, its box shown; -2 no socket): every negative id means this one thing. The scene
// machine closes the network session and goes on to the network menu.
constexpr int kNetFailed = -1;
}  // namespace SceneId
