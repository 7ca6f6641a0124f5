// The scene base's quit: it reaches what the program set up to end itself, and nothing before that.
#include <gtest/gtest.h>

#include "frame/PartControlClass.h"

namespace {

int gQuits = 0;

class QuittingScene : public PartControlClass {
public:
    int Run() override
    {
        RequestQuit();
        return 0;
    }
};

}  // namespace

TEST(PartControlClass, AQuitReachesTheProgramOnceItIsSetUpAndNothingBefore)
{
    QuittingScene scene;
    gQuits = 0;
    PartControlClass::SetQuitRequest(nullptr);
    EXPECT_EQ(scene.Run(), 0);  // nobody to tell: nothing happens
    PartControlClass::SetQuitRequest([] { ++gQuits; });
    scene.Run();
    scene.Run();
    EXPECT_EQ(gQuits, 2);
    PartControlClass::SetQuitRequest(nullptr);
    scene.Run();
    EXPECT_EQ(gQuits, 2);
}
