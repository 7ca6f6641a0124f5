// The song: floating fall, landing, the singing area attack with its renewed id, notes, rings and drawing.
#include "arms/CorlapUtaClass.h"

// Lets a note float down until the floor probe finds ground, then keeps it there singing. Landing
// clears the velocity and sets singing, the switch that Behave waits for before it counts
// songTimer, posts the hurting box and sends out effects. Move goes on running during the song, so
// the note keeps rocking, and the rings copy its tilt.
bool CorlapUtaClass::Move()
{
    ArmsWorld& w = World();
    if (flightFrames == 0 && launchPending == 1) {
        float push = facing ? 20.0f : -20.0f;
        ArmsQuery l{x, y, z, push, -8.0f, 0.0f, 16.0f, 16.0f, 1, 0.0f};
        // A wall close ahead cuts the push short and sends the note back the other way.
        if (w.HitWalls(l)) {
            x += l.vx;
            y += l.vy;
            z += l.vz;
            facing = facing ? 0 : 1;
            vx = -vx;
        } else {
            x += push;
            y -= 8.0f;
        }
        launchPending = 0;
        transform.angle = kRockAngle;
        pickable = 0;
        moving = 1;
        songAttackId = w.NextAttackId();
    }
    ArmsQuery q{x, y, z, vx, vy, vz, 16.0f, 32.0f, 1, 0.0f};
    if (w.HitWalls(q) && q.vx != vx) {
        facing = facing ? 0 : 1;
        // The reversed speed counts from the next frame; this frame still moves by the step the
        // probe left in q.
        vx = -vx;
    }
    if (!w.MissesFloor(q)) {
        singing = 1;
        moving = 0;
        vx = vy = vz = 0.0f;
    }
    // Landing has just cleared moving, so no fall speed builds up under a singing note.
    if (moving) vy += 0.05f;
    x += q.vx;
    y += q.vy;
    z += q.vz;
    Rock();
    flightFrames++;
    return true;
}

// Fifty steps forward and fifty back cancel out, so from -25 degrees the note swings to +25 and
// returns without drifting.
void CorlapUtaClass::Rock() { transform.angle += (flightFrames % 100 >= 50 ? -1.0f : 1.0f) * kArmsDegree; }

void CorlapUtaClass::Ring(float ringY)
{
    ArmsEffect e = SheetEffect(x, ringY, z + 17.0f);
    e.animation = 1;
    e.life = 15;
    e.fadeStart = 5;
    e.scaleSpeedX = 0.01f;
    e.scaleSpeedY = 0.01f;
    e.transform.scaleX = scale;
    e.transform.scaleY = scale;
    e.transform.pivotX = 32.0f;
    e.transform.pivotY = 32.0f;
    e.transform.angle = transform.angle;
    e.colour = 0x80FFFFFFu;
    World().AddEffect(e);
}

ArmsAttack CorlapUtaClass::SongAttack() const
{
    ArmsAttack a;
    a.damage = 1.0f;
    a.ownerTeam = owner;
    a.ownerSub = owner2;
    a.facing = facing;
    a.objectFlag = 1;
    a.launch = 1;
    a.pushFromCentre = 1;
    a.strength = 2;
    a.vulnerableTime = 600;
    a.effectKind = 0;
    a.knockX = 0.85f;
    a.knockY = -4.0f;
    return a;
}

bool CorlapUtaClass::Behave()
{
    if (!singing) return true;
    ArmsWorld& w = World();
    // Runs at 0, 25, 50 and so on up to 175, eight times in a song; the id taken here then serves
    // for the next 25 frames.
    if (songTimer % 25 == 0) {
        w.AddEffect(
            GrowingEffect(x, y - 33.0f, z + 17.0f, 0, facing, 50, 20, 0.01f, 0.01f, 0.6f, 0.6f, 0.005f, 0.005f));
        Ring(y - 35.0f);
        songAttackId = w.NextAttackId();
    }
    // The box goes out from timer 7 up to and including 180, since the end is tested after the
    // post.
    if (songTimer > 6) {
        ArmsAttack a = SongAttack();
        a.stun = 6.0f;
        a.attackId = songAttackId;
        a.x1 = x - 31.0f;
        a.x2 = x + 31.0f;
        a.y1 = y - 44.0f;
        a.y2 = y + 12.0f;
        a.z1 = z - 24.0f;
        a.z2 = z + 24.0f;
        w.PostAttack(a);
    }
    if (songTimer == kSongFrames) return false;
    songTimer++;
    return true;
}

void CorlapUtaClass::DrawFront(ArmsCamera camera, uint32_t)
{
    if (hidden) return;
    ArmsWorld& w = World();
    ArmsCell c;
    if (!w.SheetCell(effectSet, 1, c)) return;
    ArmsTransform t = transform;
    // Scale and pivot change on a copy; on the object's own transform they would add up with each
    // draw.
    t.scaleX *= scale;
    t.scaleY *= scale;
    t.order = 1;
    t.pivotX += c.w * 0.5f;
    t.pivotY += c.h * 0.5f;
    DrawSheetSprite(camera, c, &t, 5, 2, 0xFFFFFFFF);
}

void CorlapUtaClass::DrawShadow(ArmsCamera camera, uint32_t)
{
    if (hidden) return;
    DrawSheetShadow(camera, 1, 5);
}
