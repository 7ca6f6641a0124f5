// What a round of an event leaves in the shared world, and the checks that it has gone.
#include "scenes/EventLeftovers.h"

#include <gtest/gtest.h>

#include <memory>

#include "arms/ArmsDataClass.h"
#include "arms/ArmsList.h"
#include "chara/AttackList.h"
#include "chara/CharaData.h"
#include "chara/CharaManager.h"
#include "chara/CharaTinkonAction.h"
#include "world/EffectData.h"
#include "world/EffectManager.h"

namespace event_leftovers {

// Each thing left here has its own check in ExpectGone, so a new leftover needs a matching check
// there.
void Leave()
{
    CharaManager* cm = CharaManager::GetInstance();
    cm->SetupEvent();
    cm->ReplaceAction(0, -1, std::make_unique<CharaTinkonAction>());
    cm->GetData(1)->AddHitId(9);
    ArmsList* arms = ArmsList::GetInstance();
    arms->Add(arms->Create(ArmsList::kKnife, 1, 0));
    // The carried broom goes to the member and not through Add, so ExpectGone can ask for an empty
    // weapon list and still find the broom. release() gives up the smart pointer's ownership,
    // which leaves the member with a raw pointer.
    cm->teams[2].members[3].carriedArms = arms->MakeCarried(ArmsList::kBroom, 0, 0).release();
    EffectManager::GetInstance()->Add(std::make_unique<EffectData>());
    AttackList::GetInstance()->NextId();
}

void ExpectGone(bool effectsCleared)
{
    CharaManager* cm = CharaManager::GetInstance();
    ArmsList* arms = ArmsList::GetInstance();
    EXPECT_EQ(cm->GetAction(0), nullptr);
    EXPECT_FALSE(cm->GetData(1)->HasHitId(9));
    EXPECT_EQ(arms->First(), nullptr);
    EXPECT_EQ(arms->Counter(), 0);
    EXPECT_EQ(AttackList::GetInstance()->Counter(), 0);
    if (effectsCleared) { EXPECT_TRUE(EffectManager::GetInstance()->Effects().empty()); }
    // A null pointer ends this helper here, before the next line reads through it; the calling
    // test still runs on.
    ASSERT_NE(cm->teams[2].members[3].carriedArms, nullptr);
    EXPECT_EQ(cm->teams[2].members[3].carriedArms->kind, ArmsList::kBroom);
}

}  // namespace event_leftovers
