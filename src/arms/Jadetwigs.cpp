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
    ArmsAttack a;
    a.damage = damage;
    a.stun = 6.0f;
    a.ownerTeam = owner;
    a.ownerSub = owner2;
    a.facing = facing;
    a.attackId = attackId;
    a.strength = strength;
    a.objectFlag = 1;
    a.pushFromCentre = 1;
    a.launch = 1;
    a.x1 = x - static_cast<float>(bodyBox.right);
    a.x2 = x - static_cast<float>(bodyBox.left);
    a.y1 = y + static_cast<float>(bodyBox.top);
    a.y2 = y + static_cast<float>(bodyBox.bottom);
    a.z1 = z - 20.0f;
    a.z2 = z + 20.0f;
    a.hitRule = 12;
    a.effectKind = 0;
    a.knockX = 0.6f;
    a.knockY = -4.6f;
    if (statusTimer != 0) a.poisonTime = 720;
    World().PostAttack(a);  // the branch keeps no box: nothing deflects it
}

void Jadetwigs::CheckOwnHit()
{
    uint16_t hits[3];
    if (!FirstRecordHits(hits)) return;
    for (uint16_t h : hits)
        if (h != 0xFFFF) finished = 1;
}
