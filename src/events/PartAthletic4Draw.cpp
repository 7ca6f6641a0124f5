// The melee's draw order: stage layers and background, bodies in three passes, weapons, items,
// effects, banners, the display, badges, the results board, the pause menu and the fades.
#include "arms/ArmsList.h"
#include "arms/ItemList.h"
#include "chara/CharaManager.h"
#include "events/PartAthletic4.h"
#include "platform/RenderClass.h"
#include "scenes/PauseMenu.h"
#include "world/EffectManager.h"
#include "world/StageHolder.h"

// Draws the melee's frames for both the count-in and the main pass, with one flag choosing between
// them. DrawReady and DrawMain wrap the same two steps, the playfield and then the display,
// between BeginDraw and EndDraw. The playfield goes from the far stage layers to the near ones and
// turns depth writes on for solid things and off for shadows and effects. The display follows
// last, so it covers the field.
void PartAthletic4::DrawPlayfield(bool main)
{
    RenderClass* r = RenderClass::GetInstance();
    CharaManager* cm = CharaManager::GetInstance();
    ArmsList* arms = ArmsList::GetInstance();
    EffectManager* effects = EffectManager::GetInstance();
    r->SetBlendMode(1);
    r->SetZWriteEnable(true);
    DrawStage(2);
    StageHolder::GetInstance()->DrawBackground(cam[0], cam[1]);
    DrawStage(0);
    r->SetZWriteEnable(false);
    cm->DrawAll(cam, 1);
    arms->DrawShadow(cam);
    if (main) effects->DrawFrom(cam[0], cam[1]);
    r->SetZWriteEnable(true);
    arms->Draw(cam);
    if (main) ItemList::GetInstance()->Draw(cam);
    cm->DrawAll(cam, 0);
    if (!main) DrawBodyMarkers();
    // Follows the bodies and weapons, which were drawn with depth writes on, so the stage's side
    // columns are sorted against them by depth.
    DrawStage(1);
    r->SetZWriteEnable(false);
    if (!main) {
        effects->Draw(cam[0], cam[1]);
        DrawCountInBanner(bannerCounter);
        cm->DrawAll(cam, 2);
    } else {
        cm->DrawAll(cam, 2);
        arms->DrawFront(cam);
        ItemList::GetInstance()->DrawShadow(cam);
        effects->Draw(cam[0], cam[1]);
        if (bannerCounter < 60) DrawStartBanner(bannerCounter);
    }
}

void PartAthletic4::DrawDisplay(bool main)
{
    DrawBackground();
    DrawPanels();
    DrawScores(!main || endCounter < kSettleFrame);
    DrawPanelState();
    DrawPanelParts();
    if (main) {
        for (int i = 0; i < 4; ++i) {
            const CharaStatus& s = HudStatus(i);
            // An inactive body without a placement has no badge yet; MainPass gives it one in its
            // next pass. Placement 4 maps to badge 0 and placement 1 to badge 3.
            if (s.active == 0 && s.placement != 0) DrawBadge(i, 4 - s.placement);
        }
        DrawResultBoard(static_cast<int32_t>(endCounter) - kConfirmFrame);
        if (pauseMenu && pauseMenu->open) pauseMenu->Draw(false);
    }
    // The bodies' displays go away at the settle frame, together with the score changes above.
    if (!main || endCounter < kSettleFrame)
        for (int i = 0; i < 4; ++i) CharaManager::GetInstance()->DrawHud(cam, i);
    DrawTimeLimit(timeLeft);
    static constexpr float kNameX[4] = {91, 274, 577, 760};
    for (int i = 0; i < 4; ++i) DrawMemberNames(i, kNameX[i], 4);
}

void PartAthletic4::DrawReady()
{
    BeginDraw();
    DrawPlayfield(false);
    DrawDisplay(false);
    // Fades a white flash out over the first 31 frames: 247, 239 and so on down to 7.
    DrawWhite(255 - 8 * static_cast<int>(bannerCounter));
    EndDraw();
}

void PartAthletic4::DrawMain()
{
    BeginDraw();
    DrawPlayfield(true);
    DrawDisplay(true);
    // Comes after the display, so the closing white covers the scores and names as well.
    DrawFade();
    EndDraw();
}
