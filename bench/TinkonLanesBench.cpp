// The Tinkon lanes' share of a pass: four standing targets bobbing and smoking (eight effects made
// and about 150 kept alive), and the effect list's pass over them.
#include <benchmark/benchmark.h>

#include "chara/AttackList.h"
#include "chara/CharaManager.h"
#include "events/TinkonLanes.h"
#include "platform/GameRandom.h"
#include "world/EffectManager.h"

static void BM_TinkonLanePasses(benchmark::State& state)
{
    CharaManager::GetInstance()->Setup();
    EffectManager* m = EffectManager::GetInstance();
    for (auto _ : state) {
        state.PauseTiming();
        m->Clear();
        AttackList::GetInstance()->Reset();
        GameRandom::Seed(7);
        TinkonLanes lanes;
        lanes.Init(0);
        lanes.playSE = [](int) {};
        state.ResumeTiming();
        for (int pass = 0; pass < 600; ++pass) {
            lanes.Update(-1);
            m->Update();
        }
        benchmark::DoNotOptimize(m->Effects().size());
    }
    m->Clear();
    state.SetItemsProcessed(state.iterations() * 600);
}
BENCHMARK(BM_TinkonLanePasses)->Unit(benchmark::kMicrosecond);
