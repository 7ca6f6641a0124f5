// The stage records' numbers: parameter words per object type and the defaults a new object gets.
#include <gtest/gtest.h>

#include "world/StageObject.h"

namespace {

TEST(StageNumbers, ParameterWordsPerType)
{
    // 1 for type 1; 2 for types 2, 8, 10, 11; 6 for types 3, 9; 3 for type 4; 9 for types 5, 7, 12;
    // 0 for type 6 and any other type.
    struct Row {
        int32_t type;
        int words;
    };
    const Row rows[] = {{1, 1}, {2, 2}, {3, 6}, {4, 3}, {5, 9}, {6, 0}, {7, 9}, {8, 2}, {9, 6},
                        {10, 2}, {11, 2}, {12, 9}, {0, 0}, {13, 0}, {-1, 0}};
    for (const Row& r : rows) EXPECT_EQ(StageObject::ParamWordCount(r.type), r.words) << r.type;
}

TEST(StageNumbers, NewObjectsTakeTheirDefaultWords)
{
    // Every word 0, except the straight wall's orientation, 1.
    for (int32_t type = 1; type <= 12; ++type) {
        StageObject o;
        o.type = type;
        o.InitParams();
        ASSERT_EQ(static_cast<int>(o.params.size()), StageObject::ParamWordCount(type)) << type;
        for (size_t i = 0; i < o.params.size(); ++i)
            EXPECT_EQ(o.params[i], (type == 4 && i == 2) ? 1u : 0u) << type << " word " << i;
    }
}

}  // namespace
