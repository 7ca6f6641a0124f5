// The network side of one networked scene: its start handshake, the lockstep step with the input
// delay, and what the scene's role (host, remote player or spectator) sends and takes each tick.
#include "netplay/NetLockstep.h"

#include <algorithm>
#include <memory>

#include "frame/FrameTimer.h"
#include "frame/GameClock.h"
#include "net/NetPacketMaker.h"
#include "net/NetSession.h"
#include "net/WinSockUDP.h"
#include "netplay/NetSceneFrame.h"
#include "platform/ErrorReport.h"
#include "platform/GameRandom.h"
#include "platform/GameSetting.h"
#include "platform/InputDelay.h"

namespace {

constexpr int kLines = InputLog::kLines;
constexpr int kRecords = net::kRecordsPerLine;

WinSockUDP* Endpoint() { return NetSession::GetInstance()->endpoint(); }

NetLockstep::Counters g_counters;
NetLockstep::StepObserver g_stepObserver;
int g_liveScenes = 0;  // game thread

// The game's poll of a stalled step: a millisecond's sleep of the frame timer, then the socket.
bool PollOnTheFrameTimer(NetLockstep& net)
{
    FrameTimer* timer = FrameTimer::GetInstance();
    // A millisecond of the frame is kept for the pass that the step belongs to.
    if (timer->MsToNextFrame() < static_cast<float>(2 * NetLockstep::kPollMs)) return false;
    timer->Sleep(NetLockstep::kPollMs);
    if (!NetLockstep::RecvAll()) return false;
    net.Receive();
    return true;
}

NetLockstep::StallPoller& Poller()
{
    static NetLockstep::StallPoller poller = PollOnTheFrameTimer;
    return poller;
}

}  // namespace

NetLockstep::NetLockstep(const Options& options) : options_(options)
{
    // A spectator's generator holds the scene's seed already (the junction put it there).
    seeded_ = options_.role == Role::Watch;
    // The scene's passes poll the socket between frames: an input that arrives early in a frame
    // is taken (and, on the host, passed on) then, not at the next frame.
    if (g_liveScenes++ == 0) FrameTimer::GetInstance()->SetPollSlice(kPollMs);
}

NetLockstep::~NetLockstep()
{
    if (--g_liveScenes == 0) FrameTimer::GetInstance()->SetPollSlice(0);
}

void NetLockstep::SetStallPoller(StallPoller poller) { Poller() = std::move(poller); }

void NetLockstep::ResetStallPoller() { Poller() = PollOnTheFrameTimer; }

void NetLockstep::Load()
{
    GameSetting* gs = GameSetting::GetInstance();
    ready_ = {1, 0, 0, 0};
    if (options_.seatMapFromOrder) {
        std::array<int32_t, kLines> map{};
        for (int i = 0; i < kLines; ++i) map[i] = gs->seatOrder[i];
        log_.SetSeatMap(map);
    }
    if (options_.renewSeeds) {
        gs->progress.prevSeed = gs->progress.seed;
        gs->progress.seed = static_cast<uint16_t>(GameClock::NowMs() & 0xFFFF);
    }
    // The seed the scene starts on, which the spectator's junction passes on to its load.
    if (entrySetup_) entrySetup_->seed = gs->progress.prevSeed;
    waiting_ = true;
}

void NetLockstep::SetSetupBuilder(const SetupBuilder& builder)
{
    entrySetup_.reset();
    if (builder && options_.role == Role::Host) entrySetup_ = builder();
}

uint32_t NetLockstep::Delay() const
{
    // The lobby agrees on it; a record that holds anything else is held inside the range, so that
    // a line never outruns the history.
    return InputDelay::Clamp(GameSetting::GetInstance()->progress.inputDelay);
}

uint32_t NetLockstep::WatchMargin() const
{
    // The host's answers reach at most kWatchReach frames beyond the spectator's step: a larger
    // margin would never be met.
    return std::min(Delay(), kWatchReach);
}

int NetLockstep::OwnLine() const
{
    const uint16_t id = NetSession::GetInstance()->memberId;
    if (id >= kLines) return 0;
    const uint16_t line = GameSetting::GetInstance()->progress.seatOfMember[id];
    return line < kLines ? line : id;
}

int NetLockstep::MembersTakingPart(const WinSockUDP& endpoint)
{
    return 1 + std::min(endpoint.JoinedMembers(), 3);
}

NetLockstep::Counters NetLockstep::counters() { return g_counters; }

