// The effect list: depth-ordered effects updated once per pass and drawn in the depth and overlay
// passes, the two shared effect pictures with their cells and animations, and the numbered effects.
#pragma once
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "platform/Singleton.h"
#include "platform/TexData.h"
#include "world/EffectData.h"
#include "world/EffectPool.h"
#include "world/EffectRow.h"
#include "world/EffectSet.h"

class EffectManager : public Singleton<EffectManager> {
public:
    // Takes the effect (null is ignored) and inserts it before the first effect whose depth is not
    // less than its own: depths ascend, and among equal depths the newest comes first.
    void Add(EffectData* effect);
    void Add(std::unique_ptr<EffectData> effect);

    // One frame of every effect in list order; finished ones are removed. An effect added during
    // the pass right behind one that stays is updated in the same pass.
    void Update();
    // The depth pass (effects without the overlay flag, at their depth) and the overlay pass (only
    // those with it, at depth 1000). Effects still waiting out a delay are not drawn.
    void Draw(float cameraX, float cameraY) const;
    void DrawFrom(float cameraX, float cameraY) const;
    // Removes every effect; the shared sets stay.
    void Clear();

    // Makes a table of n empty sets; false (the table kept) when one exists.
    bool InitTexTable(int32_t n);
    // Loads "effect.bmp" and "effect02.bmp" into sets 0 and 1; false without a table.
    bool LoadTex();
    int32_t SetCount() const { return setCount_; }
    const EffectSet* Sets() const { return sets_.get(); }
    EffectSet* GetSet(int i) { return i >= 0 && i < setCount_ ? &sets_[static_cast<size_t>(i)] : nullptr; }

    // The numbered effects on the shared sets, with their random draws in a fixed number and order.
    // Types other than 0..20, 100 and 101 make nothing; types 6..13 make nothing for a body that is
    // not one of the main group's.
    void SetEffect(uint32_t type, float x, float y, float z, uint8_t mirror, int32_t body, int32_t variant,
                   int32_t angle);

    // One place of the list: the effect it owns (a plain address, so that an insert moves places
    // in one block copy).
    using Entry = EffectEntry;
    using List = EffectRow;
    const List& Effects() const { return list_; }

    // Cells and animations of the shared sets (set 0 "effect.bmp", set 1 "effect02.bmp").
    static std::vector<TexRect> SharedCells(int set);
    static std::vector<EffectAnim> SharedAnims(int set);
    static constexpr const char* kSharedNames[2] = {"effect.bmp", "effect02.bmp"};

private:
    friend class Singleton<EffectManager>;
    EffectManager() = default;

    void DrawPass(float cameraX, float cameraY, bool overlay) const;
    // The list's effects in spans of consecutive ones, each span with a depth that none of its
    // effects exceeds (infinity when one is not a number): an add looks for its place span by span
    // and walks only the span that can hold it. A pass, where depths change, leaves them stale; the
    // first add after it that does not find its place among the first kSpanLength effects makes
    // them again, and the adds keep them from then on.
    struct Span {
        uint32_t first = 0;  // index of the span's first effect
        uint32_t count = 0;
        float bound = 0.0f;
    };
    static constexpr uint32_t kSpanLength = 32;
    void MakeSpans();
    // Puts the kept effect at index i at the end of the last span (a new span when it is full).
    void Extend(size_t i, float depth)
    {
        if (spans_.empty() || spans_.back().count == kSpanLength)
            spans_.push_back(Span{static_cast<uint32_t>(i), 0, -std::numeric_limits<float>::infinity()});
        Span& last = spans_.back();
        ++last.count;
        last.bound = Bound(last.bound, depth);
    }
    static float Bound(float bound, float depth)
    {
        // The bound is never a NaN: only a deeper depth or a NaN changes it.
        if (depth <= bound) return bound;
        return std::isnan(depth) ? std::numeric_limits<float>::infinity() : depth;
    }
    void SplitSpan(size_t span);
    // An add during the pass: the list as the walk leaves it is the effects already walked and
    // kept (indices below write_) followed by those from the one being updated on (from read_).
    void AddWhileUpdating(EffectData* effect);
    // Puts an effect into the walked part at index at (at most write_).
    void InsertWalked(size_t at, EffectData* effect);
    // The walk's step past an effect whose update added effects (stays: it is kept).
    void AfterAddingUpdate(EffectData* effect, bool stays);

    std::unique_ptr<EffectSet[]> sets_;
    int32_t setCount_ = 0;
    List list_;
    std::vector<Span> spans_;
    bool spansStale_ = false;
    bool updating_ = false;
    uint32_t addsWhileUpdating_ = 0;  // counts the adds during the passes
    uint32_t addsBefore_ = 0;         // ... as the update of the effect at read_ began
    EffectData* following_ = nullptr;  // the effect that followed it then (noted at its first add)
    size_t read_ = 0, write_ = 0;  // the walk's places during a pass
};
