// The screen target over a framebuffer with its own depth buffer, and the letter-/pillar-box copy.
#include "platform/ScreenTarget.h"

#include "platform/D3DDeviceData.h"
#include "platform/DeviceTexture.h"
#include "platform/DisplayModeData.h"
#include "platform/ErrorReport.h"
#include "platform/GameSetting.h"
#include "platform/RenderClass.h"
#include "platform/TexData.h"

// Keeps an off-screen picture to draw the scene into and copies it onto the back buffer, scaled
// between black bars in full screen. Begin redirects drawing into the target and End switches back
// and copies. Device objects are touched on the drawing thread only: Create and Release called
// elsewhere just leave request flags, which Service carries out at the next Begin, End or Create
// on that thread. Service also replaces a target whose device context has changed, so it runs
// before target_ is used.
ScreenTarget::Letterbox ScreenTarget::ComputeLetterbox(int32_t W, int32_t H, uint32_t tw, uint32_t th)
{
    Letterbox lb;
    // Single precision throughout, as the copy has always been computed.
    const float sx = static_cast<float>(W) * (1.0f / 852.0f);
    const float sy = static_cast<float>(H) * (1.0f / 480.0f);
    const float w = static_cast<float>(tw), h = static_cast<float>(th);
    // The smaller factor fits the whole 852 x 480 picture and leaves bars along the other axis.
    // For 1920 x 1080, sy = 2.25 is below sx = 2.2535: the picture is 1917 wide, 3 pixels are left
    // over, and x0 is 1.5 cut to 1.
    if (sy < sx) {
        lb.scale = sy;
        float a = 852.0f * lb.scale;
        float b = static_cast<float>(W) - a;
        lb.x0 = static_cast<int32_t>(b / 2.0f);
    } else {
        lb.scale = sx;
        float a = 480.0f * lb.scale;
        float b = static_cast<float>(H) - a;
        lb.y0 = static_cast<int32_t>(b / 2.0f);
    }
    const float fx0 = static_cast<float>(lb.x0), fy0 = static_cast<float>(lb.y0);
    // An offset cut to 0 gives no bars. Each bar is x, y, width, height and reaches one pixel into
    // the picture, so no gap shows at a fractional edge. The second is one wider still, to make up
    // for the half pixel cut from x0: at 1920 wide the bars span 0 to 2 and 1917 to 1920.
    if (lb.x0 != 0) {
        float right = w * lb.scale;
        right = fx0 + right;
        lb.bars[lb.barCount][0] = 0.0f;
        lb.bars[lb.barCount][1] = 0.0f;
        lb.bars[lb.barCount][2] = fx0 + 1.0f;
        lb.bars[lb.barCount][3] = static_cast<float>(H);
        ++lb.barCount;
        lb.bars[lb.barCount][0] = right - 1.0f;
        lb.bars[lb.barCount][1] = 0.0f;
        lb.bars[lb.barCount][2] = fx0 + 2.0f;
        lb.bars[lb.barCount][3] = static_cast<float>(H);
        ++lb.barCount;
    }
    // The same for bars above and below. Only one of the two blocks can run, as the branch above
    // sets just one offset.
    if (lb.y0 != 0) {
        float bottom = h * lb.scale;
        bottom = fy0 + bottom;
        lb.bars[lb.barCount][0] = 0.0f;
        lb.bars[lb.barCount][1] = 0.0f;
        lb.bars[lb.barCount][2] = static_cast<float>(W);
        lb.bars[lb.barCount][3] = fy0 + 1.0f;
        ++lb.barCount;
        lb.bars[lb.barCount][0] = 0.0f;
        lb.bars[lb.barCount][1] = bottom - 1.0f;
        lb.bars[lb.barCount][2] = static_cast<float>(W);
        lb.bars[lb.barCount][3] = fy0 + 2.0f;
        ++lb.barCount;
    }
    return lb;
}

void ScreenTarget::Create(uint32_t width, uint32_t height)
{
    wantWidth_ = width;
    wantHeight_ = height;
    if (!D3DDeviceData::GetInstance()->IsDrawingThread()) {
        // created_ is raised before the target exists, so the request counts as done for whoever
        // asks; Make puts it back to 0 if it fails.
        createWanted_ = true;
        created_ = 1;
        return;
    }
    // Carries out a release still waiting from another thread first, so the old target is gone and
    // the new size takes effect.
    Service();
    if (!target_) Make();
}

void ScreenTarget::Release(bool keep)
{
    if (D3DDeviceData::GetInstance()->IsDrawingThread()) {
        // Drops a creation still waiting, which would otherwise bring the target back at the next
        // Service.
        createWanted_ = false;
        releaseWanted_ = false;
        Free();
    } else {
        createWanted_ = false;
        releaseWanted_ = true;
    }
    // With keep, created_ stays as it was although the target itself goes.
    if (!keep) created_ = 0;
}

