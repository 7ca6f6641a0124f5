// A developer's way into one event: `--event=6|7|8` on the command line (optionally `--round=N`)
// starts that event's round straight after the settings are read, with four teams of the first
// characters and one human player, instead of the title.
#pragma once

namespace debug_start {

// Reads the arguments once at start-up; unknown arguments are left alone.
void Parse(int argc, char** argv);
// The scene the start-up hands over to: the event asked for (after setting up its tournament), or 0.
int TakeEventScene();

}  // namespace debug_start
