// The body table: round set-up with and without the trio, start places, the passes' order
// and input, and the accessors.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "arms/ArmsList.h"
#include "arms/ArmsWorld.h"
#include "chara/AttackList.h"
#include "chara/CharaId.h"
#include "chara/CharaManager.h"
#include "platform/DInputData.h"
#include "platform/DikScancode.h"
#include "platform/GameSetting.h"
#include "platform/PadBits.h"
#include "platform/SettingsFiles.h"
#include "world/EffectWorld.h"
#include "TestSupport.h"

namespace {

std::vector<std::string>* gLog = nullptr;

void Note(const std::string& s)
{
    if (gLog != nullptr) gLog->push_back(s);
}

// A controller that says which body it drives.
class ScriptCPU : public CharaController {
public:
    explicit ScriptCPU(uint16_t word) : word_(word) {}
    uint32_t GetInput(int32_t* requested, const CharaData&, const CharaData*) override
    {
        Note("cpu" + std::to_string(word_));
        *requested = 12;
        return 0x10000u | word_;  // only the low 16 bits count
    }
    void Reset() override { ++resets; }
    int resets = 0;

private:
    uint16_t word_;
};

// A behaviour that logs what the passes ask of it.
class LogAction : public CharaActionClass {
public:
    explicit LogAction(std::string name) : name_(std::move(name)) {}
    int ReadCommand(CharaData&) override
    {
        Note("read" + name_);
        return 7;
    }
    void Action(CharaData& rec, CharaData*, int newState, void*) override
    {
        Note("act" + name_ + ":" + std::to_string(newState) + ":" + std::to_string(rec.inputHistory[0]));
    }
    void AfterAction(CharaData&, CharaData*) override { Note("after" + name_); }
    void CheckOwnHit(CharaData&) override { Note("own" + name_); }
    void ReceiveAttack(CharaData&, CharaData*, AttackData& a, const HitRect&) override
    {
        Note("hit" + name_ + ":" + std::to_string(a.attackId));
        if (addOnHit) {
            auto* more = new AttackData;
            more->attackId = 99;
            more->x1 = -1000, more->x2 = 1000, more->y1 = -1000, more->y2 = 1000, more->z1 = 0, more->z2 = 1000;
            AttackList::GetInstance()->Add(more);
            addOnHit = false;
        }
    }
    bool addOnHit = false;

private:
    std::string name_;
};

class CharaManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gs = GameSetting::GetInstance();
        gs->rules = RuleBlock::Defaults();  // race, Tinkon, melee
        gs->progress = AthleticProgress::Fresh();
        gs->humanPlayers = 2;
        cm = CharaManager::GetInstance();
        cm->Setup();
        cm->inputMode = 0;
        const int ids[4] = {CharaName::Tavra, CharaName::Triskalen, CharaName::Berolt, CharaName::Zag};
        for (int t = 0; t < 4; ++t) {
            SetCharaParam(cm->teams[t].members[0], ids[t], -1, 0);
            cm->teams[t].members[0].carriedVitality = 200;
            cm->teams[t].memberInPlay = 0;
        }
        AttackList::GetInstance()->Reset();
    }
    void TearDown() override
    {
        gLog = nullptr;
        AttackList::GetInstance()->Reset();
        cm->Setup();
    }
    void PlayEvent(uint16_t scene)
    {
        gs->progress.eventIndex = static_cast<uint16_t>(scene == 6 ? 0 : scene == 7 ? 1 : 2);
        cm->SetupEvent();
    }

    GameSetting* gs = nullptr;
    CharaManager* cm = nullptr;
    ErrorRecorder quiet;  // no drawing device here: the sheets are not what these tests look at
};

}  // namespace

