// Key.dat: the four controller records, then the pad bits each gives with every key and button held.
#include "SettingsFuzz.h"
#include "platform/InputSnapshot.h"
#include "platform/PadBits.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const int joysticks = size > 0 ? data[0] % 3 : 0;
    GameSetting& gs = fuzz::LoadSettingsFile(SettingsFiles::kKeyFile, data, size, joysticks);
    static InputSnapshot held = [] {
        InputSnapshot s;
        s.keys.fill(0x80);
        s.joyCount = 2;
        for (JoyState& j : s.joys)
            for (uint8_t& b : j.rgbButtons) b = 0x80;
        return s;
    }();
    for (const KeyConfigRecord& r : gs.keyConfig) (void)GetPadBits(r, held);
    return 0;
}
