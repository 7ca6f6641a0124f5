// The computer players' share of a melee pass: the GetInput of four melee players, one pass.
#include <benchmark/benchmark.h>

#include "arms/ArmsList.h"
#include "arms/ItemList.h"
#include "chara/AttackList.h"
#include "chara/CharaId.h"
#include "chara/CharaManager.h"
#include "platform/ErrorReport.h"
#include "platform/GameRandom.h"
#include "platform/GameSetting.h"
#include "world/StageHolder.h"

namespace {

// One whole simulation pass with the computer players giving every body's input.
void SimulatePass(CharaManager* cm)
{
    cm->UpdateActions(1, nullptr, nullptr);
    ArmsList::GetInstance()->Update();
    ArmsList::GetInstance()->CheckAttacked();
    cm->AfterActions();
    cm->ResolveAttacks();
    cm->CheckOwnHits();
    ArmsList::GetInstance()->CheckOwnHit();
    AttackList::GetInstance()->Clear();
}

}  // namespace

// Four computer-played bodies are set up on the melee stage and fight for `frames` passes; then
// each iteration asks the four players for their input once, on that mid-fight picture.
static void BM_FourMeleePlayersGetInput(benchmark::State& state)
{
    ErrorReport::SetSink([](const std::u16string&) {});  // no drawing device here
    GameSetting* gs = GameSetting::GetInstance();
    gs->rules = RuleBlock::Defaults();
    gs->progress = AthleticProgress::Fresh();
    gs->progress.eventIndex = 2;
    gs->humanPlayers = 0;
    CharaManager* cm = CharaManager::GetInstance();
    cm->Setup();
    cm->inputMode = 0;
    const int ids[4] = {CharaName::Tavra, CharaName::Qel, CharaName::Berolt, CharaName::Zag};
    for (int t = 0; t < 4; ++t) {
        SetCharaParam(cm->teams[t].members[0], ids[t], -1, 0);
        cm->teams[t].members[0].team = static_cast<int16_t>(t);
        cm->teams[t].members[0].carriedVitality = 200;
        cm->teams[t].memberInPlay = 0;
    }
    StageHolder* stage = StageHolder::GetInstance();
    stage->Release();
    stage->Create(1);
    if (!stage->LoadKakutouStage(0, 0)) {
        state.SkipWithError("the melee stage needs data/ in the working directory");
        ErrorReport::SetSink({});
        return;
    }
    AttackList::GetInstance()->Reset();
    ArmsList::GetInstance()->Clear();
    ItemList::GetInstance()->Clear();
    cm->SetupEvent();
    GameRandom::Seed(5);
    for (int f = 0; f < state.range(0); ++f) SimulatePass(cm);

    CharaData* records = cm->MainRecords();
    for (auto _ : state) {
        uint32_t words = 0;
        for (int i = 0; i < 4; ++i) {
            int32_t requested = -1;
            CharaData& rec = records[i];
            if (rec.cpuPlayer != nullptr) words += rec.cpuPlayer->GetInput(&requested, rec, records);
        }
        benchmark::DoNotOptimize(words);
    }
    cm->Setup();
    stage->Release();
    ErrorReport::SetSink({});
}
BENCHMARK(BM_FourMeleePlayersGetInput)->Arg(0)->Arg(600)->Arg(1800);
