// The red wand's flight and drawing.
#include "arms/RedOharaiClass.h"

// Starts from the shared wand rules, changes only how the flight ends, and leaves the movement
// itself to FlyThrown.
bool RedOharaiClass::Move()
{
    FlightRules r = WandRules();
    r.restAtFirstContact = true;
    return FlyThrown(r);
}

void RedOharaiClass::Draw(ArmsCamera camera, uint32_t colour)
{
    DrawWand(camera, colour, WandCell(), StreamerCell(), false);
}

int RedOharaiClass::WandCell() const { return kind; }
// Kind 18 takes streamer cell 16, and every other kind takes 17.
int RedOharaiClass::StreamerCell() const { return kind == 18 ? 16 : 17; }
