// A busy melee frame of the weapon list: 200 thrown and lying weapons updated and hit-checked (50
// and 100 as well: per weapon, a frame should not cost more in a longer list).
#include <benchmark/benchmark.h>

#include "arms/ArmsList.h"
#include "chara/AttackList.h"
#include "chara/CharaManager.h"
#include "platform/GameRandom.h"
#include "world/EffectManager.h"

static void BM_WeaponListFrame(benchmark::State& state)
{
    CharaManager::GetInstance();  // the body table sets up the game's world that the weapons ask
    ArmsList* list = ArmsList::GetInstance();
    AttackList* attacks = AttackList::GetInstance();
    GameRandom::Seed(1);
    for (auto _ : state) {
        state.PauseTiming();
        list->Clear();
        // The effects the last run's weapons made (this loop runs no effect pass): each run starts
        // from the same empty list, however many runs the benchmark makes.
        EffectManager::GetInstance()->Clear();
        for (int i = 0; i < state.range(0); i++) {
            auto o = list->Create(static_cast<uint16_t>(i % 8), 0, 0);
            o->x = static_cast<float>(i * 7 % 1400);
            o->y = -40.0f;
            o->vx = i % 2 ? 8.0f : -8.0f;
            o->facing = i % 2;
            o->moving = static_cast<uint8_t>(i % 3 != 0);
            o->attacking = o->moving;
            o->attackId = attacks->NextId();
            list->Add(std::move(o));
        }
        state.ResumeTiming();
        for (int f = 0; f < 60; f++) {
            list->Update();
            list->CheckAttacked();
            list->CheckOwnHit();
            attacks->Clear();
        }
    }
    list->Clear();
    state.SetItemsProcessed(state.iterations() * state.range(0) * 60);
}
BENCHMARK(BM_WeaponListFrame)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);
