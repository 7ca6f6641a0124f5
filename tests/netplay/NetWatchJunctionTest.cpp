// The spectator junction: the host scene to spectator scene table, the set-up taken field by field
// (rules, teams with their weapons and handicap, progress, names, seed), a set-up refused whole when
// any field does not fit, and the scene over a loopback host: it asks every frame, takes only the
// host's answer, enters the watched scene at the next due frame and gives up on a silent host.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/SceneFactory.h"
#include "arms/ArmsDataClass.h"
#include "frame/GameClock.h"
#include "arms/ArmsList.h"
#include "chara/AttackList.h"
#include "chara/CharaData.h"
#include "chara/CharaManager.h"
#include "chara/CharaParam.h"
#include "chara/CharaTinkonAction.h"
#include "net/NetPacketMaker.h"
#include "net/NetSession.h"
#include "netplay/NetRig.h"
#include "netplay/NetWatchJunctionClass.h"
#include "platform/GameRandom.h"
#include "platform/GameSetting.h"
#include "platform/OffscreenDevice.h"
#include "platform/WeaponKinds.h"
#include "world/EffectData.h"
#include "world/EffectManager.h"
#include "StateHash.h"

namespace {

// ---------------------------------------------------------------- the table

struct PartCase {
    const char* name;
    // The id is 32 bits wide on purpose: the "Huge" row passes 0x10000 + 18 = 65554, whose low 16
    // bits are 18, so a lookup that narrowed the id would answer 56 instead of 0.
    uint32_t host;
    // 0 stands for "no spectator scene", the same value Apply returns when it refuses a set-up.
    int watch;
};

// The fixture holds no state because GetWatchPart is static and needs no manager, session or
// device; each row is a bare lookup.
class WatchPart : public ::testing::TestWithParam<PartCase> {};

TEST_P(WatchPart, FollowsTheHostScene)
{
    EXPECT_EQ(NetWatchJunctionClass::GetWatchPart(GetParam().host), GetParam().watch);
}

// The row's name becomes part of the test's name, so a new row needs a unique one made of letters
// and digits, as googletest demands.
INSTANTIATE_TEST_SUITE_P(
    Scenes, WatchPart,
    ::testing::Values(PartCase{"Lobby", 16, 53}, PartCase{"TeamSelect", 18, 56}, PartCase{"BetweenEvents", 20, 57},
                      PartCase{"MemberSelect", 22, 59}, PartCase{"Interim", 24, 61}, PartCase{"Final", 26, 86},
                      PartCase{"Race", 106, 80}, PartCase{"Tinkon", 107, 82}, PartCase{"Melee", 108, 84},
                      // Ids no spectator scene follows lead nowhere (not taken unchanged).
                      PartCase{"RemoteTeamSelect", 19, 0}, PartCase{"Junction", 50, 0},
                      PartCase{"RemoteRace", 206, 0}, PartCase{"Title", 2, 0}, PartCase{"Huge", 0x10000 + 18, 0}),
    [](const ::testing::TestParamInfo<PartCase>& i) { return std::string(i.param.name); });

// ---------------------------------------------------------------- applying a set-up

// The doll: a weapon whose carried state (its fuse) travels in the set-up.
constexpr uint16_t kDoll = ArmsList::kDoll;
// Searches the weapon table and gives the number of variants of a kind, 0 for a kind the table
// does not hold. Accepted variants run from 0 to that number less one, so TinkonSetup sends the
// count minus one as the last that fits, and the refusal rows send the count itself as the first
// that does not.
int16_t VariantsOf(uint16_t kind)
{
    for (const WeaponKind& k : kWeaponKinds)
        if (k.kind == kind) return k.variants;
    return 0;
}

// A Tinkon round in progress: rules with handicap 3, two human seats, whole teams, weapons.
net::Setup TinkonSetup()
{
    // This is the base the refusal tests spoil one field of, so every value set here must be
    // accepted. A value that stops fitting makes those tests fail at their first check of the
    // unspoilt set-up.
    net::Setup s;
    s.rules = RuleBlock::Defaults();
    s.rules.handicap = 3;
    s.sceneId = 107;
    s.seed = 0x4D2A;
    // Each value depends on both team and member, so a mixed-up index shows in the comparisons.
    // Team 2, member 3 gets character (22 + 9) % 45 = 31, vitality 123 and 53 points; team 3,
    // member 4 reaches 45 and wraps to 0, since 44 is the last id that is accepted.
    for (int t = 0; t < 4; ++t) {
        net::TeamSummary& sum = s.teams[static_cast<size_t>(t)];
        sum.team = static_cast<uint8_t>(t);
        sum.memberInPlay = static_cast<uint16_t>(t % 5);
        for (int m = 0; m < 5; ++m) {
            sum.charaId[static_cast<size_t>(m)] = static_cast<uint16_t>((t * 11 + m * 3) % 45);
            sum.vitality[static_cast<size_t>(m)] = static_cast<int16_t>(100 + 10 * t + m);
            sum.memberMarks[static_cast<size_t>(m)] = static_cast<uint16_t>(m == 0 ? 1 : 0);
            // Gives -1 to 3 across the five members, so a negative line-up entry is part of the
            // accepted set-up; the refusal rows try -3 and 9.
            sum.lineUp[static_cast<size_t>(m)] = static_cast<int16_t>(m - 1);
            sum.memberPoints[static_cast<size_t>(m)] = static_cast<uint16_t>(t == 3 ? 0 : 25 * t + m);
        }
    }
    // Replaces the 54 points the loop gave this member with the largest value allowed, so the
    // upper bound itself is shown to be accepted and carried over whole.
    s.teams[2].memberPoints[4] = net::kMaxMemberPoints;
    // The entry holds the present flag, the kind, the variant and the carried state. Its place,
    // team 1 and slot 2, is the member that must hold the doll after Apply, and the refusal rows
    // for weapons spoil this same entry.
    s.teams[1].arms[2] = net::HeldArmsEntry{1, static_cast<int16_t>(kDoll), static_cast<uint16_t>(VariantsOf(kDoll) - 1), 7};
    s.names[0] = NetPacketMaker::MakeName(u"Host", 23);
    s.names[1] = NetPacketMaker::MakeName(u"Player", 23);
    s.inputDelay = 4;
    s.players = 2;
    // Seats 0 and 1 are swapped, so a spectator that kept the plain order 0, 1, 2, 3 would be
    // noticed. The order has to stay a permutation: a repeated seat is refused.
    s.seatOrder = {1, 0, 2, 3};
    s.eventIndex = 1;  // Tinkon is the default rules' second event
    s.round = 1;
    s.multiplier = 1.5f;
    // One total is negative and one is zero, so the comparison also covers the sign.
    s.teamTotal = {300, -20, 0, 7};
    return s;
}

class JunctionApply : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The 6 is the spectator's own input delay. It differs from the 4 in TinkonSetup so that a
        // test can tell whether the host's delay was taken by mistake.
        net_rig::SetUpSettings(6, 4);
        CharaManager::GetInstance()->Setup();
        ArmsList::GetInstance()->InitTexture();
    }
    // The manager is a singleton and outlives the fixture, so the teams a test filled are reset
    // here for whichever test runs next.
    void TearDown() override { CharaManager::GetInstance()->Setup(); }
};

