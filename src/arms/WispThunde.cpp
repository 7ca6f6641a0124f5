// The lightning bolt: placement on the ground, the wait, the strike phases, the fade and the drawing.
#include "arms/WispThunde.h"

#include <algorithm>

WispThunde::WispThunde()
{
    flightFrames = 0;
    launchPending = 1;
}

bool WispThunde::Move()
{
    ArmsWorld& w = World();
    if (launchPending == 1) {
        // It needs ground within 15 below its point.
        ArmsQuery q{x, y, z, 0.0f, 15.0f, 0.0f, 1.0f, 1.0f, 1, 0.0f};
        if (w.MissesFloor(q) && !w.LandOnTriangle(q, nullptr)) return false;
        launchPending = 0;
    }
    if (subFrames == kEndPhase) return false;
    if (subFrames == 1) w.PlaySE(24);
    if (subFrames >= kFadePhase) {
        int b = std::max(0, 895 - 32 * static_cast<int>(subFrames));
        colour = 0xFF000000u + static_cast<uint32_t>(b) * 0x010101u;
    }
    flightFrames++;
    if (flightFrames >= kWaitFrames) subFrames++;
    return true;
}

void WispThunde::MakeAttack()
{
    if (subFrames == kStrikePhase) ArmsDataClass::MakeAttack();
}

void WispThunde::DrawFront(ArmsCamera camera, uint32_t)
{
    // Unseen while it waits; then drawn 24 lower than it stands.
    if (subFrames == 0 || !effectSet || frontLayer != 1) return;
    ArmsWorld& w = World();
    ArmsCell cell;
    if (!w.SheetAnimCell(effectSet, animation, subFrames, cell)) return;
    ArmsTransform t = transform;
    ArmsSprite s;
    s.sheet = effectSet;
    s.source = cell;
    s.colour = colour;
    s.screenX = x - camera[0] + 8.0f;
    s.screenY = y + 24.0f + z - camera[1] + 24.0f;
    s.depth = z;
    s.transform = &t;
    s.mode = static_cast<uint32_t>(drawMode);
    w.SetBlendMode(static_cast<uint32_t>(drawBlend));
    w.SetTexFilter(2);
    w.DrawSprite(s);
    w.SetBlendMode(1);
    w.SetTexFilter(1);
}
