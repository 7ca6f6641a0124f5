// The data builder's generators: each adds the members of one part of the game to the packs.
#pragma once

class PackSet;

void AddTestPictures(PackSet& set);
void AddSoundData(PackSet& set);