TEST_F(JunctionApply, ATinkonSetUpSendsTheSpectatorToItsSceneWithTheHostsRulesTeamsSeedAndProgress)
{
    const net::Setup s = TinkonSetup();
    // Apply answers the scene to enter, or 0 for a refusal. The check is fatal because everything
    // below reads what an accepted set-up wrote.
    ASSERT_EQ(NetWatchJunctionClass::Apply(s), 82);
    GameSetting* gs = GameSetting::GetInstance();
    EXPECT_EQ(gs->rules, s.rules);
    EXPECT_EQ(gs->progress.eventIndex, 1);
    EXPECT_EQ(gs->progress.round, 1);
    EXPECT_EQ(gs->progress.multiplier, 1.5f);
    EXPECT_EQ(gs->progress.teamTotal, s.teamTotal);
    // The one seed of the set-up lands in both progress fields, the previous and the current one.
    EXPECT_EQ(gs->progress.prevSeed, 0x4D2A);
    EXPECT_EQ(gs->progress.seed, 0x4D2A);
    EXPECT_EQ(gs->progress.inputDelay, 6u) << "the spectator's own delay stays";
    EXPECT_EQ(gs->humanPlayers, 2);
    // The set-up carries only the number of human players; the computer teams are the rest of the
    // four, here 4 - 2 = 2.
    EXPECT_EQ(gs->cpuPlayers, 2);
    EXPECT_EQ(gs->seatOrder, (std::array<uint16_t, 4>{1, 0, 2, 3}));
    EXPECT_EQ(NetSession::GetInstance()->names[1], s.names[1]);
    // The generator holds the set-up's seed.
    GameRandom::Seed(0x4D2A);
    // This is the reference: the first number drawn after seeding directly. Seeding and drawing
    // here have overwritten the state the first Apply left, which is why the set-up is applied a
    // second time before the comparison.
    const int expected = GameRandom::Next();
    ASSERT_EQ(NetWatchJunctionClass::Apply(s), 82);
    // This must be the first draw after Apply. The two numbers agree only if Apply seeded the
    // generator and then left it at the start of its sequence.
    EXPECT_EQ(GameRandom::Next(), expected);

    const CharaManager* cm = CharaManager::GetInstance();
    for (int t = 0; t < 4; ++t) {
        SCOPED_TRACE("team " + std::to_string(t));
        const TeamRecord& rec = cm->teams[static_cast<size_t>(t)];
        const net::TeamSummary& sum = s.teams[static_cast<size_t>(t)];
        EXPECT_EQ(rec.memberInPlay, sum.memberInPlay);
        for (int m = 0; m < 5; ++m) {
            const CharaParam& p = rec.members[m];
            EXPECT_EQ(p.charaId, sum.charaId[static_cast<size_t>(m)]);
            EXPECT_EQ(p.carriedVitality, sum.vitality[static_cast<size_t>(m)]);
            EXPECT_EQ(p.team, t);
            EXPECT_EQ(p.subBody, -1);
            EXPECT_EQ(rec.memberMarks[m], sum.memberMarks[static_cast<size_t>(m)]);
            EXPECT_EQ(rec.lineUp[m], sum.lineUp[static_cast<size_t>(m)]);
            EXPECT_EQ(rec.memberPoints[m], sum.memberPoints[static_cast<size_t>(m)]);
        }
    }
}

