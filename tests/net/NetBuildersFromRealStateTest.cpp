// Every message the builders make from what the game really holds (the settings a player keeps in
// NetMode.dat, the rule block, the team records and carried weapons of a running tournament) is
// one the readers take: nothing a peer builds is dropped unread on the other side.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "WorldReset.h"
#include "app/TournamentDriver.h"
#include "arms/ArmsDataClass.h"
#include "arms/ArmsList.h"
#include "chara/CharaManager.h"
#include "chara/CharaParam.h"
#include "net/NetPacketMaker.h"
#include "platform/GameSetting.h"
#include "platform/NetModeRecord.h"
#include "platform/OffscreenDevice.h"

namespace {

using Bytes = std::vector<uint8_t>;

template <typename Build>
Bytes Built(Build build)
{
    uint8_t buf[NetPacketMaker::kBufferSize] = {};
    const int n = build(buf);
    return Bytes(buf, buf + n);
}

// NetMode.dat as players keep it: the defaults, the longest name the file holds, a name in
// Japanese, the last icon, and an old file's delay of 10 as the loader brings it in.
std::vector<std::pair<std::string, NetModeRecord>> Cards()
{
    std::vector<std::pair<std::string, NetModeRecord>> cards;
    cards.emplace_back("defaults", NetModeRecord::Defaults());
    NetModeRecord longName = NetModeRecord::Defaults();
    NetModeRecord::SetText(longName.playerName, u"Brackwen Quillmoor of the Far Halvenstrome Reach");
    longName.icon = 44;
    cards.emplace_back("31-unit name", longName);
    NetModeRecord japanese = NetModeRecord::Defaults();
    NetModeRecord::SetText(japanese.playerName, u"とても長いプレイヤーの名前です。二十四文字を超える名前");
    japanese.icon = 12;
    cards.emplace_back("Japanese name", japanese);
    NetModeRecord oldFile = NetModeRecord::Defaults();
    oldFile.inputDelay = 10;
    oldFile.Sanitize();
    cards.emplace_back("old file with delay 10", oldFile);
    return cards;
}

// The host's name field (wchar[24]) as the lobby and the session keep it.
net::Name NameOf(const NetModeRecord& card)
{
    return NetPacketMaker::MakeName(NetModeRecord::Text(card.playerName), net::kNameUnits);
}

// One team as the set-up message carries it: the team record and its members' entries.
net::TeamSummary SummaryOf(const TeamRecord& team)
{
    net::TeamSummary t;
    t.team = static_cast<uint8_t>(team.members[0].team);
    t.memberInPlay = team.memberInPlay;
    for (int m = 0; m < 5; ++m) {
        const CharaParam& p = team.members[m];
        t.charaId[m] = static_cast<uint16_t>(p.charaId);
        t.vitality[m] = p.carriedVitality;
        t.memberMarks[m] = team.memberMarks[m];
        t.lineUp[m] = team.lineUp[m];
        if (const ArmsDataClass* w = p.carriedArms) {
            t.arms[m].present = 1;
            t.arms[m].kind = static_cast<int16_t>(w->kind);
            t.arms[m].variant = static_cast<uint16_t>(w->variant);
            ArmsList::GetSyncValue(w, t.arms[m].sync);
        }
    }
    return t;
}

net::Setup SetupNow(const NetModeRecord& card, uint32_t sceneId)
{
    const GameSetting* gs = GameSetting::GetInstance();
    net::Setup s;
    s.rules = gs->rules;
    s.sceneId = sceneId;
    s.seed = gs->progress.prevSeed;
    for (int t = 0; t < 4; ++t) s.teams[t] = SummaryOf(CharaManager::GetInstance()->teams[static_cast<size_t>(t)]);
    s.names[0] = NameOf(card);
    s.names[1] = NetPacketMaker::MakeName(u"Member One", net::kLoginNameUnits);
    s.inputDelay = card.inputDelay;
    s.players = static_cast<uint8_t>(gs->humanPlayers);
    for (int i = 0; i < 4; ++i) s.seatOrder[i] = gs->seatOrder[i];
    s.eventIndex = gs->progress.eventIndex;
    s.round = gs->progress.round;
    s.multiplier = gs->progress.multiplier;
    for (int i = 0; i < 4; ++i) s.teamTotal[i] = gs->progress.teamTotal[i];
    return s;
}

TEST(NetBuildersFromRealState, LoginsLobbyAndStartFromEveryPlayerCard)
{
    for (const auto& [what, card] : Cards()) {
        SCOPED_TRACE(what);
        const net::Name login = NetPacketMaker::MakeName(NetModeRecord::Text(card.playerName), net::kLoginNameUnits);
        for (uint8_t kind : {PACKET_STYLE_LOGIN, PACKET_STYLE_LOGIN_WATCH}) {
            EXPECT_TRUE(NetPacketMaker::IsWellFormed(Built([&](uint8_t* b) {
                return NetPacketMaker::MakeLogin(b, login, static_cast<uint8_t>(card.icon), kind, net::kProtocolVersion);
            })));
        }
        net::LobbyState lobby;
        lobby.slotName[0] = NameOf(card);
        lobby.slotIcon[0] = static_cast<uint8_t>(card.icon);
        lobby.slotName[1] = login;
        lobby.slotPresent[1] = 1;
        lobby.rules = GameSetting::GetInstance()->rules;
        const Bytes state = Built([&](uint8_t* b) { return NetPacketMaker::MakeLobbyState(b, lobby); });
        EXPECT_TRUE(NetPacketMaker::IsWellFormed(state));
        // A name longer than the field travels as its first 23 units.
        NetPacket p(state.data(), state.size());
        net::LobbyState back;
        ASSERT_TRUE(NetPacketMaker::ReadLobbyState(p, nullptr, &back));
        const std::u16string sent(back.slotName[0].data());
        EXPECT_EQ(sent, NetModeRecord::Text(card.playerName).substr(0, 23));
        net::LobbyStart start;
        start.inputDelay = card.inputDelay;
        start.seed = 0xBEEF;
        start.players = 2;
        start.seatOrder = {1, 0, 2, 3};
        EXPECT_TRUE(NetPacketMaker::IsWellFormed(Built([&](uint8_t* b) { return NetPacketMaker::MakeLobbyStart(b, start); })));
    }
}

// Every team with five members, as team select leaves them.
void TeamsPicked()
{
    GameSetting::GetInstance()->rules = RuleBlock::Defaults();
    CharaManager* cm = CharaManager::GetInstance();
    cm->Setup();
    for (int t = 0; t < 4; ++t) {
        TeamRecord& team = cm->teams[static_cast<size_t>(t)];
        for (int m = 0; m < 5; ++m) {
            SetCharaParam(team.members[m], (t * 11 + m * 7 + 3) % 45, -1, 0);
            team.members[m].team = static_cast<int16_t>(t);
            team.members[m].carriedVitality = static_cast<int16_t>(team.members[m].baseVitality);
        }
    }
}

TEST(NetBuildersFromRealState, TheSetUpMessageThroughATournament)
{
    // The host answers a spectator's request in any pass of any scene: sample the real team
    // records, carried weapons and progress as the scenes leave them, from team select (teams
    // not yet picked) and from member select on through the events.
    ASSERT_TRUE(OffscreenDevice::Open());
    ErrorRecorder errors;
    const std::vector<std::pair<std::string, NetModeRecord>> cards = Cards();
    struct Run {
        const char* what;
        int startScene, passes;
        std::function<void()> setup;
        const char* reaches;  // the scenes the run must have sampled
    };
    for (const Run& r : {Run{"team select", 3, 600, nullptr, "1 3"}, Run{"member select on", 5, 12000, TeamsPicked, "1 5 6 5"}}) {
        SCOPED_TRACE(r.what);
        int sampled = 0, refused = 0, withWeapons = 0, pass = 0;
        std::string firstRefused;
        TournamentDriver::Options o;
        o.seed = 2024;
        o.humans = 2;
        o.startScene = r.startScene;
        o.setup = r.setup;
        o.maxPasses = r.passes;
        o.hasher = [&]() -> uint64_t {
            if (++pass % 20 != 0) return 0;
            const auto& card = cards[static_cast<size_t>(pass / 20) % cards.size()].second;
            const net::Setup s = SetupNow(card, 20);
            for (const auto& t : s.teams)
                for (const auto& a : t.arms) withWeapons += a.present;
            ++sampled;
            if (!NetPacketMaker::IsWellFormed(Built([&](uint8_t* b) { return NetPacketMaker::MakeSetup(b, s); })) &&
                refused++ == 0)
                firstRefused = "pass " + std::to_string(pass);
            return 0;
        };
        const TournamentDriver::Result run = TournamentDriver::Run(o);
        ResetPlayedWorld();
        EXPECT_GE(sampled, r.passes / 20 - 1);
        EXPECT_EQ(refused, 0) << "first at " << firstRefused << ", scenes " << run.Trail();
        EXPECT_EQ(run.Trail().rfind(r.reaches, 0), 0u) << run.Trail();
    }
}

}  // namespace
