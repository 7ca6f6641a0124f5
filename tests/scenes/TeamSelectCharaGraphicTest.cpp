// The portrait loader: background decoding, textures made on the game thread, the release
// hand-shake, the fly-in and fly-out animations, and where a portrait is drawn.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "platform/D3DDeviceData.h"
#include "platform/DeviceTexture.h"
#include "platform/OffscreenDevice.h"
#include "platform/RenderClass.h"
#include "platform/ScreenTarget.h"
#include "platform/TexData.h"
#include "app/PartManager.h"
#include "scenes/TeamSelectCharaGraphic.h"

namespace {

// Decodes to the index itself; can hold the loader at one index until the test lets it go.
class FakeSource : public PortraitSource {
public:
    std::shared_ptr<void> Decode(int index) override
    {
        {
            std::unique_lock<std::mutex> lock(m);
            decodeThreads.insert(std::this_thread::get_id());
            if (index == holdAt) waiting = true;
            // Bounded: a loader that a fault has the game thread wait on ends the test, not hangs it.
            cv.wait_for(lock, std::chrono::seconds(10), [&] { return index != holdAt || released; });
        }
        if (index == failAt) return nullptr;
        auto picture = std::make_shared<int>(index);
        std::lock_guard<std::mutex> lock(m);
        pictures[index] = picture;
        return picture;
    }
    // The decoded pictures still held by someone.
    int PicturesAlive()
    {
        std::lock_guard<std::mutex> lock(m);
        int n = 0;
        for (const auto& [index, picture] : pictures) n += picture.expired() ? 0 : 1;
        return n;
    }
    bool PictureAlive(int index)
    {
        std::lock_guard<std::mutex> lock(m);
        return pictures.count(index) != 0 && !pictures[index].expired();
    }
    std::shared_ptr<TexData> Upload(int index, const std::shared_ptr<void>& picture) override
    {
        EXPECT_EQ(*static_cast<int*>(picture.get()), index);
        uploadThreads.insert(std::this_thread::get_id());
        ++uploads;
        if (index == uploadFailsAt) return nullptr;
        // Never dereferenced: a distinct address per portrait, counted when freed.
        auto* fake = reinterpret_cast<TexData*>(static_cast<uintptr_t>(0x10000 + 64 * index));
        return std::shared_ptr<TexData>(fake, [this](TexData*) { ++frees; });
    }
    // Waits (boundedly) until the loader is held inside the decode of holdAt.
    bool WaitUntilHeld()
    {
        for (int i = 0; i < 5000; ++i) {
            {
                std::lock_guard<std::mutex> lock(m);
                if (waiting) return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    void Let()
    {
        std::lock_guard<std::mutex> lock(m);
        released = true;
        cv.notify_all();
    }

    std::mutex m;
    std::condition_variable cv;
    int holdAt = -1;
    int failAt = -1;
    int uploadFailsAt = -1;
    bool released = false;
    bool waiting = false;
    std::map<int, std::weak_ptr<void>> pictures;
    std::set<std::thread::id> decodeThreads, uploadThreads;
    int uploads = 0, frees = 0;
};

struct Loader {
    TeamSelectCharaGraphic* g = TeamSelectCharaGraphic::GetInstance();
    std::shared_ptr<FakeSource> source = std::make_shared<FakeSource>();
    Loader()
    {
        g->Join();
        g->Release();
        g->SetSource(source);
    }
    ~Loader()
    {
        source->Let();
        g->Join();
        g->Pump();
        g->Release();
        g->SetSource(nullptr);
    }
    void PumpAll()
    {
        for (int i = 0; i < 60; ++i) g->Pump();
    }
};

}  // namespace

TEST(TeamSelectCharaGraphic, DecodesOnItsThreadAndMakesTexturesOnTheGameThread)
{
    Loader l;
    ASSERT_TRUE(l.g->StartThread());
    EXPECT_FALSE(l.g->StartThread());  // portraits exist: the second start does nothing
    l.g->Join();
    EXPECT_TRUE(l.g->done());
    l.g->Pump();
    EXPECT_EQ(l.source->uploads, TeamSelectCharaGraphic::kUploadsPerPump);
    l.PumpAll();
    std::set<TexData*> distinct;
    for (int i = 0; i < TeamSelectCharaGraphic::kPortraits; ++i) {
        ASSERT_NE(l.g->GetTex(i), nullptr) << i;
        distinct.insert(l.g->GetTex(i));
    }
    EXPECT_EQ(distinct.size(), 45u);
    EXPECT_NE(l.g->GetExtraTex(0), nullptr);
    EXPECT_EQ(l.g->GetTex(-1), nullptr);
    EXPECT_EQ(l.g->GetTex(45), nullptr);
    EXPECT_EQ(l.g->GetExtraTex(1), nullptr);
    EXPECT_EQ(l.source->uploads, 46);
    ASSERT_EQ(l.source->uploadThreads.size(), 1u);
    EXPECT_EQ(*l.source->uploadThreads.begin(), std::this_thread::get_id());
    EXPECT_EQ(l.source->decodeThreads.count(std::this_thread::get_id()), 0u);
    EXPECT_FALSE(l.g->StartThread());
}

TEST(TeamSelectCharaGraphic, AskingBeforeThePortraitArrivesGivesNothingAndNeverWaits)
{
    Loader l;
    l.source->holdAt = 20;
    ASSERT_TRUE(l.g->StartThread());
    EXPECT_EQ(l.g->GetTex(30), nullptr);
    l.source->Let();
    l.g->Join();
    EXPECT_NE(l.g->GetTex(30), nullptr);  // made on demand once decoded
}

TEST(TeamSelectCharaGraphic, ReleaseDuringLoadingWaitsForTheLoaderThenFreesOnTheGameThread)
{
    Loader l;
    l.source->holdAt = 10;
    ASSERT_TRUE(l.g->StartThread());
    while (l.g->GetTex(3) == nullptr) l.g->Pump();
    PortraitAnim* node = new PortraitAnim;
    node->cell = 3;
    l.g->AddFlyIn(node);
    l.g->Release();
    EXPECT_TRUE(l.g->releaseRequested());
    EXPECT_TRUE(l.g->hasPortraits());
    EXPECT_EQ(l.g->GetTex(3), nullptr);  // nothing handed out once a release is asked for
    EXPECT_EQ(l.source->frees, 0);
    l.source->Let();
    l.g->Join();
    EXPECT_TRUE(l.g->done());
    l.g->Pump();
    EXPECT_FALSE(l.g->hasPortraits());
    EXPECT_TRUE(l.g->done());
    EXPECT_EQ(l.source->frees, l.source->uploads);
    EXPECT_TRUE(l.g->flyIn().empty());
    // A later start loads everything again.
    ASSERT_TRUE(l.g->StartThread());
    l.g->Join();
    EXPECT_NE(l.g->GetTex(44), nullptr);
}

TEST(TeamSelectCharaGraphic, ADeferredReleaseIsMadeAtTheFirstSceneSwitchAfterTheLoaderEnds)
{
    // Team select lets the portraits go while the loader still runs; no later scene pumps, so the
    // scene switches make the release once the loader is done (not before: it still writes).
    Loader l;
    l.source->holdAt = 10;
    ASSERT_TRUE(l.g->StartThread());
    ASSERT_TRUE(l.source->WaitUntilHeld());
    l.PumpAll();
    l.g->Release();
    PartManager::ReleaseSceneData();
    EXPECT_TRUE(l.g->hasPortraits()) << "the loader is still running";
    EXPECT_EQ(l.source->frees, 0);
    l.source->Let();
    l.g->Join();
    EXPECT_TRUE(l.source->PictureAlive(10)) << "decoded after the release was asked for";
    PartManager::ReleaseSceneData();
    EXPECT_FALSE(l.g->hasPortraits());
    EXPECT_FALSE(l.g->releaseRequested());
    EXPECT_EQ(l.source->frees, l.source->uploads);
    EXPECT_EQ(l.source->PicturesAlive(), 0);
    PartManager::ReleaseSceneData();  // nothing left to do
    EXPECT_FALSE(l.g->hasPortraits());
}

TEST(TeamSelectCharaGraphic, AReleaseDuringLoadingLetsTheDecodedPicturesGoAtOnceAndStopsTheLoader)
{
    // Team select ends while the loader is still on its way: the pictures it has decoded and no
    // texture has been made of go at once, and it decodes no portrait after the one it is on.
    Loader l;
    l.source->holdAt = 10;
    ASSERT_TRUE(l.g->StartThread());
    ASSERT_TRUE(l.source->WaitUntilHeld());
    ASSERT_EQ(l.source->PicturesAlive(), 11) << "the extra portrait and 0..9, waiting at 10";
    ASSERT_NE(l.g->GetTex(4), nullptr);  // one texture made: it stays until the release is made
    EXPECT_EQ(l.source->PicturesAlive(), 10);
    l.g->Release();
    EXPECT_EQ(l.source->PicturesAlive(), 0);
    EXPECT_EQ(l.source->frees, 0);
    l.source->Let();
    l.g->Join();
    EXPECT_TRUE(l.g->done());
    EXPECT_TRUE(l.source->PictureAlive(10)) << "the one it was on";
    EXPECT_EQ(l.source->PicturesAlive(), 1);
    {
        std::lock_guard<std::mutex> lock(l.source->m);
        EXPECT_EQ(l.source->pictures.count(11), 0u) << "nothing decoded after the stop";
    }
    PartManager::ReleaseSceneData();
    EXPECT_FALSE(l.g->hasPortraits());
    EXPECT_EQ(l.source->PicturesAlive(), 0);
    EXPECT_EQ(l.source->frees, 1);
}

TEST(TeamSelectCharaGraphic, AStartAfterADeferredReleaseHasPortraits)
{
    // The release is asked for while loading; the next visit starts the loader before (or after)
    // the loader has finished and before a frame has pumped. Either way its portraits arrive.
    for (const bool finished : {true, false}) {
        SCOPED_TRACE(finished ? "loader finished" : "loader still running");
        Loader l;
        l.source->holdAt = 10;
        ASSERT_TRUE(l.g->StartThread());
        ASSERT_TRUE(l.source->WaitUntilHeld());  // the loader has not yet stopped
        l.g->Release();
        ASSERT_TRUE(l.g->releaseRequested());
        if (finished) {
            l.source->Let();
            l.g->Join();
            EXPECT_TRUE(l.g->StartThread()) << "loads again";
        } else {
            EXPECT_FALSE(l.g->StartThread()) << "the load in progress goes on";
            EXPECT_FALSE(l.g->releaseRequested());
            l.source->Let();
        }
        l.g->Join();
        l.PumpAll();
        EXPECT_TRUE(l.g->hasPortraits());
        for (int i = 0; i < TeamSelectCharaGraphic::kPortraits; ++i) EXPECT_NE(l.g->GetTex(i), nullptr) << i;
        EXPECT_NE(l.g->GetExtraTex(0), nullptr);
        EXPECT_EQ(l.source->PicturesAlive(), 0);
    }
}

TEST(TeamSelectCharaGraphic, ADecodedPortraitIsFreedOnceItsTextureIsMade)
{
    Loader l;
    l.source->uploadFailsAt = 12;
    ASSERT_TRUE(l.g->StartThread());
    l.g->Join();
    EXPECT_EQ(l.source->PicturesAlive(), 46) << "decoded, no texture yet: kept for the game thread";
    l.g->Pump();
    EXPECT_EQ(l.source->PicturesAlive(), 46 - TeamSelectCharaGraphic::kUploadsPerPump);
    EXPECT_TRUE(l.source->PictureAlive(30));
    ASSERT_NE(l.g->GetTex(30), nullptr);
    EXPECT_FALSE(l.source->PictureAlive(30)) << "a texture made on demand frees its picture too";
    l.PumpAll();
    EXPECT_EQ(l.g->GetTex(12), nullptr);
    EXPECT_FALSE(l.source->PictureAlive(12)) << "a texture that could not be made frees its picture";
    EXPECT_EQ(l.source->PicturesAlive(), 0);
    EXPECT_NE(l.g->GetTex(44), nullptr);
}

TEST(TeamSelectCharaGraphic, APortraitThatCannotBeReadStaysEmpty)
{
    Loader l;
    l.source->failAt = 7;
    ASSERT_TRUE(l.g->StartThread());
    l.g->Join();
    l.PumpAll();
    EXPECT_EQ(l.g->GetTex(7), nullptr);
    EXPECT_NE(l.g->GetTex(6), nullptr);
    EXPECT_NE(l.g->GetTex(8), nullptr);
}

TEST(TeamSelectCharaGraphic, PortraitsSlideInThenOutWhenTheCursorMoves)
{
    Loader l;
    TeamSelectCharaGraphic* g = l.g;
    auto* a = new PortraitAnim;
    a->cell = 5;
    auto* b = new PortraitAnim;
    b->cell = 29;
    b->targetAlpha = 128;
    g->AddFlyIn(a);
    g->AddFlyIn(b);
    g->AddFlyIn(nullptr);
    ASSERT_EQ(g->flyIn().size(), 2u);
    g->UpdateFlyIn(5);
    EXPECT_NEAR(a->xOffset, 24.0f * std::cos(5.0f * 3.14159265f / 180.0f), 1e-4);
    for (int f = 1; f < 18; ++f) g->UpdateFlyIn(5);
    // Frame 18: both are fully in; b, away from the cursor, leaves only after its frame 18.
    EXPECT_EQ(g->flyIn().size(), 2u);
    EXPECT_TRUE(g->flyOut().empty());
    EXPECT_EQ(b->frame, 18);
    EXPECT_EQ(a->alpha, 255u);
    EXPECT_NEAR(a->xOffset, 0.0f, 1e-4);
    EXPECT_EQ(b->alpha, 128u);
    // b's cell is not under the cursor: it leaves once it has fully arrived.
    g->UpdateFlyIn(5);
    ASSERT_EQ(g->flyIn().size(), 1u);
    ASSERT_EQ(g->flyOut().size(), 1u);
    EXPECT_EQ(g->flyOut()[0].get(), b);
    EXPECT_EQ(b->frame, 0);
    g->UpdateFlyOut();
    EXPECT_NEAR(b->xOffset, -12.0f * std::sin(15.0f * 3.14159265f / 180.0f), 1e-4);
    for (int f = 1; f < 6; ++f) g->UpdateFlyOut();
    EXPECT_EQ(g->flyOut().size(), 1u);
    EXPECT_EQ(b->alpha, 0u);
    g->UpdateFlyOut();
    EXPECT_TRUE(g->flyOut().empty());
    a->leaving = 1;
    g->UpdateFlyIn(5);
    EXPECT_TRUE(g->flyIn().empty());
    g->ClearAnimations();
}

TEST(TeamSelectCharaGraphic, APortraitIsDrawnWholeAtItsPlaceInItsAlpha)
{
    ASSERT_TRUE(OffscreenDevice::Open());
    Loader l;
    TeamSelectCharaGraphic* g = l.g;
    // A 640 x 408 portrait: red, with a green first column and a blue last row.
    constexpr uint32_t kW = 640, kH = 408;
    std::vector<uint32_t> texels(kW * kH, 0xFFFF0000u);
    for (uint32_t y = 0; y < kH; ++y) texels[y * kW] = 0xFF00FF00u;
    for (uint32_t x = 0; x < kW; ++x) texels[(kH - 1) * kW + x] = 0xFF0000FFu;
    TexData tex;
    tex.texture = DeviceTexture::Create(kW, kH, texels.data());
    ASSERT_NE(tex.texture, nullptr);
    tex.width = kW;
    tex.height = kH;
    tex.InitRect(1);
    tex.SetRect(0, 0, kW, kH, 0);

    RenderClass* r = RenderClass::GetInstance();
    ScreenTarget::GetInstance()->Create(852, 480);
    ScreenTarget::GetInstance()->Begin();
    r->SetBlendMode(1);
    r->SetTexAddress(0, RenderClass::kAddressClamp);
    r->SetColorOp(0, RenderClass::kOpModulate);
    r->SetZWriteEnable(false);
    struct Case {
        float xOffset;
        uint32_t alpha;
        int left;  // 111 + x offset
    };
    for (const Case c : {Case{0.0f, 255, 111}, Case{10.0f, 255, 121}, Case{-12.0f, 128, 99}}) {
        SCOPED_TRACE(c.left);
        D3DDeviceData::GetInstance()->Clear(D3DDeviceData::kClearTarget | D3DDeviceData::kClearZBuffer, 0xFF000000, 1.0f);
        auto* node = new PortraitAnim;
        node->cell = 3;
        node->texture = &tex;
        node->xOffset = c.xOffset;
        node->alpha = c.alpha;
        g->AddFlyIn(node);
        g->DrawFlyIn();
        g->ClearAnimations();
        auto at = [&](int x, int y) { return r->ReadPixels(x, y, 1, 1).at(0) & 0xFFFFFFu; };
        const uint32_t a = c.alpha, red = a << 16, green = a << 8, blue = a;
        for (int y : {0, 200, 406}) {
            EXPECT_EQ(at(c.left - 1, y), 0u) << y;
            EXPECT_EQ(at(c.left, y), green) << y;
            EXPECT_EQ(at(c.left + 1, y), red) << y;
            EXPECT_EQ(at(c.left + 639, y), red) << y;
            EXPECT_EQ(at(c.left + 640, y), 0u) << y;
        }
        EXPECT_EQ(at(c.left + 300, 407), blue) << "the last row at y 407";
        EXPECT_EQ(at(c.left + 300, 408), 0u);
    }
    r->SetZWriteEnable(true);
    r->ResetRenderTarget();
}

TEST(TeamSelectCharaGraphic, TheNewestFlyInLiesOnTopAndTheFlyOutHeadOnTop)
{
    ASSERT_TRUE(OffscreenDevice::Open());
    Loader l;
    TeamSelectCharaGraphic* g = l.g;
    constexpr uint32_t kW = 640, kH = 408;
    const uint32_t colours[3] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
    TexData tex[3];
    for (int i = 0; i < 3; ++i) {
        std::vector<uint32_t> texels(kW * kH, colours[i]);
        tex[i].texture = DeviceTexture::Create(kW, kH, texels.data());
        ASSERT_NE(tex[i].texture, nullptr);
        tex[i].width = kW;
        tex[i].height = kH;
        tex[i].InitRect(1);
        tex[i].SetRect(0, 0, kW, kH, 0);
    }
    RenderClass* r = RenderClass::GetInstance();
    ScreenTarget::GetInstance()->Create(852, 480);
    ScreenTarget::GetInstance()->Begin();
    r->SetBlendMode(1);
    r->SetTexAddress(0, RenderClass::kAddressClamp);
    r->SetColorOp(0, RenderClass::kOpModulate);
    r->SetZWriteEnable(false);
    auto node = [&](int i) {
        auto* n = new PortraitAnim;
        n->cell = static_cast<int16_t>(i);
        n->texture = &tex[i];
        n->alpha = 255;
        return n;
    };
    auto at = [&](int x, int y) { return r->ReadPixels(x, y, 1, 1).at(0) & 0xFFFFFFu; };
    for (bool flyIn : {true, false}) {
        SCOPED_TRACE(flyIn ? "fly-in" : "fly-out");
        D3DDeviceData::GetInstance()->Clear(D3DDeviceData::kClearTarget | D3DDeviceData::kClearZBuffer, 0xFF000000, 1.0f);
        for (int i = 0; i < 3; ++i) flyIn ? g->AddFlyIn(node(i)) : g->AddFlyOut(node(i));
        flyIn ? g->DrawFlyIn() : g->DrawFlyOut();
        g->ClearAnimations();
        // The fly-in list is drawn head first (the last added on top), the fly-out list last first.
        EXPECT_EQ(at(300, 200), (flyIn ? colours[2] : colours[0]) & 0xFFFFFFu);
    }
    r->SetZWriteEnable(true);
    r->ResetRenderTarget();
}