void NetLockstep::SetStepObserver(StepObserver observer) { g_stepObserver = std::move(observer); }

bool NetLockstep::RecvAll() { return NetSession::GetInstance()->RecvAll() == 0; }

bool NetLockstep::TakeCatchUp()
{
    bool c = catchUp_;
    catchUp_ = false;
    return c;
}

void NetLockstep::Leave(int scene, const char16_t* text)
{
    if (exitScene_ != 0) return;
    exitScene_ = scene;
    if (text) ErrorReport::Show(text);
}

// ---------------------------------------------------------------- start handshake

bool NetLockstep::WaitTick()
{
    WinSockUDP* ep = Endpoint();
    bool start = false;
    if (ep) {
        switch (options_.role) {
        case Role::Host: {
            const int wanted = MembersTakingPart(*ep);
            const int have = static_cast<int>(std::count_if(ready_.begin(), ready_.end(), [](uint8_t r) { return r != 0; }));
            if (have >= wanted) {
                GameRandom::Seed(GameSetting::GetInstance()->progress.prevSeed);
                seeded_ = true;
                start = true;
            }
            break;
        }
        case Role::Client: {
            uint8_t buf[NetPacketMaker::kBufferSize] = {};
            ep->SendToMembers(buf, NetPacketMaker::MakeKind(buf, PACKET_STYLE_SCENE_READY));
            start = true;
            break;
        }
        case Role::Watch:
            if (options_.watchSeedsAtStart) GameRandom::Seed(GameSetting::GetInstance()->progress.prevSeed);
            start = true;
            break;
        }
    }
    TickSilence();
    NetSession::GetInstance()->Send();
    if (start) waiting_ = false;
    return start;
}

// ---------------------------------------------------------------- lockstep step

bool NetLockstep::Step(uint16_t ownWord, std::array<uint16_t, 4>& words)
{
    if (closing_) ++g_counters.closingTicks;
    sentEarly_ = false;
    const bool counted = simFrame_ >= 1;  // waits before the first step fill the delay
    LogOwn(ownWord);
    bool stepped = Advance(words, false);
    if (!stepped && counted && seeded_ && !closing_ && options_.role != Role::Watch && Poller()) {
        // The frame's messages leave on time, and the rest of the frame waits for the inputs.
        SendFrame();
        sentEarly_ = true;
        for (int i = 0; i < kMaxPolls && !stepped && exitScene_ == 0 && Poller()(*this); ++i)
            stepped = Advance(words, true);
    }
    if (counted) CountPass(stepped);
    if (!stepped) {
        ++g_counters.stalledTicks;
        return false;
    }
    ++g_counters.steps;
    if (g_stepObserver && !closing_) g_stepObserver(*this, words);
    return true;
}

void NetLockstep::LogOwn(uint16_t ownWord)
{
    loggedFrame_ = inputFrame_;
    if (options_.role == Role::Client) {
        PushOwn(InputRecord::FromWord(inputFrame_, ownWord));
    } else if (options_.role == Role::Host) {
        log_.PushHistory(InputRecord::FromWord(inputFrame_, ownWord), OwnLine());
        // Lines of member numbers that no joined entry carries get neutral records.
        const WinSockUDP* ep = Endpoint();
        const auto& seatOf = GameSetting::GetInstance()->progress.seatOfMember;
        for (uint32_t k = 1; k < kLines; ++k)
            if (!ep || !ep->IsJoinedMemberId(k))
                log_.PushHistory(InputRecord{inputFrame_, 0, 0}, seatOf[k] < kLines ? seatOf[k] : k);
    }
}

