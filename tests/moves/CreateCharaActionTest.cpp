// The behaviour each character gets in each event.
#include <gtest/gtest.h>

#include <typeinfo>

#include "chara/CharaGrappleAction.h"
#include "chara/CharaRaceAction.h"
#include "chara/CharaTinkonAction.h"
#include "chara/CreateCharaAction.h"

// Asks the factory for a behaviour for each id from 0 to 44 in each event and tells the result by
// dynamic_cast. One slot is reused throughout, so a call that failed to replace the previous
// object would show up as the wrong class.
TEST(CreateCharaAction, EveryIdInEveryEvent)
{
    for (int id = 0; id < 45; ++id) {
        SCOPED_TRACE(id);
        std::unique_ptr<CharaActionClass> slot;
        CreateCharaAction(slot, id, kEventRace);
        ASSERT_NE(slot, nullptr);
        EXPECT_NE(dynamic_cast<CharaRaceAction*>(slot.get()), nullptr);
        CreateCharaAction(slot, id, kEventTinkon);
        ASSERT_NE(slot, nullptr);
        EXPECT_NE(dynamic_cast<CharaTinkonAction*>(slot.get()), nullptr);
        // Event kinds other than race and Tinkon, even -1, fall back to the grapple behaviour.
        for (int melee : {2, 3, 8, -1}) {
            CreateCharaAction(slot, id, melee);
            ASSERT_NE(slot, nullptr);
            EXPECT_NE(dynamic_cast<CharaGrappleAction*>(slot.get()), nullptr);
        }
    }
}

TEST(CreateCharaAction, ReplacesTheSlotAndRefusesBadIds)
{
    std::unique_ptr<CharaActionClass> slot;
    CreateCharaAction(slot, 3, kEventMelee);
    CreateCharaAction(slot, 3, kEventRace);
    EXPECT_EQ(dynamic_cast<CharaGrappleAction*>(slot.get()), nullptr);
    EXPECT_NE(dynamic_cast<CharaRaceAction*>(slot.get()), nullptr);
    // 45 is the first id past the range. The slot is filled beforehand to prove that a refused id
    // empties it.
    for (int bad : {45, 100, 65535, -1}) {
        for (int kind : {0, 1, 2}) {
            CreateCharaAction(slot, 3, kEventMelee);
            CreateCharaAction(slot, bad, kind);
            EXPECT_EQ(slot, nullptr) << bad << " " << kind;
        }
    }
}
