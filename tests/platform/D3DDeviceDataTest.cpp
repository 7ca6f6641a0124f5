// The device's loss protocol driven by a fake device, and the full-screen size.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "platform/D3DDeviceData.h"
#include "platform/DisplayModeData.h"
#include "TestSupport.h"

namespace {

// Scripts a device's answers so that Present and ResetDevice of the D3DDeviceData singleton can be
// checked without real hardware. The fixture installs the fake before each test; a test then fills
// its queues, calls the singleton and compares the return code, along with the sleeps requested or
// the errors reported. The display mode test uses no fake: it stores a size in another singleton
// and reads it back.
class FakeDevice : public DeviceBackend {
public:
    DeviceAnswer PresentFrame() override { return Next(presents); }
    DeviceAnswer TestCooperativeLevel() override { return Next(probes); }
    DeviceAnswer Reset(int, int, bool) override { return Next(resets); }
    // Records the wait instead of sleeping, so the exact delays can be compared.
    void SleepMs(uint32_t ms) override { sleeps.push_back(ms); }

    static DeviceAnswer Next(std::deque<DeviceAnswer>& q)
    {
        // A call with no scripted answer counts as a success.
        if (q.empty()) return DeviceAnswer::Ok;
        DeviceAnswer a = q.front();
        q.pop_front();
        return a;
    }
    std::deque<DeviceAnswer> presents, probes, resets;
    std::vector<uint32_t> sleeps;
};

class DeviceLoss : public ::testing::Test {
protected:
    void SetUp() override { D3DDeviceData::GetInstance()->SetBackendForTest(&fake); }
    // The singleton outlives the fixture, so it must drop its pointer before the fake is
    // destroyed.
    void TearDown() override { D3DDeviceData::GetInstance()->SetBackendForTest(nullptr); }
    FakeDevice fake;
};

}  // namespace

TEST_F(DeviceLoss, PresentClassifiesTheAnswers)
{
    using A = DeviceAnswer;
    // Each row with a lost device expects a 100 ms wait, and the probe decides the rest:
    // DeviceLost adds a second 100 ms and gives 2, DeviceNotReset gives -2, Ok gives 0.
    struct Case {
        const char* name;
        A present;
        A probe;
        int want;
        std::vector<uint32_t> sleeps;
    } cases[] = {
        {"presented", A::Ok, A::Ok, 0, {}},
        {"driver failure must be reset", A::DriverInternalError, A::Ok, -2, {}},
        {"other failures are ignored", A::OutOfMemory, A::Ok, 0, {}},
        {"lost and still lost", A::DeviceLost, A::DeviceLost, 2, {100, 100}},
        {"lost and ready for a reset", A::DeviceLost, A::DeviceNotReset, -2, {100}},
        {"lost and back", A::DeviceLost, A::Ok, 0, {100}},
    };
    for (const Case& c : cases) {
        // Assigning replaces the whole queue, so an answer one row left unused cannot reach the
        // next.
        fake.presents = {c.present};
        fake.probes = {c.probe};
        fake.sleeps.clear();
        EXPECT_EQ(D3DDeviceData::GetInstance()->Present(), c.want) << c.name;
        EXPECT_EQ(fake.sleeps, c.sleeps) << c.name;
    }
}

TEST_F(DeviceLoss, ResetReportsItsFailuresByName)
{
    using A = DeviceAnswer;
    // A result of 1 is a completed reset, -1 a failure reported by name, and 0 a failure that
    // reports nothing.
    struct Case {
        A answer;
        int want;
        std::u16string message;
    } cases[] = {
        {A::Ok, 1, u""},
        {A::InvalidCall, -1, u"D3DERR_INVALIDCALL"},
        {A::DeviceLost, -1, u"D3DERR_DEVICELOST"},
        {A::OutOfMemory, -1, u"E_OUTOFMEMORY"},
        {A::OutOfVideoMemory, -1, u"D3DERR_OUTOFVIDEOMEMORY"},
        {A::DriverInternalError, -1, u"D3DERR_DRIVERINTERNALERROR"},
        {A::DeviceNotReset, 0, u""},
        {A::Other, 0, u""},
    };
    for (const Case& c : cases) {
        ErrorRecorder errors;
        fake.resets = {c.answer};
        EXPECT_EQ(D3DDeviceData::GetInstance()->ResetDevice(), c.want);
        if (c.message.empty())
            EXPECT_TRUE(errors.texts.empty());
        else
            EXPECT_EQ(errors.texts, std::vector<std::u16string>{c.message});
    }
}

TEST(DisplayModeData, KeepsTheFullScreenSize)
{
    DisplayModeData* modes = DisplayModeData::GetInstance();
    modes->SetFullScreenSize(1920, 1080);
    EXPECT_TRUE(modes->known());
    EXPECT_EQ(modes->fullScreenWidth.load(), 1920);
    EXPECT_EQ(modes->fullScreenHeight.load(), 1080);
}
