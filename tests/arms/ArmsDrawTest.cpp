// What the weapons draw: cells, mirroring, lift, the poison tint and wand glow, shadows, hidden objects.
#include <gtest/gtest.h>

#include "FakeArmsWorld.h"
#include "arms/ArmsList.h"
#include "arms/DrinkClass.h"
#include "arms/OharaiClass.h"

namespace {

// Puts weapons into the shared list, runs its draw passes and checks the sprites, transforms and
// render settings that the fake world records. Lying hands one weapon to the list; a test then
// changes fields through the raw pointer, draws, and reads world.draws in call order. The list is
// a singleton that outlives a test, so it is emptied before and after. SetUp drops the picture
// first because InitTexture keeps one that is already loaded.
class ArmsDrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        list->Clear();
        list->ReleaseTextureForTest();
        ASSERT_TRUE(list->InitTexture());
    }
    void TearDown() override { list->Clear(); }
    ArmsDataClass* Lying(uint16_t kind, float x, int16_t variant = 0)
    {
        // The 1 fixes the variant, so no random number decides which cell is drawn. The raw
        // pointer is taken before the move and is valid while the list keeps the object.
        auto o = list->Create(kind, 1, variant);
        ArmsDataClass* raw = o.get();
        o->x = x;
        o->y = -1;
        list->Add(std::move(o));
        return raw;
    }
    FakeArmsWorld world;
    ArmsList* list = ArmsList::GetInstance();
    float cam[2] = {100, 10};
};

}  // namespace

TEST_F(ArmsDrawTest, ALyingWeaponIsLiftedAndMirroredFacingLeft)
{
    Lying(0, 200);
    list->Draw(cam);
    ASSERT_EQ(world.draws.size(), 1u);
    const auto& d = world.draws[0];
    EXPECT_FLOAT_EQ(d.sprite.source.x, 0);
    EXPECT_FLOAT_EQ(d.sprite.source.y, 18);
    EXPECT_EQ(d.sprite.mode, 11u);
    EXPECT_EQ(d.sprite.colour, 0xFFFFFFFFu);
    // With the camera at (100, 10) this gives 108; the y below comes to -1 - 10 + 24 - 4 = 9.
    EXPECT_FLOAT_EQ(d.sprite.screenX, 200 - 100 + 8);
    // Lift: a quarter of the cell height plus 2.
    EXPECT_FLOAT_EQ(d.sprite.screenY, -1 + 0 - 10 + 24 - (8 * 0.25f + 2));
    EXPECT_FLOAT_EQ(d.transform.pivotX, 21);
    EXPECT_FLOAT_EQ(d.transform.pivotY, 4);
    EXPECT_EQ(d.colourOp, 4u);
}

TEST_F(ArmsDrawTest, PoisonTintsPulseWithTheTimer)
{
    struct Case {
        int16_t timer;
        uint32_t colour, expected;
    };
    // White is replaced by the tint, while another colour is averaged with it. At timer 15 the
    // tint's red is 0x26, so a red of 0x80 becomes (128 + 38) / 2 = 83, which is 0x53. The pulse
    // is black at 60 and about twice as bright at 30 as at 15.
    for (Case c : {Case{15, 0xFFFFFFFF, 0xFF26005A}, Case{15, 0xFF808080, 0xFF53406D}, Case{60, 0xFFFFFFFF, 0xFF000000},
                   Case{30, 0xFFFFFFFF, 0xFF4D00B3}}) {
        EXPECT_EQ(ArmsDataClass::PoisonTint(c.colour, c.timer), c.expected) << c.timer;
    }
    ArmsDataClass* s = Lying(0, 200);
    s->statusTimer = 15;
    list->Draw(cam);
    ASSERT_EQ(world.draws.size(), 1u);
    EXPECT_EQ(world.draws[0].sprite.colour, 0xFF26005Au);
    EXPECT_EQ(world.draws[0].colourOp, 7u);
    // Operation 7 is set for the tinted sprite and 4 is put back after it; otherwise later sprites
    // would inherit the tint's operation.
    EXPECT_EQ(world.colourOps, (std::vector<uint32_t>{7, 4}));
    EXPECT_EQ(s->blendMode, 0u);  // the draw keeps the colour operation to itself
}

