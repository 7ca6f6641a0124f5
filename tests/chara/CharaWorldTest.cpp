// The game's world hands the behaviours' sprite effects to the effect list.
#include <gtest/gtest.h>

#include "chara/CharaWorld.h"
#include "world/CharaEffect.h"
#include "world/EffectManager.h"
#include "world/EffectSet.h"

TEST(CharaGameWorld, EffectsDrawFromTheBodysSheetOrTheSharedSets)
{
    EffectManager* effects = EffectManager::GetInstance();
    effects->Clear();
    CharaGameWorld world;

    CharaEffectSpec shared;  // no sheets: the manager's own sets, as the boost blast uses
    shared.animIndex = 21;
    shared.life = 36;
    world.AddEffect(shared);

    EffectSet sheet;
    CharaEffectSpec own;
    own.sheets = &sheet;
    own.sheetCount = 1;
    world.AddEffect(own);

    ASSERT_EQ(effects->Effects().size(), 2u);
    int sharedCount = 0, ownCount = 0;
    for (const auto& e : effects->Effects()) {
        const auto* c = dynamic_cast<const CharaEffect*>(e.get());
        ASSERT_NE(c, nullptr);
        if (c->setTable == nullptr) {
            ++sharedCount;
            EXPECT_EQ(c->animIndex, 21);
        } else {
            ++ownCount;
            EXPECT_EQ(c->setTable, &sheet);
        }
    }
    EXPECT_EQ(sharedCount, 1);
    EXPECT_EQ(ownCount, 1);
    effects->Clear();
}
