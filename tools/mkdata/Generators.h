// The data builder's generators: each adds the members of one part of the game to the packs.
#pragma once

class PackSet;

void AddTestPictures(PackSet& set);
// The title scene's pictures.
void AddTitleData(PackSet& set);
// The network menu's and the lobby's pictures.
void AddNetPlayData(PackSet& set);
// The pictures of team select, member select and the between-events screen.
void AddSelectData(PackSet& set);
// The effect bank, the title voices and the music (members written before are kept).
void AddSoundData(PackSet& set);
// The pick-up weapons and items.
void AddItemPictures(PackSet& set);
// Character sheets, palettes and portraits.
void AddCharaPictures(PackSet& set);
// The stage files and the stage pictures of the three events.
void AddStageData(PackSet& set);
// The shared effect pictures and the characters' effect sheets.
void AddEffectPictures(PackSet& set);
// The events' display pictures and the pause menu.
void AddEventHudPictures(PackSet& set);
// The Tinkon lane and blast pictures.
void AddTinkonPictures(PackSet& set);
// The race route files, one per section of each course.
void AddRaceRoutes(PackSet& set);
// The race's sheets and the map-object pictures of its sections.
void AddRacePictures(PackSet& set);
// The melee's own stage pictures.
void AddMeleeStagePictures(PackSet& set);
// The results, staff roll, epilogue and rule-set pictures.
void AddResultsData(PackSet& set);
