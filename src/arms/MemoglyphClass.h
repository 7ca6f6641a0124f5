// The glyph character 30 sends along the ground: it grows, slows, shrinks away (clinging to a body it
// touched) and bursts 300 frames after it vanished, unless its maker was knocked down meanwhile.
#pragma once
#include "arms/BulletArmsClass.h"

class MemoglyphClass : public BulletArmsClass {
public:
    static constexpr uint16_t kSubKind = 102;
    static constexpr int16_t kBurstStart = 300, kBurstEnd = 340;  // of blastTimer
    static constexpr float kLeftEdge = -80.0f, kRightEdge = 932.0f;

    MemoglyphClass();

    void Animate() override;
    void Draw(ArmsCamera, uint32_t) override {}
    void DrawFront(ArmsCamera camera, uint32_t colour) override;
    void DrawShadow(ArmsCamera camera, uint32_t colour) override;
    void CheckOwnHit() override;
    void CheckAttacked() override;
    bool Move() override;
    void MakeAttack() override;

    // Marks every glyph of the team in the weapon list: its maker was knocked flying or down.
    static void MarkMakerDown(uint16_t team);

    uint16_t ownerTeam = 0xFFFF;
    uint8_t makerDown = 0;
    uint16_t blastAttackId = 0;
    int16_t blastTimer = -1;  // -1 until it has shrunk away
    uint16_t victim = 0xFFFF;

private:
    float Size() const { return transform.scaleX; }
    void SetSize(float s)
    {
        transform.scaleX = s;
        transform.scaleY = s;
    }
};