bool NetLockstep::Advance(std::array<uint16_t, 4>& words, bool retry)
{
    const uint32_t d = Delay();
    const uint32_t iBefore = inputFrame_;
    log_.Assemble();
    const uint32_t a = log_.lastAssembled();

    const bool withDelay = options_.role != Role::Watch || options_.watchUsesDelay;
    // The scene's first step waits for the delay's worth of frames, which puts the own inputs
    // that far ahead of the step; later stalls keep that lead and resume with the margin.
    const uint32_t margin = options_.role == Role::Watch ? WatchMargin() : simFrame_ == 0 ? d : kResumeMargin;
    bool run = false;
    if (withDelay) {
        if (a < simFrame_) stalled_ = 1;
        if (a >= simFrame_ + margin) stalled_ = 0;
        run = simFrame_ <= a && stalled_ == 0;
    } else {
        stalled_ = a < simFrame_ ? 1 : 0;
        run = a >= simFrame_;
    }
    // Nothing steps on a generator that does not hold the scene's seed yet.
    if (!seeded_) run = false;
    if (run) ++simFrame_;
    // The input frame moves on once a pass, past the frame the pass logged.
    if (inputFrame_ == loggedFrame_ && inputFrame_ <= simFrame_ + (withDelay ? d : 0)) ++inputFrame_;
    if (!run) return false;

    words = {0, 0, 0, 0};
    if (simFrame_ == 1) return true;  // the first step: neutral on every machine
    for (int seat = 0; seat < kLines; ++seat) {
        InputRecord r;
        if (!log_.GetInputs(&r, 1, seat, true, simFrame_ - 1, 0) || r.frame != simFrame_ - 1) {
            // Not there after all: the pass is undone and tried again later.
            --simFrame_;
            inputFrame_ = iBefore;
            words = {0, 0, 0, 0};
            return false;
        }
        words[seat] = r.Word();
    }
    return true;
}

void NetLockstep::CountPass(bool stepped)
{
    StallFigures& f = stallFigures_;
    ++f.passes;
    if (!stepped) {
        ++f.stalledPasses;
        ++currentWait_;
        return;
    }
    if (currentWait_ == 0) return;
    ++f.waits;
    f.worstWait = std::max(f.worstWait, currentWait_);
    ++f.waitLengths[std::min<size_t>(currentWait_, StallFigures::kBuckets - 1)];
    currentWait_ = 0;
}

uint32_t NetLockstep::StallFigures::MedianWait() const
{
    if (waits == 0) return 0;
    uint32_t seen = 0;
    for (size_t len = 0; len < kBuckets; ++len) {
        seen += waitLengths[len];
        if (seen * 2 >= waits) return static_cast<uint32_t>(len);
    }
    return static_cast<uint32_t>(kBuckets - 1);
}

void NetLockstep::PushOwn(const InputRecord& r)
{
    if (r.frame != ownHistory_[0].frame + 1) return;
    std::copy_backward(ownHistory_.begin(), ownHistory_.end() - 1, ownHistory_.end());
    ownHistory_[0] = r;
}

// ---------------------------------------------------------------- sending

void NetLockstep::SendInputsToMembers(WinSockUDP& ep)
{
    uint8_t buf[NetPacketMaker::kBufferSize] = {};
    InputRecord all[kLines * kRecords];
    for (int line = 0; line < kLines; ++line) log_.GetInputs(all + line * kRecords, kRecords, line, false, 0, 0);
    ep.SendToMembers(buf, NetPacketMaker::MakeInputAll(buf, all, kLines, kRecords));
    relayedUpTo_ = log_.lastAssembled();
}

void NetLockstep::RelayAssembled()
{
    // Every second frame assembled goes out when it is complete, not at the host's next second
    // tick: as many messages as the ticks would send, each a frame or more sooner. The tick
    // after it then sends nothing, so that the ticks' own messages only fill the gaps.
    if (options_.role != Role::Host || !options_.everySecondSend || waiting_ || !seeded_) return;
    WinSockUDP* ep = Endpoint();
    if (!ep || sendCredit_ < 1) return;
    log_.Assemble();
    if (log_.lastAssembled() < relayedUpTo_ + 2) return;
    SendInputsToMembers(*ep);
    sendCredit_ -= kSendCost;
    NetSession::GetInstance()->Send();
}

void NetLockstep::SendFrame()
{
    if (sentEarly_) {
        sentEarly_ = false;
        return;
    }
    WinSockUDP* ep = Endpoint();
    if (ep) {
        uint8_t buf[NetPacketMaker::kBufferSize] = {};
        switch (options_.role) {
        case Role::Host: {
            // Each tick earns half a message; a tick that finds a whole one unspent (nothing was
            // passed on since the tick before last) sends, so that without relays the message
            // goes out on the second tick, the fourth, ...
            bool send = true;
            if (options_.everySecondSend) {
                sendCredit_ = std::min(sendCredit_ + 1, kSendCost);
                send = sendCredit_ >= kSendCost;
            }
            if (send) {
                SendInputsToMembers(*ep);
                if (options_.everySecondSend) sendCredit_ -= kSendCost;
            }
            break;
        }
        case Role::Client: {
            // The ready report goes on until the host's seed and the others' inputs are both here:
            // either reply may have been lost.
            if (notStarted_ || !seeded_) {
                ep->SendToMembers(buf, NetPacketMaker::MakeKind(buf, PACKET_STYLE_SCENE_READY));
                std::fill(std::begin(buf), std::end(buf), uint8_t{0});
            }
            ep->SendToMembers(buf, NetPacketMaker::MakeInput(buf, ownHistory_.data(), kRecords));
            break;
        }
        case Role::Watch: {
            net::WatchSync m;
            m.frame = simFrame_;
            m.sceneId = static_cast<uint8_t>(options_.hostScene);
            ep->SendToMembers(buf, NetPacketMaker::MakeWatchSync(buf, m));
            if (silence_[0] != 0 && silence_[0] % net_scene::kWatchRelogTicks == 0) {
                std::fill(std::begin(buf), std::end(buf), uint8_t{0});
                ep->SendToMembers(buf, net_scene::MakeWatchLogin(buf, GameSetting::GetInstance()->netMode));
            }
            break;
        }
        }
    }
    TickSilence();
    NetSession::GetInstance()->Send();
}

