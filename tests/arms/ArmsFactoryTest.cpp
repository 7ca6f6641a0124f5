// The weapon factory's table, its variant draws and serials, freezing, and the network sync values.
#include <gtest/gtest.h>

#include <typeinfo>

#include "FakeArmsWorld.h"
#include "arms/ArmsList.h"
#include "arms/BroomClass.h"
#include "arms/DollClass.h"
#include "arms/DrinkClass.h"
#include "arms/IceBlockArmsClass.h"
#include "arms/KnifeClass.h"
#include "arms/OharaiClass.h"
#include "arms/PANBallClass.h"
#include "arms/QuakestudClass.h"
#include "arms/RedOharaiClass.h"
#include "arms/WSwordClass.h"

namespace {

// Checks what the list's factory makes against a table of expected values, then how weapons are
// frozen and how their network values are read and written. A Row holds one kind's class, timings,
// boxes and power by variant, and two tests walk the rows: one asks for a given variant, the other
// lets the random generator choose. Created objects stay in local pointers and do not enter the
// list. The serial counter and the generator are shared state, so tests read or seed them just
// before the call they check.
struct Row {
    uint16_t kind;
    // A reference is enough here, because type_info objects live until the program ends.
    const std::type_info& cls;
    int16_t gripX, swingLead, swingRecovery, throwLead, throwRecovery, throwClass;
    uint16_t strength;
    ArmsRect held, body;
    int variants;  // 0: no draw
    // Indexed by variant. A kind with 0 variants still has one entry, as its variant is 0.
    std::vector<int16_t> power;
};

const std::vector<Row>& Rows()
{
    // The initialisers follow the member order of Row, so a member moved there shifts the meaning
    // of the numbers here.
    static const std::vector<Row> rows = {
        {0, typeid(WSwordClass), -15, 8, 0, 0, 0, 0, 1, {-60, -45, -20, -30}, {-10, -10, 10, 10}, 3, {13, 15, 17}},
        {1, typeid(BroomClass), -25, 10, 2, 2, 2, 0, 2, {-75, -50, -25, -30}, {-15, -15, 15, 15}, 3, {11, 13, 15}},
        {2, typeid(KnifeClass), -8, 6, 0, 0, 0, 1, 1, {-45, -40, -15, -25}, {-10, -3, 10, 3}, 3, {10, 11, 12}},
        {3, typeid(PANBallClass), 0, 8, 0, 0, 0, 0, 2, {-40, -40, -10, -25}, {-6, -6, 6, 6}, 2, {14, 16}},
        {4, typeid(QuakestudClass), -8, 9, 5, 1, 5, -1, 2, {-53, -45, -15, -20}, {-12, -8, 8, 8}, 2, {19, 23}},
        {5, typeid(DollClass), 0, 8, 0, 0, 0, 0, 2, {-40, -40, -10, -20}, {-6, -6, 6, 6}, 4, {10, 12, 14, 16}},
        {6, typeid(OharaiClass), -15, 8, 0, 0, 0, 0, 1, {-60, -45, -20, -30}, {-10, -10, 10, 10}, 2, {11, 15}},
        {7, typeid(DrinkClass), 0, 8, 0, 0, 0, 0, 1, {-40, -40, -10, -20}, {-10, -10, 10, 10}, 3, {12, 10, 8}},
        {18, typeid(RedOharaiClass), -15, 8, 0, 0, 0, 0, 1, {-60, -45, -20, -30}, {-10, -10, 10, 10}, 0, {0}},
        {19, typeid(RedOharaiClass), -15, 8, 0, 0, 0, 0, 1, {-60, -45, -20, -30}, {-10, -10, 10, 10}, 0, {0}},
    };
    return rows;
}

void ExpectRect(const ArmsRect& a, const ArmsRect& b)
{
    EXPECT_EQ(a.left, b.left);
    EXPECT_EQ(a.top, b.top);
    EXPECT_EQ(a.right, b.right);
    EXPECT_EQ(a.bottom, b.bottom);
}

}  // namespace

