// The start-up scene: reads the settings files into the settings record and hands over to the title.
#pragma once
#include "frame/PartControlClass.h"

class PartSetupClass : public PartControlClass {
public:
    PartSetupClass() = default;
    // Loads the settings on its first pass and always answers the title, so it runs once.
    int Run() override;
    // The four settings files into GameSetting (created with their defaults when missing), and
    // full screen asked for when the options say so.
    void LoadSettingFiles();
};
