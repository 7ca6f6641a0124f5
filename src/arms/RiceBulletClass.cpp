// The rice shot: the rise, the burst into five grains with their six draws each, gravity and the gauge items.
#include "arms/RiceBulletClass.h"

#include <cmath>

#include "arms/ArmsList.h"
#include "platform/GameRandom.h"

// Splits one shot into five falling grains. Move calls Burst when the frame count reaches
// kBurstFrame and then returns false, so the parent ends as its grains join the list. Each grain
// is the same class with fragment set, which turns gravity on.
void RiceBulletClass::Burst()
{
    static constexpr int16_t kGrainAnim[3] = {2, 3, 5};
    ArmsList* list = ArmsList::GetInstance();
    for (int k = 0; k < 5 * 30; k += 30) {
        auto g = std::make_unique<RiceBulletClass>();
        g->kind = kind;
        g->x = x;
        g->y = y;
        g->z = z;
        g->vx = vx;
        g->vy = vy;
        g->vz = vz;
        g->facing = facing;
        g->transform = transform;
        g->owner = owner;
        g->owner2 = owner2;
        g->moving = 1;
        g->attackId = World().NextAttackId();
        g->strength = 2;
        g->damage = damage;
        g->effectSet = effectSet;
        int ra = GameRandom::Next() % 5;
        // The grains fan out by 30 degrees with up to 4 degrees of scatter: k = 0 gives 30 to 34,
        // k = 120 gives 150 to 154.
        float a = static_cast<float>(ra + 30 + k) * kArmsDegree;
        int ry1 = GameRandom::Next() % 20;
        int ry2 = GameRandom::Next() % 20;
        // The two draws scale the speed by 0.81 to 1.19. The 0.12 taken off is what Move adds back
        // as gravity before the grain's first step.
        g->vy = std::sin(a) * (static_cast<float>(ry1 - ry2) * 0.01f + 1.0f) - 0.12f;
        int rx1 = GameRandom::Next() % 20;
        int rx2 = GameRandom::Next() % 20;
        g->vx = std::cos(a) * (static_cast<float>(rx1 - rx2) * 0.01f + 1.0f);
        int rz = GameRandom::Next() % 360;
        g->vz = std::sin(static_cast<float>(rz) * kArmsDegree) * 0.24f;
        g->fragment = 1;
        g->attacking = 1;
        // A size outside 0 to 2 falls back to the first entry, so the table is never read out of
        // range.
        g->animation = kGrainAnim[size >= 0 && size <= 2 ? size : 0];
        g->bodyBox = {-3, -3, 3, 3};
        g->serial = list->TakeSerial();
        list->Add(std::move(g));
    }
}

bool RiceBulletClass::Move()
{
    if (finished == 1) return false;
    // Without the fragment test a grain reaching this frame would burst again.
    if (flightFrames == kBurstFrame && fragment == 0) {
        Burst();
        return false;
    }
    if (fragment) vy += 0.12f;
    return BulletArmsClass::Move();
}

void RiceBulletClass::CheckOwnHit()
{
    uint16_t hit[3];
    FirstRecordHits(hit);
    for (uint16_t h : hit) {
        // 0xFFFF marks an empty slot; a grain with three empty slots stays unspent.
        if (h == 0xFFFF) continue;
        finished = 1;
        ThrowGaugeItem(kGaugeCell);
        ThrowGaugeItem(kGaugeCell);
    }
}
