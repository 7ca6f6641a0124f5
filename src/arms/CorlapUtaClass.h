// Character 24's song: a note that floats down, lands and sings for three seconds, hurting everything
// near it a little every frame and sending out notes and rings. Attacks never touch it.
#pragma once
#include "arms/BulletArmsClass.h"

class CorlapUtaClass : public BulletArmsClass {
public:
    static constexpr int16_t kSongFrames = 180;  // removed at this song timer
    static constexpr float kRockAngle = -0.43633f;  // -25 degrees, the tilt it starts at

    CorlapUtaClass() { kind = kSpecialObjectKind; }

    void Draw(ArmsCamera, uint32_t) override {}
    void DrawFront(ArmsCamera camera, uint32_t colour) override;
    void DrawShadow(ArmsCamera camera, uint32_t colour) override;
    void CheckOwnHit() override {}
    void Damage() override {}
    void MakeAttack() override {}
    void CheckAttacked() override { CheckAttackedPassOn(); }
    bool Behave() override;
    bool Move() override;

    float scale = 1.0f;
    float maxScale = 1.0f;
    float scaleGrowth = 0.0f;
    uint8_t singing = 0;
    int16_t songTimer = 0;
    uint16_t songAttackId = 0;

protected:
    // The rocking of the note: back one degree a frame in the second half of every 100, else forward.
    void Rock();
    // The ring that goes out from the song (at its tilt and scale).
    void Ring(float ringY);
    // The attack record the songs share; the caller sets id, stun, rule and box.
    ArmsAttack SongAttack() const;
};
