// A developer's short cut: `--event=N` (6 race, 7 Tinkon, 8 melee; `--stage=V` picks the round's
// variant, `--humans=H` the human players) skips the title and the selects and opens that event with
// a ready-made line-up, so an event can be played and looked at before the whole flow exists;
// `--section=S` starts the race at course section S (0..12); `--chara=C` puts character C (0..44) first
// in team 1's line-up. `--event=13` opens the staff roll at the end of a default tournament that the
// first team won with Berolt against a team led by Tavra, so that with one human player the roll
// goes on to the epilogue and back to the title.
#pragma once
#include <string_view>

namespace debug_event {

constexpr int kStaffRoll = 13;

struct Request {
    int event = 0;    // 0: no short cut
    int stage = 0;
    int humans = 1;
    int section = 0;
    int chara = -1;   // -1: the ready-made line-up's own first member
};

// Reads the arguments; unknown ones are ignored, values out of range leave the defaults.
Request Parse(int argc, char** argv);
// Fills the settings and the team records for one round of the requested event.
void PrepareTournament(const Request& r);
// Makes the scene machine open the event where the title would come after the start-up scene.
void Install(const Request& r);

}  // namespace debug_event