TEST_F(ArmsDrawTest, AChargedWandGlowsAndDrawsItsStreamer)
{
    auto* w = static_cast<OharaiClass*>(Lying(6, 300, 1));
    w->glowCounter = 90;
    list->Draw(cam);
    ASSERT_EQ(world.draws.size(), 2u);
    EXPECT_EQ(world.draws[0].sprite.colour, 0xFF666666u);
    EXPECT_FLOAT_EQ(world.draws[0].sprite.source.x, 42);  // cell 6
    EXPECT_FLOAT_EQ(world.draws[1].sprite.source.x, 0);   // streamer cell 16
    EXPECT_FLOAT_EQ(world.draws[1].sprite.source.y, 60);
    EXPECT_EQ(world.draws[1].colourOp, 7u);
    EXPECT_EQ(world.colourOp, 4u);
    // The variant of power 11 uses cells 15 and 17.
    list->Clear();
    world.draws.clear();
    Lying(6, 300, 0);
    list->Draw(cam);
    ASSERT_EQ(world.draws.size(), 2u);
    EXPECT_FLOAT_EQ(world.draws[0].sprite.source.y, 50);
    EXPECT_FLOAT_EQ(world.draws[1].sprite.source.x, 30);
}

TEST_F(ArmsDrawTest, ShadowsFadeWithHeightAndHiddenObjectsStillPassOn)
{
    ArmsDataClass* a = Lying(0, 200);
    ArmsDataClass* b = Lying(2, 400);
    b->y = -41;
    // Hiding the first object shows that the passes skip its sprites yet go on to b: the two draws
    // are b's shadow and then b.
    a->hidden = 1;
    list->DrawShadow(cam);
    list->Draw(cam);
    ASSERT_EQ(world.draws.size(), 2u);
    // b's probe starts at y - 1 and falls 42 to the floor.
    const auto& sh = world.draws[0];
    // The alpha byte drops with height: 200 - 41 = 159, over black.
    EXPECT_EQ(sh.sprite.colour, static_cast<uint32_t>(200 - 41) << 24);
    EXPECT_EQ(sh.sprite.mode, 13u);
    EXPECT_FLOAT_EQ(sh.transform.scaleX, 0.9f);
    EXPECT_FLOAT_EQ(sh.transform.scaleY, 0.35f);
    EXPECT_EQ(sh.transform.order, 1u);
    EXPECT_FLOAT_EQ(sh.sprite.screenY, -41 + 42 + 0 - 10 + 24);
    EXPECT_EQ(world.filters, (std::vector<uint32_t>{2, 1}));
    // No floor below: no shadow.
    world.draws.clear();
    world.hasFloor = false;
    list->DrawShadow(cam);
    EXPECT_TRUE(world.draws.empty());
}

TEST_F(ArmsDrawTest, DrinksDrawByVariantUprightOrTiltedWhenHeld)
{
    auto* d = static_cast<DrinkClass*>(Lying(7, 200, 2));
    d->hidden = 1;  // the drink draws whatever the motion says
    list->Draw(cam);
    ASSERT_EQ(world.draws.size(), 1u);
    EXPECT_FLOAT_EQ(world.draws[0].sprite.source.x, 116);
    EXPECT_FLOAT_EQ(world.draws[0].sprite.screenY, -1 - 10 + 24 - 14);
    world.draws.clear();
    // Once it is not pickable the drink counts as held and tilts by 1.15 radians, about 66
    // degrees.
    d->pickable = 0;
    d->facing = 1;
    list->Draw(cam);
    EXPECT_NEAR(world.draws[0].transform.angle, 1.1519164f, 1e-6f);
}

TEST_F(ArmsDrawTest, TheStreamerEasesInTheWeaponsStepWhetherItIsDrawnOrNot)
{
    float angles[2] = {};
    for (int drawn = 0; drawn < 2; ++drawn) {
        list->Clear();
        world.draws.clear();
        auto* w = static_cast<OharaiClass*>(Lying(6, 300, 1));
        w->pickable = 0;
        w->moving = 1;
        w->vx = 3.0f;
        w->vy = -2.0f;
        for (int i = 0; i < 6; ++i) {
            // The angle advances here, in the weapon's step. Both runs must end on exactly the
            // same value, since easing inside Draw would tie the weapon's state to how often the
            // screen is drawn.
            w->Animate();
            if (drawn) list->Draw(cam);
        }
        angles[drawn] = w->streamerAngle;
    }
    EXPECT_NE(angles[0], 0.0f);  // it eased towards the flight
    EXPECT_EQ(angles[0], angles[1]);
}
