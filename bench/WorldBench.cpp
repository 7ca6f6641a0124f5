// The stage queries of a busy race frame, and a frame of a crowded effect list.
#include <benchmark/benchmark.h>

#include "platform/GameRandom.h"
#include "world/EffectManager.h"
#include "world/StageHolder.h"
#include "world/StageOpen.h"

// Four runners' queries of one frame on the largest race section: walls, ground at x + 6 and x - 6,
// slopes, slowing ground, water and tripping boxes.
static void BM_RaceStageQueries(benchmark::State& state)
{
    StageHolder* h = StageHolder::GetInstance();
    h->Release();
    h->Create(1);
    StageOpen().OpenRaceStage(*h->Current(), 9, 0);
    for (auto _ : state) {
        int hits = 0;
        for (int body = 0; body < 4; ++body) {
            float x = 100.0f + 150.0f * body, z = 800.0f;
            StageMoveQuery q;
            q.Set(x, 0, z, 6.0f, 1.0f, -1.0f);
            hits += h->HitWalls(q);
            for (float dx : {6.0f, -6.0f}) {
                q.Set(x + dx, 0, z, 6.0f, 1.0f, -1.0f);
                hits += h->LandOnFloor(q);
            }
            q.Set(x, 0, z, 6.0f, 1.0f, -1.0f);
            hits += h->LandOnTriangle(q, nullptr);
            q.SetDownRay(x, -32.0f, z);
            hits += h->HitSecondFloorSet(q) + h->HitType10Box(q) + h->HitType11Box(q);
        }
        benchmark::DoNotOptimize(hits);
    }
    h->Release();
}
BENCHMARK(BM_RaceStageQueries);

// Sixty frames of a list fed with hit sparks and debris every frame (no drawing).
static void BM_EffectListFrames(benchmark::State& state)
{
    EffectManager* m = EffectManager::GetInstance();
    GameRandom::Seed(1);
    for (auto _ : state) {
        m->Clear();
        for (int f = 0; f < 60; ++f) {
            m->SetEffect(f % 2, 100.0f + f, 0, static_cast<float>(f % 7), 0, -1, 0, 0);
            m->SetEffect(18, 300.0f, 0, static_cast<float>(f % 5), 0, -1, f % 3, 0);
            m->Update();
        }
        benchmark::DoNotOptimize(m->Effects().size());
    }
    m->Clear();
}
BENCHMARK(BM_EffectListFrames);

// Filling the list with n live effects at scattered depths, as a crowded melee does over a few
// seconds; per effect, the time of an add should not grow with the list.
static void BM_EffectListAdds(benchmark::State& state)
{
    EffectManager* m = EffectManager::GetInstance();
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        m->Clear();
        uint32_t seed = 12345;
        state.ResumeTiming();
        for (int i = 0; i < n; ++i) {
            auto* e = new EffectData;
            seed = seed * 1103515245u + 12345u;
            e->pos[2] = static_cast<float>((seed >> 16) % 400);
            e->life = 10000;
            m->Add(e);
        }
        // One pass over the crowd, as each frame makes.
        m->Update();
    }
    state.SetItemsProcessed(state.iterations() * n);
    m->Clear();
}
BENCHMARK(BM_EffectListAdds)->Arg(250)->Arg(500)->Arg(1000);