TEST(ArmsFactory, EveryKindAndVariantFollowsTheTable)
{
    FakeArmsWorld world;
    ArmsList* list = ArmsList::GetInstance();
    list->Clear();
    for (const Row& r : Rows()) {
        // A kind that draws no variant is still created once, as variant 0.
        int variants = r.variants == 0 ? 1 : r.variants;
        for (int v = 0; v < variants; v++) {
            SCOPED_TRACE(testing::Message() << "kind " << r.kind << " variant " << v);
            DrawCounter draws;
            // Read before Create: the new object takes the counter's present value and the counter
            // then moves on by one. The cast in the check below lets 65535 be followed by 0.
            uint16_t serial = list->Counter();
            auto o = list->Create(r.kind, 1, static_cast<int16_t>(v));
            ASSERT_TRUE(o);
            // A given variant must leave the random sequence alone.
            EXPECT_EQ(draws.Count(), 0);
            // Dereferencing gives typeid the dynamic class, not the base class of the pointer.
            EXPECT_TRUE(typeid(*o) == r.cls);
            EXPECT_EQ(o->kind, r.kind);
            EXPECT_EQ(o->variant, v);
            EXPECT_EQ(o->power, r.power[static_cast<size_t>(v)]);
            EXPECT_EQ(o->gripX, r.gripX);
            EXPECT_EQ(o->swingLead, r.swingLead);
            EXPECT_EQ(o->swingRecovery, r.swingRecovery);
            EXPECT_EQ(o->throwLead, r.throwLead);
            EXPECT_EQ(o->throwRecovery, r.throwRecovery);
            EXPECT_EQ(o->throwClass, r.throwClass);
            EXPECT_EQ(o->strength, r.strength);
            ExpectRect(o->heldBox, r.held);
            ExpectRect(o->bodyBox, r.body);
            EXPECT_EQ(o->serial, serial);
            EXPECT_EQ(list->Counter(), static_cast<uint16_t>(serial + 1));
            EXPECT_EQ(o->pickable, 1);
            EXPECT_EQ(o->owner, 0xFFFF);
            EXPECT_EQ(o->attackId, 0xFFFF);
            if (r.kind == ArmsList::kDoll) {
                // Variant 0 of the doll gets a long fuse of 300; the other three get 1, so they go
                // off almost as soon as they are lit.
                EXPECT_EQ(static_cast<DollClass&>(*o).fuse, v == 0 ? 300 : 1);
            }
            if (r.kind == ArmsList::kDrink) {
                EXPECT_EQ(static_cast<DrinkClass&>(*o).amount, (std::vector<int>{128, 96, 64}[static_cast<size_t>(v)]));
            }
            if (r.kind == ArmsList::kWand) {
                EXPECT_EQ(static_cast<OharaiClass&>(*o).charged, 1);
            }
        }
    }
}

TEST(ArmsFactory, DrawnVariantTakesOneNumberOfTheKindsRange)
{
    FakeArmsWorld world;
    ArmsList* list = ArmsList::GetInstance();
    for (const Row& r : Rows()) {
        SCOPED_TRACE(r.kind);
        for (uint32_t seed : {1u, 77u, 4242u, 99999u}) {
            GameRandom::Seed(seed);
            // This uses up one number, so Create can match it only if the generator starts from
            // the same seed again; the counter below is given that seed. For a kind with 3
            // variants the result is 0, 1 or 2.
            int expected = r.variants == 0 ? 0 : GameRandom::Next() % r.variants;
            DrawCounter draws(seed);
            // With the second argument 0 the variant passed in is ignored: 3 is out of range for
            // most kinds here, yet an object is made.
            auto o = list->Create(r.kind, 0, 3);
            ASSERT_TRUE(o);
            EXPECT_EQ(draws.Count(), r.variants == 0 ? 0 : 1);
            EXPECT_EQ(o->variant, expected);
            EXPECT_EQ(o->power, r.power[static_cast<size_t>(expected)]);
        }
    }
}

TEST(ArmsFactory, KindsAndVariantsOutsideTheTableMakeNothing)
{
    FakeArmsWorld world;
    ArmsList* list = ArmsList::GetInstance();
    struct Bad {
        uint16_t kind;
        uint8_t given;
        int16_t variant;
    };
    // The rows cover kinds in the gaps and past the end, then variants just outside the range,
    // such as 3 for the sword, which has 0 to 2, and -1 for the drink. Kind 20 is the ice block,
    // which Freeze makes and Create refuses.
    for (Bad b : {Bad{8, 0, 0}, Bad{17, 0, 0}, Bad{20, 0, 0}, Bad{50, 1, 0}, Bad{65535, 0, 0}, Bad{0, 1, 3},
                  Bad{3, 1, 2}, Bad{5, 1, 4}, Bad{7, 1, -1}, Bad{18, 1, 1}}) {
        SCOPED_TRACE(testing::Message() << b.kind << "/" << b.variant);
        uint16_t serial = list->Counter();
        DrawCounter draws;
        EXPECT_FALSE(list->Create(b.kind, b.given, b.variant));
        // A refused request must cost neither a random number nor a serial, or later objects would
        // get different variants and numbers.
        EXPECT_EQ(draws.Count(), 0);
        EXPECT_EQ(list->Counter(), serial);
        EXPECT_FALSE(ArmsList::IsValidWeapon(b.kind, b.variant));
    }
    // The highest valid variants of the doll and of kind 19 are still accepted.
    EXPECT_TRUE(ArmsList::IsValidWeapon(5, 3));
    EXPECT_TRUE(ArmsList::IsValidWeapon(19, 0));
}

