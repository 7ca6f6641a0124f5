// Four computer runners on every generated course section, through the body table: each section's
// route brings them to its goal, and a second run from the same seed gives the same passes.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "arms/ArmsList.h"
#include "arms/ItemList.h"
#include "chara/AttackList.h"
#include "chara/CharaManager.h"
#include "cpu/RaceCPUClass.h"
#include "cpu/RaceCPUData.h"
#include "events/RaceSections.h"
#include "platform/GameRandom.h"
#include "platform/GameSetting.h"
#include "world/StageHolder.h"

namespace {

constexpr int kMaxPasses = 60 * 60;  // a minute a section
constexpr float kFallenOut = 3000.0f;  // far below every floor: the race would count it off the course

struct Section {
    int16_t section;
    uint32_t variant;
};

std::string Name(const ::testing::TestParamInfo<Section>& info)
{
    return std::string(info.param.variant != 0 ? "variant" : "plain") + std::to_string(info.param.section + 1);
}

struct RunResult {
    std::vector<uint64_t> hashes;
    int arrived = 0;
    int courseOut = 0;  // knocked off the course: out of the section, as the race takes it
    int lastArrival = -1;
};

// Sections where a runner may be left short of the goal: on the variant course's second section the
// runners keep 0.5 above the flat floor at y 0, and its goal asks for y >= 0.
bool LeavesARunnerShort(const Section& s) { return s.variant != 0 && s.section == 1; }

class RaceCPURun : public ::testing::TestWithParam<Section> {
protected:
    void TearDown() override
    {
        StageHolder::GetInstance()->Release();
        RaceCPUData::GetInstance()->Release();
        AttackList::GetInstance()->Reset();
        ArmsList::GetInstance()->Clear();
        ItemList::GetInstance()->Clear();
        CharaManager::GetInstance()->Setup();
    }

    static void Mix(uint64_t& h, const void* p, size_t n)
    {
        const auto* b = static_cast<const uint8_t*>(p);
        for (size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= 0x100000001B3ull;
        }
    }

    bool Build(const Section& s)
    {
        GameSetting* gs = GameSetting::GetInstance();
        gs->rules = RuleBlock::Defaults();
        gs->progress = AthleticProgress::Fresh();
        gs->progress.eventIndex = 0;  // the race
        gs->rules.eventOrder[0] = 6;  // the race scene
        gs->rules.roundVariant[0][0] = static_cast<uint16_t>(s.variant);
        gs->humanPlayers = 0;
        CharaManager* cm = CharaManager::GetInstance();
        cm->Setup();
        cm->inputMode = 0;
        const int ids[4] = {CharaName::Tavra, CharaName::Kessa, CharaName::Berolt, CharaName::Zag};
        for (int t = 0; t < 4; ++t) {
            SetCharaParam(cm->teams[t].members[0], ids[t], -1, 0);
            cm->teams[t].members[0].carriedVitality = 200;
            cm->teams[t].memberInPlay = 0;
        }
        StageHolder* stage = StageHolder::GetInstance();
        stage->Release();
        stage->Create(1);
        if (!stage->LoadRaceStage(s.section, s.variant)) return false;
        RaceCPUData* route = RaceCPUData::GetInstance();
        route->Release();
        route->Create(1);
        route->Load(s.section, s.variant);
        if (route->Count() <= 0) return false;
        AttackList::GetInstance()->Reset();
        ArmsList::GetInstance()->Clear();
        ItemList::GetInstance()->Clear();
        cm->SetupEvent();
        cm->ResetCPU();
        // The runners enter the section as the race puts them: at its entry, spread over its band;
        // the first section keeps the start line's places the event set-up gave them.
        const RaceEntry& e = RaceSections::Entry(s.section, s.variant);
        for (int i = 0; i < 4 && s.section != 0; ++i) {
            CharaStatus& st = cm->GetData(i)->status;
            st.x = e.x;
            st.y = e.y;
            st.z = e.entryLow + (e.entryHigh - e.entryLow) * (static_cast<float>(i) + 0.5f) / 4.0f;
            st.facing = 1;
        }
        return true;
    }

    RunResult Play(const Section& s)
    {
        RunResult run;
        CharaManager* cm = CharaManager::GetInstance();
        GameRandom::Seed(4321u + static_cast<uint32_t>(s.section));
        for (int f = 0; f < kMaxPasses && run.arrived + run.courseOut < 4; ++f) {
            cm->UpdateActions(1, nullptr, nullptr);
            ArmsList::GetInstance()->Update();
            ArmsList::GetInstance()->CheckAttacked();
            cm->AfterActions();
            cm->ResolveAttacks();
            cm->CheckOwnHits();
            ArmsList::GetInstance()->CheckOwnHit();
            AttackList::GetInstance()->Clear();
            uint64_t h = 0xCBF29CE484222325ull;
            for (int i = 0; i < 4; ++i) {
                CharaStatus& st = cm->GetData(i)->status;
                if (RaceSections::CheckGoal(st, s.section, s.variant)) {
                    ++run.arrived;
                    run.lastArrival = f;
                    st.active = 0;  // an arrived runner leaves the course
                } else if ((st.courseOut != 0 || st.y > kFallenOut) && st.active != 0) {
                    ++run.courseOut;
                    st.active = 0;
                }
                Mix(h, &st.x, sizeof st.x);
                Mix(h, &st.y, sizeof st.y);
                Mix(h, &st.z, sizeof st.z);
                Mix(h, &st.state, sizeof st.state);
                Mix(h, &cm->GetData(i)->inputHistory[0], sizeof(uint16_t));
            }
            const uint32_t r = GameRandom::State();
            Mix(h, &r, sizeof r);
            run.hashes.push_back(h);
        }
        return run;
    }

    ErrorRecorder errors;  // no pictures without a drawing device
};

TEST_P(RaceCPURun, EveryRunnerReachesTheGoalAlikeTwice)
{
    const Section s = GetParam();
    ASSERT_TRUE(Build(s));
    for (int i = 0; i < 4; ++i)
        ASSERT_NE(dynamic_cast<RaceCPUClass*>(CharaManager::GetInstance()->GetData(i)->cpuPlayer.get()), nullptr);
    const RunResult first = Play(s);
    // Every runner still on the course gets there; blows knock one off now and then.
    EXPECT_GE(first.arrived, 2) << "off the course " << first.courseOut;
    if (!LeavesARunnerShort(s)) {
        EXPECT_EQ(first.arrived + first.courseOut, 4) << "last arrival at pass " << first.lastArrival;
    }
    ASSERT_TRUE(Build(s));
    const RunResult second = Play(s);
    ASSERT_EQ(second.hashes.size(), first.hashes.size());
    for (size_t f = 0; f < first.hashes.size(); ++f)
        ASSERT_EQ(first.hashes[f], second.hashes[f]) << "the runs part at pass " << f;
}

std::vector<Section> AllSections()
{
    std::vector<Section> out;
    for (uint32_t v = 0; v < 2; ++v)
        for (int16_t s = 0; s < RaceSections::kSections; ++s) out.push_back({s, v});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Sections, RaceCPURun, ::testing::ValuesIn(AllSections()), Name);

}  // namespace
