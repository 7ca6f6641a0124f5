// An ice shard: one of the four pieces that fly apart when a frozen body breaks free.
#pragma once
#include "arms/BulletArmsClass.h"

class IceBlockClass : public BulletArmsClass {
public:
    void DrawShadow(ArmsCamera camera, uint32_t colour) override;
    bool Move() override;

    // Makes the four shards of a body breaking out of the ice and adds them to the weapon list.
    static void Scatter(float bodyX, float bodyY, float bodyZ, uint16_t ownerTeam, uint16_t ownerSub);

private:
    void Splinter(int count);
};
