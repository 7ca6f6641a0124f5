// The body table's share of a melee frame: input and actions of the bodies, then a crowded
// attack pass resolved against every body, and the frame lookups behind the hurt boxes.
#include <benchmark/benchmark.h>

#include "chara/AttackList.h"
#include "chara/CharaId.h"
#include "chara/CharaManager.h"
#include "platform/ErrorReport.h"
#include "platform/GameSetting.h"

static void BM_BodyTableFrame(benchmark::State& state)
{
    ErrorReport::SetSink([](const std::u16string&) {});  // no drawing device here
    GameSetting* gs = GameSetting::GetInstance();
    gs->rules = RuleBlock::Defaults();
    gs->progress = AthleticProgress::Fresh();
    gs->progress.eventIndex = 2;
    gs->humanPlayers = 0;
    CharaManager* cm = CharaManager::GetInstance();
    cm->Setup();
    const int ids[4] = {CharaName::Tavra, CharaName::Triskalen, CharaName::Berolt, CharaName::Qel};
    for (int t = 0; t < 4; ++t) {
        SetCharaParam(cm->teams[t].members[0], ids[t], -1, 0);
        cm->teams[t].members[0].carriedVitality = 200;
    }
    cm->SetupEvent();
    AttackList* attacks = AttackList::GetInstance();
    attacks->Reset();
    for (auto _ : state) {
        cm->UpdateActions(1, nullptr, nullptr);
        cm->AfterActions();
        for (int i = 0; i < 40; ++i) {
            auto* a = new AttackData;
            a->attackId = attacks->NextId();
            a->x1 = static_cast<float>(200 + i * 10), a->x2 = a->x1 + 40;
            a->y1 = -60, a->y2 = 0, a->z1 = 150, a->z2 = 250;
            a->hitRule = static_cast<uint32_t>(i % 13);
            attacks->Add(a);
        }
        cm->ResolveAttacks();
        cm->CheckOwnHits();
        attacks->Clear();
    }
    ErrorReport::SetSink({});
}
BENCHMARK(BM_BodyTableFrame);
