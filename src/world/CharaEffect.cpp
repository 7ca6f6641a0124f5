// The general effect kind.
#include "world/CharaEffect.h"

#include "world/StageHolder.h"

// Advances one effect per Update call: it waits out the delay, grows, sets the colour for fade-in
// or fade-out, then moves and sounds. Update returns false when the effect has ended, and true
// while it is still waiting. Fields set by the owner drive all of this, on top of the state held
// in EffectData.
CharaEffect::CharaEffect() : CharaEffect(Kind::kOther) {}

CharaEffect::CharaEffect(Kind k) : EffectData(k)
{
    Xform();
    drawFlags = 3;
}

void CharaEffect::StopOnFloor()
{
    StageHolder* stage = StageHolder::GetInstance();
    StageMoveQuery q;
    q.Set(pos[0], pos[1], pos[2], vel[0], vel[1], vel[2]);
    q.radius = 2.0f;
    q.height = 2.0f;
    q.fullHeight = 1;
    if (!stage->IsOnFloor(q) || stage->LandOnTriangle(q, nullptr)) vel[1] = 0.0f;
}

bool CharaEffect::Update()
{
    int16_t d = delay;
    delay = static_cast<int16_t>(d - 1);
    // A delay of 3 skips three calls and runs on the fourth.
    if (d > 0) return true;
    Grow();
    Transform2D& t = Xform();
    float a = static_cast<float>(age);
    t.scaleX += a * scaleAccel[0];
    t.scaleY += a * scaleAccel[1];
    if (Ended()) return false;
    if (fadeIn != 0 && age < fadeIn) {
        uint32_t peak = fadeInPeak ? fadeInPeak : 255u;
        float level = static_cast<float>(age + 1) / static_cast<float>(fadeIn) * static_cast<float>(peak);
        // The level goes to the three colour channels with alpha left full: age 4 of 10 with peak
        // 255 gives 127.
        uint32_t v = static_cast<uint32_t>(static_cast<int64_t>(level)) & 0xFFu;
        color = 0xFF000000u | (v * 0x010101u);
    }
    int16_t now = static_cast<int16_t>(age);
    if (now > fadeStart) {
        int span = life - fadeStart;
        int passed = now - fadeStart;
        if (colorFadeDepth != 0) {
            int v = FadeQuotient(static_cast<int16_t>(colorFadeDepth), span) * passed;
            ApplyFadeLevel(static_cast<uint32_t>(static_cast<int>(colorFadeDepth) - v));
        } else if (fadeDepth != 0) {
            AlphaFade();
        } else {
            // Whole-number division: a span of 20 loses 12 a frame, and a span above 255 does not
            // fade at all.
            int v = 255 / span * passed;
            ApplyFadeLevel(static_cast<uint32_t>(255 - v));
        }
    }
    if (stopOnFloor != 0 && vel[1] > 0.0f) StopOnFloor();
    vel[0] += accel[0];
    vel[1] += accel[1];
    vel[2] += accel[2];
    Move();
    if (seSlot != -1) Sound();
    return Advance();
}
