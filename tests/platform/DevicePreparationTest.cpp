// The device prepared before the first scene: what the first load would otherwise make on the way.
#include <gtest/gtest.h>

#include <thread>

#include "platform/DeviceTexture.h"
#include "platform/GlyphAtlas.h"
#include "platform/OffscreenDevice.h"
#include "platform/RenderClass.h"
#include "platform/ScreenTarget.h"
#include "platform/TT_Data.h"
#include "platform/TextTexture.h"

TEST(DevicePreparation, MakesTheFirstProgramAndGlyphPageSoTheFirstLoadMakesNeither)
{
    ASSERT_TRUE(OffscreenDevice::Open());
    RenderClass* r = RenderClass::GetInstance();
    ASSERT_TRUE(r->PrepareDevice());
    EXPECT_GE(r->programsMade(), 1u);
    EXPECT_GE(GlyphAtlas::Pages(), 1u);
    const uint32_t programs = r->programsMade(), pages = GlyphAtlas::Pages();

    // What a first load does: the screen target and a line of text.
    ScreenTarget::GetInstance()->Create(852, 480);
    ASSERT_NE(ScreenTarget::GetInstance()->target(), nullptr);
    TextTexture text;
    ASSERT_TRUE(text.SetFont(36, u"MS ゴシック"));
    TT_Data* line = text.MakeText(u"Key", TextTexture::kGrey17, nullptr);
    ASSERT_NE(line, nullptr);
    ASSERT_NE(line->texture, nullptr);
    EXPECT_TRUE(line->texture->shared()) << "the glyph went to the page made ahead";
    EXPECT_EQ(r->programsMade(), programs);
    EXPECT_EQ(GlyphAtlas::Pages(), pages);

    // Preparing again makes nothing more; off the drawing thread it makes nothing at all.
    EXPECT_TRUE(r->PrepareDevice());
    bool elsewhere = true;
    std::thread other([&] { elsewhere = r->PrepareDevice() || GlyphAtlas::MakeFirstPage(); });
    other.join();
    EXPECT_FALSE(elsewhere);
    EXPECT_EQ(r->programsMade(), programs);
    EXPECT_EQ(GlyphAtlas::Pages(), pages);
    delete line;
}
