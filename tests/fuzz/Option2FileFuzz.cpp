// Option2.dat: the record and the range checks of its load.
#include "SettingsFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::LoadSettingsFile(SettingsFiles::kOption2File, data, size, 0);
    return 0;
}
