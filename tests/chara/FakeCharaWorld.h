// The behaviour tests' world: a small stage file loaded into the stage holder (box floors and
// straight walls), and a log of the effects spawned.
#pragma once
#include <vector>

#include "StageFileWriter.h"
#include "chara/CharaWorld.h"
#include "world/StageData.h"
#include "world/StageHolder.h"
#include "world/StageOpen.h"

class FakeCharaWorld : public CharaGameWorld {
public:
    FakeCharaWorld() { CharaWorld::Install(this); }
    ~FakeCharaWorld() override
    {
        CharaWorld::Install(nullptr);
        StageHolder::GetInstance()->Release();
    }

    // A box floor at height y over x [x1, x2] and z [z1, z2].
    struct Floor {
        float y, x1, x2, z1, z2;
    };
    // A straight wall in the plane x = at (orientation 0) or z = at (orientation 1) over
    // [from, to] of the other axis, from height bottom up to top (exclusive).
    struct Wall {
        int orientation;
        float at, from, to, bottom, top;
    };
    struct Effect {
        int type;
        float x, y, z;
    };

    // Writes the floors and walls as a stage file and makes it the current stage.
    void Load(const std::vector<Floor>& floors, const std::vector<Wall>& walls)
    {
        StageFileWriter w;
        for (const Floor& f : floors) w.Box(2, {f.x1, f.y, f.z1}, f.x2, f.z2);
        for (const Wall& wall : walls) {
            if (wall.orientation == 0)
                w.Wall({wall.at, wall.bottom, wall.from}, wall.to, wall.top, 0);
            else
                w.Wall({wall.from, wall.bottom, wall.at}, wall.to, wall.top, 1);
        }
        StageHolder* holder = StageHolder::GetInstance();
        holder->Release();
        holder->Create(1);
        loaded = StageOpen().ParseStage(*holder->Current(), w.Bytes());
    }

    void SetEffect(int type, float x, float y, float z, uint8_t, int32_t, int32_t, int32_t) override
    {
        effects.push_back({type, x, y, z});
    }
    void AddEffect(const CharaEffectSpec& e) override { added.push_back(e); }

    bool loaded = false;
    std::vector<Effect> effects;
    std::vector<CharaEffectSpec> added;
};
