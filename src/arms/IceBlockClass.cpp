// The ice shards: their making, tumbling flight, splintering and shadow.
#include "arms/IceBlockClass.h"

#include <cmath>

#include "world/TruncToInt.h"

#include "arms/ArmsList.h"
#include "platform/GameRandom.h"

// All four shards start at one point, 4 above the body's y, and differ only in their random throw,
// spin and picture, and in the attack id and serial each takes for itself.
void IceBlockClass::Scatter(float bodyX, float bodyY, float bodyZ, uint16_t ownerTeam, uint16_t ownerSub)
{
    ArmsWorld& w = ArmsWorld::Get();
    ArmsList* list = ArmsList::GetInstance();
    for (int i = 0; i < 4; i++) {
        auto s = std::make_unique<IceBlockClass>();
        s->damage = 20.0f;
        s->bodyBox = {-8, -8, 8, 8};
        s->kind = 50;
        s->strength = 2;
        s->attackId = w.NextAttackId();
        // The remainder is 0 to 2, so the picture is 18, 19 or 20, the same range Splinter draws
        // its effects from.
        int anim = GameRandom::Next() % 3;
        s->animation = static_cast<int16_t>(anim + 18);
        s->attacking = 1;
        s->moving = 1;
        s->specialThrow = 1;
        s->x = bodyX;
        s->y = bodyY - 4.0f;
        s->z = bodyZ;
        // The remainder 0 to 79 gives vx from 4.0 down to -3.9. In the same way vy lies between
        // -4.5 and -8.4, which is upwards, and vz between 2.0 and -1.9.
        int rvx = GameRandom::Next() % 80;
        s->vx = 4.0f - static_cast<float>(rvx) * 0.1f;
        int rvy = GameRandom::Next() % 40;
        s->vy = -4.5f - static_cast<float>(rvy) * 0.1f;
        int rvz = GameRandom::Next() % 40;
        s->vz = 2.0f - static_cast<float>(rvz) * 0.1f;
        int sign = GameRandom::Next();
        // 8 degrees either way. Move adds this to the drawn angle on each frame of flight, so it
        // is the spin and not the heading.
        s->angle = sign % 2 == 0 ? -0.13962623f : 0.13962623f;
        int ra = GameRandom::Next() % 360;
        s->transform.angle = static_cast<float>(ra) * kArmsDegree;
        s->transform.pivotX = 62.0f;
        s->transform.pivotY = 62.0f;
        s->transform.scaleX = 0.5f;
        s->transform.scaleY = 0.5f;
        s->owner = ownerTeam;
        s->owner2 = ownerSub;
        s->serial = list->TakeSerial();
        s->effectSet = w.CommonSheets();
        // The list takes ownership here and s is null afterwards, so the fields have to be filled
        // in before this line.
        list->Add(std::move(s));
    }
    w.PlaySE(19);
}

void IceBlockClass::Splinter(int count)
{
    for (int i = 0; i < count; i++) {
        int r = GameRandom::Next() % 3;
        World().SetEffect(static_cast<uint32_t>(r + 18), x, y, z, facing, -1, 2, 0);
    }
}

// Returning false ends the shard. One that has lost its attack bursts into four splinters before
// it moves again.
bool IceBlockClass::Move()
{
    if (attacking == 0) {
        Splinter(4);
        return false;
    }
    if (flightFrames >= 7) vy += 0.4f;
    ArmsWorld& w = World();
    ArmsQuery q{x,
                y,
                z,
                vx,
                vy,
                vz,
                static_cast<float>(bodyBox.right),
                static_cast<float>(bodyBox.bottom),
                1,
                bounces < 2 ? static_cast<float>(15 - 7 * bounces) : 0.0f};
    // HitWalls changes q, so a q.vx that differs from vx means the sideways path was blocked.
    if (w.HitWalls(q) && q.vx != vx) {
        vx = -vx;
        facing = facing ? 0 : 1;
        vx = facing ? 2.0f : -2.0f;
        falling = 1;
        vy = -1.5f;
        // With the attack cleared here, the next Move takes the early exit at the top.
        attacking = 0;
    }
    if (w.MissesFloor(q) && !w.LandOnTriangle(q, nullptr)) {
        // The step uses what the tests left in q, not the rebound speed just set, so the shard
        // does not pass the wall.
        x += q.vx;
        y += q.vy;
        z += q.vz;
        flightFrames++;
        transform.angle += angle;
        return true;
    }
    Splinter(2);
    w.PlaySE(19);
    return false;
}

void IceBlockClass::DrawShadow(ArmsCamera camera, uint32_t c)
{
    float d = 0.0f;
    if (!effectSet || !ShadowGround(d)) return;
    ArmsWorld& w = World();
    ArmsCell cell;
    if (!w.SheetAnimCell(effectSet, animation, subFrames, cell)) return;
    // A copy is flattened, so the shard's own transform keeps its shape and spin.
    ArmsTransform t = transform;
    t.scaleY *= 0.4f;
    t.order = 1;
    // Opaque white starts at 200, other colours at their own alpha. Height is then taken off: at y
    // -50 the 200 becomes 150, and from 200 up the shadow is gone.
    int a = c == 0xFFFFFFFF ? 200 : static_cast<int>(c >> 24);
    a -= TruncToInt(std::fabs(y));
    if (a < 0) a = 0;
    uint32_t ua = static_cast<uint32_t>(a);
    ArmsSprite s;
    s.sheet = effectSet;
    s.source = cell;
    s.colour = (ua << 24) | (ua << 16) | (ua << 8) | ua;
    s.screenX = x - camera[0] + 8.0f;
    // y is left out, which keeps the shadow on the ground line while the shard is in the air.
    s.screenY = z - camera[1] + 24.0f;
    s.depth = 1.0f;
    s.transform = &t;
    s.mode = static_cast<uint32_t>(drawMode);
    w.SetBlendMode(4);
    w.SetTexFilter(2);
    w.DrawSprite(s);
    w.SetBlendMode(1);
    w.SetTexFilter(1);
}
