// The base of every short-lived effect in the effect list: position, motion, life, fades and drawing.
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "platform/Transform2D.h"
#include "world/EffectPool.h"

class EffectSet;

class EffectData {
public:
    // The kinds the effect pass updates without a virtual call; all others are kOther.
    enum class Kind : uint8_t { kOther, kSmoke };

    EffectData() = default;
    virtual ~EffectData() = default;
    EffectData(const EffectData&) = delete;
    EffectData& operator=(const EffectData&) = delete;

    // Effects of every kind live in the effect pool.
    static void* operator new(std::size_t size) { return EffectPool::Allocate(size); }
    static void operator delete(void* p, std::size_t size) { EffectPool::Free(p, size); }

    // One frame; false when the effect has finished and is to be removed. The base waits out its
    // delay, then only ages.
    virtual bool Update();

    // Draws the effect from the table (its own when set, else the one given) at the depth given;
    // nothing when the set, animation or cell it names is missing. Changes no state of the effect.
    void Draw(const EffectSet* table, int tableCount, float cameraX, float cameraY, float depth) const;

    // Replaces the drawn width and height of the cell.
    std::array<float, 2>* SetDrawSize(float w, float h);

    Kind kind() const { return kind_; }

    // The transform, made on first use with scale 1.
    Transform2D& Xform()
    {
        xform = &xformStore_;
        return *xform;
    }

    // The fields every live effect reads or writes each pass come first, in the object's first
    // cache line (the pool starts larger effects on a line); the transform's store closes the
    // object, next to the fields of the general kind.
    float vel[3] = {0.0f, 0.0f, 0.0f};
    float pos[3] = {0.0f, 0.0f, 0.0f};
    float scaleStep[2] = {0.0f, 0.0f};
    float spin = 0.0f;
    uint32_t color = 0xFFFFFFFF;
    uint16_t age = 0;
    uint16_t animClock = 0xFFFF;
    int16_t life = 0;
    int16_t fadeStart = 0;
    int16_t delay = 0;
    uint8_t mirror = 0;
    uint8_t overlay = 0;

private:
    Kind kind_ = Kind::kOther;

public:
    const EffectSet* setTable = nullptr;  // null: the effect manager's shared sets
    int setTableCount = 1;                // entries of setTable
    int16_t setIndex = 0;
    int16_t animIndex = 0;
    int16_t seSlot = -1;
    int16_t seFrame = -1;
    uint32_t drawFlags = 0;
    uint32_t blend = 2;
    int32_t body = -1;
    uint32_t fadeDepth = 255;
    float scaleMax[2] = {0.0f, 0.0f};
    // Null until first made; then they point at the effect's own storage below.
    Transform2D* xform = nullptr;
    std::array<float, 2>* drawSize = nullptr;

protected:
    explicit EffectData(Kind k) : kind_(k) {}

    // The steps the effect kinds build their updates from (the short ones here: every live effect
    // takes them every pass).
    void Grow()
    {
        Transform2D& t = Xform();
        t.scaleX += scaleStep[0];
        t.scaleY += scaleStep[1];
        if (scaleMax[0] != 0.0f && t.scaleX > scaleMax[0]) t.scaleX = scaleMax[0];
        if (scaleMax[1] != 0.0f && t.scaleY > scaleMax[1]) t.scaleY = scaleMax[1];
    }
    bool Ended() const { return static_cast<int16_t>(age) >= life; }
    // The alpha falls by fadeDepth over the frames after fadeStart.
    void AlphaFade();
    // Red, green and blue fall from 255 over the frames after fadeStart; alpha stays 255.
    void ColourFade();
    void Move()
    {
        pos[0] += vel[0];
        pos[1] += vel[1];
        pos[2] += vel[2];
        Xform().angle += spin;
    }
    void Sound() const;
    bool Advance()
    {
        ++age;
        ++animClock;
        return true;
    }
    // Gives the fade level c to the colour as the blend mode wants it: alpha over white for blend 1,
    // all four channels for blend 4, the three colours under a full alpha otherwise.
    void ApplyFadeLevel(uint32_t c)
    {
        c &= 0xFFu;
        if (blend == 1) {
            color = (c << 24) | 0x00FFFFFFu;
        } else if (blend == 4) {
            color = c * 0x01010101u;
        } else {
            color = 0xFF000000u | (c * 0x010101u);
        }
    }

    // The transform of a kind that makes it in its constructor, without touching the pointer.
    Transform2D& MadeXform() { return xformStore_; }

private:
    std::array<float, 2> drawSizeStore_{};
    Transform2D xformStore_;
};
