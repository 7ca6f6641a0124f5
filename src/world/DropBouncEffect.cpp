// Bouncing debris.
#include "world/DropBouncEffect.h"

#include "world/StageHolder.h"

// Tests the coming step against the stage before taking it: a wall or floor hit changes vel, then
// accel is added and Move applies the result.
DropBouncEffect::DropBouncEffect()
{
    Xform();
    drawFlags = 3;
}

bool DropBouncEffect::Update()
{
    Grow();
    if (Ended()) return false;
    AlphaFade();
    StageHolder* stage = StageHolder::GetInstance();
    StageMoveQuery q;
    q.Set(pos[0], pos[1], pos[2], vel[0], vel[1], vel[2]);
    q.radius = 16.0f;
    q.height = 2.0f;
    q.fullHeight = 1;
    if (stage->HitWalls(q)) {
        // A query velocity that differs from vel marks the blocked axis, so only that axis turns
        // back.
        if (q.vx != vel[0]) vel[0] *= -0.95f;
        if (q.vz != vel[2]) vel[2] *= -0.95f;
    }
    q.x = pos[0];
    q.y = pos[1];
    q.z = pos[2];
    q.vx = vel[0];
    q.vy = vel[1];
    q.vz = vel[2];
    if (!stage->IsOnFloor(q) || stage->LandOnTriangle(q, nullptr)) {
        vel[1] *= -0.8f;
        vel[0] *= 0.9f;
    }
    vel[0] += accel[0];
    vel[1] += accel[1];
    vel[2] += accel[2];
    Move();
    Sound();
    return Advance();
}