TEST_F(JunctionApply, HandicapIsTakenOffTheComputerTeamsFirstEightRatingsNotBelowZero)
{
    net::Setup s = TinkonSetup();
    ASSERT_NE(NetWatchJunctionClass::Apply(s), 0);
    const CharaManager* cm = CharaManager::GetInstance();
    for (int t = 0; t < 4; ++t) {
        for (int m = 0; m < 5; ++m) {
            SCOPED_TRACE("team " + std::to_string(t) + " member " + std::to_string(m));
            // Built from the same character id but without a handicap, so the expected ratings
            // come from the character data and not from numbers written into the test.
            CharaParam fresh;
            SetCharaParam(fresh, s.teams[static_cast<size_t>(t)].charaId[static_cast<size_t>(m)], -1, 0);
            const CharaParam& p = cm->teams[static_cast<size_t>(t)].members[m];
            for (int k = 0; k < 9; ++k) {
                // With two human players, teams 2 and 3 are the computer's. The handicap of 3
                // turns a rating of 10 into 7 and a rating of 2 into 0 rather than -1; the ninth
                // rating, k = 8, is compared unchanged for every team.
                const int want = t >= 2 && k < 8 ? std::max(fresh.ratings[k] - 3, 0) : fresh.ratings[k];
                EXPECT_EQ(p.ratings[k], want) << "rating " << k;
            }
        }
    }
}

TEST_F(JunctionApply, AlternateRatingsGoToMemberZeroWhenTheRulesAskForThem)
{
    net::Setup s = TinkonSetup();
    s.rules.altMember0Params = 1;
    // Without a handicap the choice between normal and alternate ratings is the one thing that can
    // move the numbers compared below.
    s.rules.handicap = 0;
    s.teams[0].charaId[0] = 44;  // Zag: its ninth alternate rating differs from its own
    ASSERT_NE(NetWatchJunctionClass::Apply(s), 0);
    const CharaManager* cm = CharaManager::GetInstance();
    // As team select leaves them: member 0 takes the first eight alternate ratings, the ninth
    // stays its own.
    for (int m : {0, 1}) {
        // Both sets are built for the same character, which makes member 1 the control: the rule
        // is on for the whole set-up, yet that member must keep its normal ratings and a cleared
        // alternate flag.
        CharaParam normal, alt;
        SetCharaParam(normal, s.teams[0].charaId[static_cast<size_t>(m)], -1, 0);
        SetCharaParam(alt, s.teams[0].charaId[static_cast<size_t>(m)], -1, 1);
        for (int k = 0; k < 9; ++k)
            EXPECT_EQ(cm->teams[0].members[m].ratings[k], m == 0 && k < 8 ? alt.ratings[k] : normal.ratings[k]) << m << "/" << k;
        EXPECT_EQ(cm->teams[0].members[m].alternate, m == 0 ? 1 : 0);
    }
}

TEST_F(JunctionApply, WeaponsAreMadeFromTheSetUpAndThoseCarriedBeforeAreGone)
{
    // A weapon carried before the set-up, by a member that carries none in it.
    CharaManager* cm = CharaManager::GetInstance();
    const WeaponKind& k = kWeaponKinds[0];
    std::unique_ptr<ArmsDataClass> before = ArmsList::GetInstance()->Create(k.kind, 1, 0);
    // Without a weapon here the test would pass with nothing to replace, so failing to create one
    // ends it.
    ASSERT_NE(before, nullptr);
    // The member's pointer is a raw one, so ownership passes to the team record here. From this
    // point it is up to Apply to destroy the weapon when it clears the slot.
    cm->teams[0].members[0].carriedArms = before.release();

    const net::Setup s = TinkonSetup();
    ASSERT_NE(NetWatchJunctionClass::Apply(s), 0);
    EXPECT_EQ(cm->teams[0].members[0].carriedArms, nullptr) << "the one carried before is destroyed (ASan: no leak)";
    const ArmsDataClass* w = cm->teams[1].members[2].carriedArms;
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->kind, kDoll);
    // The highest variant of the kind, as sent, so the range check and the creation both have to
    // take the last one.
    EXPECT_EQ(w->variant, VariantsOf(kDoll) - 1);
    EXPECT_EQ(w->held, 1);
    EXPECT_EQ(w->pickable, 0);
    // Starts at 0, different from the 7 expected, so a call that wrote nothing would not pass.
    uint16_t sync = 0;
    ArmsList::GetSyncValue(w, sync);
    EXPECT_EQ(sync, 7) << "the doll's fuse";
    // The other 19 members must be empty-handed, which catches a weapon given to the wrong member
    // or given twice.
    for (int t = 0; t < 4; ++t)
        for (int m = 0; m < 5; ++m)
            if (t != 1 || m != 2) { EXPECT_EQ(cm->teams[static_cast<size_t>(t)].members[m].carriedArms, nullptr); }
}

