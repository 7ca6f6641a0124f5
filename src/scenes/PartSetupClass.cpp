// Start-up scene.
#include "scenes/PartSetupClass.h"

#include "chara/CharaManager.h"
#include "frame/SceneId.h"
#include "platform/DInputData.h"
#include "platform/GameSetting.h"
#include "platform/SettingsFiles.h"

int PartSetupClass::Run()
{
    if (subState == 0) LoadSettingFiles();
    return SceneId::kTitle;
}

void PartSetupClass::LoadSettingFiles()
{
    SettingsFiles::LoadResult r =
        SettingsFiles::LoadAll(*GameSetting::GetInstance(), DInputData::GetInstance()->joystickCount());
    // The display switch this asks for sets the flag back to 1.
    if (r.fullScreenRequested) fullScreenRequest = 1;
    CharaManager::GetInstance()->Setup();
}
