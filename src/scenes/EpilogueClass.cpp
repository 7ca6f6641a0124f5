// The epilogue (scene 14): loading, the frame and its drawing.
#include "scenes/EpilogueClass.h"

#include <string>

#include "frame/FrameTimer.h"
#include "frame/GameClock.h"
#include "platform/DInputData.h"
#include "platform/GameSetting.h"
#include "platform/PadBits.h"
#include "platform/StreamSData.h"
#include "platform/TexData.h"
#include "scenes/ResultsArt.h"
#include "scenes/SceneSprites.h"

using namespace scene_draw;

EpilogueClass::EpilogueClass() : pictures_(std::make_unique<TexData[]>(kSlots)) {}

// Defined here because deleting the TexData array needs the complete type, which the header only
// forward declares.
EpilogueClass::~EpilogueClass() { FreeMusic(music_); }

int EpilogueClass::Run()
{
    // Loading fills one whole call and Main runs from the next; 0 keeps the scene going.
    switch (subState) {
    case kLoad: Load(); return 0;
    case kMain: return Main();
    default: return 0;
    }
}

void EpilogueClass::Load()
{
    // Listed in slot order: the text strip takes slot 4, so ED5 to ED7 land in slots 5 to 7, as
    // SlotOf expects.
    static constexpr const char16_t* kNames[kSlots] = {u"ED1.bmp", u"ED2.bmp", u"ED3.bmp", u"ED4.bmp",
                                                       u"edparts.bmp", u"ED5.bmp", u"ED6.bmp", u"ED7.bmp"};
    for (int i = 0; i < kSlots; ++i) {
        if (i == kStripSlot) {
            LoadPicture(pictures_[i], kImage01Pack, kNames[i], 0xFFFF00FF);
            // Cells 0 to 74 are the text lines and cell 75 the end caption; Draw uses these
            // numbers.
            pictures_[i].InitRect(EpilogueFlow::kLines + 1);
            for (int k = 0; k < EpilogueFlow::kLines; ++k) {
                results_art::Cell c = results_art::EpilogueLine(k);
                pictures_[i].SetRect(c.x, c.y, c.w, c.h, static_cast<uint32_t>(k));
            }
            const results_art::Cell& c = results_art::kEpilogueCaption;
            pictures_[i].SetRect(c.x, c.y, c.w, c.h, EpilogueFlow::kLines);
            continue;
        }
        bool keyed = i != 2 && i != 3;  // ED3 and ED4 are drawn whole
        LoadPicture(pictures_[i], kImagePack, kNames[i], keyed ? 0xFF000000 : 0);
        SetCells(pictures_[i], {{0, 0, 852, 480}});
    }
    GameClock::SleepMs(50);
    musicSetting_ = GameSetting::GetInstance()->option.musicVolume;
    music_ = OpenMusic(u"ed_eplo.wav", 27096, musicSetting_);
    GameClock::SleepMs(200);
    subState = kMain;
}

int EpilogueClass::Main()
{
    // A call the timer turns down steps nothing, so the flow's counters move only on timed frames.
    if (!FrameTimer::GetInstance()->Wait()) return 0;
    DInputData* input = DInputData::GetInstance();
    input->Poll();
    uint8_t keys[256] = {};
    input->GetKeyState(keys);
    if (keys[1]) return 2;
    KeyConfigRecord* seats = GameSetting::GetInstance()->GetPlayerKeys();
    uint16_t b = 0;
    // The seats merge into one pad: a press is new only if no seat held that button the frame
    // before.
    for (int s = 0; s < 4; ++s) b = static_cast<uint16_t>(b | GetPadBits(&seats[s]));
    EpilogueFlow::Pass p = flow_.Step(b);
    if (p.next != 0) return p.next;
    if (p.musicFade >= 0 && music_) music_->SetVolume(EpilogueFlow::MusicVolume(musicSetting_, p.musicFade));
    if (p.playMusic) StartMusic(music_);
    Draw();
    Present();
    return 0;
}

void EpilogueClass::Draw()
{
    BeginFrame(0xFF000000);
    int slot = SlotOf(flow_.picture());
    Cell(pictures_[slot], 0, 0, 0, White(flow_.PictureAlpha()));
    if (flow_.PreviousPictureAlpha() >= 0 && flow_.picture() > 0)
        Cell(pictures_[SlotOf(flow_.picture() - 1)], 0, 0, 0, White(flow_.PreviousPictureAlpha()));
    // Only the newest line fades in; the rows sit at y 360, 387, 414 and 441. After the last
    // paragraph firstLine is 75, the caption's cell, and LinesShown's 0 keeps it from being drawn
    // as text.
    int shown = flow_.LinesShown();
    for (int k = 0; k < shown && k < 4; ++k) {
        int alpha = k == shown - 1 ? flow_.NewestLineAlpha() : 255;
        Cell(pictures_[kStripSlot], flow_.firstLine() + k, 426, 360.0f + 27.0f * k, White(alpha), 1);
    }
    // The order matters: the end white hides picture and text, the caption lies on top of it, and
    // the exit white covers both.
    WhiteScreen(flow_.OpeningWhite());
    WhiteScreen(flow_.EndWhite());
    if (flow_.CaptionAlpha() >= 0)
        Cell(pictures_[kStripSlot], EpilogueFlow::kLines, 426, 240, White(flow_.CaptionAlpha()), 3);
    WhiteScreen(flow_.ExitWhite());
    EndFrame();
}