TEST_F(JunctionApply, TeamSelectAndTheBetweenEventsScreenTakeSummariesWithoutCharacters)
{
    for (uint32_t scene : {18u, 20u}) {
        SCOPED_TRACE(scene);
        // The fields not named below keep the defaults of a new set-up, which these two scenes
        // have to accept as they are.
        net::Setup s;
        s.rules = RuleBlock::Defaults();
        s.sceneId = scene;
        // The weapon belongs to a member whose character id is kNoChara or 0 below, so a weapon
        // must not require a picked character in these scenes.
        s.teams[2].arms[0] = net::HeldArmsEntry{1, static_cast<int16_t>(kWeaponKinds[0].kind), 0, 0};
        // What a host that fills only the weapons sends: character ids zero or empty.
        for (auto& t : s.teams) t.charaId = {0, 0, net::kNoChara, net::kNoChara, 0};
        // An empty member is fine before the picks, whereas the same id is refused in an event.
        // The leniency covers just the empty mark: the refusal rows send 45 and 1000 to these
        // scenes and expect 0.
        EXPECT_EQ(NetWatchJunctionClass::Apply(s), scene == 18 ? 56 : 57);
    }
}

// The world a spectator enters an event with, hashed: every body record, the weapon list and its
// serial counter, the generator.
uint64_t EntryWorld(const net::Setup& s)
{
    // A non-fatal check, since googletest's fatal ones need a function that returns nothing. A
    // refused set-up is reported here and the hash is still taken.
    EXPECT_EQ(NetWatchJunctionClass::Apply(s), NetWatchJunctionClass::GetWatchPart(s.sceneId));
    StateHash h;
    h.World(*CharaManager::GetInstance());
    return h.Get();
}

TEST_F(JunctionApply, AnEventStartsFromTheSameWorldWhateverTheSpectatorWatchedBefore)
{
    // The players come to every scene after team select from the results or member select,
    // which leave fresh body records, no loose objects, effects or attacks and the weapon serials
    // and attack ids counted from 0; a spectator that missed them must start from the same.
    for (uint32_t scene : {20u, 22u, 24u, 26u, 106u, 107u, 108u}) {
        SCOPED_TRACE("host scene " + std::to_string(scene));
        net::Setup s = TinkonSetup();
        s.sceneId = scene;
        // The slot has to match the scene or the set-up is refused: the race is event 0, Tinkon 1
        // and the melee 2. The final results need all three events finished, hence 3, and the
        // screens in between use 2, with one event still to come.
        s.eventIndex = static_cast<uint16_t>(scene == 106 ? 0 : scene == 107 ? 1 : scene == 26 ? 3 : 2);
        s.round = 0;
        CharaManager* cm = CharaManager::GetInstance();
        // Resets what the previous turn of the loop left behind, so the reference hash is taken
        // from a world that has seen nothing yet.
        cm->Setup();
        ArmsList::GetInstance()->InitTexture();
        const uint64_t fresh = EntryWorld(s);

        // What watching an event leaves: hit ids, a transform, an input history, serials taken.
        for (int b = 0; b < 4; ++b) {
            CharaData* body = cm->GetData(b);
            // The bodies are there after the first Apply; the check is fatal because the lines
            // below write through the pointer.
            ASSERT_NE(body, nullptr);
            body->AddHitId(static_cast<uint16_t>(40 + b));
            body->GetTransform()->scaleX = 2.0f;
            body->PushInput(0x0010, 3);
        }
        // Takes five serials with no weapon to show for them, so the counter has to be reset in
        // its own right and not merely by emptying the list.
        for (int k = 0; k < 5; ++k) ArmsList::GetInstance()->TakeSerial();
        // ... and loose weapons, effects, attack ids taken.
        ArmsList::GetInstance()->Add(ArmsList::GetInstance()->Create(ArmsList::kKnife, 1, 0));
        cm->ReplaceAction(2, -1, std::make_unique<CharaTinkonAction>());
        EffectManager::GetInstance()->Add(std::make_unique<EffectData>());
        for (int k = 0; k < 3; ++k) AttackList::GetInstance()->NextId();
        // No reset comes before this second call, unlike the first: Apply alone has to bring the
        // used world back to the reference. The checks below look at single parts, so that a
        // differing hash can be traced to one of them.
        EXPECT_EQ(EntryWorld(s), fresh);
        EXPECT_EQ(ArmsList::GetInstance()->Counter(), 0);
        EXPECT_EQ(ArmsList::GetInstance()->First(), nullptr);
        EXPECT_TRUE(EffectManager::GetInstance()->Effects().empty());
        EXPECT_EQ(AttackList::GetInstance()->Counter(), 0);
        // Clearing the loose weapons must not reach the carried ones: the knife has to go while
        // the doll from the same set-up remains in its member's hands.
        const ArmsDataClass* doll = cm->teams[1].members[2].carriedArms;
        ASSERT_NE(doll, nullptr) << "the carried weapon stays";
        EXPECT_EQ(doll->serial, 0) << "not stamped before a body takes it";
        EXPECT_FALSE(cm->GetData(0)->HasHitId(40));
        // A fresh body has no transform, so the one written to through GetTransform above must be
        // gone and not merely set back to neutral values.
        EXPECT_EQ(cm->GetData(0)->transform, nullptr);
    }
}

