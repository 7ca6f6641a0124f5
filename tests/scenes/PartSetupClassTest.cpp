// The start-up scene: one pass loads the settings and answers the title.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "app/SceneFactory.h"
#include "platform/GameSetting.h"
#include "scenes/PartSetupClass.h"

namespace {
// Runs the start-up scene once against a temporary settings folder holding just a prepared option
// file, then checks the loaded values, the files created beside it and the next scene. The probe
// exposes the full-screen request.
class SetupProbe : public PartSetupClass {
public:
    bool fullScreenAsked() const { return fullScreenRequest != 0; }
};
}  // namespace

TEST(PartSetupClass, LoadsOnceAndHandsOverToTheTitle)
{
    TempDir dir;
    GameSetting* gs = GameSetting::GetInstance();
    std::filesystem::path before = gs->folder();
    gs->SetFolder(dir.path());

    std::vector<uint8_t> option(284, 0);
    option[260] = 1;  // full screen
    option[262] = 7;  // music volume
    WriteFileBytes(dir.file("Option.dat"), option);
    {
        ErrorRecorder errors;
        SetupProbe scene;
        EXPECT_EQ(scene.Run(), SceneId::kTitle);
        EXPECT_TRUE(scene.fullScreenAsked());
        EXPECT_TRUE(errors.texts.empty());
    }
    EXPECT_EQ(gs->option.musicVolume, 7);
    // The file asks for full screen, but after the run the wish lives in the scene's request and
    // the option itself is 0.
    EXPECT_EQ(gs->option.fullScreen, 0);
    for (const char* name : {"Key.dat", "Option2.dat", "NetMode.dat"})
        EXPECT_TRUE(std::filesystem::exists(dir.path() / name)) << name;
    EXPECT_EQ(ReadFileBytes(dir.file("Option.dat")), option) << "a whole file is only read";
    // The settings object is shared by the whole process, so its folder is put back.
    gs->SetFolder(before);

    PartControlClass* made = CreateScene(SceneId::kSetup);
    EXPECT_NE(dynamic_cast<PartSetupClass*>(made), nullptr);
    delete made;
}
