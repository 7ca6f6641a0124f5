// A scripted world for the weapon tests: a box floor, walls, pits, recorded attacks, effects, sounds and draws.
#pragma once
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "arms/ArmsWorld.h"
#include "platform/GameRandom.h"

class FakeArmsWorld : public ArmsWorld {
public:
    FakeArmsWorld() { ArmsWorld::Install(this); }
    ~FakeArmsWorld() override { ArmsWorld::Install(nullptr); }

    // A box-top floor at `floorY` over x [floorX1, floorX2], z [floorZ1, floorZ2]; none when `hasFloor` is false.
    bool hasFloor = true;
    float floorY = 0.0f, floorX1 = -1000.0f, floorX2 = 3000.0f, floorZ1 = -1000.0f, floorZ2 = 1000.0f;
    // Vertical walls at these x that block movement across them (the query radius counts).
    std::vector<float> walls;
    // Every query that crosses into x >= this meets a type-10 box.
    float pitX = 1e9f;
    // Depth walls at these z that block movement across them (no radius).
    std::vector<float> depthWalls;
    int stageVariant = 0;
    int StageVariant() override { return stageVariant; }
    bool triangleFloor = false;
    uint16_t triangleFlags = 0;

    bool HitWalls(ArmsQuery& q) override
    {
        bool hit = false;
        for (float w : walls) {
            if (q.x + q.radius <= w && q.x + q.vx + q.radius > w) {
                q.vx = w - q.radius - q.x;
                hit = true;
            } else if (q.x - q.radius >= w && q.x + q.vx - q.radius < w) {
                q.vx = w + q.radius - q.x;
                hit = true;
            }
        }
        for (float w : depthWalls) {
            if ((q.z < w && q.z + q.vz > w) || (q.z > w && q.z + q.vz < w)) {
                q.vz = w - q.z;
                hit = true;
            }
        }
        wallQueries++;
        return hit;
    }
    bool MissesFloor(ArmsQuery& q) override
    {
        floorQueries++;
        if (!hasFloor || triangleFloor || q.vy < 0.0f) return true;
        float nx = q.x + q.vx, nz = q.z + q.vz;
        if (nx < floorX1 || nx > floorX2 || nz < floorZ1 || nz > floorZ2) return true;
        float top = floorY;
        if (q.y + q.floorOffset <= top && top <= q.y + q.vy + q.floorOffset) {
            q.vy = top - q.y - q.floorOffset;
            return false;
        }
        return true;
    }
    bool LandOnTriangle(ArmsQuery& q, uint16_t* flags) override
    {
        if (flags) *flags = 0;
        if (!triangleFloor || q.vy < 0.0f) return false;
        if (q.y <= floorY && floorY <= q.y + q.vy) {
            q.vy = floorY - q.y;
            if (flags) *flags = triangleFlags;
            return true;
        }
        return false;
    }
    bool HitType10Box(ArmsQuery& q) override { return q.x >= pitX; }

    // Attacks: what the objects posted, and the records a test puts into the pass.
    std::vector<ArmsAttack> posted;
    std::vector<ArmsAttackView> pass;
    std::set<uint16_t> activeIds;
    uint16_t idCounter = 0;
    void PostAttack(const ArmsAttack& a) override { posted.push_back(a); }
    void ForEachAttack(const std::function<bool(ArmsAttackView&)>& visit) override
    {
        for (ArmsAttackView& a : pass)
            if (!visit(a)) break;
    }
    bool IsAttackActive(uint16_t id) override { return activeIds.count(id) != 0; }
    uint16_t NextAttackId() override
    {
        idCounter = static_cast<uint16_t>(idCounter >= 30000 ? 1 : idCounter + 1);
        return idCounter;
    }