TEST_F(JunctionApply, TheMembersPointsAreTheHostsWhateverTheSpectatorCountedBefore)
{
    // A spectator that missed an event knows its points only from the set-up; one that watched it
    // counted the same, and a new tournament starts from none, whatever a set-up of it holds.
    struct Case {
        const char* name;
        uint32_t scene;
        uint16_t own;           // member 1's points on the spectator before the set-up
        uint16_t sent;          // ... in the set-up
        uint16_t after;         // ... afterwards
    };
    // The host's points replace the spectator's and are not added: in the "between events" row 40
    // counted and 75 sent give 75, not 115. Scene 18 is the exception, where 40 counted and 25
    // sent both give way to 0.
    for (const Case& c : {Case{"interim results, none counted", 24, 0, 130, 130},
                          Case{"interim results, counted the same", 24, 130, 130, 130},
                          Case{"between events, counted other points", 20, 40, 75, 75},
                          Case{"member select", 22, 0, 9, 9}, Case{"final results", 26, 0, 300, 300},
                          Case{"an event", 108, 12, 0, 0}, Case{"a new tournament", 18, 40, 25, 0}}) {
        SCOPED_TRACE(c.name);
        net::Setup s = TinkonSetup();
        // This first Apply puts the spectator in the middle of a tournament with filled teams; its
        // own points are then written over, so the second Apply works on used records rather than
        // fresh ones.
        ASSERT_NE(NetWatchJunctionClass::Apply(s), 0);
        CharaManager* cm = CharaManager::GetInstance();
        for (auto& t : cm->teams) t.memberPoints[1] = c.own;
        s.sceneId = c.scene;
        // The final results are accepted only with no event left, which is index 3; index 2 suits
        // the other scenes in the table, the melee at 108 among them.
        s.eventIndex = static_cast<uint16_t>(c.scene == 26 ? 3 : 2);
        s.round = 0;
        for (auto& t : s.teams) t.memberPoints[1] = c.sent;
        ASSERT_NE(NetWatchJunctionClass::Apply(s), 0);
        for (const TeamRecord& t : cm->teams) EXPECT_EQ(t.memberPoints[1], c.after);
    }
}

// ---------------------------------------------------------------- refusals

struct RefusalCase {
    const char* name;
    // Changes the accepted set-up in place. It is a plain function pointer, so the lambdas in the
    // table must capture nothing.
    void (*spoil)(net::Setup&);
};

// Takes the settings and resets of JunctionApply and adds the parameter, so the refusals start
// from the same state as the set-ups that are accepted.
class JunctionRefuses : public JunctionApply, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(JunctionRefuses, ASetUpWithOneFieldOutOfPlaceAndChangesNothing)
{
    CharaManager* cm = CharaManager::GetInstance();
    // Characters 40 to 44 differ at each place from the 33, 36, 39, 42 and 0 that the set-up holds
    // for team 3. A refusal that had already written some members would therefore show.
    for (int m = 0; m < 5; ++m) SetCharaParam(cm->teams[3].members[m], 40 + m, -1, 0);
    GameSetting* gs = GameSetting::GetInstance();
    gs->rules = RuleBlock::Defaults();
    // Again different from the set-up, whose handicap is 3, so copied rules cannot look like
    // untouched ones.
    gs->rules.handicap = 1;
    const RuleBlock rulesBefore = gs->rules;
    const AthleticProgress progressBefore = gs->progress;
    const TeamRecord teamBefore = cm->teams[3];
    const auto seatsBefore = gs->seatOrder;
    const uint16_t humansBefore = gs->humanPlayers;
    GameRandom::Seed(0x0101);

    net::Setup s = TinkonSetup();
    // Rules out a refusal for some other reason: if the base did not fit, each row would pass
    // without testing its own field.
    ASSERT_TRUE(NetWatchJunctionClass::Accepts(s)) << "the unspoilt set-up";
    GetParam().spoil(s);
    // Accepts and Apply have to agree on every row. Both run before the comparisons below, so
    // neither may leave a trace.
    EXPECT_FALSE(NetWatchJunctionClass::Accepts(s));
    EXPECT_EQ(NetWatchJunctionClass::Apply(s), 0);
    EXPECT_EQ(gs->rules, rulesBefore);
    EXPECT_EQ(gs->progress, progressBefore);
    EXPECT_EQ(gs->seatOrder, seatsBefore);
    EXPECT_EQ(gs->humanPlayers, humansBefore);
    for (int m = 0; m < 5; ++m) EXPECT_EQ(cm->teams[3].members[m], teamBefore.members[m]);
    // Draws once from whatever state the refusal left, then seeds with the same value and draws
    // again. Equal numbers mean the generator was neither seeded with 0x4D2A nor advanced in
    // between.
    const int after = GameRandom::Next();
    GameRandom::Seed(0x0101);
    EXPECT_EQ(GameRandom::Next(), after) << "the generator was not seeded";
}

