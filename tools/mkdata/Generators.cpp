// Runs the generators in a fixed order, so that the packs come out byte for byte the same.
#include "Generators.h"
#include "PackSet.h"

void BuildAllPacks(PackSet& set)
{
    AddTestPictures(set);
    AddTitleData(set);
    AddNetPlayData(set);
    AddSelectData(set);
    AddSoundData(set);
    AddItemPictures(set);
    AddCharaPictures(set);
    AddStageData(set);
    AddRaceRoutes(set);
    AddRacePictures(set);
    AddEffectPictures(set);
    AddEventHudPictures(set);
    AddMeleeStagePictures(set);
    AddTinkonPictures(set);
    AddResultsData(set);
}