TEST_F(CharaManagerTest, MeleeSetsUpTheTrioAndTheStartPlaces)
{
    for (TeamRecord& t : cm->teams) t.members[0].team = 3;  // a stale team in the entries
    PlayEvent(8);
    for (int t = 0; t < 4; ++t) EXPECT_NE(cm->GetAction(t), nullptr);
    EXPECT_TRUE(cm->HasExtraBody(1, 0));
    EXPECT_TRUE(cm->HasExtraBody(1, 1));
    EXPECT_FALSE(cm->HasExtraBody(0, 0));

    struct Case {
        int index, group;
        float x, y, z;
        uint8_t facing;
    } cases[] = {
        {0, -1, 256, 0, 233, 1}, {1, -1, 286, 0, 163, 1}, {1, 0, 262, 0, 171, 1},
        {1, 1, 310, 0, 155, 1},  {2, -1, 596, 0, 233, 0}, {3, -1, 566, 0, 163, 0},
    };
    for (const Case& c : cases) {
        CharaStatus s;
        cm->GetStatus(s, c.index, c.group);
        EXPECT_EQ(s.x, c.x) << c.index << c.group;
        EXPECT_EQ(s.y, c.y);
        EXPECT_EQ(s.z, c.z);
        EXPECT_EQ(s.facing, c.facing);
        EXPECT_EQ(s.active, 1);
        EXPECT_EQ(s.vitality, 200.0f);
        EXPECT_EQ(s.recoverCount, -1);
        EXPECT_EQ(s.lastAttackerTeam, 0xFFFF);
    }
    // Every body is its team, the trio's member bodies too, whatever the member entry said.
    for (const Case& c : cases) {
        CharaParam q;
        cm->GetParam(q, c.index, c.group);
        EXPECT_EQ(q.team, c.index) << c.index << c.group;
    }
    CharaParam p;
    cm->GetParam(p, 1, 1);
    EXPECT_EQ(p.subBody, 1);
    EXPECT_EQ(p.charaId, CharaName::Triskalen);
    cm->GetParam(p, 1, -1);
    EXPECT_EQ(p.subBody, -1);

    // Computer players: the seats past the human players and every trio member body.
    EXPECT_EQ(cm->GetData(0)->cpuPlayer, nullptr);
    EXPECT_EQ(cm->GetData(1)->cpuPlayer, nullptr);
    EXPECT_NE(cm->GetData(1, 0)->cpuPlayer, nullptr);
    EXPECT_NE(cm->GetData(1, 1)->cpuPlayer, nullptr);
    EXPECT_NE(cm->GetData(2)->cpuPlayer, nullptr);
    EXPECT_NE(cm->GetData(3)->cpuPlayer, nullptr);
    EXPECT_NE(cm->GetData(2)->motionTable, nullptr);
}

TEST_F(CharaManagerTest, ExtraBodiesLeaveWithTheTrio)
{
    PlayEvent(8);
    ASSERT_TRUE(cm->HasExtraBody(1, 0));
    // Next round team 1 plays another member: the member bodies go, and no pass visits them.
    SetCharaParam(cm->teams[1].members[1], CharaName::Qel, -1, 0);
    cm->teams[1].memberInPlay = 1;
    PlayEvent(8);
    EXPECT_FALSE(cm->HasExtraBody(1, 0));
    EXPECT_FALSE(cm->HasExtraBody(1, 1));
    EXPECT_EQ(cm->GetData(1, 0)->cpuPlayer, nullptr);
    EXPECT_EQ(cm->GetData(1, 0)->status.active, 0);
    EXPECT_EQ(cm->GetData(1, 0)->status.x, 0.0f);
    cm->UpdateActions(1, nullptr, nullptr);
    EXPECT_EQ(cm->GetData(1, 0)->inputHistory[0], 0);
    EXPECT_EQ(cm->CountHeldArms(), 0);

    // The race never has member bodies.
    cm->teams[1].memberInPlay = 0;
    PlayEvent(6);
    EXPECT_FALSE(cm->HasExtraBody(1, 0));
    CharaStatus s;
    cm->GetStatus(s, 1);
    EXPECT_EQ(s.x, -48.0f);
    EXPECT_EQ(s.z, 264.0f);
    // Tinkon has them again.
    PlayEvent(7);
    EXPECT_TRUE(cm->HasExtraBody(1, 1));
    cm->GetStatus(s, 1, 1);
    EXPECT_EQ(s.x, 344.0f);
    EXPECT_EQ(s.y, 375.0f);
    EXPECT_EQ(s.z, 1.0f);
}

TEST_F(CharaManagerTest, RaceVariantCourseStartsHigher)
{
    gs->rules.roundVariant[0][0] = 1;
    PlayEvent(6);
    CharaStatus s;
    cm->GetStatus(s, 3);
    EXPECT_EQ(s.y, -48.0f);
    EXPECT_EQ(s.z, 336.0f);
    EXPECT_EQ(s.facing, 1);
}

TEST_F(CharaManagerTest, InvalidCharacterMakesNoBody)
{
    cm->teams[3].members[0].charaId = 45;
    PlayEvent(8);
    EXPECT_EQ(cm->GetAction(3), nullptr);
    std::vector<std::string> log;
    gLog = &log;
    cm->UpdateActions(0, nullptr, nullptr);  // nothing to visit for body 3, and no crash
    EXPECT_EQ(cm->GetData(3)->status.active, 0);
}

