// The flower of character 22: a seed that flies, falls and plants itself, then a flower that strikes
// three times on its spot, sends out one new seed when it (or a linked sister) hit, and withers.
#pragma once
#include "arms/BulletArmsClass.h"

class FendHimawariClass : public BulletArmsClass {
public:
    static constexpr uint16_t kNoLink = 0xFFFF;
    // The planted frame that removes the flower, and the first one that may send out a seed.
    static constexpr int16_t kLastBloomFrame = 30, kSeedFrame = 5;

    FendHimawariClass();

    void Draw(ArmsCamera camera, uint32_t colour) override;
    void DrawFront(ArmsCamera, uint32_t) override {}
    void DrawShadow(ArmsCamera, uint32_t) override {}
    void CheckOwnHit() override;
    void Damage() override {}
    // Only take-over attacks could reach it, and its attack box is never up: nothing touches it.
    void CheckAttacked() override { CheckAttackedTakeOverOnly(); }
    bool Behave() override;
    bool Move() override;
    void MakeAttack() override {}

    // The sheet cell a flower shows: the seed, or the planted flower by its size and bloom frame.
    ArmsCell CurrentCell() const;

    const TexData* spriteSheet = nullptr;  // the maker's sprite sheet; null = drawn nowhere
    uint8_t planted = 0;
    int16_t bloomTimer = 0;
    uint16_t linkedIds[2] = {kNoLink, kNoLink};
    uint8_t hitRegistered = 0;
    uint8_t canSeed = 1;
    int16_t small = 0;

private:
    void Strike(bool last);
    void SendSeed();
};
