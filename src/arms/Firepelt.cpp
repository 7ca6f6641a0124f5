// The burning patch: its fade-in, id renewal, the two records of a hit frame and its own hit.
#include "arms/Firepelt.h"

#include <algorithm>

// Drives the burning patch. Move ages it, renews its attack id and fades it in, with alpha going
// 56, 112, then 128 from frame 3 on. MakeAttack reads the same frame count to post its pair of
// records, and CheckOwnHit lights the treasure from the bodies found.
bool Firepelt::Move()
{
    if (flightFrames >= kLife) return false;
    flightFrames++;
    subFrames++;
    if (flightFrames % 12 == 0) attackId = World().NextAttackId();
    colour = (static_cast<uint32_t>(std::min(56 * static_cast<int>(flightFrames), 128)) << 24) | 0x00FFFFFFu;
    return true;
}

void Firepelt::MakeAttack()
{
    // With Move's step of one, this passes at frames 6, 12 and so on up to 138.
    if (flightFrames < 3 || flightFrames >= 142 || flightFrames % 6 != 0) return;
    ArmsAttack a;
    for (int k = 0; k < 2; ++k) {
        a = BoxRecord(6.0f);
        a.z1 = k == 0 ? z - 18.0f : z - 16.0f;
        a.z2 = k == 0 ? z + 17.0f : z + 16.0f;
        a.hitRule = k == 0 ? 0u : 10u;
        a.effectKind = 0;
        a.knockX = 2.0f;
        a.knockY = -2.0f;
        if (k == 0) {
            World().PostAttack(a);
        } else {
            PostOwnAttack(a);
        }
    }
}

void Firepelt::CheckOwnHit()
{
    uint16_t hits[3];
    if (!FirstRecordHits(hits)) return;
    for (uint16_t h : hits) {
        if (h != 0xFFFF && h != owner) {
            World().LightOwnerTreasure(owner, kTreasure);
            return;
        }
    }
}
