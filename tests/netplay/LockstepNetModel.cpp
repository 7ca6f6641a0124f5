// A seeded model of a networked scene's lockstep: the real NetLockstep objects of a host and its
// remote players, each on its own 60 Hz clock, over simulated links with one-way delay, jitter,
// loss, duplication and a slow path that reorders.
#include "netplay/LockstepNetModel.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <queue>

#include "net/NetPacketMaker.h"
#include "net/NetSession.h"
#include "net/WinSockUDP.h"
#include "platform/GameSetting.h"

namespace lockstep_model {

namespace {

// Plays a whole networked scene in simulated time, without sockets or sleeping. Run repeatedly
// picks the machine whose next pass is earliest; Tick or Poll puts its endpoint into the one
// NetSession, hands over the datagrams that are due and lets its NetLockstep work. What that sends
// comes through ModelEndpoint::Send to Post, which draws the datagram's fate and places it in the
// receiver's inbox with an arrival time. All machines share one timeline in nanoseconds, so a
// sender's clock can date an arrival at another machine. At the end the steps they took are
// compared.
constexpr int64_t kNsPerMs = 1000000;
constexpr int kMaxPeers = 4;
constexpr uint16_t kPort = 10800;
constexpr int kSceneId = 106;  // the race's host id: an event scene

NetAddress AddressOf(int peer) { return NetAddress{0x0AFB0001u + static_cast<uint32_t>(peer), kPort}; }

// Nanoseconds of frame k on a clock whose frame 0 falls at `phase`: 60 frames in each second.
int64_t FrameTime(int64_t phase, uint64_t k) { return phase + static_cast<int64_t>(k * 1000000000ull / 60ull); }

// Declared ahead because the endpoint refers to it; Send is defined after Model, whose members it
// calls.
class Model;

// An endpoint whose flush hands the send queue to the model instead of a socket.
template <class Base>
class ModelEndpoint : public Base {
public:
    ModelEndpoint(Model& model, int peer) : model_(model), peer_(peer)
    {
        this->sock_ = std::make_unique<WinSockUDPSocket>(kPort);  // never opened
    }
    void Send() override;

private:
    Model& model_;
    int peer_;
};

// One datagram on its way. A duplicated one is two of these that share a packet.
struct Flight {
    int64_t arrival = 0;
    uint64_t order = 0;  // ties keep the order of sending
    int from = 0;
    std::shared_ptr<NetPacket> packet;
    // Used with std::greater, this puts the earliest arrival on top of the queue. With equal
    // arrivals, order 7 comes out before order 8.
    bool operator>(const Flight& o) const { return arrival != o.arrival ? arrival > o.arrival : order > o.order; }
};

struct Machine {
    // Null while the machine is the current one, as NetSession owns the endpoint between Enter and
    // Leave.
    std::unique_ptr<WinSockUDP> endpoint;
    std::unique_ptr<NetLockstep> net;
    uint16_t memberId = 0;
    int64_t phase = 0;
    // The number of frame passes finished, and so the index of the next frame on this clock.
    uint64_t tick = 0;
    int64_t now = 0;
    int64_t nextPoll = 0;
    std::priority_queue<Flight, std::vector<Flight>, std::greater<Flight>> inbox;
    std::vector<uint64_t> stepWords;  // the four words of each step, packed
    Peer figures;
};

class Model {
public:
    explicit Model(const Config& c) : config_(c), draws_(c.seed) {}

    Result Run();
    void Post(int from, std::unique_ptr<NetPacket> packet);

private:
    int PeerOf(const NetAddress& a) const
    {
        for (int i = 0; i < static_cast<int>(machines_.size()); ++i)
            if (AddressOf(i) == a) return i;
        return -1;
    }
    void Build();
    void Enter(Machine& m);
    void Leave(Machine& m);
    void Deliver(Machine& m, int index);
    void Tick(Machine& m, int index);
    void Poll(Machine& m, int index);
    bool StallPoll(NetLockstep& net);

