// The four lanes of the Tinkon event and the target in each: wear, bob, sway, scroll, smoke, hits with
// their point items, the 31-pass explosion with its blast, and the scrolling lane strips.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/TexData.h"

class AttackData;
class EffectSet;

class TinkonLanes {
public:
    static constexpr int kLanes = 4;
    static constexpr int16_t kStartLife = 1000;
    // The explosion: flash and sound at step 1, ring at 5, fireballs at 20, 23 and 30, the blast at 20;
    // the lane is finished after step 30.
    static constexpr int16_t kFlashStep = 1, kRingStep = 5, kBlastStep = 20, kFireStep2 = 23, kLastStep = 30;
    // Sound-effect slots.
    static constexpr int kLightHitSE = 6, kHeavyHitSE = 25, kExplosionSE = 26;
    static constexpr uint32_t kBlastRule = 12;  // the blast's hit rule; targets ignore it

    // Home x of each lane, home y and the bob range, by layout (0 or 1).
    static float HomeX(int layout, int lane);
    static float HomeY(int layout);
    static float BobTop(int layout);     // smaller y bound
    static float BobBottom(int layout);  // larger y bound
    // Life lost by a hit of an attack level; level 0 is the light hit.
    static int16_t LifeLoss(uint16_t level);

    // Every lane standing at its home position of the layout (any non-zero layout is layout 1).
    void Init(int layout);

    // One simulation pass of every lane; timeLeft is the event's (-1 no limit). Marks the bodies of
    // destroyed targets out with their placements, spawns the smoke and explosion effects (from
    // `effects`, two sets) and adds the blasts to the attack list.
    void Update(int32_t timeLeft);
    // Hits of the current pass's attacks on the standing targets: life loss, sound, spark, items.
    void HitTargets();
    // The lane strips, in screen coordinates.
    void Draw() const;

    // Loads the two lane sets ("tinkionEfe00.bmp", "tinkionEfe01.bmp") with their cells and animations.
    static std::unique_ptr<EffectSet[]> LoadEffects();
    static constexpr int kEffectSets = 2;
    static constexpr const char* kSheetNames[kEffectSets] = {"tinkionEfe00.bmp", "tinkionEfe01.bmp"};
    // The cells of set 0 (shadow, smoke, base strip, the four lane strips) and of set 1 (the four
    // fireballs, the shock ring, the flash).
    static std::vector<TexRect> Cells(int set);

    // Lane and target state; index = lane = team = body.
    float targetPos[kLanes][3] = {};
    float targetVel[kLanes][3] = {};  // only x is used (the sway)
    uint8_t laneDone[kLanes] = {};
    int16_t targetLife[kLanes] = {};
    uint16_t hitCooldown[kLanes] = {};
    uint8_t bobUp[kLanes] = {};
    int16_t blastStep[kLanes] = {};
    uint16_t smokeCounter[kLanes] = {};
    float scrollA[kLanes] = {};
    float scrollB[kLanes] = {};

    int layout = 0;
    const EffectSet* effects = nullptr;        // the scene's two lane sets (not owned)
    std::function<void(int slot)> playSE;     // sound effects; empty plays through the effect bank

private:
    void Smoke(int lane);
    void Explode(int lane);
    void Blast(int lane);
    void Hit(int lane, const AttackData& attack);
    void DropItem(int lane, const AttackData& attack, int16_t kind);
    void Sound(int slot) const;
};
