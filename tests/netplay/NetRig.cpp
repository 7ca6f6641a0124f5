// A machine under test on the network session and fake peers beside it, all on 127.0.0.1: the
// peers send and read raw messages, the session's endpoint is the real one.
#include "netplay/NetRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <set>
#include <thread>

#include "frame/GameClock.h"
#include "frame/PartControlClass.h"
#include "app/SceneFactory.h"
#include "net/NetMessages.h"
#include "net/NetPacketMaker.h"
#include "net/NetSession.h"
#include "net/WinSockUDP.h"
#include "netplay/NetLockstep.h"
#include "netplay/NetSceneFrame.h"
#include "platform/DInputData.h"
#include "platform/DikScancode.h"
#include "platform/GameSetting.h"
#include "platform/RenderClass.h"

// Drives one real scene pass by pass against a scripted peer in the same thread, with a fake time
// that moves 17 ms a pass. A runner first opens the session as host or client and then creates the
// scene; after a Run that does not end the scene, the fake side reads what was sent and answers
// from the scene's own lockstep counters. Settings, clock and pad hook are process-wide, so
// SetUpSettings and UseFakeClock(true) belong before a run. The two BriefLobby functions differ:
// each plays one side of a lobby start in real time, up to a deadline.
FakePeer::FakePeer()
{
    EXPECT_TRUE(sock_.Create());
    EXPECT_TRUE(sock_.BindTo(NetAddress::Loopback(0)));
    EXPECT_TRUE(sock_.SetNonBlocking(true));
}

// The packet carries its destination in `peer`, the same field that names the sender on a received
// one, so a test can answer with p->peer. The queue is flushed at once: the message is on its way
// before the scene's next pass.
void FakePeer::Send(const uint8_t* payload, int n, NetAddress to)
{
    auto p = std::make_unique<NetPacket>(payload, static_cast<size_t>(n));
    p->peer = to;
    sock_.PushSendPacket(std::move(p));
    sock_.SendQueue();
}

void FakePeer::SendKind(uint8_t kind, NetAddress to)
{
    uint8_t buf[NetPacketMaker::kBufferSize] = {};
    Send(buf, NetPacketMaker::MakeKind(buf, kind), to);
}

void FakePeer::SendInput(uint32_t newest, uint16_t word, NetAddress to)
{
    InputRecord recs[10];
    // Frames count from 1, and the test keeps the unsigned subtraction from wrapping: newest 3
    // fills frames 3, 2 and 1 and leaves the other seven records default.
    for (uint32_t i = 0; i < 10; ++i)
        if (newest > i) recs[i] = InputRecord::FromWord(newest - i, word);
    uint8_t buf[NetPacketMaker::kBufferSize] = {};
    Send(buf, NetPacketMaker::MakeInput(buf, recs, 10), to);
}

void FakePeer::SendInputAll(const uint32_t newest[4], uint16_t word, NetAddress to)
{
    // Four lines of ten, line l starting at l * 10. A line whose newest is 0 stays wholly default,
    // so a test can leave one seat without input.
    InputRecord recs[40];
    for (int l = 0; l < 4; ++l)
        for (uint32_t i = 0; i < 10; ++i)
            if (newest[l] > i) recs[l * 10 + static_cast<int>(i)] = InputRecord::FromWord(newest[l] - i, word);
    uint8_t buf[NetPacketMaker::kBufferSize] = {};
    Send(buf, NetPacketMaker::MakeInputAll(buf, recs, 4, 10), to);
}

// The same bytes go out `copies` times, as separate datagrams; a receiver may therefore see the
// seed more than once.
void FakePeer::SendSeed(uint16_t seed, NetAddress to, int copies)
{
    uint8_t buf[NetPacketMaker::kBufferSize] = {};
    const int n = NetPacketMaker::MakeSceneStart(buf, seed);
    for (int i = 0; i < copies; ++i) Send(buf, n, to);
}

std::vector<std::unique_ptr<NetPacket>> FakePeer::Drain()
{
    // The non-blocking socket ends this loop when nothing is waiting; the cap of 1000 keeps a
    // steady stream of packets from holding the test here.
    for (int i = 0; i < 1000 && sock_.RecvQueue(nullptr) == 1; ++i) {}
    std::vector<std::unique_ptr<NetPacket>> out;
    while (auto p = sock_.PopRecvPacket()) out.push_back(std::move(p));
    return out;
}

