// The team-select portraits: read in the background while the title or a lobby runs, turned into
// textures on the game thread, and the fly-in and fly-out animations team select drives.
#include "scenes/TeamSelectCharaGraphic.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <system_error>

#include "platform/ErrorReport.h"
#include "platform/RenderClass.h"
#include "platform/SpriteDesc.h"
#include "platform/TexData.h"

namespace {
void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
constexpr float kDegree = 3.14159265f / 180.0f;
}  // namespace

TeamSelectCharaGraphic::TeamSelectCharaGraphic() = default;

void TeamSelectCharaGraphic::SetSource(std::shared_ptr<PortraitSource> source) { source_ = std::move(source); }

bool TeamSelectCharaGraphic::StartThread()
{
    if (started_) {
        // Portraits kept from an earlier visit are used again.
        if (!releaseRequested_) return false;
        // A release asked for during loading: while the loader has not yet stopped, the portraits
        // are wanted again after all and it goes on (decoding again those already let go); once it
        // has stopped the release is made now, and everything loads anew.
        uint8_t asked = kStopAsked;
        if (run_.compare_exchange_strong(asked, kRunning)) {
            releaseRequested_ = false;
            return false;
        }
        ReleaseNow();
    }
    Join();
    for (Slot& s : slots_) {
        s.state.store(kEmpty);
        s.picture.reset();
        s.texture.reset();
        s.loaded = false;
    }
    done_.store(false);
    run_.store(kRunning);
    releaseRequested_ = false;
    try {
        thread_ = std::thread(&TeamSelectCharaGraphic::LoadThread, this, source_);
    } catch (const std::system_error&) {
        ErrorReport::Show(u"ＴＳＣＧスレッド作成失敗。");
        return false;
    }
    started_ = true;
    return true;
}

void TeamSelectCharaGraphic::LoadThread(std::shared_ptr<PortraitSource> source)
{
    auto load = [&](int index) {
        Slot& s = slots_[index];
        s.picture = source ? source->Decode(index) : nullptr;
        s.state.store(s.picture ? kDecoded : kFailed);
        Pause(10);
    };
    // The extra portrait first, then the roster's; a release during loading stops the loader before
    // its next portrait, unless the portraits are wanted again first. Those let go meanwhile are
    // empty again and load on the next round.
    auto stopping = [this] {
        uint8_t asked = kStopAsked;
        return run_.compare_exchange_strong(asked, kStopped) || run_.load() == kStopped;
    };
    Pause(10);
    for (bool again = true; again;) {
        again = false;
        for (int k = 0; k <= kPortraits; ++k) {
            if (stopping()) {
                done_.store(true);
                return;
            }
            const int index = k == 0 ? kExtraIndex : k - 1;
            if (slots_[index].state.load() != kEmpty) continue;
            load(index);
            again = true;
        }
    }
    done_.store(true);
}

void TeamSelectCharaGraphic::Pump()
{
    if (!started_) return;
    if (releaseRequested_) {
        if (done_.load()) ReleaseNow();
        return;
    }
    int made = 0;
    for (int i = 0; i <= kPortraits && made < kUploadsPerPump; ++i) {
        Slot& s = slots_[i];
        if (s.loaded) continue;
        uint8_t state = s.state.load();
        if (state == kFailed) {
            s.loaded = true;
        } else if (state == kDecoded) {
            MakeTexture(i);
            ++made;
        }
    }
}

bool TeamSelectCharaGraphic::MakeTexture(int index)
{
    Slot& s = slots_[index];
    if (source_ && s.picture) s.texture = source_->Upload(index, s.picture);
    s.picture.reset();
    s.loaded = true;
    return s.texture != nullptr;
}

TexData* TeamSelectCharaGraphic::GetTex(int i)
{
    if (!started_ || releaseRequested_ || i < 0 || i >= kPortraits) return nullptr;
    Slot& s = slots_[i];
    if (!s.loaded && s.state.load() == kDecoded) MakeTexture(i);
    return s.loaded ? s.texture.get() : nullptr;
}

TexData* TeamSelectCharaGraphic::GetExtraTex(int i)
{
    if (!started_ || releaseRequested_ || i != 0) return nullptr;
    Slot& s = slots_[kExtraIndex];
    if (!s.loaded && s.state.load() == kDecoded) MakeTexture(kExtraIndex);
    return s.loaded ? s.texture.get() : nullptr;
}