// Many rows sit right at an edge: character 45 after the last id 44, or a round equal to the
// number of rounds, which count from 0. Others hold values that fit alone but not together, such
// as event 0 with the Tinkon scene, or the final results while event 1 is running. A row may set
// several fields to reach its case, as MemberSelectPastTheLastEvent does with scene, event and
// round. A field newly checked by Accepts wants a row here.
INSTANTIATE_TEST_SUITE_P(
    Fields, JunctionRefuses,
    ::testing::Values(
        RefusalCase{"SceneJunction", [](net::Setup& s) { s.sceneId = 50; }},
        RefusalCase{"SceneOfARemotePlayer", [](net::Setup& s) { s.sceneId = 207; }},
        RefusalCase{"SceneZero", [](net::Setup& s) { s.sceneId = 0; }},
        RefusalCase{"SceneStaffRoll", [](net::Setup& s) { s.sceneId = 28; }},
        RefusalCase{"CharaId45", [](net::Setup& s) { s.teams[2].charaId[1] = 45; }},
        RefusalCase{"EmptyMemberInAnEvent", [](net::Setup& s) { s.teams[0].charaId[4] = net::kNoChara; }},
        RefusalCase{"MemberInPlay5", [](net::Setup& s) { s.teams[1].memberInPlay = 5; }},
        RefusalCase{"TeamByte4", [](net::Setup& s) { s.teams[3].team = 4; }},
        RefusalCase{"TeamByte4BeforeThePicks", [](net::Setup& s) { s.sceneId = 20; s.teams[3].team = 4; }},
        RefusalCase{"CharaId45BeforeThePicks", [](net::Setup& s) { s.sceneId = 20; s.teams[1].charaId[0] = 45; }},
        RefusalCase{"CharaId1000BeforeThePicks", [](net::Setup& s) { s.sceneId = 18; s.teams[1].charaId[0] = 1000; }},
        RefusalCase{"TeamByteOfAnotherTeam", [](net::Setup& s) { s.teams[3].team = 2; }},
        RefusalCase{"NegativeVitality", [](net::Setup& s) { s.teams[0].vitality[0] = -1; }},
        RefusalCase{"Marks10", [](net::Setup& s) { s.teams[0].memberMarks[3] = 10; }},
        RefusalCase{"LineUpMinus3", [](net::Setup& s) { s.teams[0].lineUp[0] = -3; }},
        RefusalCase{"LineUp9", [](net::Setup& s) { s.teams[0].lineUp[0] = 9; }},
        RefusalCase{"WeaponKindUnknown", [](net::Setup& s) { s.teams[1].arms[2].kind = 9999; }},
        RefusalCase{"WeaponKindNegative", [](net::Setup& s) { s.teams[1].arms[2].kind = -1; }},
        RefusalCase{"WeaponVariantPastItsKinds",
                    [](net::Setup& s) { s.teams[1].arms[2].variant = static_cast<uint16_t>(VariantsOf(kDoll)); }},
        RefusalCase{"WeaponPresent2", [](net::Setup& s) { s.teams[1].arms[2].present = 2; }},
        RefusalCase{"EventIndexPastTheEvents", [](net::Setup& s) { s.eventIndex = 3; }},
        RefusalCase{"EventIndex4", [](net::Setup& s) { s.eventIndex = 4; }},
        RefusalCase{"RoundOfNoRowOfTheRules", [](net::Setup& s) { s.round = s.rules.rounds[1]; }},
        RefusalCase{"EventOfTheSlotIsNotTheScenes", [](net::Setup& s) { s.eventIndex = 0; }},
        RefusalCase{"FinalResultsWithAnEventLeft", [](net::Setup& s) { s.sceneId = 26; }},
        RefusalCase{"MemberSelectPastTheLastEvent", [](net::Setup& s) { s.sceneId = 22; s.eventIndex = 3; s.round = 0; }},
        RefusalCase{"MultiplierNaN", [](net::Setup& s) { s.multiplier = std::numeric_limits<float>::quiet_NaN(); }},
        RefusalCase{"MultiplierInfinite", [](net::Setup& s) { s.multiplier = std::numeric_limits<float>::infinity(); }},
        RefusalCase{"MultiplierNegative", [](net::Setup& s) { s.multiplier = -1.0f; }},
        RefusalCase{"MultiplierHuge", [](net::Setup& s) { s.multiplier = 1e9f; }},
        RefusalCase{"Players0", [](net::Setup& s) { s.players = 0; }},
        RefusalCase{"Players5", [](net::Setup& s) { s.players = 5; }},
        RefusalCase{"SeatOrder4", [](net::Setup& s) { s.seatOrder[2] = 4; }},
        RefusalCase{"SeatOrderNegative", [](net::Setup& s) { s.seatOrder[0] = -1; }},
        RefusalCase{"SeatOrderTwice", [](net::Setup& s) { s.seatOrder = {0, 0, 2, 3}; }},
        RefusalCase{"NameWithoutEnd", [](net::Setup& s) { s.names[2].fill(u'x'); }},
        RefusalCase{"Rounds10", [](net::Setup& s) { s.rules.rounds[0] = 10; }},
        RefusalCase{"Handicap6", [](net::Setup& s) { s.rules.handicap = 6; }}),
    [](const ::testing::TestParamInfo<RefusalCase>& i) { return std::string(i.param.name); });

