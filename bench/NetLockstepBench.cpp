// The lockstep's cost per simulation pass on a host with three remote players: the three members'
// input messages taken, the own input logged, the log assembled, the step read for four seats and
// the all-lines message built for the members; once without sockets (the lockstep's own work)
// and once over loopback sockets (with the transport's system calls).
#include <benchmark/benchmark.h>

#include <memory>

#include "net/NetPacketMaker.h"
#include "net/NetSession.h"
#include "net/WinSockUDP.h"
#include "netplay/NetLockstep.h"
#include "platform/GameRandom.h"
#include "platform/GameSetting.h"

namespace {

void Settings()
{
    GameSetting* gs = GameSetting::GetInstance();
    gs->progress = AthleticProgress::Fresh();
    gs->progress.inputDelay = 5;
    gs->humanPlayers = 4;
    gs->seatOrder = {0, 1, 2, 3};
}

NetMemberEntry Member(uint32_t id, NetAddress at)
{
    NetMemberEntry e;
    e.address = at;
    e.inUse = 1;
    e.joined = 1;
    e.memberId = id;
    return e;
}

// The scene started: every member reported ready.
void Start(NetLockstep& net, const std::vector<NetAddress>& members)
{
    net.Load();
    for (const NetAddress& m : members) {
        uint8_t buf[NetPacketMaker::kBufferSize] = {};
        auto p = std::make_unique<NetPacket>(buf, static_cast<size_t>(NetPacketMaker::MakeKind(buf, PACKET_STYLE_SCENE_READY)));
        p->peer = m;
        net.Take(p);
    }
    net.WaitTick();
}

constexpr uint32_t kSceneFrames = 20000;  // one long scene; a new one starts afresh after it

// The members' kind 1 payloads for their line up to each frame, made before the timing (the
// members' own work): payload f holds frames f down to f - 9.
const std::vector<std::vector<uint8_t>>& MemberInputs()
{
    static const std::vector<std::vector<uint8_t>> all = [] {
        std::vector<std::vector<uint8_t>> v(kSceneFrames + 16);
        for (uint32_t newest = 0; newest < v.size(); ++newest) {
            InputRecord recs[10];
            for (uint32_t i = 0; i < 10 && i < newest; ++i) recs[i] = InputRecord::FromWord(newest - i, 0x11);
            uint8_t buf[NetPacketMaker::kBufferSize] = {};
            const int n = NetPacketMaker::MakeInput(buf, recs, 10);
            v[newest].assign(buf, buf + n);
        }
        return v;
    }();
    return all;
}

// A member's kind 1 for its line up to `newest`, as the transport hands it over.
std::unique_ptr<NetPacket> InputFrom(NetAddress from, uint32_t newest)
{
    const std::vector<uint8_t>& payload = MemberInputs()[newest];
    auto p = std::make_unique<NetPacket>(payload.data(), payload.size());
    p->peer = from;
    return p;
}

void BM_LockstepPassHostFourLines(benchmark::State& state)
{
    Settings();
    NetSession* session = NetSession::GetInstance();
    session->Close();
    auto host = std::make_unique<WinSockUDPHost>();  // no socket: the messages are built, not sent
    for (uint32_t id = 1; id <= 3; ++id) host->members.push_back(Member(id, NetAddress::Loopback(static_cast<uint16_t>(9000 + id))));
    session->Attach(std::move(host));
    GameRandom::Seed(1);

    NetLockstep::Options o;
    o.role = NetLockstep::Role::Host;
    o.hostScene = 22;
    std::vector<NetAddress> at;
    for (uint32_t id = 1; id <= 3; ++id) at.push_back(NetAddress::Loopback(static_cast<uint16_t>(9000 + id)));
    auto net = std::make_unique<NetLockstep>(o);
    Start(*net, at);
    std::array<uint16_t, 4> words{};
    uint64_t steps = 0;
    for (auto _ : state) {
        // The members run delay + 1 frames ahead of the host's step, as they do in play.
        const uint32_t theirs = net->simFrame() + 6;
        for (uint32_t id = 1; id <= 3; ++id) {
            auto p = InputFrom(NetAddress::Loopback(static_cast<uint16_t>(9000 + id)), theirs);
            net->Take(p);
        }
        steps += net->Step(0x21, words) ? 1 : 0;
        net->SendFrame();
        benchmark::DoNotOptimize(words);
        if (net->simFrame() > kSceneFrames) {  // one scene's length; a new scene starts afresh
            state.PauseTiming();
            net = std::make_unique<NetLockstep>(o);
            Start(*net, at);
            state.ResumeTiming();
        }
    }
    state.counters["steps/pass"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kAvgIterations);
    session->Close();
}
BENCHMARK(BM_LockstepPassHostFourLines);

// The same pass with the host's socket on loopback: three members' datagrams received, and the
// all-lines message sent to each of them.
void BM_LockstepPassHostOverLoopback(benchmark::State& state)
{
    Settings();
    NetSession* session = NetSession::GetInstance();
    session->Close();
    auto host = std::make_unique<WinSockUDPHost>();
    host->port = 0;
    session->Attach(std::move(host));
    if (session->Start() != 0) {
        state.SkipWithError("no loopback socket");
        return;
    }
    WinSockUDP* ep = session->endpoint();
    const NetAddress hostAt = NetAddress::Loopback(ep->sock()->LocalAddress().port);
    std::vector<std::unique_ptr<WinSockUDPSocket>> members;
    std::vector<NetAddress> at;
    for (uint32_t id = 1; id <= 3; ++id) {
        auto s = std::make_unique<WinSockUDPSocket>(0);
        s->Create();
        s->BindTo(NetAddress::Loopback(0));
        s->SetNonBlocking(true);
        at.push_back(NetAddress::Loopback(s->LocalAddress().port));
        ep->members.push_back(Member(id, at.back()));
        members.push_back(std::move(s));
    }
    NetLockstep::Options o;
    o.role = NetLockstep::Role::Host;
    o.hostScene = 22;
    auto net = std::make_unique<NetLockstep>(o);
    Start(*net, at);
    std::array<uint16_t, 4> words{};
    uint64_t steps = 0;
    for (auto _ : state) {
        const uint32_t theirs = net->simFrame() + 6;
        state.PauseTiming();
        for (auto& m : members) {
            auto p = InputFrom({}, theirs);
            p->peer = hostAt;
            m->PushSendPacket(std::move(p));
            m->SendQueue();
            while (m->RecvQueue(nullptr) == 1) {}
            while (m->PopRecvPacket()) {}
        }
        state.ResumeTiming();
        NetLockstep::RecvAll();
        net->Receive();
        steps += net->Step(0x21, words) ? 1 : 0;
        net->SendFrame();
        benchmark::DoNotOptimize(words);
        if (net->simFrame() > kSceneFrames) {
            state.PauseTiming();
            net = std::make_unique<NetLockstep>(o);
            Start(*net, at);
            state.ResumeTiming();
        }
    }
    state.counters["steps/pass"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kAvgIterations);
    session->Close();
}
BENCHMARK(BM_LockstepPassHostOverLoopback);

}  // namespace
