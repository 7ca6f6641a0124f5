// A small stage for the behaviour tests: box floors and straight walls with the stage's own
// collision rules, and a log of the effects spawned.
#pragma once
#include <vector>

#include "chara/CharaWorld.h"

class FakeCharaWorld : public CharaWorld {
public:
    FakeCharaWorld() { CharaWorld::Install(this); }
    ~FakeCharaWorld() override { CharaWorld::Install(nullptr); }

    // A box floor at height y over x [x1, x2] and z [z1, z2].
    struct Floor {
        float y, x1, x2, z1, z2;
    };
    // A straight wall in the plane x = x (orientation 0) or z = z (orientation 1) over
    // [from, to] of the other axis, from height bottom up to top (exclusive).
    struct Wall {
        int orientation;
        float at, from, to, bottom, top;
    };
    struct Effect {
        int type;
        float x, y, z;
    };
    std::vector<Floor> floors;
    std::vector<Wall> walls;
    std::vector<Effect> effects;
    std::vector<CharaEffectSpec> added;

    static bool HitBoxFloor(StageMoveQuery& q, const Floor& f)
    {
        if (q.vy < 0.0f) return false;
        const float nx = q.x + q.vx;
        const float nz = q.z + q.vz;
        if (!(f.z1 <= nz && nz <= f.z2 && f.x1 <= nx && nx <= f.x2)) return false;
        const float feet = q.y + q.footOffset;
        if (!(feet <= f.y && feet + q.vy >= f.y)) return false;
        q.vy += f.y - (feet + q.vy);
        return true;
    }
    static bool HitWall(StageMoveQuery& q, const Wall& w)
    {
        if (q.vx == 0.0f && q.vz == 0.0f) return false;
        if (w.orientation != 0) {
            if (!(q.x + q.radius + q.vx > w.from && q.x - q.radius + q.vx < w.to)) return false;
        } else if (!(q.z + q.vz > w.from && q.z + q.vz - 4.0f < w.to)) {
            return false;
        }
        if (!(w.top < q.y + q.vy && q.y + q.vy <= w.bottom)) return false;
        if (w.orientation != 0) {
            if (q.vz >= 0.0f) {
                if (!(w.at >= q.z && q.z + q.vz >= w.at)) return false;
                q.vz += (w.at - (q.z + q.vz)) - 0.1f;
            } else {
                if (!(w.at <= q.z && q.z + q.vz - 4.0f <= w.at)) return false;
                q.vz += (w.at - (q.z + q.vz - 4.0f)) + 0.1f;
            }
            return true;
        }
        if (q.vx >= 0.0f) {
            if (!(w.at >= q.x && q.x + q.radius + q.vx >= w.at)) return false;
            q.vx += (w.at - (q.x + q.radius + q.vx)) - 0.1f;
        } else {
            if (!(w.at <= q.x && q.x + q.vx - q.radius <= w.at)) return false;
            q.vx += (w.at - (q.x + q.vx - q.radius)) + 0.1f;
        }
        return true;
    }

    bool HitWalls(StageMoveQuery& q) override
    {
        bool hit = false;
        for (int pass : {1, 0})
            for (const Wall& w : walls)
                if ((w.orientation != 0) == (pass == 1) && HitWall(q, w)) hit = true;
        return hit;
    }
    bool LandOnFloor(StageMoveQuery& q) override
    {
        bool hit = false;
        for (const Floor& f : floors)
            if (HitBoxFloor(q, f)) hit = true;
        return hit;
    }
    bool IsOnFloor(StageMoveQuery& q) override { return !LandOnFloor(q); }
    bool LandOnTriangle(StageMoveQuery&, uint16_t*) override { return false; }
    bool HitSecondFloorSet(StageMoveQuery&) override { return false; }
    bool HitType10Box(StageMoveQuery&) override { return false; }
    bool HitType11Box(StageMoveQuery&) override { return false; }
    void SetEffect(int type, float x, float y, float z, uint8_t, int32_t, int32_t, float) override
    {
        effects.push_back({type, x, y, z});
    }
    void AddEffect(const CharaEffectSpec& e) override { added.push_back(e); }
};
