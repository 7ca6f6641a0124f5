// The numbered effects of the shared sets: sparks, bursts, rings, stat-up marks, smoke, motes, flashes
// and debris. Every random draw is one statement, in the order the peers of a network game share.
#include <cmath>
#include <memory>

#include "platform/GameRandom.h"
#include "world/CharaEffect.h"
#include "world/CommonEffect.h"
#include "world/DropBouncEffect.h"
#include "world/EffectManager.h"
#include "world/PowUpChara.h"
#include "world/PowUpEffect.h"

namespace {

// Turns an effect type into one or more configured effects. SetEffect picks the branch by type;
// the branch takes its random draws, builds each effect with Make, tunes it, and passes ownership
// to Add, which places it in the list by depth. Draws sit in separate statements because C++
// leaves the order of evaluation inside one expression largely open, and a different order would
// give peers different effects from the same sequence. Types 0 and 1 share SparkBurst and differ
// by their kBursts row; types 18 to 20 take their sizes from DebrisOf.
constexpr float kDegree = 0.01745328f;

float Rad(int degrees) { return static_cast<float>(degrees) * kDegree; }

// The fields every numbered effect starts with.
template <class T>
std::unique_ptr<T> Make(int set, int anim, float x, float y, float z, uint8_t mirror, int32_t body)
{
    auto e = std::make_unique<T>();
    e->setIndex = static_cast<int16_t>(set);
    e->animIndex = static_cast<int16_t>(anim);
    e->pos[0] = x;
    e->pos[1] = y;
    e->pos[2] = z;
    e->mirror = mirror;
    e->body = body;
    return e;
}

void Life(EffectData& e, int life, int fadeStart)
{
    e.life = static_cast<int16_t>(life);
    e.fadeStart = static_cast<int16_t>(fadeStart);
}

void Scale(EffectData& e, float sx, float sy, float stepX, float stepY)
{
    e.Xform().scaleX = sx;
    e.Xform().scaleY = sy;
    e.scaleStep[0] = stepX;
    e.scaleStep[1] = stepY;
}

void Pivot(EffectData& e, float px, float py)
{
    e.Xform().pivotX = px;
    e.Xform().pivotY = py;
}

// The sizes of the two hit-spark bursts (types 0 and 1).
struct Burst {
    int coreAnim, coreLife, coreFade;
    float coreStep;
    int seSlot;
    int ringAnim;
    float ringScale[2], ringStep[2];
    int glowAnim, glowLife;
    float glowStep[2];
    // The spread fields are divisors of a random draw, so they must stay above zero: a spread of
    // 15 yields 0 to 14.
    int streakAnim, streakSpread;
    float streakSpeed, streakScaleY, streakStepX;
    int dotAnim, dotLifeSpread, dotLifeBase;
    float dotScale;
};

// Indexed by type and filled by position, so a field added to or moved in Burst must be matched in
// both rows.
constexpr Burst kBursts[2] = {
    {0, 10, 5, 0.05f, 6, 0, {0.25f, 0.15f}, {0.05f, 0.03f}, 3, 15, {0.075f, 0.045f}, 7, 15, 0.1f, 0.3f, 0.025f, 10,
     13, 13, 0.5f},
    {1, 12, 7, 0.03f, 7, 1, {0.325f, 0.195f}, {0.065f, 0.039f}, 4, 16, {0.0975f, 0.0585f}, 8, 20, 0.15f, 0.4f, 0.035f,
     11, 14, 14, 1.0f},
};

// Adds 14 effects: core, ring, glow, six streaks and five dots. It takes 1 + 6 * 4 + 5 * 4 = 45
// draws whatever their values, so a burst moves the shared sequence on by a fixed amount.
void SparkBurst(EffectManager& m, const Burst& b, float x, float y, float z, uint8_t mirror, int32_t body)
{
    auto core = Make<CommonEffect>(0, b.coreAnim, x, y, z, mirror, body);
    Life(*core, b.coreLife, b.coreFade);
    Scale(*core, 1.0f, 1.0f, b.coreStep, b.coreStep);
    core->seSlot = static_cast<int16_t>(b.seSlot);
    core->seFrame = 1;
    m.Add(std::move(core));

    int spread = GameRandom::Next();
    // From 45 to 134 degrees for draws of 0 or more: a draw of 100 gives 55. The glow reuses theta
    // so that it lines up with the ring.
    float theta = Rad(45 + spread % 90);
    auto ring = Make<CommonEffect>(1, b.ringAnim, x, y, z, mirror, body);
    Life(*ring, 13, 6);
    ring->color = 0xFF808080;
    // 128 is 0x80, the value of each of the ring's red, green and blue channels.
    ring->fadeDepth = 128;
    Scale(*ring, b.ringScale[0], b.ringScale[1], b.ringStep[0], b.ringStep[1]);
    ring->Xform().angle = theta;
    Pivot(*ring, 62.0f, 62.0f);
    m.Add(std::move(ring));

    auto glow = Make<CommonEffect>(1, b.glowAnim, x, y, z, mirror, body);
    Life(*glow, b.glowLife, 9);
    Scale(*glow, 0.0f, 0.0f, b.glowStep[0], b.glowStep[1]);
    glow->Xform().angle = theta;
    Pivot(*glow, 62.0f, 62.0f);
    m.Add(std::move(glow));

    for (int i = 0; i < 6; ++i) {
        int phiDraw = GameRandom::Next();
        int aDraw = GameRandom::Next();
        int bDraw = GameRandom::Next();
        int lDraw = GameRandom::Next();
        float phi = Rad(phiDraw % 360);
        float a = static_cast<float>(aDraw % b.streakSpread);
        float bb = static_cast<float>(bDraw % b.streakSpread);
        auto streak = Make<CommonEffect>(1, b.streakAnim, x, y, z, mirror, body);
        // The velocity follows the sprite's own angle phi, but each axis has its own speed draw,
        // so a streak may stray a little from it. For type 0, phi = 90 degrees and a = 10 give x =
        // -(2 + 0.1 * 10) = -3 and y near 0.
        streak->vel[0] = -(2.0f + b.streakSpeed * a) * std::sin(phi);
        streak->vel[1] = (2.0f + b.streakSpeed * bb) * std::cos(phi);
        // 13 to 25, so the life stays above the fade value of 7.
        Life(*streak, 13 + lDraw % 13, 7);
        Scale(*streak, 0.1f, b.streakScaleY, b.streakStepX, 0.005f);
        streak->Xform().angle = phi;
        Pivot(*streak, 3.0f, 38.0f);
        m.Add(std::move(streak));
    }
    for (int i = 0; i < 5; ++i) {
        int phiDraw = GameRandom::Next();
        int aDraw = GameRandom::Next();
        int bDraw = GameRandom::Next();
        int lDraw = GameRandom::Next();
        float phi = Rad(phiDraw % 360);
        float a = static_cast<float>(aDraw % 20);
        float bb = static_cast<float>(bDraw % 20);
        auto dot = Make<CommonEffect>(1, b.dotAnim, x, y, z, mirror, body);
        dot->vel[0] = -(1.0f + 0.1f * a) * std::sin(phi);
        dot->vel[1] = (1.0f + 0.1f * bb) * std::cos(phi);
        // 13 to 25 for type 0 and 14 to 27 for type 1.
        Life(*dot, b.dotLifeBase + lDraw % b.dotLifeSpread, 6);
        Scale(*dot, b.dotScale, b.dotScale, 0.0f, 0.0f);
        m.Add(std::move(dot));
    }
}

// The debris sizes of types 18 to 20 by variant.
struct Debris {
    // base sets the life; hs and vs are the starting speeds per axis, varied in steps of 0.1 by
    // draws modulo hn and vn, which must therefore not be zero.
    int base;
    float hs;
    int hn;
    float vs;
    int vn;
    float scale;
};

Debris DebrisOf(int32_t variant)
{
    if (variant == 1) return {15, 5.5f, 110, -8.0f, 60, 0.3f};
    if (variant == 2) return {8, 3.0f, 60, -4.5f, 30, 0.24f};
    return {10, 4.0f, 80, -6.0f, 40, 0.3f};
}

// A spin of (w + extra) degrees, negated when the sign draw is odd.
float Spin(int w, int extra, int sign)
{
    // The callers pass an extra of at least 1 so that no piece gets a zero spin: type 16 gets 3 to
    // 7 degrees, types 18 to 20 get 5 to 29, type 101 gets 1 to 5.
    float s = Rad(w + extra);
    return (sign & 1) ? -s : s;
}

}  // namespace

