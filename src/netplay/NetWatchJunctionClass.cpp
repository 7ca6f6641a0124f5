// The spectator junction (scene 50): asks the host for its set-up, rebuilds the rules, teams,
// weapons, progress, names and seed from it, and enters the spectator scene of the host's scene.
#include "netplay/NetWatchJunctionClass.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "arms/ArmsDataClass.h"
#include "arms/ArmsList.h"
#include "chara/CharaManager.h"
#include "chara/CharaParam.h"
#include "frame/FrameTimer.h"
#include "frame/GameClock.h"
#include "net/NetPacketMaker.h"
#include "net/NetSession.h"
#include "net/WinSockUDP.h"
#include "netplay/NetMenuNotice.h"
#include "netplay/NetModeMenu.h"
#include "netplay/NetSceneFrame.h"
#include "platform/GameRandom.h"
#include "platform/GameSetting.h"
#include "platform/WeaponKinds.h"
#include "scenes/EventWorld.h"
#include "scenes/SelectDraw.h"
#include "scenes/TeamPicker.h"

namespace {

struct WatchRow {
    uint32_t host;
    int watch;
};
constexpr WatchRow kWatchParts[] = {
    {16, 53}, {18, 56}, {20, 57}, {22, 59}, {24, 61}, {26, 86}, {106, 80}, {107, 82}, {108, 84},
};

// The largest round factor the rules make is 2.0; anything far beyond it is not a round's.
constexpr float kMaxMultiplier = 16.0f;

// The host scenes whose set-up carries whole team summaries (team select and the between-events
// screen send only the carried weapons: the picks are replayed or not shown).
bool CarriesWholeTeams(uint32_t hostScene) { return hostScene != 16 && hostScene != 18 && hostScene != 20; }

// The event a host event scene plays, 0 for the other scenes.
uint16_t EventOf(uint32_t hostScene) { return hostScene >= 106 && hostScene <= 108 ? static_cast<uint16_t>(hostScene - 100) : 0; }

bool IsPermutation(const std::array<int32_t, 4>& order)
{
    std::array<bool, 4> seen{};
    for (int32_t v : order) {
        if (v < 0 || v > 3 || seen[static_cast<size_t>(v)]) return false;
        seen[static_cast<size_t>(v)] = true;
    }
    return true;
}

bool IsTerminated(const net::Name& n) { return std::find(n.begin(), n.end(), u'\0') != n.end(); }

bool AcceptsTeam(const net::TeamSummary& t, int index, bool whole)
{
    if (t.team > 3 || t.memberInPlay > 4) return false;
    if (whole && t.team != index) return false;
    for (size_t m = 0; m < 5; ++m) {
        const uint16_t id = t.charaId[m];
        const bool chara = id < net::kCharaCount;
        if (!chara && id != net::kNoChara) return false;
        // Once the teams are picked every member is a character, the one in play included.
        if (whole && !chara) return false;
        if (t.vitality[m] < 0) return false;
        if (t.memberMarks[m] > RuleBlock::kMaxRounds) return false;
        if (t.lineUp[m] < -2 || t.lineUp[m] >= RuleBlock::kMaxRounds) return false;
        const net::HeldArmsEntry& a = t.arms[m];
        if (a.present > 1) return false;
        if (a.present && (a.kind < 0 || !IsWeaponKind(static_cast<uint16_t>(a.kind), static_cast<int16_t>(a.variant))))
            return false;
    }
    return true;
}

// Whether the tournament position fits the host scene: the scenes after team select index the
// rules with it (the event of the slot, its rounds and variants).
bool AcceptsProgress(const net::Setup& s)
{
    if (s.sceneId == 16 || s.sceneId == 18) return true;  // not used (team select starts afresh)
    const RuleBlock& r = s.rules;
    if (!r.AcceptsProgress(s.eventIndex, s.round)) return false;
    const uint16_t event = r.EventAt(s.eventIndex);
    switch (s.sceneId) {
    case 20: case 22: case 24: return event != RuleBlock::kNoEvent;
    case 26: return event == RuleBlock::kNoEvent;
    default: return event == EventOf(s.sceneId);
    }
}

}  // namespace