// ---------------------------------------------------------------- the scene over loopback

class JunctionScene : public ::testing::Test {
protected:
    void SetUp() override
    {
        // If a check in here fails, googletest skips the test body but still runs TearDown, which
        // therefore has to cope with a scene that was not created.
        ASSERT_TRUE(OffscreenDevice::Open());
        net_rig::UseFakeClock(true);
        net_rig::SetUpSettings(3, 2);
        CharaManager::GetInstance()->Setup();
        net_rig::OpenClient(host_, 0);
        // 50 is the junction's own scene id, created through the factory as the scene machine
        // would.
        scene_.reset(CreateScene(50));
        ASSERT_NE(scene_, nullptr);
    }
    void TearDown() override
    {
        // The scene goes before the session it sends and receives through. The clock is switched
        // back as well, since it is shared with the tests that follow.
        scene_.reset();
        net_rig::CloseSession();
        net_rig::UseFakeClock(false);
        CharaManager::GetInstance()->Setup();
    }
    // One pass of the scene machine 17 ms after the last (a frame is due in each).
    int Pass()
    {
        GameClock::SleepMs(17);  // the fake clock's sleep moves it on
        // 0 means the junction stays; another value is the scene to change to.
        return scene_->Run();
    }
    // Runs passes until the junction has asked once; the spectator's address.
    NetAddress FirstRequest()
    {
        // Twenty passes are 340 ms on the fake clock, ample for a junction that asks in each due
        // frame.
        for (int i = 0; i < 20; ++i) {
            EXPECT_EQ(Pass(), 0);
            // Drain empties the host's queue, so a test that goes on from here counts only what is
            // sent afterwards.
            auto got = host_.Drain();
            if (!got.empty()) {
                EXPECT_EQ(NetPacketMaker::GetKind(*got.front()), PACKET_STYLE_SETUP_REQUEST);
                // The address as the host sees it, which is where the tests send their answers.
                return got.front()->peer;
            }
        }
        // Reports the failure without stopping, since a function with a return value cannot use a
        // fatal check. The caller goes on with an empty address.
        ADD_FAILURE() << "no request";
        return {};
    }
    // The sender is a parameter so that a stranger can send the very same packet as the host.
    void SendSetup(FakePeer& from, const net::Setup& s, NetAddress to)
    {
        uint8_t buf[NetPacketMaker::kBufferSize] = {};
        from.Send(buf, NetPacketMaker::MakeSetup(buf, s), to);
    }

    FakePeer host_;
    std::unique_ptr<PartControlClass> scene_;
};

TEST_F(JunctionScene, AsksEveryFrameAndEntersTheWatchedSceneAtTheNextDueFrame)
{
    const NetAddress me = FirstRequest();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Pass(), 0);
        // Compares the whole list, so a pass must send exactly one request and nothing else, such
        // as a login.
        EXPECT_EQ(host_.DrainKinds(), std::vector<int>{PACKET_STYLE_SETUP_REQUEST}) << "every frame";
    }
    SendSetup(host_, TinkonSetup(), me);
    int result = 0;
    // Loops instead of expecting a fixed pass, because the set-up is received in one pass and the
    // scene change is reported at a later due frame.
    for (int i = 0; i < 20 && result == 0; ++i) result = Pass();
    EXPECT_EQ(result, 82);
    EXPECT_EQ(GameSetting::GetInstance()->progress.eventIndex, 1);
}

TEST_F(JunctionScene, ASetUpThatDoesNotFitIsRefusedAndTheJunctionAsksAgain)
{
    const NetAddress me = FirstRequest();
    net::Setup bad = TinkonSetup();
    bad.eventIndex = 0;  // the race's slot for a Tinkon scene: it reads well on the wire
    SendSetup(host_, bad, me);
    for (int i = 0; i < 10; ++i) ASSERT_EQ(Pass(), 0);
    EXPECT_FALSE(host_.DrainKinds().empty()) << "still asking";
    EXPECT_EQ(GameSetting::GetInstance()->progress.eventIndex, 0);
    // A refusal must leave no mark on the junction: a set-up that fits is accepted from the same
    // host afterwards.
    SendSetup(host_, TinkonSetup(), me);
    int result = 0;
    for (int i = 0; i < 20 && result == 0; ++i) result = Pass();
    EXPECT_EQ(result, 82);
}

