// The between-events screen: loading, the passes, and the cover, picture and labels drawn.
#include "scenes/InterAthleticClass.h"

#include <algorithm>

#include "frame/FrameTimer.h"
#include "platform/DInputData.h"
#include "platform/GameSetting.h"
#include "platform/PackFile.h"
#include "platform/PadBits.h"
#include "platform/RenderClass.h"
#include "platform/SoundDataClass.h"
#include "platform/TexData.h"
#include "scenes/SelectDraw.h"

using namespace select_draw;
namespace art = select_art;

namespace {
// Runs the screen shown between two events. Run passes each call to the step that subState names:
// Load prepares the pictures and the sound and hands over to Main, which waits for its frame,
// steps the timeline and draws. The number Run returns is the next scene, 0 meaning stay. The
// moving state sits in timeline_, which Draw only reads, so several passes can run for one drawn
// picture. EventKind picks the picture, the name's row and the name's width.
struct EventPicture {
    const char16_t* name;
    int sourceX;
};
constexpr EventPicture kPictures[3] = {{u"8map01.bmp", 748}, {u"TinkonStage00.bmp", 0}, {u"KakutouStage00.bmp", 0}};
}  // namespace

InterAthleticClass::InterAthleticClass() = default;
// Defined here, where TexData and SoundDataClass are complete: the header only forward declares
// them, and the unique_ptr members need the full types to delete what they own.
InterAthleticClass::~InterAthleticClass() = default;

int InterAthleticClass::Run()
{
    switch (subState) {
    case kLoad: Load(); return 0;
    case kMain: return Main();
    case kWaitMembers: return WaitMembers();
    default: return 0;
    }
}

int InterAthleticClass::EventKind()
{
    const GameSetting* gs = GameSetting::GetInstance();
    // The index may stand past the last slot, where eventOrder has no entry; the 0 used instead
    // ends up as kind 0 below.
    const int e = gs->progress.eventIndex < RuleBlock::kSlots ? gs->rules.eventOrder[gs->progress.eventIndex] : 0;
    return e >= RuleBlock::kRace && e <= RuleBlock::kMelee ? e - RuleBlock::kRace : 0;
}

bool InterAthleticClass::StepFrame(int* next)
{
    DInputData* input = DInputData::GetInstance();
    input->Poll();
    uint8_t keys[256] = {};
    input->GetKeyState(keys);
    // Code 1 is Esc. The seats are not read then, so the timeline gets no input in this pass.
    if (keys[1]) {
        *next = 2;
        return false;
    }
    KeyConfigRecord* seats = GameSetting::GetInstance()->GetPlayerKeys();
    uint16_t pads = 0;
    for (int i = 0; i < 4; ++i) pads = static_cast<uint16_t>(pads | GetPadBits(&seats[i]));
    timeline_.Input(pads);
    return true;
}

void InterAthleticClass::NextPart(int* next) { timeline_.NextPart(next); }

void InterAthleticClass::Load()
{
    const int kind = EventKind();
    pictures_ = std::make_unique<TexData[]>(2);
    const EventPicture& ev = kPictures[kind];
    LoadPicture(pictures_[0], kStagePicturePack, ev.name, kKeyWhite, {{ev.sourceX, 0, 852, 384}});
    const art::Cell* l = art::kLetter;
    LoadPicture(pictures_[1], kImagePack, u"letteritem.bmp", kKeyMagenta, {l[0], l[1], l[2], l[3], l[4], l[5], l[6]});
    koto_ = std::make_unique<SoundDataClass>();
    uint32_t offset = 0;
    uint32_t size = PackFindMember(kSePack, u"koto.wav", offset);
    // A member size of 0 skips the open. The volume is an attenuation in steps of 300: setting 10
    // gives 0, setting 7 gives -900. The cast to int keeps the difference signed.
    if (size != 0 && koto_->Open(kSePack, 0, size, offset))
        koto_->SetVolume((static_cast<int>(GameSetting::GetInstance()->option.musicVolume) - 10) * 300);
    RenderClass::GetInstance()->SetZWriteEnable(false);
    subState = kMain;
    FrameTimer::GetInstance()->Init();
}

