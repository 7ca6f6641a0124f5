// The stud: a heavy thrown weapon that hits again and again, stalling after every hit.
#pragma once
#include "arms/ArmsDataClass.h"

class QuakestudClass : public ArmsDataClass {
public:
    void Draw(ArmsCamera camera, uint32_t colour) override;
    void CheckOwnHit() override;
    void CheckAttacked() override;
    bool Move() override;
    void MakeAttack() override;

    int16_t stallFrames = 0;
    int16_t hitsLeft = 0;
    uint8_t slowStall = 0;

protected:
    void OnWarpStart() override;
    void OnWarpTarget() override { angle = 0.0f; }
    bool WarpStep(const ArmsQuery& q) override;

private:
    void CountHits();
    void Step(const ArmsQuery& q);
};