    Config config_;
    LinkDraws draws_;
    std::vector<Machine> machines_;
    uint64_t order_ = 0;
    Result result_;
    // The machine whose Tick is running, kept because the stall poller is handed only a
    // NetLockstep.
    Machine* current_ = nullptr;
    int currentIndex_ = 0;
};

template <class Base>
void ModelEndpoint<Base>::Send()
{
    while (std::unique_ptr<NetPacket> p = this->sock_->PopSendPacket()) model_.Post(peer_, std::move(p));
}

void Model::Post(int from, std::unique_ptr<NetPacket> packet)
{
    Machine& m = machines_[static_cast<size_t>(from)];
    const int to = PeerOf(packet->peer);
    // Counted before the fate is drawn, so lost datagrams are part of what a machine sent.
    ++m.figures.sentDatagrams;
    m.figures.sentBytes += packet->data.size();
    ++result_.datagrams;
    // Drawn even for an unknown address, so the random sequence depends only on how many datagrams
    // were posted.
    const Draw d = draws_.Next(config_.link);
    if (to < 0) return;
    if (d.lost) {
        ++result_.lost;
        return;
    }
    Machine& dest = machines_[static_cast<size_t>(to)];
    std::shared_ptr<NetPacket> shared(std::move(packet));
    // Until here peer held the destination, which has already been looked up above.
    shared->peer = AddressOf(from);  // as the receiver sees it
    const auto at = [&](double ms) { return m.now + static_cast<int64_t>(std::llround(ms * kNsPerMs)); };
    dest.inbox.push(Flight{at(d.delayMs), order_++, from, shared});
    if (d.slowed) ++result_.slowed;
    if (d.duplicated) {
        ++result_.duplicated;
        dest.inbox.push(Flight{at(d.copyDelayMs), order_++, from, shared});
    }
}

void Model::Build()
{
    GameSetting* gs = GameSetting::GetInstance();
    gs->progress = AthleticProgress::Fresh();
    gs->progress.inputDelay = config_.inputDelay;
    gs->progress.seed = 0x5EED;
    gs->progress.prevSeed = 0x5EED;
    gs->humanPlayers = static_cast<uint16_t>(1 + config_.members);
    gs->cpuPlayers = static_cast<uint16_t>(3 - config_.members);
    gs->seatOrder = {0, 1, 2, 3};
    NetSession::GetInstance()->Close();

    const int n = 1 + std::clamp(config_.members, 1, kMaxPeers - 1);
    // Every machine exists before the first one loads, because Post looks receivers up in this
    // list and anything sent during a load needs an inbox.
    machines_.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        Machine& m = machines_[static_cast<size_t>(i)];
        m.memberId = static_cast<uint16_t>(i);
        NetLockstep::Options o;
        o.role = i == 0 ? NetLockstep::Role::Host : NetLockstep::Role::Client;
        o.hostScene = kSceneId;
        o.everySecondSend = config_.everySecondSend;
        o.watchUsesDelay = true;
        o.renewSeeds = false;
        m.net = std::make_unique<NetLockstep>(o);
        if (i == 0) {
            auto ep = std::make_unique<ModelEndpoint<WinSockUDPHost>>(*this, i);
            // The host's table is filled directly, without a login. The ids equal the machine
            // indices, the same values Enter gives the session.
            for (int k = 1; k < n; ++k) {
                NetMemberEntry e;
                e.address = AddressOf(k);
                e.inUse = 1;
                e.joined = 1;
                e.memberId = static_cast<uint32_t>(k);
                ep->members.push_back(e);
            }
            ep->CountMembers();
            m.endpoint = std::move(ep);
        } else {
            auto ep = std::make_unique<ModelEndpoint<WinSockUDP>>(*this, i);
            ep->AddHost(AddressOf(0), net::Name{}, 0);
            m.endpoint = std::move(ep);
        }
        // Each machine's clock has its own phase; they start within the same second.
        m.phase = static_cast<int64_t>(draws_.Uniform() * 1000.0 * kNsPerMs);
        Enter(m);
        m.net->Load();
        Leave(m);
    }
}

// NetSession is a single object for the process, so just one machine can be in it. Any call into a
// machine's NetLockstep that may use the network belongs between Enter and Leave.
void Model::Enter(Machine& m)
{
    NetSession* s = NetSession::GetInstance();
    s->Attach(std::move(m.endpoint));
    s->memberId = m.memberId;
}

void Model::Leave(Machine& m)
{
    NetSession* s = NetSession::GetInstance();
    m.endpoint = s->Detach();
    s->memberId = 0;
}

// Needs the machine to be entered, since the host's check asks the session's endpoint.
void Model::Deliver(Machine& m, int index)
{
    WinSockUDP* ep = NetSession::GetInstance()->endpoint();
    while (!m.inbox.empty() && m.inbox.top().arrival <= m.now) {
        // Copied, because pop destroys the element that top refers to.
        Flight f = m.inbox.top();
        m.inbox.pop();
        // As the endpoint's receive takes them: a remote player hears its host alone, a host
        // takes each kind from whom it may come.
        const NetAddress from = AddressOf(f.from);
        // A fresh packet for each arrival: the two flights of a duplicate share their bytes, and
        // Take receives a packet it may keep.
        auto p = std::make_unique<NetPacket>(f.packet->Payload().data(), f.packet->Payload().size());
        p->peer = from;
        const uint8_t kind = NetPacketMaker::GetKind(*p);
        const bool admitted = index == 0 ? ep->Admits(from, kind) : f.from == 0;
        if (admitted) m.net->Take(p);
    }
}

bool Model::StallPoll(NetLockstep& net)
{
    // A millisecond later, and what came meanwhile; the frame's last millisecond is its pass's.
    Machine& m = *current_;
    // tick is raised only after Tick returns, so tick + 1 is the frame that follows the stalled
    // one.
    const int64_t next = FrameTime(m.phase, m.tick + 1);
    // With the next frame at 100 ms, a poll at 98 moves the clock to 99, and the one after that is
    // refused because 99 + 2 passes 100.
    if (m.now + 2 * kNsPerMs > next) return false;
    // Moving the clock also dates whatever this pass sends afterwards.
    m.now += kNsPerMs;
    Deliver(m, currentIndex_);
    net.Receive();
    return true;
}

// Takes in what has arrived between frames, without a step and without using up a tick.
void Model::Poll(Machine& m, int index)
{
    Enter(m);
    Deliver(m, index);
    m.net->Receive();
    Leave(m);
}

void Model::Tick(Machine& m, int index)
{
    Enter(m);
    current_ = &m;
    currentIndex_ = index;
    Deliver(m, index);
    // While the machine still waits it neither steps nor sends its frame.
    if (m.net->waiting()) {
        m.net->WaitTick();
    } else {
        std::array<uint16_t, 4> words{};
        // Each machine's own pad: any word, different per machine and frame.
        const uint32_t f = m.net->inputFrame();
        // The multiplication scatters the frame number and the shift takes nine other bits for
        // each machine: in frame 1 the host gets 243 and the first remote player 377.
        const uint16_t own = static_cast<uint16_t>(((f * 2654435761u) >> (7 + index)) & 0x1FF);
        // A false return is a stalled frame: no step is recorded, yet SendFrame below still runs.
        if (m.net->Step(own, words)) {
            ++m.figures.steps;
            // Word 0 takes the lowest 16 bits and word 3 the highest, so one comparison covers all
            // four.
            m.stepWords.push_back(uint64_t{words[0]} | uint64_t{words[1]} << 16 | uint64_t{words[2]} << 32 |
                                  uint64_t{words[3]} << 48);
        }
        m.net->SendFrame();
    }
    Leave(m);
}

Result Model::Run()
{
    Build();
    // The poller is static and captures this model, so it must be taken out again before the model
    // is gone.
    if (config_.pollWhileStalled)
        NetLockstep::SetStallPoller([this](NetLockstep& net) { return StallPoll(net); });
    else
        NetLockstep::SetStallPoller(nullptr);
    for (Machine& m : machines_) m.nextPoll = m.phase + kNsPerMs;
    for (;;) {
        // The machine whose next pass comes first: a frame's, or (the host's) a poll between.
        int next = -1;
        int64_t when = 0;
        bool poll = false;
        for (int i = 0; i < static_cast<int>(machines_.size()); ++i) {
            Machine& m = machines_[static_cast<size_t>(i)];
            // A machine that has used its ticks is passed over; the loop ends when none is left.
            if (m.tick >= config_.ticks) continue;
            const int64_t t = FrameTime(m.phase, m.tick);
            // Frames at the same instant go to the lower index, which keeps the order fixed.
            if (next < 0 || t < when) {
                next = i;
                when = t;
                poll = false;
            }
            // The host comes first in the loop, so a later machine can still displace its poll.
            // With the host's frame at 16 ms and its poll at 9, a remote frame at 12 waits, while
            // one at 8 goes first.
            if (i == 0 && config_.hostPolls && m.nextPoll < t && m.nextPoll < when) {
                next = i;
                when = m.nextPoll;
                poll = true;
            }
        }
        if (next < 0) break;
        Machine& m = machines_[static_cast<size_t>(next)];
        if (poll) {
            m.now = when;
            m.nextPoll += kNsPerMs;
            Poll(m, next);
            continue;
        }
        // The pass runs a random bit after its nominal time, but machines are chosen by the
        // nominal one.
        m.now = when + static_cast<int64_t>(draws_.Uniform() * config_.passLateMs * kNsPerMs);
        Tick(m, next);
        ++m.tick;
        // Skips polls that the frame's pass has overtaken: if it ended at 20.3 ms and the next
        // poll was due at 17, that moves to 21.3.
        m.nextPoll = std::max(m.nextPoll, m.now + kNsPerMs);
    }
    NetLockstep::ResetStallPoller();
    for (Machine& m : machines_) {
        m.figures.stall = m.net->stallFigures();
        result_.peers.push_back(m.figures);
    }
    const std::vector<uint64_t>& first = machines_.front().stepWords;
    for (const Machine& m : machines_) {
        // Machines may end with different numbers of steps, so only the common part is compared:
        // 500 against 498 checks the first 498.
        const size_t n = std::min(first.size(), m.stepWords.size());
        if (!std::equal(first.begin(), first.begin() + static_cast<std::ptrdiff_t>(n), m.stepWords.begin()))
            result_.agree = false;
    }
    NetSession::GetInstance()->Close();
    return result_;
}

}  // namespace

