// The input devices' snapshot: published after the pump, frozen while inactive, taps kept.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/DInputData.h"
#include "platform/PadBits.h"

namespace {
// Drives DInputData by hand through the path of a key: OnKey takes the event, Snapshot publishes
// the state, and Poll brings it into the copy that GetKeyState reads. The numbering changes on the
// way, so an event for scancode 29 is read back at index 44. Each test owns its DInputData, so no
// key state passes between tests.
constexpr int kScancodeZ = 29;
constexpr int kScancodeUp = 82;
constexpr int kCodeZ = 44;
constexpr int kCodeUp = 200;

uint8_t Key(DInputData& in, int code)
{
    uint8_t keys[256];
    EXPECT_TRUE(in.GetKeyState(keys));
    return keys[code];
}
}  // namespace

TEST(DInputData, PublishesAfterThePumpOnly)
{
    DInputData in;
    in.OnKey(kScancodeZ, true);
    in.Poll();
    EXPECT_EQ(Key(in, kCodeZ), 0) << "nothing published yet";
    in.Snapshot();
    EXPECT_EQ(Key(in, kCodeZ), 0) << "the game thread's copy changes only at its poll";
    EXPECT_TRUE(in.Poll());
    EXPECT_NE(Key(in, kCodeZ), 0);
    in.OnKey(kScancodeZ, false);
    in.Snapshot();
    in.Poll();
    EXPECT_EQ(Key(in, kCodeZ), 0);
}

TEST(DInputData, ATapBetweenTwoPollsReadsForOneFrame)
{
    DInputData in;
    in.OnKey(kScancodeUp, true);
    in.OnKey(kScancodeUp, false);
    in.Snapshot();
    // The key is already up at this second publish, yet the tap must survive until a poll has seen
    // it.
    in.Snapshot();
    in.Poll();
    EXPECT_NE(Key(in, kCodeUp), 0);
    in.Snapshot();
    in.Poll();
    EXPECT_EQ(Key(in, kCodeUp), 0);
}

TEST(DInputData, FrozenWhileInactiveAndReadAfreshAfter)
{
    DInputData in;
    in.OnKey(kScancodeZ, true);
    in.Snapshot();
    in.Poll();
    // The poll before this put Z in the game's copy as held, which is the state that must stay
    // frozen.
    in.UnacquireAll();
    in.OnKey(kScancodeZ, false);  // the system releases every key as focus goes
    in.OnKey(kScancodeUp, true);
    in.Snapshot();
    EXPECT_FALSE(in.Poll());
    EXPECT_NE(Key(in, kCodeZ), 0) << "held at deactivation, still held";
    EXPECT_EQ(Key(in, kCodeUp), 0);
    in.AcquireAll();
    in.Snapshot();
    EXPECT_TRUE(in.Poll());
    EXPECT_EQ(Key(in, kCodeZ), 0) << "the keyboard is read afresh on activation";
}

TEST(DInputData, JoystickIndexOutsideTheCountIsRefused)
{
    DInputData in;
    in.Poll();
    JoyState j;
    EXPECT_EQ(in.joystickCount(), 0);
    // With a count of 0, even index 0 is out of range.
    EXPECT_FALSE(in.GetJoyState(&j, 0));
    EXPECT_FALSE(in.GetJoyState(&j, -1));
    EXPECT_FALSE(in.GetJoyState(nullptr, 0));
}

TEST(DInputData, StartUpWithoutPadsAndRepeatedCallsRefused)
{
    ErrorRecorder errors;
    DInputData in;
    ASSERT_TRUE(in.InitDInput());
    EXPECT_TRUE(in.InitKeyDevice(nullptr));
    EXPECT_TRUE(in.InitJoyDevice(nullptr));
    // Checked before the repeats, so the list compared below holds only their refusals.
    EXPECT_TRUE(errors.texts.empty());
    EXPECT_FALSE(in.InitDInput());
    EXPECT_FALSE(in.InitKeyDevice(nullptr));
    EXPECT_FALSE(in.InitJoyDevice(nullptr));
    // Each refused call reports its own name once, in call order.
    EXPECT_EQ(errors.texts, (std::vector<std::u16string>{u"::InitDInput", u"::InitKeyDevice", u"::InitJoyDevice"}));
    in.Snapshot();
    in.Poll();
    KeyConfigRecord pad = KeyConfigRecord::Default(0, 1);
    EXPECT_EQ(GetPadBits(pad, in.snapshot()), 0) << "a record of a pad that is not there";
}