std::vector<int> FakePeer::DrainKinds()
{
    std::vector<int> kinds;
    for (const auto& p : Drain()) kinds.push_back(NetPacketMaker::GetKind(*p));
    return kinds;
}

namespace net_rig {

// Seats always add up to four, so humans must be 0 to 4: with 2 humans there are 2 computer seats,
// while 5 would wrap in the unsigned cast. The runners read inputDelay from here when they start.
void SetUpSettings(uint32_t delay, uint16_t humans)
{
    GameSetting* gs = GameSetting::GetInstance();
    gs->progress = AthleticProgress::Fresh();
    gs->progress.inputDelay = delay;
    gs->progress.seed = 0x1234;
    gs->humanPlayers = humans;
    gs->cpuPlayers = static_cast<uint16_t>(4 - humans);
    gs->seatOrder = {0, 1, 2, 3};
}

// Port 0 lets the system choose a free port, which SessionAddress then reports. A failed ASSERT
// leaves only this function, so the caller goes on with whatever session there is.
void OpenHost()
{
    NetSession* s = NetSession::GetInstance();
    s->Close();
    auto host = std::make_unique<WinSockUDPHost>();
    host->port = 0;
    ASSERT_TRUE(s->Attach(std::move(host)));
    ASSERT_EQ(s->Start(), 0);
    s->memberId = 0;
}

// Call it after OpenHost, whose endpoint holds the list. The entry is written in as already
// joined, without the login exchange, and CountMembers must follow the push because the list was
// changed directly.
void AddMember(const FakePeer& peer, uint32_t memberId)
{
    NetMemberEntry e;
    e.address = peer.address();
    e.inUse = 1;
    e.joined = 1;
    e.memberId = memberId;
    WinSockUDP* ep = NetSession::GetInstance()->endpoint();
    ep->members.push_back(e);
    ep->CountMembers();
}

void OpenClient(const FakePeer& host, uint16_t memberId)
{
    NetSession* s = NetSession::GetInstance();
    s->Close();
    ASSERT_TRUE(s->Attach(std::make_unique<WinSockUDP>()));
    ASSERT_EQ(s->Start(), 0);
    s->endpoint()->AddHost(host.address(), {}, 0);
    s->endpoint()->members.front().joined = 1;
    s->memberId = memberId;
}

NetAddress SessionAddress()
{
    // Only the port is taken from the socket; the address is always loopback, whatever local
    // address the socket reports.
    return NetAddress::Loopback(NetSession::GetInstance()->endpoint()->sock()->LocalAddress().port);
}

void CloseSession() { NetSession::GetInstance()->Close(); }

// Returns true once all the members have acknowledged the start, false if the deadline comes
// first. The session must be open already, since its endpoint is used without a check; with 0
// members it returns true at once.
bool BriefLobbyHost(int members, uint32_t delay, std::chrono::steady_clock::time_point deadline)
{
    NetSession* session = NetSession::GetInstance();
    WinSockUDP* ep = session->endpoint();
    // A set of ids, because the start is repeated and one member may acknowledge it several times:
    // two acks from member 1 still count once.
    std::set<uint32_t> acked;
    while (std::chrono::steady_clock::now() < deadline && static_cast<int>(acked.size()) < members) {
        session->RecvAll();
        while (auto p = ep->sock()->PopRecvPacket()) {
            uint8_t buf[NetPacketMaker::kBufferSize] = {};
            const uint8_t kind = NetPacketMaker::GetKind(*p);
            if (kind == PACKET_STYLE_LOGIN) {
                const int r = ep->AddMember(*p);
                // A refused login (negative result) gets no answer. A repeated one that is
                // accepted is answered again, so a lost LoginOk is made good by the member's next
                // login.
                if (NetMemberEntry* m = r >= 0 ? ep->FindMember(p->peer) : nullptr) {
                    m->joined = 1;
                    ep->SendTo(p->peer, buf, NetPacketMaker::MakeLoginOk(buf, static_cast<uint16_t>(m->memberId)));
                }
            } else if (kind == PACKET_STYLE_START_ACK) {
                if (const NetMemberEntry* m = ep->FindMember(p->peer)) acked.insert(m->memberId);
            }
            ep->ReleasePacket(p);
        }
        // Sent anew each pass until the acks are complete, which covers a start lost on the way.
        // `players` counts the host too: 2 members give 3.
        if (ep->JoinedMembers() == members) {
            uint8_t buf[NetPacketMaker::kBufferSize] = {};
            net::LobbyStart start;
            start.inputDelay = delay;
            start.players = static_cast<uint32_t>(members + 1);
            ep->SendToMembers(buf, NetPacketMaker::MakeLobbyStart(buf, start));
        }
        session->Send();
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    return static_cast<int>(acked.size()) == members;
}

// Logs in, takes an id and waits for the start, acknowledging it. memberId 0 means "no id yet", so
// it must be 0 on entry for a login to be sent.
bool BriefLobbyMember(std::chrono::steady_clock::time_point deadline)
{
    NetSession* session = NetSession::GetInstance();
    WinSockUDP* ep = session->endpoint();
    bool started = false;
    while (std::chrono::steady_clock::now() < deadline && !started) {
        session->RecvAll();
        while (auto p = ep->sock()->PopRecvPacket()) {
            uint8_t buf[NetPacketMaker::kBufferSize] = {};
            uint16_t id = 0;
            net::LobbyStart start;
            // What comes after the start in the same pass is the lobby's last frames.
            if (started) {
                ep->ReleasePacket(p);
                continue;
            }
            // Only the first valid id is taken; a second LoginOk, caused by a repeated login,
            // falls through because memberId is no longer 0.
            if (NetPacketMaker::ReadLoginOk(*p, nullptr, &id) && id >= 1 && id <= 3 && session->memberId == 0) {
                session->memberId = id;
                ep->members.front().joined = 1;
            } else if (session->memberId != 0 && NetPacketMaker::ReadLobbyStart(*p, nullptr, &start)) {
                GameSetting* gs = GameSetting::GetInstance();
                gs->progress.inputDelay = start.inputDelay;
                gs->humanPlayers = static_cast<uint16_t>(start.players & 0xFF);
                for (int i = 0; i < 4; ++i) gs->seatOrder[i] = static_cast<uint16_t>(start.seatOrder[i]);
                ep->SendToMembers(buf, NetPacketMaker::MakeKind(buf, PACKET_STYLE_START_ACK));
                started = true;
            }
            ep->ReleasePacket(p);
        }
        if (session->memberId == 0) {
            uint8_t buf[NetPacketMaker::kBufferSize] = {};
            ep->SendToMembers(buf, NetPacketMaker::MakeLogin(buf, NetPacketMaker::MakeName(u"M", 12), 1, PACKET_STYLE_LOGIN,
                                                             net::kProtocolVersion));
        }
        // Runs in the last pass too, after the ack has been handed to the endpoint; only the sleep
        // is skipped then.
        session->Send();
        if (!started) std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    return started;
}

namespace {
std::atomic<uint32_t> g_now{7000};
uint32_t FakeNow() { return g_now.load(); }
// A wait moves the fake time on instead of blocking, so code that sleeps until a later time gets
// there at once.
void FakeSleep(uint32_t ms) { g_now += ms; }
}  // namespace

void Tick() { g_now += 17; }

void DrawOff(bool off)
{
    RenderClass::GetInstance()->SetDiscardDraws(off);
    // The plus turns the lambda into a plain function pointer, without which the two branches
    // would have no common type. Null puts the normal present back.
    PartControlClass::SetPresentForTest(off ? +[] { return 0; } : nullptr);
}

void UseFakeClock(bool on)
{
    if (on) GameClock::SetForTest(FakeNow, FakeSleep);
    else GameClock::SetForTest(nullptr, nullptr);
}

// Plays a host scene with one remote member. `onPass` runs before the scene's pass, so what it
// changes is seen in that same pass. `passes` is the zero-based index of the pass that left, or
// maxPasses if none did. The session stays open afterwards.
HostRun RunHostScene(int sceneId, const std::function<NetLockstep*(PartControlClass*)>& netOf,
                     const std::function<uint16_t(uint32_t)>& memberWord, int maxPasses,
                     const std::function<void(int pass)>& onPass)
{
    HostRun run;
    FakePeer m1;
    OpenHost();
    AddMember(m1, 1);
    std::unique_ptr<PartControlClass> scene(CreateScene(sceneId));
    NetLockstep* net = scene ? netOf(scene.get()) : nullptr;
    EXPECT_NE(net, nullptr) << "scene " << sceneId;
    if (!net) return run;
    uint32_t sent = 0;
    const uint32_t lead = GameSetting::GetInstance()->progress.inputDelay + 1;
    for (run.passes = 0; run.passes < maxPasses; ++run.passes) {
        g_now += 17;
        if (onPass) onPass(run.passes);
        run.result = scene->Run();
        run.steps = net->simFrame();
        if (run.result != 0) break;
        m1.SendKind(PACKET_STYLE_SCENE_READY, SessionAddress());
        // The member's own line runs the delay ahead of the host's assembled frames.
        while (sent < net->log().lastAssembled() + lead) {
            // One packet a frame, in rising order, because SendInput puts a single word on all ten
            // records: each frame is first sent as the newest, with its own word. With delay 3 and
            // frame 10 assembled, this goes on to frame 14.
            ++sent;
            m1.SendInput(sent, memberWord(sent), SessionAddress());
        }
        m1.Drain();
    }
    return run;
}

WatchRun WatchUntilTheHostLeaves(int sceneId, const std::function<NetLockstep*(PartControlClass*)>& netOf,
                                 uint32_t lastFrame, int maxPasses)
{
    WatchRun run;
    FakePeer host;
    OpenClient(host, 0);
    std::unique_ptr<PartControlClass> scene(CreateScene(sceneId));
    NetLockstep* net = scene ? netOf(scene.get()) : nullptr;
    EXPECT_NE(net, nullptr) << "scene " << sceneId;
    if (net) {
        for (; run.passes < maxPasses && run.result == 0; ++run.passes) {
            g_now += 17;
            run.result = scene->Run();
            // Keeps the highest step seen, so a counter that reads lower on the leaving pass does
            // not spoil the result.
            run.steps = std::max(run.steps, net->simFrame());
            for (const auto& p : host.Drain()) {
                if (NetPacketMaker::GetKind(*p) != PACKET_STYLE_WATCH_SYNC) continue;
                net::WatchSync m;
                EXPECT_TRUE(NetPacketMaker::ReadWatchSync(*p, nullptr, &m));
                // With lastFrame 40 and a reach of 7, a request at frame 30 gets inputs up to 37
                // and one at 38 gets up to 40; from 39 on the spectator has what it needs, and
                // each request is answered with a mismatch.
                if (m.frame + 1 < lastFrame) {
                    const uint32_t upTo = std::min(m.frame + NetLockstep::kWatchReach, lastFrame);
                    const uint32_t newest[4] = {upTo, upTo, upTo, upTo};
                    host.SendInputAll(newest, 0, p->peer);
                } else {
                    host.SendKind(PACKET_STYLE_SCENE_MISMATCH, p->peer);
                    ++run.mismatches;
                }
            }
        }
    }
    // The scene goes before the session it was using is closed.
    scene.reset();
    CloseSession();
    return run;
}

void HoldWord(uint16_t word)
{
    static constexpr int kCodes[9] = {200, 208, 203, 205, 44, 45, 46, 47, 48};
    DInputData* in = DInputData::GetInstance();
    // All nine keys are set, not just the pressed ones, so a word replaces the one before and 0
    // releases everything. Bit b belongs to kCodes[b]: word 16 is bit 4 and presses code 44 alone.
    for (int b = 0; b < 9; ++b) in->OnKey(dik::ToScancode(kCodes[b]), (word >> b) & 1);
    in->Snapshot();
}

namespace {

// Ten records of one line, newest first, from `newest` down, each with its frame's word.
void FillLine(InputRecord* out, uint32_t newest, const std::function<uint16_t(uint32_t)>& word)
{
    for (uint32_t i = 0; i < 10; ++i)
        out[i] = newest > i ? InputRecord::FromWord(newest - i, word(newest - i)) : InputRecord{};
}

// Runs the scene pass by pass, this machine's word for each input frame taken in its place of the
// controller; after each pass, `serve` plays the fake side.
ScenePlayed Play(int sceneId, const ScenePlay& play, const std::function<uint16_t(uint32_t)>& ownWord,
                 const std::function<bool(NetLockstep&)>& serve)
{
    ScenePlayed out;
    std::unique_ptr<PartControlClass> scene(CreateScene(sceneId));
    NetLockstep* net = scene ? play.netOf(scene.get()) : nullptr;
    EXPECT_NE(net, nullptr) << "scene " << sceneId;
    if (!net) return out;
    // The own word of each input frame, however many steps a pass takes.
    net_scene::SetOwnPadForTest([net, &ownWord] { return ownWord(net->inputFrame()); });
    for (out.passes = 0; out.passes < play.maxPasses; ++out.passes) {
        g_now += 17;
        const uint32_t before = net->simFrame();
        out.result = scene->Run();
        out.steps = net->simFrame();
        if (out.result != 0) break;  // the leaving pass may already write the next scene's state
        // Recorded only when the step has moved, so no step appears twice; a pass of several steps
        // leaves just its last one.
        if (out.steps != before && play.hashOf) out.states.emplace_back(out.steps, play.hashOf(scene.get()));
        // With silentAfter 40 the peer still answers after step 39 and no longer from step 40; 0
        // means it never falls silent.
        if (play.silentAfter == 0 || out.steps < play.silentAfter) serve(*net);
    }
    // The hook refers to this call's scene and to the caller's word function, so it must be
    // cleared before either is gone.
    net_scene::SetOwnPadForTest({});
    // The seed is handed back so that a client run can be given the host's and its states compared
    // step by step.
    out.seed = GameSetting::GetInstance()->progress.prevSeed;
    return out;
}

}  // namespace

ScenePlayed PlayAsHost(int sceneId, const ScenePlay& play)
{
    FakePeer m1;
    OpenHost();
    AddMember(m1, 1);
    uint32_t sent = 0;
    const uint32_t lead = GameSetting::GetInstance()->progress.inputDelay + 1;
    return Play(sceneId, play, play.hostWord, [&](NetLockstep& net) {
        m1.SendKind(PACKET_STYLE_SCENE_READY, SessionAddress());
        // The member's own line runs the delay ahead of the host's assembled frames.
        if (sent < net.log().lastAssembled() + lead) {
            // Jumps straight to the newest frame, as FillLine gives each of the ten records its
            // own word. With delay 3 and nothing assembled, the first packet holds frames 4 to 1
            // and six empty records.
            sent = net.log().lastAssembled() + lead;
            InputRecord recs[10];
            FillLine(recs, sent, play.memberWord);
            uint8_t buf[NetPacketMaker::kBufferSize] = {};
            m1.Send(buf, NetPacketMaker::MakeInput(buf, recs, 10), SessionAddress());
        }
        m1.Drain();
        return true;
    });
}

// Unlike PlayAsHost, the fake side sends its inputs every pass even when no frame is new, and it
// must first learn the client's address from a packet and give it the seed.
ScenePlayed PlayAsClient(int sceneId, const ScenePlay& play)
{
    FakePeer host;
    OpenClient(host, 1);
    const uint32_t lead = GameSetting::GetInstance()->progress.inputDelay + 1;
    auto neutral = [](uint32_t) -> uint16_t { return 0; };
    std::optional<NetAddress> client;
    return Play(sceneId, play, play.memberWord, [&](NetLockstep& net) {
        for (const auto& p : host.Drain()) {
            client = p->peer;
            if (NetPacketMaker::GetKind(*p) == PACKET_STYLE_SCENE_READY) host.SendSeed(play.seed, p->peer);
        }
        if (!net.seeded() || !client) return true;
        // The host sends only frames it has assembled: never beyond the member's own input (which
        // the member reads back from the host like every other line).
        const uint32_t newest = std::min(net.log().lastAssembled() + lead, net.ownNewestFrame());
        // With no own input yet, all forty records would be empty.
        if (newest == 0) return true;
        InputRecord all[40];
        FillLine(all, newest, play.hostWord);
        FillLine(all + 10, newest, play.memberWord);
        FillLine(all + 20, newest, neutral);
        FillLine(all + 30, newest, neutral);
        uint8_t buf[NetPacketMaker::kBufferSize] = {};
        host.Send(buf, NetPacketMaker::MakeInputAll(buf, all, 4, 10), *client);
        return true;
    });
}

}  // namespace net_rig
