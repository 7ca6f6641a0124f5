// The wand: glow counter and sparkles, the lobbed throw, and the drawing of the wand with its streamer.
#include "arms/OharaiClass.h"

#include <cmath>

#include "arms/ArmsList.h"
#include "world/TruncToInt.h"

namespace {

// Keeps the wand's changing state in the per-pass step and leaves drawing to read it. Animate
// advances the glow counter and eases the streamer's angle from how the tip moved since the last
// pass, so the previous tip and anchor positions are stored between calls. DrawWand works out the
// tip again with the same formula and hangs the streamer there at the stored angle. The two
// calculations must stay alike, or the streamer comes loose from the wand.
uint32_t Glow(uint32_t colour, int16_t counter)
{
    // Plain white counts as no tint: it adds nothing and the wave gets full weight, while a real
    // tint and the wave are halved together.
    uint32_t c = colour == 0xFFFFFFFF ? 0 : colour;
    int t = counter % 180;
    // A triangle wave that rises for 90 counts and falls for 90. At counter 60 it gives 85, which
    // with white makes each channel 68, so the result is 0xFF444444.
    float p = static_cast<float>(std::lround(static_cast<float>(t < 90 ? t : 180 - t) * 1.4166666f));
    float k = c != 0 ? 0.5f : 1.0f;
    uint32_t out = 0xFF000000u;
    for (int shift = 16; shift >= 0; shift -= 8) {
        long v = std::lround((static_cast<float>((c >> shift) & 0xFF) + p) * k * 0.8f);
        out |= static_cast<uint32_t>(v > 255 ? 255 : v) << shift;
    }
    return out;
}

}  // namespace

void OharaiClass::Animate()
{
    glowCounter++;
    // The counter runs from 0 to 180, and Glow takes both ends as the dark point of its wave.
    if (glowCounter > 180) glowCounter = 0;
    if (charged && glowCounter % 10 == 0) {
        float sx = x;
        // In the hand, the sparkle sits 12 units back from the way the wand faces.
        if (held) sx = facing ? x - 12.0f : x + 12.0f;
        World().SetEffect(16, sx, y, z + 5.0f, facing, -1, 0, 0);
    }
    UpdateStreamer();
    ArmsDataClass::Animate();
}

void OharaiClass::UpdateStreamer()
{
    // The streamer hangs from the tip and eases towards the way the tip moves, once a pass, so that
    // a frame drawn or skipped leaves it the same.
    const int wandCell = WandCell();
    const int streamerCell = StreamerCell();
    // The cell's size from the weapons' table, not the loaded picture: the step is the same with
    // or without a drawing device.
    const ArmsCell wc = ArmsList::WeaponCell(wandCell);
    if (hidden) return;
    ArmsTransform t = transform;
    t.pivotX += wc.w * 0.5f;
    t.pivotY += wc.h * 0.5f;
    t.angle += angle;
    StreamerOffsets o = OffsetsFor(streamerCell, facing);
    float a = t.angle;
    float pv = t.pivotX;
    // How far turning the wand shifts the tip from its unrotated place, so both are zero at angle
    // 0. With px 16, pv 6 and a quarter turn they are -10 and 10.
    float tipX = std::cos(a) * (o.px - pv) - o.px + pv;
    float tipY = std::sin(a) * (o.px - pv);
    float ax = x + o.dx + tipX;
    float ay = y + o.dy + tipY;
    // Turning round flips dx and moves the anchor by twice its new value. Shifting the old anchor
    // too keeps that jump from counting as movement.
    if (facing != lastFacing) streamerX += 2.0f * o.dx;
    float target = 0.0f;
    float k = 1.0f;
    if (pickable == 1) {
        target = 0.0f;
        k = 1.0f;
    } else if (moving && vx != 0.0f) {
        // The slope of the flight is used directly as an angle in radians.
        target = vy == 0.0f ? 0.0f : vy / vx;
        k = 8.0f;
    } else {
        float mx = ax - streamerX;
        float my = ay - streamerY;
        // No sideways movement means no slope to divide for, so the target is a quarter turn, its
        // sign set by direction and facing. A still anchor eases slowest, with k at 30.
        if (mx == 0.0f) {
            if (my <= 0.0f) {
                target = kArmsPi / 2.0f;
                k = my == 0.0f ? 30.0f : 16.0f;
            } else {
                target = -kArmsPi / 2.0f;
                k = 16.0f;
            }
            if (facing) target = -target;
        } else {
            target = my == 0.0f ? 0.0f : my / mx;
            // A tip that only travels with the wand eases at 20; one that swings because the wand
            // turned pulls the streamer faster, at 4.
            k = (tipX == lastTipX && tipY == lastTipY) ? 20.0f : 4.0f;
        }
    }
    // Moves the angle by one k-th of the way to the target, so k = 1 snaps to it. From 0 towards
    // 0.8 with k = 8 gives 0.1, which the next line cuts to 5 whole degrees.
    float na = ((k - 1.0f) * streamerAngle + target) / k;
    if (na != 0.0f) na = static_cast<float>(TruncToInt(na / kArmsDegree) % 360) * kArmsDegree;
    streamerX = ax;
    streamerY = ay;
    lastFacing = facing;
    streamerAngle = na;
    lastTipX = tipX;
    lastTipY = tipY;
}