double Peer::KBytesPerSecondOnTheWire(uint32_t ticks) const
{
    const double seconds = ticks / 60.0;
    // 28 bytes per datagram are the IPv4 and UDP headers. Over 60 ticks, 60 datagrams of 100 bytes
    // make 7680 bytes in one second, or 7.68.
    return seconds > 0 ? (static_cast<double>(sentBytes) + 28.0 * static_cast<double>(sentDatagrams)) / seconds / 1000.0
                       : 0.0;
}

double Result::WorstStalledShare() const
{
    double w = 0.0;
    for (const Peer& p : peers) w = std::max(w, p.StalledShare());
    return w;
}

uint32_t Result::WorstWait() const
{
    uint32_t w = 0;
    for (const Peer& p : peers) w = std::max(w, p.stall.worstWait);
    return w;
}

// The largest of the peers' own medians, not a median over all waits: 2, 3 and 5 give 5.
uint32_t Result::MedianWait() const
{
    uint32_t w = 0;
    for (const Peer& p : peers) w = std::max(w, p.stall.MedianWait());
    return w;
}

double LinkDraws::Uniform()
{
    // splitmix64: the model's own generator, apart from the game's.
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 53 bits, scaled by 2 to the power of -53, give a value from 0 up to but not
    // including 1.
    return static_cast<double>(z >> 11) * (1.0 / 9007199254740992.0);
}