void EffectManager::SetEffect(uint32_t type, float x, float y, float z, uint8_t mirror, int32_t body, int32_t variant,
                              int32_t angle)
{
    // The tests run in ascending order and each relies on the ones before it, so "type <= 3" here
    // means 2 or 3. The type is unsigned: a negative number passed in becomes a huge one and
    // matches no branch.
    if (type <= 1) {
        SparkBurst(*this, kBursts[type], x, y, z, mirror, body);
    } else if (type <= 3) {
        // From here up to type 20 the type number is also the animation index in set 0.
        auto e = Make<CommonEffect>(0, static_cast<int>(type), x, y, z, mirror, body);
        Life(*e, 15, 10);
        Scale(*e, 1.0f, 1.0f, 0.5f, 0.5f);
        e->seSlot = 9;
        e->seFrame = 1;
        Add(std::move(e));
    } else if (type == 4 || type == 5) {
        auto e = Make<CommonEffect>(0, static_cast<int>(type), x, y, z, mirror, body);
        Life(*e, 30, 20);
        if (type == 4) {
            Scale(*e, 0.0f, 0.0f, 0.25f, 0.25f);
            // Four steps of 0.25 take type 4 from nothing to this limit.
            e->scaleMax[0] = 1.0f;
            e->scaleMax[1] = 1.0f;
        } else {
            Scale(*e, 0.0f, 0.4f, 0.1f, 0.0f);
        }
        if (variant != 0) e->color = 0xFFB070FF;
        Add(std::move(e));
    } else if (type <= 9) {
        // The position is only a probe for whether the body exists; the effect still starts at x,
        // y, z. The caller's mirror is dropped for 0.
        float at[3];
        if (!PowUpEffect::BodyPosition(body, at)) return;
        auto e = Make<PowUpEffect>(0, static_cast<int>(type), x, y, z, 0, body);
        Life(*e, 50, 30);
        Scale(*e, 0.05f, 0.05f, 0.05f, 0.05f);
        e->scaleMax[0] = 1.0f;
        e->scaleMax[1] = 1.0f;
        Pivot(*e, 24.0f, 24.0f);
        Add(std::move(e));
    } else if (type <= 13) {
        // Same probe as above. PowUpChara looks the body up again in its Update and overwrites
        // this starting position there.
        float at[3];
        if (!PowUpEffect::BodyPosition(body, at)) return;
        auto e = Make<PowUpChara>(0, static_cast<int>(type), x, y, z, 0, body);
        Life(*e, 40, 20);
        Scale(*e, 1.0f, 1.0f, 0.02f, 0.02f);
        Pivot(*e, 24.0f, 21.5f);
        Add(std::move(e));
    } else if (type <= 15) {
        int l = GameRandom::Next();
        int g = GameRandom::Next();
        int s = GameRandom::Next();
        int v = GameRandom::Next();
        auto e = Make<CharaEffect>(0, static_cast<int>(type), x, y, z, mirror, body);
        Life(*e, 30 + l % 20, 0);
        // The subtraction keeps the factor within 1 to 100, so the growth step is never zero:
        // 0.00004 to 0.004. In the same way the scale below runs from 0.51 to 1.0, and the
        // vertical speed from -0.015 to -1.005.
        float step = static_cast<float>(100 - g % 100) * 0.00004f;
        float scale = static_cast<float>(50 - s % 50) * 0.01f + 0.5f;
        Scale(*e, scale, scale, step, step);
        Pivot(*e, 36.5f, 36.5f);
        e->vel[1] = -(static_cast<float>(100 - v % 100) * 0.01f + 0.005f);
        if (type == 14) {
            e->blend = 4;
            e->color = 0x60606060;
            // 96 is 0x60, the value of each byte of the colour above.
            e->colorFadeDepth = 96;
        }
        Add(std::move(e));
    } else if (type == 16) {
        int l = GameRandom::Next();
        int dx = GameRandom::Next();
        int dy = GameRandom::Next();
        int v = GameRandom::Next();
        int w = GameRandom::Next();
        int sign = GameRandom::Next();
        // Scatters the start: x moves by -11 to +12, and y drops by 1 to 12.
        auto e = Make<CommonEffect>(0, 16, x + static_cast<float>(12 - dx % 24), y - static_cast<float>(12 - dy % 12), z,
                                    mirror, body);
        Life(*e, 30 + l % 20, 0);
        e->vel[1] = -0.5f - 0.1f * static_cast<float>(v % 5);
        e->spin = Spin(w % 5, 3, sign);
        // Spreads a total shrink of 0.5 over the life, so a life of 40 gives -0.0125 a step. Life
        // must run first; its minimum of 30 also keeps the divisor from zero.
        float shrink = -0.5f / static_cast<float>(e->life);
        e->scaleStep[0] = shrink;
        e->scaleStep[1] = shrink;
        Pivot(*e, 6.0f, 6.0f);
        Add(std::move(e));
    } else if (type == 17) {
        auto e = Make<CommonEffect>(0, 17, x, y, z, mirror, body);
        Life(*e, 1, 1);
        float scale = variant == 1 ? 0.55f : 0.34f;
        Scale(*e, scale, scale, 0.0f, 0.0f);
        Pivot(*e, 126.0f, 126.0f);
        // The one branch that reads the caller's angle, in whole degrees.
        e->Xform().angle = Rad(angle);
        e->color = 0xFFA0A0A0;
        Add(std::move(e));
    } else if (type <= 20) {
        Debris d = DebrisOf(variant);
        int l = GameRandom::Next();
        int dx = GameRandom::Next();
        int dy = GameRandom::Next();
        int a = GameRandom::Next();
        int b = GameRandom::Next();
        int w = GameRandom::Next();
        int sign = GameRandom::Next();
        auto e = Make<DropBouncEffect>(0, static_cast<int>(type), x + static_cast<float>(12 - dx % 24),
                                       y - static_cast<float>(12 - dy % 12), z, mirror, body);
        // One to just under three times the base: 10 to 29 by default, 15 to 44 for variant 1, 8
        // to 23 for variant 2.
        Life(*e, d.base + l % (2 * d.base), 0);
        // Runs almost evenly to both sides: 4.0 down to -3.9 by default. The vertical speed below
        // stays negative for each variant, by default from -6.0 to -2.1.
        e->vel[0] = d.hs - 0.1f * static_cast<float>(a % d.hn);
        e->vel[1] = 0.1f * static_cast<float>(b % d.vn) + d.vs;
        e->accel[2] = 0.22f;
        e->spin = Spin(w % 25, 5, sign);
        Scale(*e, d.scale, d.scale, 0.0f, 0.0f);
        Pivot(*e, 62.0f, 62.0f);
        Add(std::move(e));
    } else if (type == 100) {
        for (int k = 0; k < 4; ++k) {
            // Four pieces a quarter turn apart, without random draws. Each starts 36 units from
            // (x, y) and heads back through it: k = 0 starts near (x + 25.5, y - 25.5) with
            // velocity (-1.41, 1.41), and 18 steps of 2 bring it to the centre, within its life of
            // 25.
            float psi = Rad(135 + 90 * k);
            float c = std::cos(psi), s = std::sin(psi);
            auto e = Make<CommonEffect>(1, 6, x - 36.0f * c, y - 36.0f * s, z, 0, body);
            e->vel[0] = 2.0f * c;
            e->vel[1] = 2.0f * s;
            Life(*e, 25, 6);
            e->Xform().angle = Rad(90 * k);
            Pivot(*e, 62.0f, 62.0f);
            Add(std::move(e));
        }
    } else if (type == 101) {
        for (int k = 0; k < 3; ++k) {
            int alpha = GameRandom::Next();
            int e10 = GameRandom::Next();
            // Three fans of ten degrees each: 146 to 155, 176 to 185 and 206 to 215. With k = 1
            // and a remainder of 5, delta is 180 and the velocity is about (0, -3).
            float delta = Rad(155 + 30 * k - e10 % 10);
            auto e = Make<DropBouncEffect>(1, 13, x, y - 48.0f, z + 1.0f, 0, body);
            Life(*e, 40, 10);
            e->vel[0] = 2.6f * std::sin(delta);
            e->vel[1] = 3.0f * std::cos(delta);
            e->accel[2] = 0.12f;
            Scale(*e, 0.5f, 0.5f, 0.0f, 0.0f);
            e->Xform().angle = Rad(alpha % 360);
            Pivot(*e, 30.0f, 30.0f);
            // Each piece takes its four draws in the order alpha, e10, w, sign before the next
            // begins, 12 in all. Gathering these two in a second loop would hand the values to
            // different pieces.
            int w = GameRandom::Next();
            int sign = GameRandom::Next();
            e->spin = Spin(w % 5, 1, sign);
            Add(std::move(e));
        }
    }
}
