// The Tinkon event's frame: stage, lanes, bodies, weapons, items and effects with their depth writes,
// then the heads-up display, the badges, the results board, the time and the flash or fade.
#include "events/PartAthletic3.h"

#include "arms/ArmsList.h"
#include "arms/ItemList.h"
#include "chara/CharaManager.h"
#include "platform/RenderClass.h"
#include "scenes/PauseMenu.h"
#include "world/EffectManager.h"
#include "world/StageHolder.h"

namespace {

// Builds each picture of the Tinkon event in layers. DrawReady and DrawMain open the frame with
// BeginDraw, let DrawField lay down the stage and the lanes, and then draw bodies, weapons and
// effects before the display goes on top. Depth writes are switched on just around the weapons,
// the items and the main body pass, so the order of the calls matters as much as the calls
// themselves. EndDraw closes and presents the frame.
constexpr float kNameX[4] = {91.0f, 274.0f, 577.0f, 760.0f};
constexpr float kNameY = 4.0f;
constexpr int kStageFront = 1, kStageLastStretch = 2;
constexpr int kNoPlayBadge = 4;

}  // namespace

// Leaves depth writes off on return. Both callers go straight on to the first body pass and the
// weapon shadows, and switch the writes on again themselves.
void PartAthletic3::DrawField(bool main)
{
    RenderClass* r = RenderClass::GetInstance();
    StageHolder* stage = StageHolder::GetInstance();
    stage->DrawBackground(cam[0], cam[1]);
    if (main && hurryAlpha != 0) stage->DrawLayer(cam[0], cam[1], kStageLastStretch, 0.0f, 0.0f, hurryAlpha);
    DrawLanes();
    stage->DrawLayer(cam[0], cam[1], kStageFront, 0.0f, 0.0f, 255);
    r->SetZWriteEnable(false);
}

void PartAthletic3::DrawHudParts(bool showChanges)
{
    DrawBackground();
    DrawPanels();
    DrawScores(showChanges);
    DrawPanelState();
    DrawPanelParts();
}

void PartAthletic3::DrawReady()
{
    RenderClass* r = RenderClass::GetInstance();
    CharaManager* cm = CharaManager::GetInstance();
    ArmsList* arms = ArmsList::GetInstance();
    EffectManager* effects = EffectManager::GetInstance();
    const int f = bannerCounter;
    BeginDraw();
    DrawField(false);
    cm->DrawAll(cam, 1);
    arms->DrawShadow(cam);
    r->SetZWriteEnable(true);
    arms->Draw(cam);
    cm->DrawAll(cam, 0);
    DrawBodyMarkers();
    r->SetZWriteEnable(false);
    effects->Draw(cam[0], cam[1]);
    if (f >= 60) DrawCountInBanner(f);
    cm->DrawAll(cam, 2);
    DrawHudParts(true);
    for (int i = 0; i < 4; ++i) cm->DrawHud(cam, i);
    DrawTimeLimit(timeLeft);
    for (int seat = 0; seat < 4; ++seat) DrawMemberNames(seat, kNameX[seat], kNameY);
    // The alpha falls by 8 a frame: 247 at frame 1, 7 at frame 31 and -1 at frame 32, from where
    // DrawWhite draws nothing.
    DrawWhite(255 - 8 * f);  // the flash that opens the count-in
    EndDraw();
}

void PartAthletic3::DrawMain()
{
    RenderClass* r = RenderClass::GetInstance();
    CharaManager* cm = CharaManager::GetInstance();
    ArmsList* arms = ArmsList::GetInstance();
    ItemList* items = ItemList::GetInstance();
    EffectManager* effects = EffectManager::GetInstance();
    // False from the settle frame on, which hides the bodies' own displays and the score changes
    // while the results are shown.
    const bool playing = endCounter < kSettleFrame;
    BeginDraw();
    DrawField(true);
    cm->DrawAll(cam, 1);
    arms->DrawShadow(cam);
    effects->DrawFrom(cam[0], cam[1]);
    r->SetZWriteEnable(true);
    arms->Draw(cam);
    items->Draw(cam);
    cm->DrawAll(cam, 0);
    r->SetZWriteEnable(false);
    cm->DrawAll(cam, 2);
    arms->DrawFront(cam);
    items->DrawShadow(cam);
    effects->Draw(cam[0], cam[1]);
    if (bannerCounter < 60) DrawStartBanner(bannerCounter);
    DrawHudParts(playing);
    for (int seat = 0; seat < 4; ++seat) {
        const CharaStatus& s = HudStatus(seat);
        // Placement 4 takes badge 0 and placement 1 badge 3. A destroyed target is tested first,
        // so a placed body keeps its placement badge even when it is no longer active.
        if (s.out != 0 && s.placement >= 1 && s.placement <= 4)
            DrawBadge(seat, 4 - s.placement);
        else if (s.active == 0)
            DrawBadge(seat, kNoPlayBadge);
    }
    if (playing)
        for (int i = 0; i < 4; ++i) cm->DrawHud(cam, i);
    // The argument is negative until endCounter reaches kConfirmFrame, and counts up from 0 after
    // that.
    DrawResultBoard(static_cast<int32_t>(endCounter) - kConfirmFrame);
    if (pauseMenu && pauseMenu->open != 0) pauseMenu->Draw(false);
    DrawTimeLimit(timeLeft);
    for (int seat = 0; seat < 4; ++seat) DrawMemberNames(seat, kNameX[seat], kNameY);
    DrawFade();
    EndDraw();
}