void ScreenTarget::Service()
{
    if (target_ && context_ != D3DDeviceData::GetInstance()->context()) {
        // Made on a device that is gone: its objects went with it; make the target again.
        surface_ = RenderSurface{};
        if (target_->texture) target_->texture->Forget();
        delete target_;
        target_ = nullptr;
        // Made again only while created_ is set, so a target given up in the meantime stays gone.
        if (created_.load()) createWanted_ = true;
    }
    // Release comes before creation: when another thread asked for both, the old target is freed
    // and a new one made, where the reverse order would free the new one. exchange takes each
    // request once.
    if (releaseWanted_.exchange(false)) Free();
    if (createWanted_.exchange(false) && !target_) Make();
}

void ScreenTarget::Make()
{
    TexData* tex = new TexData();
    if (!RenderClass::GetInstance()->CreateTex(wantWidth_, wantHeight_, &tex->texture, RenderClass::kUsageRenderTarget)) {
        delete tex;
        created_ = 0;
        return;
    }
    // One cell over the whole texture; End draws the target as cell 0.
    tex->InitRect(1);
    tex->GetSize();
    tex->SetRect(0, 0, static_cast<float>(wantWidth_), static_cast<float>(wantHeight_), 0);
    if (!RenderClass::GetInstance()->CreateRenderSurface(tex->texture, surface_)) {
        ErrorReport::Show(u"テクスチャ作成失敗");
        delete tex;
        created_ = 0;
        return;
    }
    // Stored only once texture and framebuffer both exist, so a non-null target_ means surface_
    // can be drawn into. The context is noted for Service to compare.
    target_ = tex;
    context_ = D3DDeviceData::GetInstance()->context();
    created_ = 1;
}

void ScreenTarget::Free()
{
    // The framebuffer goes before the texture it draws into.
    RenderClass::GetInstance()->ReleaseRenderSurface(surface_);
    delete target_;
    target_ = nullptr;
}

void ScreenTarget::Begin()
{
    Service();
    // Without a target, drawing carries on into the current one, and End copies nothing.
    if (!target_) return;
    RenderClass::GetInstance()->SetRenderTarget(0, &surface_);
}

void ScreenTarget::End(int32_t)
{
    Service();
    if (!target_) return;
    RenderClass* render = RenderClass::GetInstance();
    // Comes before the copy, since CopyWhole works only with the back buffer current.
    render->ResetRenderTarget();
    const bool fullScreen = GameSetting::GetInstance()->fullScreen() == 1;
    // In a window the copy is 1:1; where it would write every texel unchanged, the texels are
    // copied as they are. The states end as after the drawn copy.
    if (!fullScreen && render->CopyWhole(surface_)) {
        render->SetTexFilter(0, RenderClass::kFilterPoint);
        return;
    }
    SpriteDesc desc = SpriteDesc::FromCell(*target_, 0);
    Transform2D transform;
    transform.Init();
    float x0 = 0.0f, y0 = 0.0f;
    DisplayModeData* modes = DisplayModeData::GetInstance();
    if (fullScreen) {
        D3DDeviceData* dev = D3DDeviceData::GetInstance();
        // Until the display mode is known, the back buffer's own size stands in for the
        // full-screen size.
        const bool known = modes->known();
        const int32_t W = known ? modes->fullScreenWidth.load() : dev->backBufferWidth();
        const int32_t H = known ? modes->fullScreenHeight.load() : dev->backBufferHeight();
        Letterbox lb = ComputeLetterbox(W, H, target_->width, target_->height);
        transform.scaleX = transform.scaleY = lb.scale;
        x0 = static_cast<float>(lb.x0);
        y0 = static_cast<float>(lb.y0);
        render->SetTexFilter(0, RenderClass::kFilterLinear);
        // The bars are drawn before the picture, which then lies over the pixel they reach into
        // it.
        for (int i = 0; i < lb.barCount; ++i)
            render->DrawRect(lb.bars[i][0], lb.bars[i][1], lb.bars[i][2], lb.bars[i][3], 0xFF000000, 1000.0f);
        render->SetTexFilter(0, RenderClass::kFilterPoint);
    }
    // At 1:1 every sample falls on a texel's centre, where point sampling reads what the linear
    // filter gives.
    const bool oneToOne = !fullScreen && render->viewMatchesTarget() && render->targetWidth() == target_->width &&
                          render->targetHeight() == target_->height;
    render->SetTexFilter(0, oneToOne ? RenderClass::kFilterPoint : RenderClass::kFilterLinear);
    // Every draw onto the back buffer (the bars and the copy) lies at the nearest depth, where
    // the depth test always passes: the copy takes no depth work.
    render->SetDepthTest(false);
    render->DrawSprite(&desc, target_->texture, x0, y0, 1000.0f, &transform, 0);
    // These states last beyond the draw, so the depth test and point filter are put back for
    // whatever is drawn next.
    render->SetDepthTest(true);
    render->SetTexFilter(0, RenderClass::kFilterPoint);
}