TEST_F(JunctionScene, TheVisitItHasJustWatchedIsNotEnteredAgainTheHostsNextOneIs)
{
    // The spectator watched the Tinkon event to its end while the host still closes it: the host
    // answers with that visit's set-up (same scene, same seed) until it moves on.
    const NetAddress me = FirstRequest();
    SendSetup(host_, TinkonSetup(), me);
    int result = 0;
    for (int i = 0; i < 20 && result == 0; ++i) result = Pass();
    ASSERT_EQ(result, 82);
    // A new junction object on the same session, as after the watched event. Since the old object
    // is gone, what was watched last has to be remembered outside the scene.
    scene_.reset(CreateScene(50));
    ASSERT_EQ(FirstRequest(), me);
    // A marker: the set-up carries round 1, so the 7 would be overwritten if the repeated visit
    // were taken.
    GameSetting::GetInstance()->progress.round = 7;
    SendSetup(host_, TinkonSetup(), me);
    for (int i = 0; i < 10; ++i) ASSERT_EQ(Pass(), 0) << "the visit it came from";
    EXPECT_EQ(GameSetting::GetInstance()->progress.round, 7) << "not taken";
    EXPECT_FALSE(host_.DrainKinds().empty()) << "still asking";
    // The same scene seeded anew is another visit (a later tournament's, say), and the next scene
    // of this one is entered as ever.
    struct Next {
        const char* name;
        uint32_t scene;
        uint16_t seed;
        int watch;
    };
    // The first row changes nothing but the seed, by one, and the second changes the scene too.
    // Their order matters: the interim results with seed 0 must be the last visit entered when the
    // new session below begins.
    for (const Next& n : {Next{"the same scene seeded anew", 107, 0x4D2B, 82}, Next{"the interim results", 24, 0, 61}}) {
        SCOPED_TRACE(n.name);
        net::Setup next = TinkonSetup();
        next.sceneId = n.scene;
        next.seed = n.seed;
        SendSetup(host_, next, me);
        result = 0;
        for (int i = 0; i < 20 && result == 0; ++i) result = Pass();
        EXPECT_EQ(result, n.watch);
        scene_.reset(CreateScene(50));
        // Called to empty the host's queue and to see the new junction asking; the address is
        // still the one in use.
        FirstRequest();
    }
    // A new session (a login again) has watched nothing yet: the visit entered last (the interim
    // results, on a seed of 0 like any other) is entered again.
    net_rig::OpenClient(host_, 0);
    scene_.reset(CreateScene(50));
    // The session was opened anew, so the address is read again instead of being reused.
    const NetAddress again = FirstRequest();
    net::Setup interim = TinkonSetup();
    // Scene 24 with seed 0 is exactly the pair entered last, which the old session would have held
    // back. Entering it shows that the new session forgot the visit, and that a seed of 0 is not
    // mistaken for "nothing watched".
    interim.sceneId = 24;
    interim.seed = 0;
    SendSetup(host_, interim, again);
    result = 0;
    for (int i = 0; i < 20 && result == 0; ++i) result = Pass();
    EXPECT_EQ(result, 61);
}

TEST_F(JunctionScene, AStrangersSetUpFromItsOwnAddressChangesNothing)
{
    const NetAddress me = FirstRequest();
    FakePeer stranger;
    const AthleticProgress before = GameSetting::GetInstance()->progress;
    // The set-up is one the host could send with success, so the sender's address is the only
    // ground for ignoring it.
    SendSetup(stranger, TinkonSetup(), me);
    // A junction is no host, so a request for a set-up must stay unanswered as well.
    stranger.SendKind(PACKET_STYLE_SETUP_REQUEST, me);
    for (int i = 0; i < 10; ++i) ASSERT_EQ(Pass(), 0);
    EXPECT_EQ(GameSetting::GetInstance()->progress, before);
    EXPECT_TRUE(stranger.DrainKinds().empty()) << "a junction answers nobody";
}

TEST_F(JunctionScene, AnUnansweredJunctionLogsInAgainNowAndThen)
{
    FirstRequest();
    std::vector<int> logins;
    // A hundred passes are 1.7 s on the fake clock. Counting starts after the first request, whose
    // drain also took any login sent before it.
    for (int pass = 1; pass <= 100; ++pass) {
        ASSERT_EQ(Pass(), 0);
        for (int k : host_.DrainKinds())
            if (k == PACKET_STYLE_LOGIN_WATCH) logins.push_back(pass);
    }
    // Fatal, because front() below may not be called on an empty list.
    ASSERT_GE(logins.size(), 2u);
    EXPECT_LE(logins.size(), 4u) << "now and then, not every frame";
    EXPECT_GE(logins.front(), 20);
}

TEST_F(JunctionScene, ASilentHostSendsTheSpectatorBackToTheNetworkMenu)
{
    FirstRequest();
    int result = 0, passes = 0;
    // The limit of 2000 ends the loop should the junction fail to give up; the result would then
    // still be 0 and the next check fails.
    while (result == 0 && passes < 2000) {
        result = Pass();
        ++passes;
    }
    EXPECT_EQ(result, 15);
    // The silence is measured in frames, one per pass here. The 20 either way allow for the passes
    // FirstRequest has already used and for the frame in which the count starts.
    EXPECT_GE(passes, static_cast<int>(NetWatchJunctionClass::kHostSilence) - 20);
    EXPECT_LE(passes, static_cast<int>(NetWatchJunctionClass::kHostSilence) + 20);
}

}  // namespace
