// The move-set bench on the melee's own floor height: the stage floor at y 0 (the moves that measure
// heights from the floor line need it there), walls at x 0 and 852.
#pragma once
#include "moves/MoveSetFixture.h"

class MeleeFloorFixture : public MoveSetFixture {
protected:
    // Start with the floor at y 0 and bodies 0 (and 1) standing on it.
    void StartOnFloor(int a, int b = -1)
    {
        Start(a, b);
        world.Load({{0.0f, 0.0f, 852.0f, 0.0f, 400.0f}},
                   {{0, 0.0f, 0.0f, 400.0f, 0.0f, -600.0f}, {0, 852.0f, 0.0f, 400.0f, 0.0f, -600.0f}});
        ASSERT_TRUE(world.loaded);
        Stand(0, kX0, kZ, 1);
        if (b >= 0) Stand(1, kX1, kZ, 0);
    }
    void Stand(int i, float x, float z, uint8_t facing)
    {
        CharaStatus& s = S(i);
        s.x = x;
        s.y = 0.0f;
        s.z = z;
        s.facing = facing;
        s.airborne = 0;
    }
    // Body i in the air at height y in state `state` (a jump), with the state's velocity words.
    void InAir(int i, float y, int state, float vx = 0.0f, float vy = 0.0f)
    {
        CharaStatus& s = S(i);
        s.y = y;
        s.airborne = 1;
        s.state = state;
        A(i)->SetScratchFloat(10, vx);
        A(i)->SetScratchFloat(11, vy);
        A(i)->SetScratchFloat(12, 0.0f);
    }
    // The effects added since the last clear with this animation of body i's first sheet.
    std::vector<CharaEffectSpec> Effects(int16_t anim) const
    {
        std::vector<CharaEffectSpec> out;
        for (const CharaEffectSpec& e : world.added)
            if (e.animIndex == anim && e.sheets != nullptr) out.push_back(e);
        return out;
    }
    // The attack power of a rating with nothing raising it (base 0, flag 0).
    static float Power(int rating)
    {
        static const int kTable[8] = {13, 11, 9, 7, 6, 5, 4, 3};
        return static_cast<float>(2 + (rating >= 0 && rating < 8 ? kTable[rating] : 0));
    }
    int Rating(int i) { return R(i).param.ratings[0]; }
};
