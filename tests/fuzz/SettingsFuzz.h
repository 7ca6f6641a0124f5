// The settings targets: the bytes become one settings file, and the start-up's whole load reads them
// with the other three files intact.
#pragma once
#include "FuzzSupport.h"
#include "platform/GameSetting.h"
#include "platform/SettingsFiles.h"

namespace fuzz {

// Writes `file` with the bytes, loads all four files, and checks every value the load promises to
// bring into range. Returns the settings record for the target's own checks.
inline GameSetting& LoadSettingsFile(const char* file, const uint8_t* data, size_t size, int joysticks)
{
    Quiet();
    GameSetting& gs = *GameSetting::GetInstance();
    static const bool once = [&] {
        gs.SetFolder(Scratch());
        SettingsFiles::LoadAll(gs, 0);  // writes the four files with their defaults
        return true;
    }();
    (void)once;
    WriteFile(Scratch() / file, std::span<const uint8_t>(data, size));
    SettingsFiles::LoadAll(gs, joysticks);
    const OptionRecord& o = gs.option;
    FUZZ_CHECK(o.fullScreen <= 1 && o.musicVolume <= 10 && o.effectsVolume <= 10);
    FUZZ_CHECK(o.voiceQuarters <= 3 && o.voiceBestQuarters <= 3);
    FUZZ_CHECK(o.voiceCount <= 999999999u && o.voiceBest <= 999999999u);
    FUZZ_CHECK(o.versionText.back() == 0);
    FUZZ_CHECK(gs.option2.altStagePicture <= 1);
    const NetModeRecord& n = gs.netMode;
    FUZZ_CHECK(n.inputDelay >= NetModeRecord::kMinDelay && n.inputDelay <= NetModeRecord::kMaxDelay);
    FUZZ_CHECK(n.maxSpectators <= NetModeRecord::kMaxSpectators && n.icon < NetModeRecord::kIconCount);
    FUZZ_CHECK(NetModeRecord::Text(n.addressText).size() < NetModeRecord::kTextUnits);
    FUZZ_CHECK(NetModeRecord::Text(n.playerName).size() < NetModeRecord::kTextUnits);
    return gs;
}

}  // namespace fuzz
