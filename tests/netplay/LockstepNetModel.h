// A seeded model of a networked scene's lockstep: the real NetLockstep objects of a host and its
// remote players, each on its own 60 Hz clock, over simulated links with one-way delay, jitter,
// loss, duplication and a slow path that reorders. Deterministic for a seed, and far quicker than
// the wall clock, so that the stall figures of a minute of play come in a fraction of a second.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "netplay/NetLockstep.h"

namespace lockstep_model {

// What each datagram meets on its way, drawn once per datagram as the lossy test network draws
// once per frame on the sender's cable: lost, copied (the copy takes the slow path), sent the slow
// way alone, or carried with the ordinary delay and its jitter (uniform in delay +- jitter).
struct Link {
    double delayMs = 40.0;
    double jitterMs = 10.0;
    double lossPercent = 5.0;
    double duplicatePercent = 2.0;
    double slowPercent = 12.0;
    double slowMs = 100.0;
};

struct Config {
    Link link;
    uint32_t inputDelay = 6;
    int members = 3;                 // remote players besides the host (1..3)
    uint32_t ticks = 3600;           // each machine's ticks (a minute at 60 a second)
    uint64_t seed = 1;               // the network's draws and the clocks' phases
    bool everySecondSend = true;     // the event scenes' host sends on every second tick
    // How late a machine's pass comes after its frame is due (uniform 0..this): the frame timer
    // wakes up to a millisecond after the due time.
    double passLateMs = 1.0;
    // The passes between frames, a millisecond apart, in which the host takes what came and
    // passes it on (the game's frame timer wakes its scene that often).
    bool hostPolls = true;
    // A stalled player polls for its inputs for the rest of the frame (the game's lockstep).
    bool pollWhileStalled = true;
};

struct Peer {
    NetLockstep::StallFigures stall;
    uint32_t steps = 0;
    uint64_t sentDatagrams = 0;
    uint64_t sentBytes = 0;         // messages with their length field, without IP and UDP headers
    double StalledShare() const { return stall.passes ? double(stall.stalledPasses) / stall.passes : 0.0; }
    // Bytes a second with IP and UDP headers (28 a datagram) over the run's ticks.
    double KBytesPerSecondOnTheWire(uint32_t ticks) const;
};

struct Result {
    std::vector<Peer> peers;        // the host first, then members 1..n
    bool agree = true;              // every machine's step n read the same four words
    uint64_t datagrams = 0, lost = 0, duplicated = 0, slowed = 0;
    double WorstStalledShare() const;
    uint32_t WorstWait() const;
    uint32_t MedianWait() const;    // the largest of the machines' median waits
};

// One scene of the event family from the start handshake on, for config.ticks ticks of every
// machine. Uses the process's network session and settings (it leaves them closed and fresh).
Result Run(const Config& config);

// The link's draw for one datagram, for the model's own test: the extra copies' delays and
// whether it arrives at all, in milliseconds.
struct Draw {
    bool lost = false;
    bool duplicated = false;
    bool slowed = false;
    double delayMs = 0.0;
    double copyDelayMs = 0.0;
};
class LinkDraws {
public:
    explicit LinkDraws(uint64_t seed) : state_(seed) {}
    Draw Next(const Link& link);
    // Uniform in [0, 1).
    double Uniform();

private:
    uint64_t state_;
};

}  // namespace lockstep_model
