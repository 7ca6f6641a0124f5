// The small modal menu of the events and the select scenes: continue or quit, quit confirmed.
#include "scenes/PauseMenu.h"


#include "platform/GameSetting.h"
#include "platform/PadBits.h"
#include "platform/RenderClass.h"
#include "platform/SoundManager.h"
#include "platform/SpriteDesc.h"
#include "platform/TexData.h"

namespace {

// Equals half the 852-wide dimming rectangle in Draw, so a 310-wide cell centred here spans 271 to
// 581.
constexpr float kCentreX = 426.0f;
constexpr float kDepth = 1000.0f;

// Source rectangle of one cell, in pixels of the menu picture.
struct CellRect {
    float x, y, w, h;
};
// The title, the window, a line, six words (continue, quit, the two answers, continue and quit
// highlighted, the question) and the confirmation highlight.
constexpr CellRect kCells[PauseMenu::kCellCount] = {
    {1, 1, 310, 58},    {0, 221, 640, 56},  {0, 281, 640, 22},  {1, 141, 310, 18}, {1, 161, 310, 18},
    {1, 201, 310, 18},  {1, 61, 310, 18},   {1, 81, 310, 18},   {1, 101, 310, 18}, {1, 121, 155, 18},
};
// Indices into kCells, so both lists must keep the same order.
enum Cell { kTitle = 0, kWindow = 1, kLine = 2, kContinue = 3, kQuit = 4, kAnswers = 5, kContinueLit = 6,
            kQuitLit = 7, kQuestion = 8, kHighlight = 9 };

}  // namespace

PauseMenu::PauseMenu() = default;

PauseMenu::~PauseMenu() = default;

// A failed open skips GetSize and makes the result false, but the cell rectangles are set either
// way.
bool PauseMenu::InitTexture()
{
    picture_ = std::make_unique<TexData>();
    bool ok = RenderClass::GetInstance()->TexPackOpen(u"data\\image.npf", u"pausemenu.bmp", &picture_->texture, 0, 0, 0) &&
              picture_->GetSize();
    picture_->InitRect(kCellCount);
    for (uint32_t i = 0; i < kCellCount; ++i) picture_->SetRect(kCells[i].x, kCells[i].y, kCells[i].w, kCells[i].h, i);
    return ok;
}

// Gathers the pad bits of all four seats for Step and passes on its result, which is true only
// when quitting is confirmed. While locked, the pads are not read.
bool PauseMenu::Update()
{
    if (lock == kLocked) return false;
    KeyConfigRecord* seats = GameSetting::GetInstance()->GetPlayerKeys();
    uint16_t bits[4];
    for (int i = 0; i < 4; ++i) bits[i] = GetPadBits(&seats[i]);
    return Step(bits);
}

// Also records the slot in sounds_, which Step clears on entry, so the record covers a single
// step.
void PauseMenu::Play(int slot)
{
    sounds_.Play(slot);
    SoundManager::GetInstance()->PlaySE(slot, 0);
}

