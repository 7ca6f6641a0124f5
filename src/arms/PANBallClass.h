// The ball: lobbed, bounces, rolls and hops to a stop; the special throw's ball bounces on until a wall.
#pragma once
#include "arms/ArmsDataClass.h"

class PANBallClass : public ArmsDataClass {
public:
    void Draw(ArmsCamera camera, uint32_t colour) override;
    void DrawShadow(ArmsCamera camera, uint32_t colour) override;
    void CheckOwnHit() override;
    bool Move() override;
    void MakeAttack() override;

    uint8_t rolling = 0;
    int16_t rollTimer = -10000;

private:
    bool SpecialFlight();
    void StartRollTimer();
};
