// The stronger song: flight without stage tests, growth, the large notes and the one strike over the field.
#include "arms/SPCorlapUtaClass.h"

// Carries the song through flight and then singing. Move adds the velocity with no stage query and
// grows scale up to maxScale; at kStopFrame it sets singing, and from then on Behave advances
// songTimer, adds the effects and posts the strike.
bool SPCorlapUtaClass::Move()
{
    if (flightFrames == 0) {
        launchPending = 0;
        transform.angle = kRockAngle;
        pickable = 0;
    }
    if (flightFrames == kStopFrame) {
        singing = 1;
        vx = vy = vz = 0.0f;
    }
    x += vx;
    y += vy;
    z += vz;
    scale += scaleGrowth;
    if (scale > maxScale) scale = maxScale;
    Rock();
    flightFrames++;
    return true;
}

bool SPCorlapUtaClass::Behave()
{
    if (!singing) return true;
    if (songTimer == kLastFrame) return false;
    ArmsWorld& w = World();
    // Timer values 0, 15, 30 and 45 pass this test before the song ends.
    if (songTimer % 15 == 0) {
        w.AddEffect(GrowingEffect(x, y - 166.0f, z + 150.0f, 0, facing, 50, 20, 0.04f, 0.0144f, 9.0f, 3.24f, 0.045f,
                                  0.0162f));
        Ring(y - 49.0f);
    }
    if (songTimer == kStrikeFrame) {
        ArmsAttack a = SongAttack();
        a.hitRule = 13;
        // These are fixed coordinates, so the strike does not depend on where the song stopped.
        a.x1 = 0.0f;
        a.x2 = 1000.0f;
        a.y1 = -1000.0f;
        a.y2 = 50.0f;
        a.z1 = -100.0f;
        a.z2 = 1000.0f;
        w.PostAttack(a);
    }
    songTimer++;
    return true;
}