// Runs one frame of the menu from the seats' button bits. Down, button 1, right, button 1 makes
// the last press return true; without the right press it only goes back to the two choices.
bool PauseMenu::Step(const uint16_t bits[4])
{
    sounds_.Clear();
    if (lock == kLocked) return false;
    // True only on the frame a button goes down, so holding it does not repeat the action.
    auto edge = [&](int seat, uint16_t bit) {
        return (bits[seat] & bit) != 0 && (prevBits[static_cast<size_t>(seat)] & bit) == 0;
    };
    // If seats 1 and 3 press pause together on a closed menu, seat 1 opens it and becomes owner,
    // and seat 3 is then skipped.
    for (int i = 0; i < 4; ++i) {
        if (!edge(i, menu::kPause)) continue;
        if (open && ownerSeat != i) continue;  // only the owner closes it
        confirmCursor = 0;
        confirming = 0;
        ownerSeat = static_cast<uint16_t>(i);
        open = open ? 0 : 1;
        cursor = 0;
        Play(menu::kSeDecide);
    }
    if (open) {
        const int s = ownerSeat;
        if (confirming) {
            if (edge(s, menu::kLeft)) {
                confirmCursor = 0;
                Play(menu::kSeMove);
            }
            if (edge(s, menu::kRight)) {
                confirmCursor = 1;
                Play(menu::kSeMove);
            }
        } else {
            if (edge(s, menu::kUp)) {
                cursor = 0;
                Play(menu::kSeMove);
            }
            if (edge(s, menu::kDown)) {
                cursor = 1;
                Play(menu::kSeMove);
            }
        }
        // Backs out one level: from the question to the choices, where cursor still marks quit, or
        // from the choices to the game.
        if (edge(s, menu::kButton2)) {
            if (confirming)
                confirming = 0;
            else
                open = 0;
            Play(menu::kSeCancel);
        }
        if (edge(s, menu::kButton1)) {
            Play(menu::kSeDecide);
            if (confirming) {
                if (confirmCursor == 1) {
                    // This early return must store the bits as well, or the button still held
                    // would count as a new press on the next call. The menu stays open and
                    // confirming.
                    for (int i = 0; i < 4; ++i) prevBits[static_cast<size_t>(i)] = bits[i];
                    return true;
                }
                confirming = 0;
            } else if (cursor == 1) {
                confirming = 1;
                // Starts on the answer that does not quit, so a second press of button 1 alone
                // cannot end the game.
                confirmCursor = 0;
            } else {
                open = 0;
            }
        }
    }
    for (int i = 0; i < 4; ++i) prevBits[static_cast<size_t>(i)] = bits[i];
    return false;
}

// Centres the cell on x; sourceShift moves the source rectangle sideways in the picture. Draws
// nothing if the picture was not loaded.
void PauseMenu::DrawCell(int cell, float x, float y, float sourceShift) const
{
    if (!picture_ || !picture_->texture) return;
    SpriteDesc d = SpriteDesc::FromCell(*picture_, static_cast<uint32_t>(cell));
    d.x += sourceShift;
    RenderClass::GetInstance()->DrawSprite(&d, picture_->texture, x, y, kDepth, nullptr, RenderClass::kCentreX);
}

// Does not test open, so the caller decides when the menu shows. Everything shares kDepth and is
// issued from back to front, with the lit words over the plain ones.
void PauseMenu::Draw(bool fullScreen) const
{
    const float y0 = fullScreen ? 36.0f : 0.0f;
    const float height = fullScreen ? 480.0f : 408.0f;
    RenderClass* r = RenderClass::GetInstance();
    r->DrawRect(0, 0, 852, height, 0x80000000, kDepth);
    DrawCell(kWindow, kCentreX, y0 + 165);
    DrawCell(kLine, kCentreX, y0 + 230);
    DrawCell(kLine, kCentreX, y0 + 255);
    DrawCell(kTitle, kCentreX, y0 + 165);
    if (!confirming) {
        DrawCell(kContinue, kCentreX, y0 + 230);
        DrawCell(kQuit, kCentreX, y0 + 255);
        if (cursor == 0)
            DrawCell(kContinueLit, kCentreX, y0 + 230);
        else
            DrawCell(kQuitLit, kCentreX, y0 + 255);
    } else {
        DrawCell(kQuestion, kCentreX, y0 + 230);
        DrawCell(kAnswers, kCentreX, y0 + 255);
        // Drawn from its left edge: the left or right half of the answers' line.
        if (picture_ && picture_->texture) {
            SpriteDesc d = SpriteDesc::FromCell(*picture_, kHighlight);
            d.x += 155.0f * static_cast<float>(confirmCursor);
            // 271 is the left edge of the centred 310-wide answers line. With confirmCursor 1,
            // source and screen both move by 155, so the right half is drawn from x = 426.
            r->DrawSprite(&d, picture_->texture, 271.0f + 155.0f * static_cast<float>(confirmCursor), y0 + 255,
                          kDepth, nullptr, 0);
        }
    }
}
