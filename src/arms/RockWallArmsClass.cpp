// The rock wall: placement, its steps in depth, the rising rock attacks and the drawing of the row.
#include "arms/RockWallArmsClass.h"

#include "world/TruncToInt.h"

// Runs a row of rocks through a repeating cycle counted by flightFrames. Move tests walls and
// ground, and at the end of each cycle shifts the row by vz and adds a rock. MakeAttack posts one
// attack per rock early in the cycle, and frontLayer decides whether Draw or DrawFront shows the
// row.
RockWallArmsClass::RockWallArmsClass()
{
    flightFrames = 0;
    launchPending = 1;
}

bool RockWallArmsClass::WallFree(float px, float py, float pz, float dz) const
{
    ArmsQuery q{px, py, pz, 0.0f, 0.0f, dz, 1.0f, 1.0f, 1, 0.0f};
    // A reported hit blocks the step only if the query also changed the movement in depth.
    return !(World().HitWalls(q) && q.vz != dz);
}

bool RockWallArmsClass::GroundUnder(float px, float py, float pz) const
{
    ArmsQuery q{px, py, pz, 0.0f, 15.0f, 0.0f, 1.0f, 1.0f, 1, 0.0f};
    ArmsWorld& w = World();
    // LandOnTriangle is tried only when the floor test misses; either one is enough.
    if (!w.MissesFloor(q)) return true;
    return w.LandOnTriangle(q, nullptr);
}

bool RockWallArmsClass::Move()
{
    if (launchPending == 1) {
        // The first test sweeps up to the starting place from one and a half steps back: with vz =
        // 20 it runs from z - 30 to z.
        if (!WallFree(x, y, z - 1.5f * vz, 1.5f * vz)) return false;
        if (!GroundUnder(x, y, z)) return false;
        launchPending = 0;
    }
    if (flightFrames == 20) {
        // The next step must stay clear of walls and find ground, or the wall ends here.
        if (!WallFree(x, y, z, vz)) return false;
        if (!GroundUnder(x, y, z + vz)) return false;
    }
    if (flightFrames == 3) World().PlaySE(47);
    if (flightFrames >= kStepFrames) {
        z += vz;
        steps++;
        flightFrames = 0;
        subFrames = 0;
        colour = 0xFFFFFFFF;
        frontLayer = 0;
    }
    int f = flightFrames;
    if (f < 16) {
        frontLayer = 0;
    } else {
        // Alpha falls by 51 a frame: 204 at frame 16, 51 at 19 and 0 from 20 on, so the row is
        // invisible when it shifts.
        int a = (20 - f) * 51;
        if (a < 0) a = 0;
        colour = (static_cast<uint32_t>(a) << 24) | 0x00FFFFFFu;
        frontLayer = 1;
    }
    subFrames++;
    flightFrames++;
    return true;
}

void RockWallArmsClass::MakeAttack()
{
    int f = flightFrames;
    if (f <= 2 || f >= 8) return;
    ArmsWorld& w = World();
    float ownX = x;
    for (int i = 0; i <= steps; ++i) {
        // BaseAttack takes no position, so x is lent to it for each rock. It must be restored
        // before the next pass, because RockX measures from x.
        x = RockX(i);
        ArmsAttack a = BaseAttack();
        x = ownX;
        a.stun = 6.0f;
        a.strength = 2;
        a.launch = 1;
        a.pushFromCentre = 1;
        // The top of the box climbs 12 a frame, from 12 above the body box at frame 3 to 60 above
        // at frame 7.
        a.y1 = y + static_cast<float>(bodyBox.top) - static_cast<float>(f - 2) * 12.0f;
        a.knockX = 0.3f;
        a.knockY = -8.5f;
        w.PostAttack(a);
        attackBox.left = TruncToInt(a.x1);
        attackBox.top = TruncToInt(a.y1);
        attackBox.right = TruncToInt(a.x2);
        attackBox.bottom = TruncToInt(a.y2);
    }
    attackBoxValid = 1;
}

void RockWallArmsClass::DrawRow(ArmsCamera camera)
{
    for (int i = 0; i <= steps; ++i)
        DrawSheetFrame(camera, RockX(i), static_cast<uint32_t>(drawBlend), static_cast<uint32_t>(drawMode));
}

void RockWallArmsClass::Draw(ArmsCamera camera, uint32_t)
{
    if (effectSet && frontLayer == 0) DrawRow(camera);
}

void RockWallArmsClass::DrawFront(ArmsCamera camera, uint32_t)
{
    if (effectSet && frontLayer == 1) DrawRow(camera);
}