int NetWatchJunctionClass::GetWatchPart(uint32_t hostScene)
{
    for (const WatchRow& row : kWatchParts)
        if (row.host == hostScene) return row.watch;
    return 0;
}

void NetWatchJunctionClass::SubtractClamp(CharaParam& member, int amount)
{
    if (amount == 0) return;
    for (int k = 0; k < 8; ++k) member.ratings[k] = std::max(member.ratings[k] - amount, 0);
}

bool NetWatchJunctionClass::Accepts(const net::Setup& s)
{
    if (GetWatchPart(s.sceneId) == 0) return false;
    if (!s.rules.IsValid() || s.rules.handicap > 5) return false;
    if (s.players < 1 || s.players > 4 || !IsPermutation(s.seatOrder)) return false;
    if (!std::isfinite(s.multiplier) || s.multiplier < 0.0f || s.multiplier > kMaxMultiplier) return false;
    for (const net::Name& n : s.names)
        if (!IsTerminated(n)) return false;
    const bool whole = CarriesWholeTeams(s.sceneId);
    for (int t = 0; t < 4; ++t)
        if (!AcceptsTeam(s.teams[static_cast<size_t>(t)], t, whole)) return false;
    return AcceptsProgress(s);
}

int NetWatchJunctionClass::Apply(const net::Setup& s)
{
    if (!Accepts(s)) return 0;
    GameSetting* gs = GameSetting::GetInstance();
    CharaManager* cm = CharaManager::GetInstance();
    NetSession* session = NetSession::GetInstance();
    gs->rules = s.rules;
    const bool tournamentGoesOn = s.sceneId != 16 && s.sceneId != 18;
    // Past team select every player's machine has cleared what the last event left (the results
    // and member select do): fresh body records, no loose objects, effects or attacks, weapon
    // serials and attack ids from 0. A spectator joins there from the same, whatever it watched.
    if (tournamentGoesOn) EventWorld::Clear();
    AthleticProgress progress = gs->progress;
    for (size_t t = 0; t < 4; ++t) {
        const net::TeamSummary& sum = s.teams[t];
        // The record is rebuilt from nothing; the weapons of the one it replaces go with it.
        TeamRecord& old = cm->teams[t];
        for (CharaParam& m : old.members) {
            delete m.carriedArms;
            m.carriedArms = nullptr;
        }
        TeamRecord rec{};
        // The points each member has earned so far (a new tournament starts from none).
        if (tournamentGoesOn)
            for (size_t m = 0; m < 5; ++m) rec.memberPoints[m] = sum.memberPoints[m];
        progress.teamTotal[t] = s.teamTotal[t];
        rec.memberInPlay = sum.memberInPlay;
        for (size_t m = 0; m < 5; ++m) {
            rec.memberMarks[m] = sum.memberMarks[m];
            CharaParam& c = rec.members[m];
            SetCharaParam(c, sum.charaId[m], -1, 0);
            c.charaId = static_cast<CharaId>(sum.charaId[m]);
            c.carriedVitality = sum.vitality[m];
            c.team = sum.team;
            c.subBody = -1;
            rec.lineUp[m] = sum.lineUp[m];
            const net::HeldArmsEntry& a = sum.arms[m];
            if (a.present) {
                // As the event's end leaves it on the players' machines (the variant is given, so
                // that making it draws no random number).
                c.carriedArms = ArmsList::GetInstance()
                                    ->MakeCarried(static_cast<uint16_t>(a.kind), static_cast<int16_t>(a.variant), a.sync)
                                    .release();
            }
        }
        cm->teams[t] = rec;
        session->names[t] = s.names[t];
    }
    // The ratings as team select leaves them on every machine: member 0's alternate ones first,
    // then the handicap off the computer teams.
    if (s.rules.altMember0Params) TeamPicker::SetMemberStats(cm->teams.data());
    for (size_t t = static_cast<size_t>(s.players); t < 4; ++t)
        for (CharaParam& c : cm->teams[t].members) SubtractClamp(c, s.rules.handicap);
    GameRandom::Seed(s.seed);
    progress.prevSeed = s.seed;
    progress.seed = s.seed;
    progress.eventIndex = s.eventIndex;
    progress.round = s.round;
    progress.multiplier = s.multiplier;
    gs->progress = progress;  // the input delay and the seats of the members stay
    gs->humanPlayers = s.players;
    gs->cpuPlayers = static_cast<uint16_t>(4 - s.players);
    for (size_t i = 0; i < 4; ++i) gs->seatOrder[i] = static_cast<uint16_t>(s.seatOrder[i]);
    return GetWatchPart(s.sceneId);
}