TEST_F(CharaManagerTest, PassesVisitBodiesInOrderWithTheirInput)
{
    PlayEvent(8);
    const char* names[4] = {"0", "1", "2", "3"};
    for (int i = 0; i < 4; ++i) cm->ReplaceAction(i, -1, std::make_unique<LogAction>(names[i]));
    cm->ReplaceAction(1, 0, std::make_unique<LogAction>("1a"));
    cm->ReplaceAction(1, 1, std::make_unique<LogAction>("1b"));
    cm->GetData(1, 0)->cpuPlayer = std::make_unique<ScriptCPU>(5);
    cm->GetData(1, 1)->cpuPlayer = std::make_unique<ScriptCPU>(6);
    cm->GetData(2)->cpuPlayer = std::make_unique<ScriptCPU>(7);
    cm->GetData(3)->cpuPlayer.reset();
    cm->GetData(3)->status.active = 0;

    std::vector<std::string> log;
    gLog = &log;
    cm->inputMode = 1;
    const uint16_t net[4] = {40, 41, 42, 43};
    cm->UpdateActions(1, nullptr, net);
    std::vector<std::string> expected = {"read0",     "act0:7:40", "read1", "act1:7:41", "cpu5", "read1a",
                                         "act1a:7:5", "cpu6",      "read1b", "act1b:7:6", "cpu7", "read2",
                                         "act2:7:7",  "act3:-1:43"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(cm->GetData(2)->requestedStates[0], 12);
    EXPECT_EQ(cm->GetData(0)->requestedStates[0], -1);

    // With input off every body gets 0 and no computer player is asked.
    log.clear();
    cm->UpdateActions(0, nullptr, net);
    EXPECT_EQ(log.size(), 11u);
    EXPECT_EQ(log.back(), "act3:-1:0");
    for (int i = 0; i < 4; ++i) EXPECT_EQ(cm->GetData(i)->inputHistory[0], 0);
    EXPECT_EQ(cm->GetData(2)->inputHistory[1], 7);

    log.clear();
    cm->AfterActions();
    cm->CheckOwnHits();
    expected = {"after0", "after1", "after1a", "after1b", "after2", "own0", "own1", "own2"};
    EXPECT_EQ(log, expected);

    // Pause: pads for the bodies without a computer player only.
    cm->ReadPads();
    EXPECT_EQ(cm->GetData(2)->inputHistory[1], 7);  // unchanged
    EXPECT_EQ(cm->GetData(0)->inputHistory[2], 40);  // pushed on
    EXPECT_EQ(cm->GetData(0)->requestedStates[0], -1);

    cm->ResetCPU();
    EXPECT_EQ(static_cast<ScriptCPU*>(cm->GetData(2)->cpuPlayer.get())->resets, 1);
}

TEST_F(CharaManagerTest, PausedOrSettledBodiesTakeTheNetworkWordsNeverThisMachinesKeys)
{
    // Each machine of a network game holds its own keys: the bodies' histories must take the
    // lockstep's words, which every machine has alike.
    PlayEvent(8);
    GameSetting* gs = GameSetting::GetInstance();
    gs->keyConfig = SettingsFiles::DefaultKeys(0);
    gs->AssignPads(false);
    for (int i = 0; i < 4; ++i) cm->GetData(i)->cpuPlayer.reset();
    const int key = dik::ToScancode(gs->GetPlayerKeys()[0].codes[4]);  // seat 0's button 1
    ASSERT_NE(key, 0);
    DInputData::GetInstance()->OnKey(key, true);
    DInputData::GetInstance()->Snapshot();
    DInputData::GetInstance()->Poll();
    const uint16_t net[4] = {pad::kLeft, 0, pad::kButton2, pad::kUp};
    // What this machine's keys give each seat (seat 0's button 1 among them).
    std::array<uint16_t, 4> keys{};
    for (int i = 0; i < 4; ++i) keys[static_cast<size_t>(i)] = GetPadBits(&gs->GetPlayerKeys()[i]);
    ASSERT_NE(keys[0] & pad::kButton1, 0);
    struct Case {
        const char* name;
        uint32_t mode;
        const uint16_t* words;
        std::array<uint16_t, 4> pushed;
    };
    for (const Case& c : {Case{"local play reads the pads", 0, nullptr, keys}, Case{"local play ignores words", 0, net, keys},
                          Case{"network play takes the words", 1, net, {pad::kLeft, 0, pad::kButton2, pad::kUp}},
                          Case{"network play without words is neutral", 1, nullptr, {0, 0, 0, 0}}}) {
        SCOPED_TRACE(c.name);
        cm->inputMode = c.mode;
        cm->ReadPads(c.words);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(cm->GetData(i)->inputHistory[0], c.pushed[static_cast<size_t>(i)]) << i;
    }
    DInputData::GetInstance()->OnKey(key, false);
    DInputData::GetInstance()->Snapshot();
    DInputData::GetInstance()->Poll();
    cm->inputMode = 0;
}

TEST_F(CharaManagerTest, AttacksAddedDuringResolutionReachLaterBodies)
{
    PlayEvent(8);
    auto* first = new LogAction("0");
    first->addOnHit = true;
    cm->ReplaceAction(0, -1, std::unique_ptr<CharaActionClass>(first));
    cm->ReplaceAction(1, -1, std::make_unique<LogAction>("1"));
    cm->ReplaceAction(2, -1, nullptr);
    cm->ReplaceAction(3, -1, nullptr);
    cm->ReplaceAction(1, 0, nullptr);
    cm->ReplaceAction(1, 1, nullptr);
    auto* a = new AttackData;
    a->attackId = 5;
    a->x1 = 250, a->x2 = 260, a->y1 = -30, a->y2 = -10, a->z1 = 230, a->z2 = 240;  // only body 0
    AttackList::GetInstance()->Add(a);
    std::vector<std::string> log;
    gLog = &log;
    cm->ResolveAttacks();
    // Body 0 sees the new attack too (it follows the current one), and so does body 1.
    std::vector<std::string> expected = {"hit0:5", "hit0:99", "hit1:99"};
    EXPECT_EQ(log, expected);
}

TEST_F(CharaManagerTest, AccessorsIgnoreMissingBodies)
{
    CharaStatus s;
    s.vitality = 42.0f;
    cm->GetStatus(s, -1);
    EXPECT_EQ(s.vitality, 42.0f);
    cm->GetStatus(s, 4);
    cm->GetStatus(s, 0, 2);
    EXPECT_EQ(s.vitality, 42.0f);
    cm->SetStatus(s, -1);
    EXPECT_EQ(cm->GetData(-1), nullptr);
    EXPECT_EQ(cm->GetData(0, 5), nullptr);
    EXPECT_EQ(cm->GetAction(-1), nullptr);
    cm->SetStatus(s, 0, 1);
    EXPECT_EQ(cm->GetData(0, 1)->status.vitality, 42.0f);
}

TEST_F(CharaManagerTest, SetupEmptiesTheTeams)
{
    cm->teams[2].memberPoints[3] = 9;
    cm->Setup();
    for (const TeamRecord& t : cm->teams) {
        for (const CharaParam& m : t.members) EXPECT_EQ(m.charaId, kNoChara);
        for (uint16_t p : t.memberPoints) EXPECT_EQ(p, 0);
    }
    EXPECT_EQ(cm->GetAction(0), nullptr);
}

TEST_F(CharaManagerTest, CarriedWeaponsHaveOneOwner)
{
    ArmsList* arms = ArmsList::GetInstance();
    cm->teams[0].members[0].carriedArms = arms->Create(ArmsList::kSword, 0, 0).release();
    // Perdo brings a weapon into the melee and lets go of it at once.
    SetCharaParam(cm->teams[3].members[0], CharaName::Perdo, -1, 0);
    cm->teams[3].members[0].carriedArms = arms->Create(ArmsList::kBroom, 0, 0).release();
    const uint16_t serial = arms->Counter();
    PlayEvent(8);
    ArmsDataClass* held = cm->GetData(0)->heldArms;
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->held, 1);
    EXPECT_EQ(held->serial, serial);
    EXPECT_EQ(cm->teams[0].members[0].carriedArms, nullptr);
    EXPECT_EQ(cm->GetData(0)->param.carriedArms, nullptr);
    EXPECT_EQ(cm->GetData(3)->heldArms, nullptr);
    EXPECT_EQ(cm->teams[3].members[0].carriedArms, nullptr);
    EXPECT_EQ(cm->CountHeldArms(), 1);

    // A trio member body's weapon goes when the trio leaves; the main body's at the next round.
    cm->GetData(1, 0)->HoldArms(arms->Create(ArmsList::kKnife, 0, 0).release());
    EXPECT_EQ(cm->CountHeldArms(), 2);
    cm->teams[1].members[0].charaId = CharaName::Qel;
    PlayEvent(8);
    EXPECT_EQ(cm->CountHeldArms(), 0);  // freed, under the leak checker

    // A weapon still carried by a team entry goes with the team at the next set-up.
    cm->teams[2].members[4].carriedArms = arms->Create(ArmsList::kSword, 0, 0).release();
    cm->Setup();
    EXPECT_EQ(cm->teams[2].members[4].carriedArms, nullptr);
}

