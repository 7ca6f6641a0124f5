// The effect storage: blocks of each size come back to the next effect of that size, every kind of
// effect and the list's nodes live there, and nothing is lost as effects come and go.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "world/CharaEffect.h"
#include "world/CommonEffect.h"
#include "world/EffectManager.h"
#include "world/EffectPool.h"

TEST(EffectPool, BlocksOfASizeAreReusedAndSizesDoNotShareBlocks)
{
    const size_t live = EffectPool::LiveBlocks();
    std::vector<void*> small, large;
    for (int i = 0; i < 200; ++i) {  // more than one slab of each
        small.push_back(EffectPool::Allocate(40));
        large.push_back(EffectPool::Allocate(200));
    }
    EXPECT_EQ(EffectPool::LiveBlocks(), live + 400);
    std::set<uintptr_t> distinct;
    for (void* p : small) {
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
        distinct.insert(reinterpret_cast<uintptr_t>(p));
    }
    for (void* p : large) distinct.insert(reinterpret_cast<uintptr_t>(p));
    EXPECT_EQ(distinct.size(), 400u);
    // Blocks never overlap: each small block ends before the next one starts.
    std::vector<uintptr_t> sorted(distinct.begin(), distinct.end());
    for (size_t i = 1; i < sorted.size(); ++i) EXPECT_GE(sorted[i] - sorted[i - 1], 48u);
    for (int i = 0; i < 200; ++i) static_cast<char*>(small[static_cast<size_t>(i)])[39] = 1;  // every byte usable

    void* freed = small[7];
    EffectPool::Free(freed, 40);
    EXPECT_EQ(EffectPool::Allocate(33), freed);  // the same size class
    void* other = large[3];
    EffectPool::Free(other, 200);
    void* another = EffectPool::Allocate(40);
    EXPECT_NE(another, other);  // another class's block is not handed out
    EXPECT_EQ(EffectPool::Allocate(193), other);

    void* big = EffectPool::Allocate(EffectPool::kLargest + 1);  // from the heap
    EXPECT_NE(big, nullptr);
    EffectPool::Free(big, EffectPool::kLargest + 1);
    EffectPool::Free(nullptr, 40);
    for (void* p : small) EffectPool::Free(p, 40);
    for (void* p : large) EffectPool::Free(p, 200);
    EffectPool::Free(another, 40);
    EXPECT_EQ(EffectPool::LiveBlocks(), live);
}

// An effect larger than a cache line starts on one, so that it spans the fewest lines; smaller
// blocks stay packed.
TEST(EffectPool, BlocksLargerThanALineStartOnOneAndDoNotOverlap)
{
    const size_t live = EffectPool::LiveBlocks();
    for (size_t size : {65u, 176u, 200u, 232u, 240u, 256u, 500u, 512u}) {
        std::vector<uintptr_t> blocks;
        for (int i = 0; i < 150; ++i) blocks.push_back(reinterpret_cast<uintptr_t>(EffectPool::Allocate(size)));
        for (uintptr_t b : blocks) EXPECT_EQ(b % EffectPool::kLine, 0u) << size;
        std::vector<uintptr_t> sorted = blocks;
        std::sort(sorted.begin(), sorted.end());
        for (size_t i = 1; i < sorted.size(); ++i) EXPECT_GE(sorted[i] - sorted[i - 1], size) << size;
        for (uintptr_t b : blocks) EffectPool::Free(reinterpret_cast<void*>(b), size);
    }
    std::vector<uintptr_t> small;
    for (int i = 0; i < 64; ++i) small.push_back(reinterpret_cast<uintptr_t>(EffectPool::Allocate(48)));
    std::sort(small.begin(), small.end());
    size_t packed = 0;
    for (size_t i = 1; i < small.size(); ++i) packed += small[i] - small[i - 1] == 48u;
    EXPECT_GT(packed, 50u);  // one slab's blocks lie 48 bytes apart
    for (uintptr_t b : small) EffectPool::Free(reinterpret_cast<void*>(b), 48);
    EXPECT_EQ(EffectPool::LiveBlocks(), live);
}

TEST(EffectPool, TheEffectListKeepsItsEffectsThereAndGivesThemBack)
{
    EffectManager* m = EffectManager::GetInstance();
    m->Clear();
    const size_t live = EffectPool::LiveBlocks();
    for (int i = 0; i < 300; ++i) {
        if (i % 2) {
            auto* e = new CharaEffect();
            e->life = static_cast<int16_t>(1 + i % 5);
            e->pos[2] = static_cast<float>(i % 17);
            m->Add(e);
        } else {
            auto e = std::make_unique<CommonEffect>();
            e->life = static_cast<int16_t>(1 + i % 3);
            e->fadeStart = e->life;
            m->Add(std::move(e));
        }
    }
    EXPECT_EQ(EffectPool::LiveBlocks(), live + 300);  // the effects; the list holds only their addresses
    for (int pass = 0; pass < 8; ++pass) m->Update();
    EXPECT_TRUE(m->Effects().empty());
    EXPECT_EQ(EffectPool::LiveBlocks(), live);
    // An effect's transform and drawn size are its own storage: none until asked for.
    CharaEffect still;
    EffectData plain;
    EXPECT_EQ(plain.xform, nullptr);
    EXPECT_EQ(plain.drawSize, nullptr);
    EXPECT_EQ(still.xform, &still.Xform());
    EXPECT_FLOAT_EQ(still.xform->scaleX, 1.0f);
    EXPECT_EQ(plain.SetDrawSize(3, 4), plain.drawSize);
    EXPECT_FLOAT_EQ((*plain.drawSize)[1], 4.0f);
    EXPECT_EQ(EffectPool::LiveBlocks(), live);
}
