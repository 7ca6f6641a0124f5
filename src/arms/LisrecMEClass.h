// Character 17's shot: it flies straight without gravity, then stops and pulses five times as an area
// that knocks bodies away, and vanishes 40 frames after it stopped; a wall makes it burst at once.
#pragma once
#include "arms/BulletArmsClass.h"

class LisrecMEClass : public BulletArmsClass {
public:
    static constexpr uint16_t kFlightFrames = 32;  // it stops by itself here
    static constexpr int16_t kPulses = 5, kLastFrame = 40;

    LisrecMEClass() { kind = kProjectileKind; }

    void Draw(ArmsCamera, uint32_t) override {}
    void DrawFront(ArmsCamera camera, uint32_t colour) override;
    void DrawShadow(ArmsCamera camera, uint32_t colour) override;
    void CheckOwnHit() override;
    void CheckAttacked() override;
    bool Behave() override;
    bool Move() override;
    void MakeAttack() override;

    uint8_t pulsing = 0;
    int16_t pulseTimer = 0;
    int16_t pulses = 0;

private:
    // Stops where it is and starts pulsing; it is no longer drawn and no longer attacks.
    void StopAndPulse();
    void Pulse();
    void Sparks();
};