// Must switch on the same power as StreamerCell, since OffsetsFor picks the hanging point from the
// streamer cell alone.
int OharaiClass::WandCell() const { return power == 11 ? 15 : kind; }
int OharaiClass::StreamerCell() const { return power == 11 ? 17 : 16; }

void OharaiClass::ResetTimer()
{
    ArmsDataClass::ResetTimer();
    glowCounter = 0;
}

ArmsDataClass::FlightRules OharaiClass::WandRules() const
{
    FlightRules r;
    r.lobX = 3.4f;
    r.lobY = -5.2f;
    r.gravityFalling = 0.0f;
    r.gravityAlways = 0.2f;
    r.queryAtFeet = false;
    r.radiusFromRight = true;
    r.firstFrameRadius = 1.0f;
    r.offsetBase = 15;
    r.offsetStep = 7;
    r.firstContactVx = 0.2f;
    r.doubleFallSpin = false;
    return r;
}

bool OharaiClass::Move() { return FlyThrown(WandRules()); }

OharaiClass::StreamerOffsets OharaiClass::OffsetsFor(int streamerCell, uint8_t facing)
{
    StreamerOffsets o = streamerCell == 17 ? StreamerOffsets{-2.0f, 1.0f, 0.0f, 2.0f}
                                           : StreamerOffsets{3.0f, 2.0f, 16.0f, 12.0f};
    if (!facing) {
        o.dx = -o.dx;
        o.px = -o.px;
        o.qx = -o.qx;
    }
    return o;
}

void OharaiClass::Draw(ArmsCamera camera, uint32_t colour)
{
    DrawWand(camera, colour, WandCell(), StreamerCell(), true);
}

void OharaiClass::DrawWand(ArmsCamera camera, uint32_t colour, int wandCell, int streamerCell, bool tint)
{
    if (hidden) return;
    const ArmsCell* wc = texture ? texture->Cell(wandCell) : nullptr;
    const ArmsCell* sc = texture ? texture->Cell(streamerCell) : nullptr;
    if (!wc || !sc) return;
    // Poison is applied after the glow and tints its result. An operation of 0 leaves the device's
    // setting untouched.
    uint32_t op = blendMode;  // the draw keeps its colour operation to itself
    if (tint) {
        if (charged) {
            colour = Glow(colour, glowCounter);
            op = 7;
        }
        if (statusTimer != 0) {
            colour = PoisonTint(colour, statusTimer);
            op = 7;
        }
        if (!charged && statusTimer == 0) op = 0;
    }
    // The lift raises only the pictures of wand and streamer, not the weapon's position.
    float lift = pickable == 1 ? wc->h * 0.25f + 2.0f : 0.0f;
    ArmsTransform t = transform;
    t.pivotX += wc->w * 0.5f;
    t.pivotY += wc->h * 0.5f;
    t.angle += angle;

    ArmsWorld& w = World();
    if (op != 0) w.SetColourOp(op);
    ArmsSprite s;
    s.texture = texture;
    s.source = *wc;
    s.colour = colour;
    s.screenX = x - camera[0] + 8.0f;
    s.screenY = y + z - camera[1] + 24.0f - lift;
    s.depth = z;
    s.transform = &t;
    s.mode = facing ? 3 : 11;
    w.DrawSprite(s);

    // The streamer hangs from the tip at the angle the weapon's step eased it to.
    StreamerOffsets o = OffsetsFor(streamerCell, facing);
    float tipX = std::cos(t.angle) * (o.px - t.pivotX) - o.px + t.pivotX;
    float tipY = std::sin(t.angle) * (o.px - t.pivotX);
    float ax = x + o.dx + tipX;
    float ay = y + o.dy + tipY;
    const float na = streamerAngle;

    ArmsTransform st;
    st.angle = na;
    st.pivotX = o.qx + sc->w * 0.5f;
    st.pivotY = sc->h * 0.5f - o.dy;
    ArmsSprite ss;
    ss.texture = texture;
    ss.source = *sc;
    ss.colour = colour;
    ss.screenX = ax - camera[0] + 8.0f;
    ss.screenY = ay + z - camera[1] + 24.0f - lift;
    ss.depth = z;
    ss.transform = &st;
    ss.mode = facing ? 3 : 11;
    w.DrawSprite(ss);
    if (op != 0) w.SetColourOp(4);
}
