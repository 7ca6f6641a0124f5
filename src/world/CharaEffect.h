// The general effect kind that characters, weapons and scenes fill in themselves: delay, growth with
// acceleration, fade-in, fades by blend mode, a fall that stops on the floor, and a sound.
#pragma once
#include "world/EffectData.h"

class CharaEffect : public EffectData {
public:
    CharaEffect();
    bool Update() override;

    float accel[3] = {0.0f, 0.0f, 0.0f};
    uint32_t colorFadeDepth = 0;      // not 0: the fade-out runs from this level on the blend's colour
    float scaleAccel[2] = {0.0f, 0.0f};
    uint16_t fadeIn = 0;              // frames of the fade-in; 0 none
    uint32_t fadeInPeak = 0;          // level the fade-in reaches; 0 = 255
    uint8_t stopOnFloor = 0;

protected:
    // For the kinds the effect pass knows (see EffectData::Kind).
    explicit CharaEffect(Kind k);

private:
    // A falling effect that meets a floor stops falling. Kept out of the update, which most
    // effects take without it, so that the update needs no frame of its own.
    [[gnu::noinline]] void StopOnFloor();
    // colorFadeDepth / span of the colour fade, worked out again only when either changes (the
    // divide was the dearest step of an effect's pass).
    int FadeQuotient(int depth, int span)
    {
        if (depth != quotientDepth_ || span != quotientSpan_) {
            quotientDepth_ = depth;
            quotientSpan_ = span;
            quotient_ = depth / span;
        }
        return quotient_;
    }
    int quotientDepth_ = 0;
    int quotientSpan_ = 1;
    int quotient_ = 0;
};
