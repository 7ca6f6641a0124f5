// The options screen: volumes, stage-picture switch, defaults and the nine-step key capture.
#include "scenes/OptionsMenu.h"

#include "platform/GameSetting.h"
#include "platform/SettingsFiles.h"

void OptionsMenu::SaveSettings(GameSetting& settings)
{
    SettingsFiles::KeyRecords records = settings.seatKeys;
    // A Key.dat that cannot be written is left as it was; the bindings still hold for this run.
    SettingsFiles::WriteKey(settings.folder(), records);
    settings.SaveOption();
    settings.keyConfig = records;
}