void NetLockstep::TickSilence()
{
    WinSockUDP* ep = Endpoint();
    if (!ep) return;
    ep->TickSilence();  // the transport's count: it drops spectators that have gone quiet
    for (uint32_t& s : silence_) s = std::min(s + 1, WinSockUDP::kMaxSilence);
    // A spectator lags the host: it still waits for the last frames of a scene while the host
    // loads its next one, answering nothing, so it allows the host a scene's start all along.
    const uint32_t limit = waiting_ || options_.role == Role::Watch ? kStartSilenceTicks : kRunSilenceTicks;
    if (options_.role == Role::Host) {
        for (const NetMemberEntry& m : ep->members)
            if (m.joined && m.memberId >= 1 && m.memberId < kLines && silence_[m.memberId] >= limit) {
                Leave(kHostLobby, u"メンバーからの通信が途絶えました。");
                return;
            }
    } else if (silence_[0] >= limit) {
        Leave(options_.role == Role::Client ? kClientLobby : kNetMenu, u"ホストからの通信が途絶えました。");
    }
}

// ---------------------------------------------------------------- receiving

void NetLockstep::Receive()
{
    WinSockUDP* ep = Endpoint();
    if (!ep || !ep->sock()) return;
    while (std::unique_ptr<NetPacket> p = ep->sock()->PopRecvPacket()) Take(p);
    RelayAssembled();
}

void NetLockstep::Take(std::unique_ptr<NetPacket>& p)
{
    WinSockUDP* ep = Endpoint();
    if (!ep || !p) return;
    switch (options_.role) {
    case Role::Host: ReceiveHost(p, *ep); break;
    case Role::Client: ReceiveClient(p); break;
    case Role::Watch: ReceiveWatch(p); break;
    }
    ep->ReleasePacket(p);
}