TEST_F(CharaManagerTest, DrawOrderByDepth)
{
    PlayEvent(8);  // team 1 plays the trio: its member bodies are drawn too
    using B = CharaManager::BodyRef;
    const float z[4] = {233, 163, 233, 100};
    for (int i = 0; i < 4; ++i) cm->GetData(i)->status.z = z[i];
    cm->GetData(1, 0)->status.z = 163;  // ties keep the slot order
    cm->GetData(1, 1)->status.z = 400;
    cm->GetData(0, 0)->status.z = -50;  // no behaviour: never drawn, and does not move
    std::vector<B> expected = {{3, -1}, {1, -1}, {1, 0}, {0, -1}, {2, -1}, {1, 1}};
    EXPECT_EQ(cm->DrawOrder(), expected);

    cm->GetData(0)->status.stateFrame = -3;  // held out of sight
    expected = {{3, -1}, {1, -1}, {1, 0}, {2, -1}, {1, 1}};
    EXPECT_EQ(cm->DrawOrder(), expected);

    // The Tinkon event draws in a fixed order: group 1, the main bodies, group 0.
    PlayEvent(7);
    for (int i = 0; i < 4; ++i) cm->GetData(i)->status.z = 10.0f - i;
    expected = {{1, 1}, {0, -1}, {1, -1}, {2, -1}, {3, -1}, {1, 0}};
    EXPECT_EQ(cm->DrawOrder(), expected);
}

