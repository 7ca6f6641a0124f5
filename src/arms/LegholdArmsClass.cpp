// The leg-hold trap: its 60-frame life, the jaws, the snap, the pull and the hold.
#include "arms/LegholdArmsClass.h"

// Both counters must start at 0, as the snap, the fades and the end of life are timed from there.
LegholdArmsClass::LegholdArmsClass()
{
    flightFrames = 0;
    subFrames = 0;
}

bool LegholdArmsClass::Move()
{
    if (flightFrames == kLife) return false;
    subFrames++;
    flightFrames++;
    // Once something is caught the count goes from 15 to 16 and back, so it rests at 15. An empty
    // trap runs on through its pictures.
    if (caught == 1 && subFrames >= 16) subFrames = 15;  // the jaws stay shut
    return true;
}

bool LegholdArmsClass::Behave()
{
    int f = flightFrames;
    int a = 255;
    // Fades in with 64, 128 and 192 on frames 0 to 2, then stays at 255.
    if (f < 3) a = (f + 1) * 64 < 255 ? (f + 1) * 64 : 255;
    if (f > 56) {
        // Fades out with 191, 127 and 63 on frames 57 to 59. Frame 60 would give -1, hence the
        // clamp.
        a = 3839 - 64 * f;
        if (a < 0) a = 0;
        colour = (static_cast<uint32_t>(a) << 24) | 0x00FFFFFFu;
    }
    ArmsEffect e = SheetEffect(x, y, z);
    e.animation = 11;
    e.animTime = static_cast<int16_t>(subFrames);
    // The effect lasts one frame and is added anew on each call, which lets its picture and alpha
    // follow the counters.
    e.life = 1;
    e.fadeStart = 1;
    e.blendMode = 1;
    e.drawFlags = 5;
    e.colour = (static_cast<uint32_t>(a) << 24) | 0x00FFFFFFu;
    e.topLayer = 1;
    World().AddEffect(e);
    return true;
}

// Does nothing before the snap frame, posts the full body box on it, and afterwards posts only
// while something is caught.
void LegholdArmsClass::MakeAttack()
{
    int f = flightFrames;
    if (f < kSnapFrame) return;
    ArmsAttack a;
    a.ownerTeam = owner;
    a.ownerSub = owner2;
    a.facing = facing;
    a.hitRule = 5;
    a.objectFlag = 1;
    a.pushFromCentre = 1;
    a.heavyStun = 1;
    a.strength = 2;
    a.knockX = 0.0f;
    a.knockY = 0.0f;
    if (statusTimer != 0) a.poisonTime = 720;
    if (f == kSnapFrame) {
        a.damage = damage;
        a.stun = 6.0f;
        a.attackId = attackId;
        a.x1 = x + static_cast<float>(bodyBox.left);
        a.x2 = x + static_cast<float>(bodyBox.right);
        a.y1 = y + static_cast<float>(bodyBox.top);
        a.y2 = y + static_cast<float>(bodyBox.bottom);
        a.z1 = z - 18.0f;
        a.z2 = z + 18.0f;
        a.effectKind = 0;
        World().PostAttack(a);
        World().PlaySE(46);
        return;
    }
    if (caught != 1) return;
    // The hold: a new id every frame keeps the caught body held.
    a.damage = -10.0f;
    a.stun = 0.0f;
    a.attackId = World().NextAttackId();
    // A box 0.02 wide and deep is enough, since CheckOwnHit has moved the caught body onto the
    // trap's x, and it hardly reaches anyone beside it.
    a.x1 = x - 0.01f;
    a.x2 = x + 0.01f;
    a.y1 = y + static_cast<float>(bodyBox.top);
    a.y2 = y + static_cast<float>(bodyBox.bottom);
    a.z1 = z - 0.01f;
    a.z2 = z + 0.01f;
    a.effectKind = 0xFFFF;
    World().PostAttack(a);
}

void LegholdArmsClass::CheckOwnHit()
{
    // Only the snap's own hits catch. This must therefore run while flightFrames still has the
    // value MakeAttack saw, before Move advances it.
    if (flightFrames != kSnapFrame) return;
    uint16_t hit[3];
    FirstRecordHits(hit);
    ArmsWorld& w = World();
    for (uint16_t body : hit) {
        if (body == 0xFFFF) continue;
        ArmsBody b = w.GetBody(body);
        if (!b.present) continue;
        b.x = x;
        // One unit behind the trap in depth. The pull acts on a copy, so SetBody has to follow.
        b.z = z - 1.0f;
        w.SetBody(body, b);
        caught = 1;
    }
}

void LegholdArmsClass::Draw(ArmsCamera camera, uint32_t colour)
{
    // Nothing is drawn here before count 11. A trap with a catch rests at 15 and so stays visible.
    if (subFrames >= 11) BulletArmsClass::Draw(camera, colour);
}

void LegholdArmsClass::DrawFront(ArmsCamera camera, uint32_t colour)
{
    if (subFrames >= 11) BulletArmsClass::DrawFront(camera, colour);
}
