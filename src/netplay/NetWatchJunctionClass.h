// The spectator junction (scene 50): asks the host for its set-up, rebuilds the rules, teams,
// weapons, progress, names and seed from it, and enters the spectator scene of the host's scene.
#pragma once
#include <cstdint>

#include "frame/PartControlClass.h"
#include "net/NetMessages.h"

struct CharaParam;

class NetWatchJunctionClass : public PartControlClass {
public:
    static constexpr int kLoad = 0, kRun = 1;
    static constexpr int kNetMenu = 15;
    // Frames of silence from the host after which the spectator gives up and goes back to the
    // network menu (the session stays open).
    static constexpr uint32_t kHostSilence = 600;

    NetWatchJunctionClass() = default;

    int Run() override;

    // The spectator scene that follows a host scene; 0 for an id no spectator scene follows.
    static int GetWatchPart(uint32_t hostScene);
    // Takes `amount` off the first eight ratings, none below 0.
    static void SubtractClamp(CharaParam& member, int amount);
    // Whether a set-up can be taken as it stands: everything the spectator scene will index or
    // build from it fits the rules and the host scene it names.
    static bool Accepts(const net::Setup& setup);
    // Rebuilds the settings, team records, session names and generator from an accepted set-up;
    // the spectator scene to enter, 0 (nothing changed) for a set-up that is not accepted.
    static int Apply(const net::Setup& setup);

    // Whether a set-up is of the host's scene visit this spectator entered last (see Receive).
    static bool IsVisitJustLeft(const net::Setup& setup);

    int nextScene() const { return nextScene_; }

private:
    void Load();
    int Frame();
    void Receive();

    int16_t nextScene_ = 0;
};