void NetLockstep::ReceiveHost(std::unique_ptr<NetPacket>& p, WinSockUDP& ep)
{
    uint8_t buf[NetPacketMaker::kBufferSize] = {};
    const GameSetting* gs = GameSetting::GetInstance();
    switch (NetPacketMaker::GetKind(*p)) {
    case PACKET_STYLE_INPUT: {
        // Only the member whose line it is writes it.
        const NetMemberEntry* m = ep.FindMember(p->peer);
        InputRecord recs[kRecords];
        if (m && m->joined && m->memberId >= 1 && m->memberId < kLines &&
            NetPacketMaker::ReadInput(*p, nullptr, recs, kRecords)) {
            // A line may run at most the delay and two frames ahead of this machine's own input.
            const int line = static_cast<int>(m->memberId);
            const uint32_t limit = inputFrame_ + Delay() + 2;
            // The member is heard when its newest record is the line's newest or the next ones:
            // anyone can send from its address, but only the member knows where its line stands.
            if (recs[0].frame >= log_.NewestFrame(line) && recs[0].frame <= limit) {
                silence_[m->memberId] = 0;
                inScene_[m->memberId] = 1;
            }
            log_.PushBlock(recs, kRecords, line, limit);
        }
        break;
    }
    case PACKET_STYLE_MEMBER_STATUS: {
        // A member still in its lobby, the lobby's start taken as given (a forged acknowledgement
        // can make the lobby leave early): it is given the start again, until its own inputs of
        // this scene come.
        const NetMemberEntry* m = ep.FindMember(p->peer);
        const auto& start = NetSession::GetInstance()->lobbyStart;
        if (!options_.answerLobbyStart || !start || !m || !m->joined || m->memberId < 1 || m->memberId >= kLines ||
            inScene_[m->memberId] || !NetPacketMaker::IsWellFormed(p->Payload()))
            break;
        ep.SendTo(p->peer, buf, NetPacketMaker::MakeLobbyStart(buf, *start));
        break;
    }
    case PACKET_STYLE_SCENE_READY: {
        // Answered while the scene runs (the seed stays the same for the whole scene), to members
        // only. Not once it closes: every member has its seed by then (none could have stepped
        // with the host without it), so a report comes from a member that finished the fade first
        // and waits in the next scene, which must not start on this scene's seed.
        const NetMemberEntry* m = ep.FindMember(p->peer);
        if (!m || !m->joined || m->memberId < 1 || m->memberId >= kLines || closing_) break;
        // Not a sign of life: anyone can send it from the member's address.
        if (waiting_) ready_[m->memberId] = 1;
        ep.SendTo(p->peer, buf, NetPacketMaker::MakeSceneStart(buf, gs->progress.prevSeed));
        break;
    }
    case PACKET_STYLE_WATCH_SYNC: {
        const NetMemberEntry* s = ep.FindSpectator(p->peer);
        net::WatchSync m;
        if (!s || !s->joined || !NetPacketMaker::ReadWatchSync(*p, nullptr, &m)) break;
        if (m.sceneId != options_.hostScene) {
            ep.SendTo(p->peer, buf, NetPacketMaker::MakeKind(buf, PACKET_STYLE_SCENE_MISMATCH));
            break;
        }
        // Only assembled frames: the answer never reaches past what this machine holds.
        const uint32_t r = std::min(m.frame + kWatchReach, log_.lastAssembled());
        InputRecord all[kLines * kRecords];
        for (int line = 0; line < kLines; ++line) log_.GetInputs(all + line * kRecords, kRecords, line, false, r, 0);
        ep.SendTo(p->peer, buf, NetPacketMaker::MakeInputAll(buf, all, kLines, kRecords));
        break;
    }
    case PACKET_STYLE_LOGIN_WATCH: {
        const int r = ep.AddSpectator(*p);
        NetMemberEntry* s = r >= 0 ? ep.FindSpectator(p->peer) : nullptr;
        if (!s) break;
        if (r == 0) s->joined = 1;
        ep.SendTo(p->peer, buf, NetPacketMaker::MakeLoginOk(buf, 0));
        break;
    }
    case PACKET_STYLE_SETUP_REQUEST: {
        const NetMemberEntry* s = ep.FindSpectator(p->peer);
        if (!s || !s->joined || !entrySetup_) break;
        net::Setup setup = *entrySetup_;
        setup.sceneId = static_cast<uint32_t>(options_.hostScene);
        ep.SendTo(p->peer, buf, NetPacketMaker::MakeSetup(buf, setup));
        break;
    }
    default: break;  // released unread
    }
}

