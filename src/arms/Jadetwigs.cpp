// The branch: its rise, its attack every sixth frame and its end on a hit.
#include "arms/Jadetwigs.h"

bool Jadetwigs::Move()
{
    if (finished == 1) return false;
    x += vx;
    y += vy;
    z += vz;
    flightFrames++;
    return y >= kTop;
}

void Jadetwigs::MakeAttack()
{
    if (flightFrames % 6 != 0) return;
    ArmsAttack a = BoxRecord(6.0f);
    a.z1 = z - 20.0f;
    a.z2 = z + 20.0f;
    a.hitRule = 12;
    a.effectKind = 0;
    a.knockX = 0.6f;
    a.knockY = -4.6f;
    World().PostAttack(a);  // the branch keeps no box: nothing deflects it
}

void Jadetwigs::CheckOwnHit()
{
    uint16_t hits[3];
    if (!FirstRecordHits(hits)) return;
    for (uint16_t h : hits)
        if (h != 0xFFFF) finished = 1;
}
