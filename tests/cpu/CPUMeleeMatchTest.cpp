// Four computer players fight a melee on the generated stage through the body table: they knock
// each other out, and a second run from the same seed gives the same hash after every pass.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "TestSupport.h"
#include "arms/ArmsList.h"
#include "arms/ItemList.h"
#include "chara/AttackList.h"
#include "chara/CharaManager.h"
#include "cpu/GrappleCPUClass.h"
#include "platform/GameRandom.h"
#include "platform/GameSetting.h"
#include "world/EffectManager.h"
#include "world/StageHolder.h"

namespace {

// Runs a melee without an event scene: the fixture steps the managers by hand and hashes the
// outcome of each pass. Build prepares settings, members, stage and object lists, Play seeds the
// generator and alternates Pass with Hash, and Release empties the world again. All of these work
// on shared singletons, so a repeat run needs Release and Build before the next Play. Comparing
// hashes pass by pass shows where two runs first differ, not just that their results do.
constexpr uint32_t kSeed = 777u;
// Upper bound of 14400 passes; Play stops sooner once three bodies are out.
constexpr int kMaxFrames = 60 * 60 * 4;

struct MatchResult {
    std::vector<uint64_t> hashes;
    int knockedOut = 0;        // bodies out of play at the end
    // Zero-based pass at which two bodies were first out together, or -1 if that never happened.
    int framesToSecondOut = -1;
    float damage = 0.0f;       // vitality lost over all bodies
    uint64_t statesSeen = 0;   // bit per state number below 64, over all bodies
};

class CPUMeleeMatchTest : public ::testing::Test {
protected:
    void SetUp() override { Build(); }
    void TearDown() override { Release(); }

    void Build()
    {
        // Drops scripted draws left by another test, which would otherwise be served in place of
        // seeded ones.
        GameRandom::ClearScript();
        GameSetting* gs = GameSetting::GetInstance();
        gs->rules = RuleBlock::Defaults();
        gs->progress = AthleticProgress::Fresh();
        gs->progress.eventIndex = 2;  // the melee
        gs->humanPlayers = 0;         // the computer plays all four
        cm = CharaManager::GetInstance();
        cm->Setup();
        cm->inputMode = 0;
        const int ids[4] = {CharaName::Tavra, CharaName::Triskalen, CharaName::Berolt, CharaName::Zag};
        for (int t = 0; t < 4; ++t) {
            SetCharaParam(cm->teams[t].members[0], ids[t], -1, 0);
            cm->teams[t].members[0].team = static_cast<int16_t>(t);  // team select names the team
            // Play measures damage against this same 200, so the two must change together.
            cm->teams[t].members[0].carriedVitality = 200;
            cm->teams[t].memberInPlay = 0;
        }
        StageHolder* stage = StageHolder::GetInstance();
        stage->Release();
        stage->Create(1);
        // A failed load returns from Build at once, leaving the lists uncleared and SetupEvent
        // uncalled.
        ASSERT_TRUE(stage->LoadKakutouStage(0, 0));
        AttackList::GetInstance()->Reset();
        ArmsList::GetInstance()->Clear();
        ItemList::GetInstance()->Clear();
        cm->SetupEvent();
    }
    void Release()
    {
        StageHolder::GetInstance()->Release();
        AttackList::GetInstance()->Reset();
        ArmsList::GetInstance()->Clear();
        ItemList::GetInstance()->Clear();
        cm->Setup();
    }

    // FNV-1a step: each byte is XORed in before the multiply, so the order of the bytes and of the
    // Mix calls affects the result.
    static void Mix(uint64_t& h, const void* p, size_t n)
    {
        const auto* b = static_cast<const uint8_t*>(p);
        for (size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= 0x100000001B3ull;
        }
    }
    // Hashes the raw bytes of the value, so pass single fields rather than whole structs, whose
    // padding bytes could differ between equal values.
    template <class T>
    static void Mix(uint64_t& h, const T& v)
    {
        Mix(h, &v, sizeof v);
    }

    // One simulation pass in the events' order, the computer players giving every body's input.
    void Pass()
    {
        cm->UpdateActions(1, nullptr, nullptr);
        ArmsList::GetInstance()->Update();
        ArmsList::GetInstance()->CheckAttacked();
        cm->AfterActions();
        cm->ResolveAttacks();
        cm->CheckOwnHits();
        ArmsList::GetInstance()->CheckOwnHit();
        // Counted after the attacks are resolved, so a body put out of play in this pass is
        // already left out of what the item list receives.
        int32_t inPlay = 0;
        for (int i = 0; i < 4; ++i) inPlay += cm->GetData(i)->status.active != 0 ? 1 : 0;
        int16_t wait = 0;
        ItemList::GetInstance()->Update(&wait, inPlay);
        // Cleared last, so this pass's attacks stay listed through all the hit checks and do not
        // carry over into the next pass.
        AttackList::GetInstance()->Clear();
    }

