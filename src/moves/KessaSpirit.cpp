// The spirit companion of character 12: follow, glow and wisps.
#include "moves/KessaSpirit.h"

#include <cmath>

#include "chara/CharaData.h"
#include "chara/CharaWorld.h"
#include "platform/GameRandom.h"

namespace {

constexpr float kDegree = 0.017453292f;

// Repeats v in all three colour channels under full alpha: 48 (0x30) gives 0xFF303030. v must stay
// within 0 to 255, or it carries into the next channel.
uint32_t Grey(int v) { return 0xFF000000u | (static_cast<uint32_t>(v) * 0x010101u); }

// A channel of the body's colour at an eighth, rounded.
uint32_t EighthChannel(uint32_t colour, int shift)
{
    // A full channel gives 255 * 0.125 = 31.875, rounded to 32, so a white body yields the same
    // grey level as the glow's fadeFromGrey of 32.
    const float c = static_cast<float>((colour >> shift) & 0xFFu) * 0.125f;
    return static_cast<uint32_t>(std::lround(c)) << shift;
}

CharaEffectSpec SpiritEffect(const CharaData& record, const KessaSpirit& s, int16_t anim, int16_t life)
{
    CharaEffectSpec e;
    e.sheets = record.effectSets[0].get();
    e.sheetCount = 1;
    e.setIndex = 0;
    e.animIndex = anim;
    e.drawFlags = 3;
    e.mirror = record.status.facing;
    e.x = s.x;
    e.y = s.y;
    e.z = s.z;
    e.life = life;
    e.fadeStart = 1;
    e.scaleX = 0.7f;
    e.scaleY = 0.7f;
    return e;
}

}  // namespace

void KessaSpirit::PlaceBehind(const CharaData& record)
{
    const CharaStatus& b = record.status;
    x = b.facing != 0 ? b.x - 40.0f : b.x + 40.0f;
    y = b.y - 40.0f;
    z = b.z;
}

// The first call after Forget only places the companion, without bob or phase advance; later calls
// ease it towards a point 30 behind and 35 above the body. Depth is copied outright, so it never
// lags in z.
void KessaSpirit::Step(const CharaData& record, float follow)
{
    const CharaStatus& b = record.status;
    if (!Placed()) {
        PlaceBehind(record);
    } else {
        z = b.z;
        const float d = b.facing != 0 ? 30.0f : -30.0f;
        // The bob is added on top of the follow step. With follow at 0.15, a gap of 20 closes by 3
        // in this frame, so the companion trails a running body.
        x += std::sin(phaseA * kDegree) * 0.45f + ((b.x - d) - x) * follow;
        y += std::cos(phaseB * kDegree) * 0.5f + ((b.y - 35.0f) - y) * follow;
        phaseA += 1.0f;
        phaseB += 0.75f;
        if (phaseA > 360.0f) phaseA = 0.0f;
        if (phaseB > 360.0f) phaseB = 0.0f;
    }

    CharaWorld& world = CharaWorld::Get();
    CharaEffectSpec glow = SpiritEffect(record, *this, 1, 4);
    glow.fadeFromGrey = 32;
    glow.colour = 0xFF000000u | EighthChannel(b.colour, 16) | EighthChannel(b.colour, 8) | EighthChannel(b.colour, 0);
    world.AddEffect(glow);

    // Even frames take three random draws and odd frames none. Adding, dropping or reordering a
    // draw shifts the sequence for whatever draws next.
    if (b.stateFrame % 2 == 0) {
        CharaEffectSpec wisp = SpiritEffect(record, *this, 2, 35);
        wisp.fadeFromGrey = 48;
        wisp.colour = Grey(48);
        wisp.scaleAccelX = -0.0012f;
        wisp.scaleAccelY = -0.0012f;
        const int r1 = GameRandom::Next() % 30;
        const int r2 = GameRandom::Next() % 30;
        // The difference of two draws centres the drift on zero and favours small values; its
        // extremes are 29 * 0.015 = 0.435 to either side.
        wisp.vx = static_cast<float>(r1 - r2) * 0.015f;
        wisp.vy = -2.1f;
        const int r3 = GameRandom::Next() % 360;
        wisp.angle = static_cast<float>(r3) * kDegree;
        wisp.pivotX = 25.0f;
        wisp.pivotY = 25.0f;
        world.AddEffect(wisp);
    } else {
        CharaEffectSpec wisp = SpiritEffect(record, *this, 1, 30);
        wisp.fadeFromGrey = 12;
        wisp.colour = Grey(12);
        wisp.scaleAccelX = -0.0012f;
        wisp.scaleAccelY = -0.0012f;
        wisp.vy = -2.1f;
        world.AddEffect(wisp);
    }
}