TEST(ArmsFactory, FreezeWrapsTheWeaponOnce)
{
    FakeArmsWorld world;
    ArmsList* list = ArmsList::GetInstance();
    auto knife = list->Create(2, 1, 0);
    ArmsDataClass* inner = knife.get();
    // Taken after the knife was made, so this is the number the block will get.
    uint16_t serial = list->Counter();
    auto ice = list->Freeze(std::move(knife));
    ASSERT_TRUE(ice);
    auto* block = dynamic_cast<IceBlockArmsClass*>(ice.get());
    ASSERT_TRUE(block);
    // The block owns the knife itself, not a copy: the address is unchanged.
    EXPECT_EQ(block->frozenWeapon.get(), inner);
    EXPECT_EQ(block->kind, 20);
    EXPECT_EQ(block->serial, serial);
    EXPECT_EQ(block->power, 26);
    EXPECT_EQ(block->heavy, 1);
    EXPECT_EQ(block->gripY, -26);
    EXPECT_EQ(block->swingLead, 2);
    EXPECT_EQ(block->swingRecovery, 6);
    EXPECT_EQ(block->strength, 2);
    EXPECT_EQ(block->pickable, 0);
    EXPECT_EQ(block->falling, 1);
    EXPECT_EQ(block->launchPending, 1);
    EXPECT_EQ(block->pushFromCentre, 1);
    EXPECT_EQ(block->life, 8);
    EXPECT_EQ(block->attackId, 0);
    ExpectRect(block->bodyBox, {-20, -20, 20, 20});
    ExpectRect(block->heldBox, {-45, -90, 5, -40});
    // The knife inside is stopped and not pickable, but marked as falling with its launch pending.
    EXPECT_EQ(inner->moving, 0);
    EXPECT_EQ(inner->pickable, 0);
    EXPECT_EQ(inner->falling, 1);
    EXPECT_EQ(inner->launchPending, 1);

    uint16_t after = list->Counter();
    ArmsDataClass* same = ice.get();
    // Freezing a block hands back the same object and takes no serial, so blocks do not nest. A
    // null weapon gives null.
    auto again = list->Freeze(std::move(ice));
    EXPECT_EQ(again.get(), same);
    EXPECT_EQ(list->Counter(), after);
    EXPECT_FALSE(list->Freeze(nullptr));
}

TEST(ArmsFactory, SyncValuesRoundTripForDollWandAndDrink)
{
    FakeArmsWorld world;
    ArmsList* list = ArmsList::GetInstance();
    auto doll = list->Create(5, 1, 0);
    auto wand = list->Create(6, 1, 1);
    auto drink = list->Create(7, 1, 2);
    auto sword = list->Create(0, 1, 0);

    static_cast<DollClass&>(*doll).fuse = 123;
    uint16_t v = 0;
    ArmsList::GetSyncValue(doll.get(), v);
    EXPECT_EQ(v, 123);
    auto doll2 = list->Create(5, 1, 0);
    ArmsList::SetSyncValue(doll2.get(), v);
    EXPECT_EQ(static_cast<DollClass&>(*doll2).fuse, 123);
    // As a signed 16-bit number 40000 would be -25536. The fuse has to stay positive whatever the
    // network delivers.
    ArmsList::SetSyncValue(doll2.get(), 40000);
    EXPECT_GT(static_cast<DollClass&>(*doll2).fuse, 0);

    static_cast<OharaiClass&>(*wand).charged = 0;
    ArmsList::GetSyncValue(wand.get(), v);
    EXPECT_EQ(v, 0);
    // Any non-zero value is stored as 1, so 5 reads back as 1.
    ArmsList::SetSyncValue(wand.get(), 5);
    EXPECT_EQ(static_cast<OharaiClass&>(*wand).charged, 1);
    ArmsList::GetSyncValue(wand.get(), v);
    EXPECT_EQ(v, 1);

    ArmsList::GetSyncValue(drink.get(), v);
    EXPECT_EQ(v, 64);
    ArmsList::SetSyncValue(drink.get(), 20);
    EXPECT_EQ(static_cast<DrinkClass&>(*drink).amount, 20);

    // A sword has no value to sync, so the call leaves v as it was; null is accepted in the same
    // way by both functions.
    v = 777;
    ArmsList::GetSyncValue(sword.get(), v);
    EXPECT_EQ(v, 777);
    ArmsList::SetSyncValue(sword.get(), 5);
    ArmsList::GetSyncValue(nullptr, v);
    ArmsList::SetSyncValue(nullptr, 1);
    EXPECT_EQ(v, 777);
}
