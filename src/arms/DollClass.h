// The doll: a bomb lit by a throw's contact or a knock; the special throw's doll blasts the whole field.
#pragma once
#include "arms/ArmsDataClass.h"

class DollClass : public ArmsDataClass {
public:
    void Draw(ArmsCamera camera, uint32_t colour) override;
    void CheckOwnHit() override;
    void CheckAttacked() override;
    bool Behave() override;
    bool Move() override;
    void MakeAttack() override;

    int16_t fuse = 0;
    uint8_t lit = 0;
    const EffectSet* blastTexture = nullptr;

protected:
    void OnWarpLand() override { lit = 1; }

private:
    bool SpecialFlight();
    ArmsAttack BlastAttack(float blastDamage) const;
    void Explode();
    void SpecialBlast();
    void Warning();
};
