// A networked scene for the lockstep tests: it has the real start handshake, step, sending and
// receiving, and as its simulation one generator draw a step mixed with the step's four inputs.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "netplay/NetLockstep.h"

class ScriptedNetScene {
public:
    // What a pass did.
    enum class Pass { Waiting, Stalled, Stepped, Left, Failed };

    explicit ScriptedNetScene(const NetLockstep::Options& options);

    // Load, then one pass of the scene machine each call (the wait, then the run state).
    // A pass between frames, as the game's scenes make them: it takes what came (and a host
    // passes the members' frames on).
    void Poll();
    Pass RunPass();

    // The pad word member `member` logs for input frame `frame`: a fixed pattern per member.
    static uint16_t WordOf(uint32_t member, uint32_t frame);
    // The state after each step: the hash of the previous state, the draw and the four inputs.
    const std::vector<uint64_t>& hashes() const { return hashes_; }
    NetLockstep& net() { return net_; }
    bool loaded() const { return loaded_; }
    bool started() const { return !net_.waiting(); }

private:
    NetLockstep net_;
    bool loaded_ = false;
    uint64_t state_ = 1469598103934665603ull;
    std::vector<uint64_t> hashes_;
};
