// The stat-up mark that follows a body.
#include "world/PowUpEffect.h"

#include "world/EffectManager.h"
#include "world/EffectWorld.h"

// Keeps the mark above its body while the grow, fade and advance steps run. Losing the body ends
// it.
PowUpEffect::PowUpEffect()
{
    Xform();
    drawFlags = 3;
}

bool PowUpEffect::BodyPosition(int index, float out[3])
{
    if (index < 0 || index >= kMainBodies) return false;
    return EffectWorld::Get().BodyPosition(index, out);
}

bool PowUpEffect::Update()
{
    Grow();
    if (Ended()) return false;
    ColourFade();
    float at[3];
    if (!BodyPosition(body, at)) return false;
    pos[0] = at[0];
    pos[1] = at[1] - 50.0f;
    pos[2] = at[2] - 0.01f;
    if (age < 20) {
        pos[1] -= 2.0f * static_cast<float>(age);
        Xform().angle += 0.314159f;
    } else {
        // At age 19 the climb is 50 + 2 * 19 = 88, so the fixed 50 + 40 = 90 carries on without a
        // jump.
        pos[1] -= 40.0f;
    }
    // The second effect gets the same body index and starts 3 higher.
    if (age == 20) {
        EffectManager::GetInstance()->SetEffect(static_cast<uint32_t>(animIndex + 4), pos[0], pos[1] - 3.0f, pos[2], 1,
                                                body, 0, 0);
        scaleStep[0] = 0.025f;
        scaleStep[1] = 0.025f;
        scaleMax[0] = 0.0f;
        scaleMax[1] = 0.0f;
    }
    return Advance();
}
