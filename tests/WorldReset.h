// Puts the game's shared lists and body table back after a test that played scenes or events.
#pragma once

// Attack, weapon, item and effect lists emptied, the body table set up afresh, one human player.
void ResetPlayedWorld();
