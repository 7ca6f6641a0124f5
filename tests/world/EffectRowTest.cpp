// The effect list's places: inserts anywhere, many on one side, after a cut and after emptying keep
// the places in order, as a plain array would hold them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "world/EffectRow.h"

namespace {

EffectData* Mark(uintptr_t n) { return reinterpret_cast<EffectData*>(n * 16); }

std::vector<EffectData*> Held(const EffectRow& row)
{
    std::vector<EffectData*> v;
    for (const EffectEntry& e : row) v.push_back(e.effect);
    return v;
}

// One row: inserts made one after another, each at the place where(k, size) gives for the k-th
// insert into a row of `size` places; every cutEvery-th insert is followed by a cut to cutTo
// places (0: none), and every clearEvery-th by emptying the row (0: none).
struct RowCase {
    const char* name;
    int inserts;
    size_t (*where)(int k, size_t size);
    int cutEvery;
    size_t cutTo;
    int clearEvery;
};

size_t Front(int, size_t) { return 0; }
size_t Back(int, size_t size) { return size; }
size_t NearTheFront(int k, size_t size) { return std::min<size_t>(size, static_cast<size_t>(k % 5)); }
size_t NearTheBack(int k, size_t size) { return size - std::min<size_t>(size, static_cast<size_t>(k % 5)); }
size_t Middle(int, size_t size) { return size / 2; }
size_t EitherEnd(int k, size_t size) { return k % 2 == 0 ? 0 : size; }
size_t Scattered(int k, size_t size) { return static_cast<size_t>(k * 7919) % (size + 1); }

const RowCase kRowCases[] = {
    {"OneIntoAnEmptyRow", 1, Front, 0, 0, 0},
    {"ManyAtTheFront", 300, Front, 0, 0, 0},
    {"ManyAtTheBack", 300, Back, 0, 0, 0},
    {"NearTheFrontAsTheLanesAdd", 400, NearTheFront, 0, 0, 0},
    {"NearTheBack", 400, NearTheBack, 0, 0, 0},
    {"InTheMiddleEitherSideMoves", 300, Middle, 0, 0, 0},
    {"AtEitherEndInTurn", 301, EitherEnd, 0, 0, 0},
    {"ScatteredWithCutsAsPassesEndEffects", 600, Scattered, 7, 20, 0},
    {"AtTheFrontWithCutsTheRoomBeforeRunsOut", 600, Front, 9, 30, 0},
    {"AfterEmptyingTheRowStartsAgain", 500, Scattered, 0, 0, 97},
    {"CutToNothing", 120, NearTheFront, 10, 0, 0},
};

class EffectRowCases : public ::testing::TestWithParam<RowCase> {};

}  // namespace

TEST_P(EffectRowCases, HoldsWhatAPlainArrayWould)
{
    const RowCase& c = GetParam();
    EffectRow row;
    std::vector<EffectData*> model;
    for (int k = 0; k < c.inserts; ++k) {
        const size_t at = c.where(k, model.size());
        model.insert(model.begin() + static_cast<ptrdiff_t>(at), Mark(static_cast<uintptr_t>(k) + 1));
        row.insert(at, EffectEntry{Mark(static_cast<uintptr_t>(k) + 1)});
        ASSERT_EQ(row.size(), model.size()) << "insert " << k << " at " << at;
        ASSERT_EQ(Held(row), model) << "insert " << k << " at " << at;
        if (c.cutEvery != 0 && (k + 1) % c.cutEvery == 0 && model.size() > c.cutTo) {
            model.resize(c.cutTo);
            row.truncate(c.cutTo);
        }
        if (c.clearEvery != 0 && (k + 1) % c.clearEvery == 0) {
            model.clear();
            row.clear();
            ASSERT_TRUE(row.empty());
        }
    }
    ASSERT_EQ(Held(row), model);
    if (!model.empty()) {
        EXPECT_EQ(row.front().effect, model.front());
        EXPECT_EQ(row.back().effect, model.back());
        EXPECT_EQ(row[model.size() / 2].effect, model[model.size() / 2]);
        EXPECT_EQ(row.rbegin()->effect, model.back());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, EffectRowCases, ::testing::ValuesIn(kRowCases),
                         [](const ::testing::TestParamInfo<RowCase>& i) { return std::string(i.param.name); });