    // Effects draw the numbers the effect manager draws for their types.
    struct EffectCall {
        uint32_t type;
        float x, y, z;
        int32_t colour;
        int32_t variant;
    };
    std::vector<EffectCall> effects;
    std::vector<ArmsEffect> added;
    std::vector<int> sounds;
    void SetEffect(uint32_t type, float x, float y, float z, uint8_t, int32_t colour, int32_t variant,
                   int32_t) override
    {
        effects.push_back({type, x, y, z, colour, variant});
        int draws = 0;
        if (type <= 1) draws = 45;
        else if (type == 14 || type == 15) draws = 4;
        else if (type == 16) draws = 6;
        else if (type >= 18 && type <= 20) draws = 7;
        else if (type == 101) draws = 12;
        for (int i = 0; i < draws; i++) GameRandom::Next();
    }
    void AddEffect(const ArmsEffect& e) override { added.push_back(e); }
    const EffectSet* CommonSheets() override { return commonSheets; }
    const EffectSet* commonSheets = reinterpret_cast<const EffectSet*>(&sheetTag);
    void PlaySE(int slot) override { sounds.push_back(slot); }
    // Treasure lights asked for: (owner body, entry).
    std::vector<std::pair<uint16_t, int>> treasures;
    void LightOwnerTreasure(uint16_t ownerBody, int entry) override { treasures.emplace_back(ownerBody, entry); }

    ArmsBody bodies[4];
    ArmsBody GetBody(int i) override { return i >= 0 && i < 4 ? bodies[i] : ArmsBody{}; }
    void SetBody(int i, const ArmsBody& b) override
    {
        if (i >= 0 && i < 4) bodies[i] = b;
    }

    // Drawing is recorded.
    struct DrawCall {
        ArmsSprite sprite;
        ArmsTransform transform;
        uint32_t colourOp;
    };
    std::vector<DrawCall> draws;
    std::vector<uint32_t> blendModes, filters, colourOps;
    uint32_t colourOp = 4;
    bool MakeTexture(const std::vector<uint8_t>& bmp, uint32_t, ArmsTexture& out) override
    {
        if (bmp.size() < 26 || bmp[0] != 'B' || bmp[1] != 'M') return false;
        out.width = static_cast<uint32_t>(bmp[18] | bmp[19] << 8 | bmp[20] << 16 | bmp[21] << 24);
        out.height = static_cast<uint32_t>(bmp[22] | bmp[23] << 8 | bmp[24] << 16 | bmp[25] << 24);
        textures++;
        return true;
    }
    // The animations and cells the draws asked the sheets for, in order.
    std::vector<int> sheetAnims, sheetCells;
    bool SheetAnimCell(const EffectSet* sheet, int animation, int, ArmsCell& out) override
    {
        if (!sheet) return false;
        sheetAnims.push_back(animation);
        out = ArmsCell{0, 0, 124, 124};
        return true;
    }
    bool SheetCell(const EffectSet* sheet, int cell, ArmsCell& out) override
    {
        if (!sheet) return false;
        sheetCells.push_back(cell);
        out = ArmsCell{0, 0, 16, 16};
        return true;
    }
    void DrawSprite(const ArmsSprite& s) override
    {
        DrawCall c{s, s.transform ? *s.transform : ArmsTransform{}, colourOp};
        c.sprite.transform = nullptr;
        draws.push_back(c);
    }
    void SetBlendMode(uint32_t m) override { blendModes.push_back(m); }
    void SetTexFilter(uint32_t f) override { filters.push_back(f); }
    void SetColourOp(uint32_t op) override
    {
        colourOp = op;
        colourOps.push_back(op);
    }

    int wallQueries = 0, floorQueries = 0, textures = 0;

private:
    int sheetTag = 0;
};

// Counts the random numbers drawn while it lives.
class DrawCounter {
public:
    explicit DrawCounter(uint32_t seed = 12345) : seed_(seed) { GameRandom::Seed(seed); }
    // Draws made since the start: replays the generator from the seed until its state matches.
    int Count() const
    {
        uint32_t now = GameRandom::State();
        GameRandom::Seed(seed_);
        int n = 0;
        while (GameRandom::State() != now && n < 1000000) {
            GameRandom::Next();
            n++;
        }
        return n;
    }

private:
    uint32_t seed_;
};