    uint64_t Hash()
    {
        uint64_t h = 0xCBF29CE484222325ull;
        for (int i = 0; i < 4; ++i) {
            // Groups 0 and 1 reach the member bodies of a trio; a slot without a record or an
            // action adds nothing to the hash.
            for (int group = -1; group < 2; ++group) {
                const CharaData* rec = cm->GetData(i, group);
                if (rec == nullptr || cm->GetAction(i, group) == nullptr) continue;
                const CharaStatus& s = rec->status;
                Mix(h, s.state);
                Mix(h, s.stateFrame);
                Mix(h, s.x);
                Mix(h, s.y);
                Mix(h, s.z);
                Mix(h, s.vitality);
                Mix(h, s.facing);
                Mix(h, s.active);
                Mix(h, rec->inputHistory[0]);
                Mix(h, rec->requestedStates[0]);
                const auto* cpu = dynamic_cast<const GrappleCPUClass*>(rec->cpuPlayer.get());
                // The plan is mixed in so that a differing decision shows up even before it moves
                // a body.
                if (cpu != nullptr) {
                    Mix(h, cpu->target);
                    Mix(h, cpu->mode);
                    Mix(h, cpu->targetPoint);
                }
            }
        }
        // With the generator state included, one extra draw changes the hash although every body
        // still matches.
        Mix(h, GameRandom::State());
        return h;
    }

    MatchResult Play(int frames)
    {
        MatchResult m;
        GameRandom::Seed(kSeed);
        for (int f = 0; f < frames; ++f) {
            Pass();
            m.hashes.push_back(Hash());
            // Recounted from zero each pass, so knockedOut is the number out after the last pass,
            // not a running total.
            int out = 0;
            for (int i = 0; i < 4; ++i) {
                const CharaStatus& s = cm->GetData(i)->status;
                if (s.active == 0) ++out;
                // The range test keeps the shift below 64 bits, beyond which it would be
                // undefined; state 3, for example, sets the bit of value 8.
                if (s.state >= 0 && s.state < 64) m.statesSeen |= 1ull << s.state;
            }
            if (out >= 2 && m.framesToSecondOut < 0) m.framesToSecondOut = f;
            m.knockedOut = out;
            if (out >= 3) break;
        }
        // Final vitalities of 0, 0, 0 and 150 give 200 + 200 + 200 + 50 = 650. Vitality regained
        // during the match lowers the sum.
        for (int i = 0; i < 4; ++i) m.damage += 200.0f - cm->GetData(i)->status.vitality;
        return m;
    }

    CharaManager* cm = nullptr;
    ErrorRecorder errors;  // no pictures without a drawing device
};

TEST_F(CPUMeleeMatchTest, EveryBodyGetsAMeleePlayer)
{
    for (int i = 0; i < 4; ++i) {
        EXPECT_NE(dynamic_cast<GrappleCPUClass*>(cm->GetData(i)->cpuPlayer.get()), nullptr) << i;
    }
    // The trio's two member bodies have their own players.
    EXPECT_NE(dynamic_cast<GrappleCPUClass*>(cm->GetData(1, 0)->cpuPlayer.get()), nullptr);
    EXPECT_NE(dynamic_cast<GrappleCPUClass*>(cm->GetData(1, 1)->cpuPlayer.get()), nullptr);
}

TEST_F(CPUMeleeMatchTest, FourComputerPlayersKnockEachOtherOutAlikeTwice)
{
    const MatchResult first = Play(kMaxFrames);
    EXPECT_GE(first.knockedOut, 2) << "frames " << first.hashes.size() << ", damage " << first.damage;
    // More than the whole starting vitality of one body.
    EXPECT_GT(first.damage, 300.0f);
    // They ran, jumped and fought.
    EXPECT_NE(first.statesSeen & (1ull << kStateRun), 0u);
    EXPECT_NE(first.statesSeen & (1ull << kStateJump), 0u);
    EXPECT_NE(first.statesSeen & (1ull << kStateDown), 0u);
    EXPECT_NE(first.statesSeen & (1ull << kStateHitStun), 0u);

    // Reseeding alone would not repeat the run: positions, vitality and plans must also return to
    // their starting values.
    Release();
    Build();
    const MatchResult second = Play(kMaxFrames);
    ASSERT_EQ(second.hashes.size(), first.hashes.size());
    for (size_t f = 0; f < first.hashes.size(); ++f)
        ASSERT_EQ(first.hashes[f], second.hashes[f]) << "the runs part at pass " << f;
    EXPECT_EQ(second.knockedOut, first.knockedOut);
}

}  // namespace