void TeamSelectCharaGraphic::Release()
{
    if (!started_) return;
    if (!done_.load()) {
        releaseRequested_ = true;
        DropWhileLoading();
        return;
    }
    ReleaseNow();
}

void TeamSelectCharaGraphic::DropWhileLoading()
{
    // No more portraits are wanted: the loader stops before its next one, and the pictures it has
    // finished go now rather than when it ends. The loader does not touch a decoded slot; the
    // slot is marked empty only after its picture is gone.
    run_.store(kStopAsked);
    for (Slot& s : slots_) {
        if (s.state.load() != kDecoded || s.loaded) continue;
        s.picture.reset();
        s.state.store(kEmpty);
    }
}

void TeamSelectCharaGraphic::FinishDeferredRelease()
{
    if (started_ && releaseRequested_ && done_.load()) ReleaseNow();
}

void TeamSelectCharaGraphic::ReleaseNow()
{
    Join();
    ClearAnimations();
    for (Slot& s : slots_) {
        s.texture.reset();
        s.picture.reset();
        s.loaded = false;
        s.state.store(kEmpty);
    }
    started_ = false;
    releaseRequested_ = false;
}

void TeamSelectCharaGraphic::Join()
{
    if (thread_.joinable()) thread_.join();
}

void TeamSelectCharaGraphic::AddFlyIn(PortraitAnim* node)
{
    if (node) flyIn_.emplace_back(node);
}

void TeamSelectCharaGraphic::AddFlyOut(PortraitAnim* node)
{
    if (node) flyOut_.emplace_back(node);
}

void TeamSelectCharaGraphic::UpdateFlyIn(int cursorCell)
{
    for (size_t i = 0; i < flyIn_.size();) {
        PortraitAnim& n = *flyIn_[i];
        n.frame = static_cast<int16_t>(std::min(n.frame + 1, 100));
        float a = static_cast<float>(std::min(5 * n.frame, 90)) * kDegree;
        float c = std::cos(a);
        n.xOffset = 24.0f * c;
        n.alpha = std::min(static_cast<uint32_t>((1.0f - c) * static_cast<float>(n.targetAlpha)), n.targetAlpha);
        if ((n.cell != cursorCell || n.leaving) && n.frame > 18) {
            n.frame = 0;
            flyOut_.push_back(std::move(flyIn_[i]));
            flyIn_.erase(flyIn_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

void TeamSelectCharaGraphic::UpdateFlyOut()
{
    for (size_t i = 0; i < flyOut_.size();) {
        PortraitAnim& n = *flyOut_[i];
        n.frame = static_cast<int16_t>(std::min(n.frame + 1, 100));
        float a = static_cast<float>(std::min(15 * n.frame, 90)) * kDegree;
        float s = std::sin(a);
        n.xOffset = -12.0f * s;
        n.alpha = static_cast<uint32_t>(std::max(0.0f, (1.0f - s) * static_cast<float>(n.targetAlpha)));
        if (n.frame > 6)
            flyOut_.erase(flyOut_.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
}

void TeamSelectCharaGraphic::ClearAnimations()
{
    flyIn_.clear();
    flyOut_.clear();
}

void TeamSelectCharaGraphic::DrawNode(const PortraitAnim& node)
{
    if (!node.texture || !node.texture->texture) return;
    RenderClass* r = RenderClass::GetInstance();
    r->SetTexFilter(0, RenderClass::kFilterLinear);
    SpriteDesc d = SpriteDesc::FromCell(*node.texture, 0, (std::min(node.alpha, 255u) << 24) | 0xFFFFFFu);
    r->DrawSprite(&d, node.texture->texture, 111.0f + node.xOffset, node.y, 0.0f, nullptr, 0);
    r->SetTexFilter(0, RenderClass::kFilterPoint);
}

void TeamSelectCharaGraphic::DrawFlyOut()
{
    for (auto it = flyOut_.rbegin(); it != flyOut_.rend(); ++it) DrawNode(**it);
}

void TeamSelectCharaGraphic::DrawFlyIn()
{
    for (const auto& node : flyIn_) DrawNode(*node);
}
