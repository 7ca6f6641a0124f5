// The game thread: runs the scene machine pass after pass for the whole life of the program.
#pragma once

// Thread entry: takes the drawing context and never returns.
void GameThread();