void NetLockstep::ReceiveClient(std::unique_ptr<NetPacket>& p)
{
    // The endpoint takes datagrams from the host alone.
    switch (NetPacketMaker::GetKind(*p)) {
    case PACKET_STYLE_INPUT_ALL: {
        InputRecord all[kLines * kRecords];
        if (!NetPacketMaker::ReadInputAll(*p, nullptr, all, kLines, kRecords)) break;
        // Every line as the host has it, this machine's own too; the scene has started once an
        // input of someone else has been taken. The host is heard when its record of this
        // machine's own line is one this machine has sent and not older than what it holds.
        const int own = OwnLine();
        const uint32_t ownInHost = all[own * kRecords].frame;
        if (ownInHost >= log_.NewestFrame(own) && ownInHost <= ownNewestFrame()) {
            silence_[0] = 0;
            hostElsewhere_ = 0;
        }
        for (int line = 0; line < kLines; ++line)
            if (log_.PushBlock(all + line * kRecords, kRecords, line) > 0 && line != own) notStarted_ = 0;
        break;
    }
    case PACKET_STYLE_LOBBY_START:
        // The host's lobby sends its start until every player has answered: an answer that was
        // lost is given again from the scene the start led to.
        if (options_.answerLobbyStart && NetPacketMaker::IsWellFormed(p->Payload())) {
            WinSockUDP* ep = Endpoint();
            uint8_t buf[NetPacketMaker::kBufferSize] = {};
            if (ep) ep->SendTo(p->peer, buf, NetPacketMaker::MakeKind(buf, PACKET_STYLE_START_ACK));
        }
        break;
    case PACKET_STYLE_SCENE_START: {
        // The seed is taken once, before the first step: a late or repeated one must not reseed
        // a scene under way.
        uint16_t seed = 0;
        if (!NetPacketMaker::ReadSceneStart(*p, nullptr, &seed)) break;
        if (seeded_) {
            if (seed == seed_) {  // the host's answer to a ready report
                silence_[0] = 0;
                hostElsewhere_ = 0;
            }
            break;
        }
        if (simFrame_ != 0) break;
        TakeSeedCandidate(seed);
        if (seeded_) silence_[0] = 0;
        break;
    }
    case PACKET_STYLE_LOBBY_STATE:
    case PACKET_STYLE_DISBAND: {
        // The host has gone back to its lobby (or closed it) and says so every frame: a few in a
        // row with none of the scene's own messages between them, and this machine follows at
        // once (the host has shown why). Until the scene has heard the host's inputs, they are
        // the lobby's last frames, late on the way. The host says the same every frame (its
        // state, compared without its one-frame sounds, or its closing); someone else sending
        // lobby messages from its address while the host is slow to send says other things, and
        // each different one starts the count again.
        if (notStarted_ || !seeded_) break;
        const uint8_t kind = NetPacketMaker::GetKind(*p);
        net::LobbyState state;
        if (kind == PACKET_STYLE_LOBBY_STATE) {
            if (!NetPacketMaker::ReadLobbyState(*p, nullptr, &state)) break;
            state.slotSound = {};
        }
        const bool same = hostElsewhere_ > 0 && lastLobbyKind_ == kind &&
                          (kind != PACKET_STYLE_LOBBY_STATE || lastLobbyState_ == state);
        hostElsewhere_ = same ? hostElsewhere_ + 1 : 1;
        lastLobbyKind_ = kind;
        lastLobbyState_ = state;
        if (hostElsewhere_ >= kMismatchCopies) Leave(kClientLobby, nullptr);
        break;
    }
    default: break;
    }
}

void NetLockstep::TakeSeedCandidate(uint16_t seed)
{
    // Anyone who knows the host's address can send a kind 12 from it; the host's own answers
    // repeat one seed, a forged one has to guess it.
    for (size_t i = 0; i < seedCandidateCount_; ++i) {
        auto& [value, copies] = seedCandidates_[i];
        if (value != seed) continue;
        if (++copies >= kSeedCopies) {
            GameRandom::Seed(seed);
            // The scene's seed is the host's: a scene that seeds again from it (the final results'
            // show) must find it in the record, as it is on the host.
            GameSetting::GetInstance()->progress.prevSeed = seed;
            seed_ = seed;
            seeded_ = true;
        }
        return;
    }
    if (seedCandidateCount_ == seedCandidates_.size()) seedCandidateCount_ = 0;  // a flood: start again
    seedCandidates_[seedCandidateCount_++] = {seed, 1};
}

void NetLockstep::ReceiveWatch(std::unique_ptr<NetPacket>& p)
{
    switch (NetPacketMaker::GetKind(*p)) {
    case PACKET_STYLE_INPUT_ALL: {
        InputRecord all[kLines * kRecords];
        if (!NetPacketMaker::ReadInputAll(*p, nullptr, all, kLines, kRecords)) break;
        // The host answers a spectator's frame with records at most kWatchReach beyond it: a
        // message that reaches further is not its answer.
        const uint32_t reach = simFrame_ + kWatchReach;
        if (all[0].frame > reach) break;
        silence_[0] = 0;
        mismatchCount_ = 0;
        for (int line = 0; line < kLines; ++line)
            if (log_.PushBlock(all + line * kRecords, kRecords, line, reach) > 0) heardInputs_ = true;
        if (all[0].frame >= simFrame_ + kCatchUpLead) catchUp_ = true;
        break;
    }
    case PACKET_STYLE_SCENE_MISMATCH:
        // The host answers every sync of a spectator that follows another scene with it; one
        // from anyone else between the host's inputs is not enough to leave.
        if (++mismatchCount_ < kMismatchCopies) break;
        mismatch_ = true;
        // The host left the scene before this spectator had any of its inputs: nothing of it can
        // be shown, and a scene that never steps would never finish its own fade. (The final
        // results close by themselves, stepping or not.)
        if (!heardInputs_ && exitScene_ == 0 && options_.hostScene != kFinalResults) exitScene_ = kWatchJunction;
        break;
    default: break;
    }
}