int InterAthleticClass::Main()
{
    if (!FrameTimer::GetInstance()->Wait()) return 0;
    int next = 0;
    for (;;) {
        // Esc leaves at once, without a drawing, only while no fade-out runs. During one the pass
        // is completed and drawn first.
        if (!StepFrame(&next) && timeline_.fadeOut() == 0) {
            SendFrame();
            return next;
        }
        timeline_.StartFadeIfDue();
        NextPart(&next);
        if (timeline_.EndPass() && koto_) koto_->Play(0, 0);
        // Catching up runs five passes in one call, each with its own StepFrame, and sends and
        // draws only after the fifth.
        if (catchUp_) {
            ++catchUpPasses_;
            if (catchUpPasses_ < 5) continue;
        }
        break;
    }
    catchUp_ = 0;
    catchUpPasses_ = 0;
    SendFrame();
    Draw();
    Present();
    return next;
}

void InterAthleticClass::Draw()
{
    const int f = timeline_.frame();
    const TexData& pic = pictures_[0];
    const TexData& cover = pictures_[1];
    RenderClass* r = RenderClass::GetInstance();
    BeginFrame(0x00FFFFFF);
    if (f >= 61) DrawCell(pic, 0, 0, BetweenEventsTimeline::PictureY(f));
    const int o = BetweenEventsTimeline::Opening(f);
    const float ff = static_cast<float>(f);
    r->DrawRect(0, 0, 852, static_cast<float>(240 - o), 0xFFFFFFFF, 1000);
    if (cover.rectCount > 0) {
        const TexRect& top = cover.rect[0];
        // The upper half loses its lowest o rows as the cover parts, while the whole strip slides
        // right one pixel per frame.
        DrawSource(cover, top.x, top.y, top.w, top.h - static_cast<float>(o), ff, 0);
    }
    r->DrawRect(0, static_cast<float>(240 + o), 852, 240, 0xFFFFFFFF, 1000);
    // Source and target y are both 240 + o, so the lower half is uncovered in place and does not
    // move down; it slides left.
    DrawSource(cover, 0, static_cast<float>(240 + o), 852, 240, -ff, static_cast<float>(240 + o));
    if (f <= 60) {
        // The upper strips run left and the lower ones right, 21 pixels a frame. The lower cell 1
        // goes from -1238 at frame 0 to 22 at frame 60, and rests at 0 from frame 61 on.
        DrawCell(cover, 2, 1238 - 21 * ff, 234);
        DrawCell(cover, 2, 21 * ff - 386, 237, 0xFFFFFFFF, 0, 0, 8);
        DrawCell(cover, 1, 1624 - 21 * ff, 234);
        DrawCell(cover, 1, 21 * ff - 1238, 237, 0xFFFFFFFF, 0, 0, 8);
    } else {
        DrawCell(cover, 1, 0, static_cast<float>(234 - o));
        DrawCell(cover, 1, 0, static_cast<float>(237 + o), 0xFFFFFFFF, 0, 0, 8);
        const int kind = EventKind();
        // Held at 3, the last ordinal row used, for any later event.
        const int index = std::min<int>(GameSetting::GetInstance()->progress.eventIndex, 3);
        const float w = static_cast<float>(art::kEventNameWidth[kind]);
        DrawCell(cover, 4, BetweenEventsTimeline::HeadingX(f), 129);
        const float p = BetweenEventsTimeline::LabelShift(f);
        DrawCellRow(cover, 3, index, p + 303 - w, 316);
        if (cover.rectCount > 5) {
            const TexRect& names = cover.rect[5];
            // Names are right-aligned in their row, so only the last w pixels are taken. The right
            // edge stays at p + 465 for every width: with w at 200 the name starts at p + 265 and
            // the ordinal at p + 103.
            DrawSource(cover, names.x + names.w - w, names.y + static_cast<float>(art::kLetterRow * kind), w, names.h,
                       p + 465 - w, 316);
        }
    }
    DrawScreenWash(BetweenEventsTimeline::FadeInAlpha(f));
    if (timeline_.fadeOut() != 0) DrawScreenWash(std::min<int>(timeline_.fadeOut(), 255));
    EndFrame();
}
