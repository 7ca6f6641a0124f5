// The factory that gives each body the behaviour of its character in the current event.
#pragma once
#include <memory>

class CharaActionClass;

enum EventKind : int {
    kEventRace = 0,
    kEventTinkon = 1,
    kEventMelee = 2,  // any other value is the melee too
};

// Replaces the slot's object with a new one for the character and event; an id outside 0..44
// leaves the slot empty in every event. The roster of move sets answers it (moves/CreateCharaAction.cpp):
// the body table asks through this one function and knows no move set.
void CreateCharaAction(std::unique_ptr<CharaActionClass>& slot, int charaId, int eventKind);