bool NetWatchJunctionClass::IsVisitJustLeft(const net::Setup& s)
{
    // The host never runs one scene twice in a row, and each visit seeds afresh: the same scene
    // with the same seed is the visit this spectator came from (it watched it to its end while
    // the host still closes it). Entering it again would show it again from its first step.
    const NetSession* session = NetSession::GetInstance();
    return session->watchedScene != 0 && s.sceneId == session->watchedScene && s.seed == session->watchedSeed;
}

int NetWatchJunctionClass::Run()
{
    switch (subState) {
    case kLoad: Load(); return 0;
    case kRun: return Frame();
    default: return 0;
    }
}

void NetWatchJunctionClass::Load()
{
    GameClock::SleepMs(200);
    subState = kRun;
    FrameTimer::GetInstance()->Init();
}

void NetWatchJunctionClass::Receive()
{
    WinSockUDP* ep = NetSession::GetInstance()->endpoint();
    if (!ep || !ep->sock()) return;
    // The endpoint takes datagrams from the host alone; a second set-up in one pass wins.
    NetSession* session = NetSession::GetInstance();
    while (std::unique_ptr<NetPacket> p = ep->sock()->PopRecvPacket()) {
        net::Setup s;
        if (NetPacketMaker::GetKind(*p) == PACKET_STYLE_SETUP && NetPacketMaker::ReadSetup(*p, nullptr, &s) &&
            !IsVisitJustLeft(s)) {
            if (const int next = Apply(s)) {
                nextScene_ = static_cast<int16_t>(next);
                session->watchedScene = s.sceneId;
                session->watchedSeed = s.seed;
            }
        }
        ep->ReleasePacket(p);
    }
}

int NetWatchJunctionClass::Frame()
{
    const int result = NetSession::GetInstance()->RecvAll() != 0 ? -1 : 0;
    Receive();
    if (!FrameTimer::GetInstance()->Wait()) return result;
    if (nextScene_ != 0) return nextScene_;
    WinSockUDP* ep = NetSession::GetInstance()->endpoint();
    if (!ep || ep->members.empty()) return result != 0 ? result : kNetMenu;
    ep->TickSilence();
    if (ep->members.front().silence >= kHostSilence) {
        NetMenuNotice::Leave(NetModeMenu::kHostSilent);
        return kNetMenu;
    }
    uint8_t buf[NetPacketMaker::kBufferSize] = {};
    ep->SendToMembers(buf, NetPacketMaker::MakeKind(buf, PACKET_STYLE_SETUP_REQUEST));
    const uint32_t quiet = ep->members.front().silence;
    if (quiet != 0 && quiet % net_scene::kWatchRelogTicks == 0) {
        // No answer for a while: the host may have dropped this spectator; a login puts it back.
        std::fill(std::begin(buf), std::end(buf), uint8_t{0});
        ep->SendToMembers(buf, net_scene::MakeWatchLogin(buf, GameSetting::GetInstance()->netMode));
    }
    NetSession::GetInstance()->Send();
    select_draw::BeginFrame(0x00FFFFFF);
    select_draw::EndFrame();
    Present();
    return result;
}