Draw LinkDraws::Next(const Link& link)
{
    Draw d;
    // A single draw picks the fate from ranges laid end to end. With 2 percent loss, 1 duplicate
    // and 5 slow, 1.5 is lost, 2.5 duplicated, 6 slowed and 8 ordinary.
    const double r = Uniform() * 100.0;
    // Spreads evenly around the delay: 30 ms with a jitter of 10 gives 20 to 40. It is drawn for
    // lost datagrams too, so each call uses two numbers.
    const double ordinary = link.delayMs + (Uniform() * 2.0 - 1.0) * link.jitterMs;
    d.delayMs = std::max(0.0, ordinary);
    if (r < link.lossPercent) {
        d.lost = true;
    } else if (r < link.lossPercent + link.duplicatePercent) {
        d.duplicated = true;
        // The original keeps its ordinary delay and only the copy takes the slow path.
        d.copyDelayMs = link.slowMs;
    } else if (r < link.lossPercent + link.duplicatePercent + link.slowPercent) {
        d.slowed = true;
        // Replaces the ordinary delay, so datagrams sent later can overtake this one.
        d.delayMs = link.slowMs;
    }
    return d;
}

// Each call builds a new model, but the game settings and the session are shared by the process,
// so runs must follow one another. The settings Build writes stay in place afterwards.
Result Run(const Config& config)
{
    Model model(config);
    return model.Run();
}

}  // namespace lockstep_model