TEST_F(CharaManagerTest, BodiesCarryTheirOwnEffectSheets)
{
    PlayEvent(8);
    // Tavra has one sheet of one cell; the trio has none.
    const CharaData* tavra = cm->GetData(0);
    ASSERT_NE(tavra->effectSets[0], nullptr);
    EXPECT_NE(tavra->effectSets[0]->Cell(0), nullptr);
    EXPECT_EQ(tavra->effectSets[1], nullptr);
    EXPECT_EQ(cm->GetData(1)->effectSets[0], nullptr);

    // Next round the record plays a character without a sheet: the old sheet does not stay behind.
    SetCharaParam(cm->teams[0].members[1], CharaName::Triskalen, -1, 0);
    cm->teams[0].members[1].carriedVitality = 200;
    cm->teams[0].memberInPlay = 1;
    PlayEvent(8);
    EXPECT_EQ(cm->GetData(0)->effectSets[0], nullptr);
    EXPECT_EQ(cm->GetData(0)->effectSets[1], nullptr);
}

TEST_F(CharaManagerTest, TheEffectListFindsTheMainBodiesThroughItsWindow)
{
    PlayEvent(8);
    EffectWorld& w = EffectWorld::Get();
    for (int i = 0; i < 4; ++i) {
        CharaStatus s;
        cm->GetStatus(s, i);
        float at[3] = {0, 0, 0};
        ASSERT_TRUE(w.BodyPosition(i, at)) << i;
        EXPECT_EQ(at[0], s.x);
        EXPECT_EQ(at[1], s.y);
        EXPECT_EQ(at[2], s.z);
    }
    float at[3];
    EXPECT_FALSE(w.BodyPosition(-1, at));
    EXPECT_FALSE(w.BodyPosition(4, at));
}

TEST_F(CharaManagerTest, TheWeaponsReachTheBodiesThroughTheirWindow)
{
    PlayEvent(8);
    ArmsWorld::Install(nullptr);
    ArmsWorld& w = ArmsWorld::Get();
    for (int i = 0; i < 4; ++i) {
        CharaStatus s;
        cm->GetStatus(s, i);
        const ArmsBody b = w.GetBody(i);
        ASSERT_TRUE(b.present) << i;
        EXPECT_EQ(b.x, s.x);
        EXPECT_EQ(b.z, s.z);
        EXPECT_EQ(b.charaId, cm->GetData(i)->param.charaId) << i;
    }
    EXPECT_FALSE(w.GetBody(-1).present);
}
