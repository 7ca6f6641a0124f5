// The bowl: its light, beam and motes, the beam's four records and the treasure its hit lights.
#include "arms/StoneGoblet.h"

#include <algorithm>

#include "platform/GameRandom.h"

// Runs a bowl and its beam on flightFrames, ending at 60. Move adds the light, beam and motes and
// steps beamIndex; MakeAttack posts the beam's records under the id at that index, and CheckOwnHit
// looks for hits under the same id. These methods only read beamIds, so the ids must be in place
// before the beam starts.
bool StoneGoblet::Move()
{
    if (flightFrames >= 60) return false;
    ArmsWorld& w = World();
    if (flightFrames == 6) {
        ArmsEffect light = SheetEffect(x, y, z);
        light.animation = 11;
        light.mirror = facing == 1 ? 1 : 0;
        light.transform.scaleX = 0.0f;
        light.transform.scaleY = 0.0f;
        // Growing by 0.1 a frame, the light opens from nothing to its limit of 0.5 in five frames.
        light.scaleSpeedX = 0.1f;
        light.scaleSpeedY = 0.1f;
        light.scaleMaxX = 0.5f;
        light.scaleMaxY = 0.5f;
        light.life = 55;
        light.fadeStart = 50;
        light.transform.pivotX = 62.0f;
        light.transform.pivotY = 62.0f;
        light.transform.angle = transform.angle;
        light.colour = 0xFF808080u;
        light.fadeLevel = 128;
        w.AddEffect(light);
        ArmsEffect beam = SheetEffect(x, y, z);
        beam.animation = 12;
        beam.life = 55;
        beam.fadeStart = 50;
        beam.transform.pivotX = 62.0f;
        beam.transform.pivotY = 174.0f;
        beam.transform.offsetY = -168.0f;
        beam.transform.angle = transform.angle;
        beam.colour = 0xFF808080u;
        beam.fadeLevel = 128;
        w.AddEffect(beam);
    }
    // Frames 6, 9 and so on to 45 each release one mote, 14 in all.
    if (flightFrames >= 6 && flightFrames < 46 && flightFrames % 3 == 0) {
        // A mote rising from the bowl: five draws, in this order.
        ArmsEffect m = SheetEffect(x, y, z);
        m.animation = 13;
        // The mask gives 0 to 63, so a mote starts between 32 right and 31 left of the bowl.
        int rx = GameRandom::Next() & 63;
        m.x = x + 32.0f - static_cast<float>(rx);
        int r = GameRandom::Next() % 30;
        // One draw sets both values, so a mote has 20 frames between fadeStart and its end,
        // whether it lives 60 frames or 89.
        m.life = static_cast<int16_t>(r + 60);
        m.fadeStart = static_cast<int16_t>(r + 40);
        int rvx = GameRandom::Next() % 10;
        m.vx = 0.5f - static_cast<float>(rvx) * 0.1f;
        int rvy = GameRandom::Next() % 25;
        // Negative vy is upward: the speeds run from -1.0 to -3.4.
        m.vy = -1.0f - static_cast<float>(rvy) * 0.1f;
        int rs = GameRandom::Next() % 6;
        m.spin = static_cast<float>(3 - rs) * kArmsDegree;
        m.transform.pivotX = 14.0f;
        m.transform.pivotY = 14.0f;
        m.transform.scaleX = 0.5f;
        m.transform.scaleY = 0.5f;
        m.colour = 0xFF808080u;
        m.fadeLevel = 128;
        w.AddEffect(m);
    }
    // Frame 9 moves the index from 0 to 1 and frame 57 to 17; the clamp keeps it inside the array.
    if (flightFrames > 6 && flightFrames % 3 == 0) beamIndex = static_cast<int16_t>(std::min(kBeamIds - 1, beamIndex + 1));
    flightFrames++;
    // Alpha gains 11 a frame and stays at 64 from frame 6 on, so the bowl remains translucent.
    colour = (static_cast<uint32_t>(std::min(11 * static_cast<int>(flightFrames), 64)) << 24) | 0x00FFFFFFu;
    return true;
}

void StoneGoblet::MakeAttack()
{
    if (flightFrames < 6 || flightFrames >= 55) return;
    const float t = transform.angle;  // only its sign matters
    float dx = 0.0f, dy = 0.0f;
    ArmsAttack a;
    for (int k = 1; k <= 4; ++k) {
        a = ArmsAttack{};
        a.damage = damage;
        a.stun = static_cast<float>(8 - throwRating);
        a.ownerTeam = owner;
        a.ownerSub = owner2;
        a.facing = facing;
        // All four records carry one id, so a hit by any of them is found by the search in
        // CheckOwnHit.
        a.attackId = beamIds[beamIndex];
        // Ties this step of the beam to the one before it. The first step has no predecessor, and
        // the test also keeps the index from going below 0.
        if (beamIndex > 0) a.linkedId = beamIds[beamIndex - 1];
        a.strength = strength;
        a.noCounter = 1;
        a.launch = 1;
        a.pushFromCentre = 1;
        a.blowKind = 3;
        a.hitRule = 2;
        a.victimDefence = 3;
        a.x1 = x - 10.0f + dx;
        a.x2 = x + 10.0f + dx;
        a.y1 = y - 50.0f + dy;
        a.y2 = y + dy;
        a.z1 = z - 14.0f;
        a.z2 = z + 14.0f;
        a.effectKind = 0;
        a.knockX = 0.3f;
        a.knockY = -5.1f;
        // A tilted beam leans that way: its records push toward the tilt, not from the centre.
        if (t < 0.0f) {
            a.facing = 0;
            a.pushFromCentre = 0;
        } else if (t > 0.0f) {
            a.facing = 1;
            a.pushFromCentre = 0;
        }
        World().PostAttack(a);
        // Each record sits 60 higher than the last, and 17 further sideways when the beam is
        // tilted. The fourth therefore spans y - 230 to y - 180.
        dy -= 60.0f;
        if (t < 0.0f) dx -= 17.0f;
        if (t > 0.0f) dx += 17.0f;
    }
    // a is declared outside the loop because the fourth record is still needed here. With its top
    // raised by 60 more, the box runs from y - 290 to y - 180.
    attackBox = {static_cast<int32_t>(a.x1), static_cast<int32_t>(a.y1) - 60, static_cast<int32_t>(a.x2),
                 static_cast<int32_t>(a.y2)};
    attackBoxValid = 1;
}

void StoneGoblet::CheckOwnHit()
{
    const uint16_t id = beamIds[beamIndex];
    bool lit = false;
    World().ForEachAttack([&](ArmsAttackView& a) {
        // Returning true passes on to the next attack; false stops the search at the first hit.
        if (a.attackId != id) return true;
        for (uint16_t h : a.bodiesHit) {
            if (h != 0xFFFF) {
                lit = true;
                return false;
            }
        }
        return true;
    });
    // The treasure is lit after the search, once per call however many bodies were hit.
    if (lit) World().LightOwnerTreasure(owner, kTreasure);
}
