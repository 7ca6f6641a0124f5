// The computer-player factory: a melee player for every character, and ids from outside refused.
#include <gtest/gtest.h>

#include <memory>

#include "TestSupport.h"
#include "chara/CharaActionClass.h"
#include "chara/CharaId.h"
#include "chara/CreateCharaAction.h"
#include "cpu/CPUClass.h"
#include "cpu/GrappleCPUClass.h"
#include "cpu/RaceCPUClass.h"
#include "cpu/TinkonCPUClass.h"

namespace {

// Checks which class of computer player CreateCPU returns for each roster id and event kind, and
// how bad ids are handled in both factories. Each result is tested by dynamic_cast against all
// three player classes, so exactly one may match. ErrorRecorder collects the reported messages,
// which must be none for valid ids and one for each refused call.
TEST(CreateCPU, EveryCharacterHasAPlayerInEveryEvent)
{
    ErrorRecorder errors;
    for (int id = 0; id < kCharaCount; ++id) {
        // Kind 7 shows that a kind other than 0 or 1 gets the melee player, not only kind 2.
        for (int kind : {0, 1, 2, 7}) {
            std::unique_ptr<CPUClass> cpu = CreateCPU(id, kind);
            ASSERT_NE(cpu, nullptr) << "id " << id << " kind " << kind;
            const bool melee = dynamic_cast<GrappleCPUClass*>(cpu.get()) != nullptr;
            const bool race = dynamic_cast<RaceCPUClass*>(cpu.get()) != nullptr;
            EXPECT_EQ(melee, kind != 0 && kind != 1) << "id " << id << " kind " << kind;
            const bool tinkon = dynamic_cast<TinkonCPUClass*>(cpu.get()) != nullptr;
            EXPECT_EQ(race, kind == 0) << "id " << id << " kind " << kind;
            EXPECT_EQ(tinkon, kind == 1) << "id " << id << " kind " << kind;
        }
    }
    EXPECT_TRUE(errors.texts.empty());
}

TEST(CreateCPU, AnIdOutsideTheRosterIsRefusedAndReported)
{
    for (int bad : {45, 46, 100, 0xFFFF, -1}) {
        for (int kind : {0, 1, 2}) {
            // A new recorder for each call makes the expected count exactly one.
            ErrorRecorder errors;
            EXPECT_EQ(CreateCPU(bad, kind), nullptr) << bad;
            ASSERT_EQ(errors.texts.size(), 1u) << bad;
            EXPECT_NE(errors.texts[0].find(u"CreateCPU"), std::u16string::npos);
        }
        // CreateCharaAction fills a slot instead of returning a pointer, so refusal shows as the
        // slot staying null.
        ErrorRecorder errors;
        std::unique_ptr<CharaActionClass> slot;
        CreateCharaAction(slot, bad, 2);
        EXPECT_EQ(slot, nullptr);
        ASSERT_EQ(errors.texts.size(), 1u) << bad;
        EXPECT_NE(errors.texts[0].find(u"CreateCharaAction"), std::u16string::npos);
    }
}

}  // namespace
