// One simulation pass of four fighting melee bodies on the melee stage: actions, weapons,
// after-action checks, the attack resolution, the own-hit checks, the items and the effect list,
// as the event's pass runs them.
#include <benchmark/benchmark.h>

#include "arms/ArmsList.h"
#include "arms/ItemList.h"
#include "chara/AttackList.h"
#include "chara/CharaId.h"
#include "chara/CharaManager.h"
#include "platform/ErrorReport.h"
#include "platform/GameRandom.h"
#include "platform/GameSetting.h"
#include "world/EffectManager.h"
#include "world/StageHolder.h"

namespace {

// Four bodies of the melee standing close together, ready to fight.
void SetUpMelee(CharaManager* cm)
{
    AttackList::GetInstance()->Reset();
    ArmsList::GetInstance()->Clear();
    ItemList::GetInstance()->Clear();
    EffectManager::GetInstance()->Clear();
    cm->SetupEvent();
    for (int i = 0; i < 4; ++i) {
        CharaStatus& s = cm->GetData(i)->status;
        s.x = 360.0f + 30.0f * static_cast<float>(i);
        s.z = 200.0f + 6.0f * static_cast<float>(i);
        s.facing = i % 2 == 0 ? 1 : 0;
    }
    GameRandom::Seed(1);
}

// Words that keep the bodies walking at each other, attacking and jumping.
uint16_t Word(int body, int frame)
{
    const int phase = (frame + body * 7) % 24;
    const uint16_t toward = body % 2 == 0 ? kInputRight : kInputLeft;
    if (phase < 6) return toward;
    if (phase == 8) return kInputA;
    if (phase == 14) return kInputB;
    if (phase == 18 && body == 2) return kInputJump;
    if (phase == 20) return static_cast<uint16_t>(kInputDown | kInputA);
    return 0;
}

}  // namespace

static void BM_MeleeCombatPass(benchmark::State& state)
{
    ErrorReport::SetSink([](const std::u16string&) {});  // no drawing device here
    GameSetting* gs = GameSetting::GetInstance();
    gs->rules = RuleBlock::Defaults();
    gs->progress = AthleticProgress::Fresh();
    gs->progress.eventIndex = 2;
    gs->humanPlayers = 4;
    CharaManager* cm = CharaManager::GetInstance();
    cm->Setup();
    cm->inputMode = 1;
    const int ids[4] = {CharaName::Tavra, CharaName::Qel, CharaName::Berolt, CharaName::Zag};
    for (int t = 0; t < 4; ++t) {
        SetCharaParam(cm->teams[t].members[0], ids[t], -1, 0);
        cm->teams[t].members[0].team = static_cast<int16_t>(t);
        cm->teams[t].members[0].carriedVitality = 200;
    }
    StageHolder* stage = StageHolder::GetInstance();
    stage->Release();
    stage->Create(1);
    if (!stage->LoadKakutouStage(0, 0)) {
        state.SkipWithError("the melee stage needs data/ in the working directory");
        ErrorReport::SetSink({});
        return;
    }
    SetUpMelee(cm);
    AttackList* attacks = AttackList::GetInstance();
    int frame = 0;
    int16_t dropWait = 0;
    for (auto _ : state) {
        if (frame == 1200) {  // a round's worth: start again before everybody is knocked out
            state.PauseTiming();
            SetUpMelee(cm);
            frame = 0;
            state.ResumeTiming();
        }
        const uint16_t words[4] = {Word(0, frame), Word(1, frame), Word(2, frame), Word(3, frame)};
        cm->UpdateActions(1, nullptr, words);
        ArmsList::GetInstance()->Update();
        cm->AfterActions();
        cm->ResolveAttacks();
        cm->CheckOwnHits();
        ArmsList::GetInstance()->CheckOwnHit();
        ItemList::GetInstance()->Update(&dropWait, 4);
        // The effects the hits make age and leave as they do in the game.
        EffectManager::GetInstance()->Update();
        attacks->Clear();
        ++frame;
    }
    cm->inputMode = 0;
    EffectManager::GetInstance()->Clear();
    stage->Release();
    ErrorReport::SetSink({});
}
BENCHMARK(BM_MeleeCombatPass);
