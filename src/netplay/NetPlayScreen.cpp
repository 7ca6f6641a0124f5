// The pictures and drawing steps the network menu and the lobby share.
#include "netplay/NetPlayScreen.h"

#include <algorithm>

#include "netplay/NetPlayArt.h"
#include "platform/DeviceTexture.h"
#include "platform/RenderClass.h"
#include "platform/RuleBlock.h"
#include "platform/SpriteDesc.h"
#include "platform/TT_Data.h"
#include "platform/TextTexture.h"
#include "platform/Transform2D.h"
#include "scenes/SceneSprites.h"
#include "scenes/TitleArt.h"

namespace {

// Loads the pictures and draws the pieces from which the network scenes build a frame. Load fills
// one texture array and registers cells on some of the pictures; the drawing calls then pick
// either a cell by its index or a rectangle from the art tables. SetName turns text into textures
// that Card later draws by slot number. Time is not kept here: slides, pops and flashes are
// computed from the counters passed in. Load must come before drawing, with lobby set if Question
// or EventColumn will be used.
constexpr uint32_t kBlackKey = 0xFF000000;
constexpr uint32_t kMagentaKey = 0xFFFF00FF;

scene_draw::Rect R(const title_art::Cell& c)
{
    return {static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(c.w), static_cast<float>(c.h)};
}
scene_draw::Rect R(const netplay_art::Cell& c)
{
    return {static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(c.w), static_cast<float>(c.h)};
}
// There is one overload for each art table, since their Cell types are unrelated structs. The
// default colour is opaque white.
void Draw(const TexData& tex, const netplay_art::Cell& c, float x, float y, uint32_t colour = 0xFFFFFFFF,
          uint32_t mode = 0)
{
    scene_draw::Sprite(tex, static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(c.w),
                       static_cast<float>(c.h), x, y, colour, mode);
}
void Draw(const TexData& tex, const title_art::Cell& c, float x, float y, uint32_t colour = 0xFFFFFFFF,
          uint32_t mode = 0)
{
    scene_draw::Sprite(tex, static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(c.w),
                       static_cast<float>(c.h), x, y, colour, mode);
}

}  // namespace

NetPlayScreen::NetPlayScreen() : pictures_(std::make_unique<TexData[]>(kPictureCount)) {}

NetPlayScreen::~NetPlayScreen()
{
    // names_ owns its textures through raw pointers; they are freed here and in SetName.
    for (TT_Data*& n : names_) {
        delete n;
        n = nullptr;
    }
}

void NetPlayScreen::Load(const char16_t* menuPicture, const char16_t* charaPicture, bool lobby)
{
    using scene_draw::kImagePack;
    using scene_draw::LoadPicture;
    using scene_draw::SetCells;
    TexData* p = pictures_.get();
    LoadPicture(p[kBackground], kImagePack, u"netvsbg.bmp", 0);
    SetCells(p[kBackground], {{0, 0, 852, 480}});
    LoadPicture(p[kTitleParts], kImagePack, u"titleparts.bmp", kBlackKey);
    LoadPicture(p[kEntryCard], kImagePack, u"EntryCard.bmp", kBlackKey);
    SetCells(p[kEntryCard], {R(netplay_art::kCard), R(netplay_art::kIconFrame), R(netplay_art::kReadyMark)});
    LoadPicture(p[kPane], kImagePack, u"fusumapane.bmp", kBlackKey);
    SetCells(p[kPane], {{0, 0, 213, 480}});
    LoadPicture(p[kSideBar], kImagePack, u"titlesideber.bmp", kBlackKey);
    // Cell numbers follow the order of this list and not that of the art table: kSideBar[3]
    // becomes cell 2, which SideBar asks for.
    SetCells(p[kSideBar], {R(title_art::kSideBar[0]), R(title_art::kSideBar[1]), R(title_art::kSideBar[3])});
    LoadPicture(p[kMenuBase], kImagePack, u"gamesetmenubase.bmp", kBlackKey);
    SetCells(p[kMenuBase], {{0, 0, 836, 36}});
    LoadPicture(p[kParts], kImagePack, u"NetModeParts.bmp", kBlackKey);
    SetCells(p[kParts], {R(netplay_art::kMessagePanel), R(netplay_art::kMessageLine), R(netplay_art::kDigits)});
    LoadPicture(p[kFaces], kImagePack, u"csmask2.bmp", kMagentaKey);
    LoadPicture(p[kMenu], kImagePack, menuPicture, kBlackKey);
    // The cell starts at x 92 and is 760 wide, so it ends at 852, the screen's right edge. SlideIn
    // uses these numbers for its timing.
    SetCells(p[kMenu], {{92, 0, 760, 480}});
    LoadPicture(p[kChara], kImagePack, charaPicture, kBlackKey);
    SetCells(p[kChara], {{92, 0, 760, 480}});
    // The menu scene does without these two; EventColumn reads the first and Question the second.
    if (lobby) {
        LoadPicture(p[kSetupParts], kImagePack, u"gamesetparts.bmp", kBlackKey);
        LoadPicture(p[kLobbyBar], kImagePack, u"netlobbyber.bmp", kBlackKey);
    }
}

void NetPlayScreen::SetName(int k, const std::u16string& text)
{
    // A slot outside the array is ignored, as it is in NameText.
    if (k < 0 || k >= static_cast<int>(names_.size())) return;
    // The old texture goes first, so an empty text leaves the slot at null, without a name.
    delete names_[static_cast<size_t>(k)];
    names_[static_cast<size_t>(k)] = nullptr;
    if (text.empty()) return;
    // The font is made at the first name that is not empty and then kept for later ones.
    if (!font_) {
        font_ = std::make_unique<TextTexture>();
        font_->SetFont(28, u"MS ゴシック");
    }
    names_[static_cast<size_t>(k)] = font_->MakeText(text, TextTexture::kGrey17, nullptr);
}

void NetPlayScreen::Background(int scroll)
{
    scene_draw::Cell(pictures_[kBackground], 0, static_cast<float>(scroll), 0);
    // The second copy lies one picture width to the left and fills the gap the first leaves. At
    // scroll 200 they start at 200 and -652. This covers the screen for scroll 0 to 852.
    scene_draw::Cell(pictures_[kBackground], 0, static_cast<float>(scroll - 852), 0);
    // Four panes of 213 make up the 852 of the screen's width.
    for (int k = 0; k < 4; ++k) scene_draw::Cell(pictures_[kPane], 0, 213.0f * k, 0);
}

void NetPlayScreen::SideBar(int t)
{
    scene_draw::Cell(pictures_[kSideBar], 0, 0, 0);
    // Drops in from above: y is -252 at t 0, 6 at t 43, and rests at 10 from t 44.
    scene_draw::Cell(pictures_[kSideBar], 2, 20, static_cast<float>(std::min(6 * t - 252, 10)));
    // Comes in from the left: x is -92 at t 0 and rests at 0 from t 23.
    scene_draw::Cell(pictures_[kSideBar], 1, static_cast<float>(std::min(4 * t - 92, 0)), 296);
}

void NetPlayScreen::SlideIn(int t)
{
    for (Picture pic : {kChara, kMenu}) {
        const TexRect* c = scene_draw::CellRect(pictures_[pic], 0);
        if (!c) continue;
        float width = c->w;
        // The width revealed so far, growing by 38 a frame. For the 760 wide cell it is 38 * t -
        // 92: still negative at t 2, 22 at t 3, and the full 760 from t 23.
        float shown = std::min(static_cast<float>(38 * t) - (852.0f - width), width);
        if (shown <= 0) continue;
        // Source and screen x are the same, so the picture stands still and is uncovered from its
        // right edge to the left. At t 3 only the strip from x 830 to 852 is drawn.
        scene_draw::Sprite(pictures_[pic], c->x + width - shown, c->y, shown, c->h, c->x + width - shown, 0);
    }
}

void NetPlayScreen::HighlightBar(int y)
{
    RenderClass::GetInstance()->SetBlendMode(2);
    scene_draw::Cell(pictures_[kMenuBase], 0, 16, static_cast<float>(y));
    // The blend mode is shared render state; left at 2 it would apply to whatever is drawn next.
    RenderClass::GetInstance()->SetBlendMode(1);
}

void NetPlayScreen::Markers(int leftX, int rightX, int y, int flash)
{
    // The markers grow as they fade: flash 0 gives scale 1 and alpha 255, flash 100 gives 1.6 and
    // 155. flash should stay within 0..255, or the alpha leaves its range.
    float scale = 1.0f + 0.006f * static_cast<float>(flash);
    Transform2D tr;
    tr.scaleX = scale;
    tr.scaleY = scale;
    tr.pivotFlags = 3;
    const uint32_t colour = scene_draw::White(255 - flash);
    const TexData& parts = pictures_[kTitleParts];
    scene_draw::Sprite(parts, title_art::kMarkerLeft.x, title_art::kMarkerLeft.y, title_art::kMarkerLeft.w,
                       title_art::kMarkerLeft.h, static_cast<float>(leftX), static_cast<float>(y), colour, 3, &tr);
    scene_draw::Sprite(parts, title_art::kMarkerRight.x, title_art::kMarkerRight.y, title_art::kMarkerRight.w,
                       title_art::kMarkerRight.h, static_cast<float>(rightX), static_cast<float>(y), colour, 3, &tr);
}

void NetPlayScreen::Digit(int d, float x, float y, uint32_t colour)
{
    netplay_art::Cell c = netplay_art::kDigits;
    // Works on a copy of the cell. Digit 7 is 112 to the right of the strip's start; a value
    // outside 0..10 is drawn as the nearest end.
    c.x += netplay_art::kDigitStep * std::clamp(d, 0, 10);
    Draw(pictures_[kParts], c, x, y, colour);
}

float NetPlayScreen::Number(const std::u16string& digits, float x, float y, uint32_t colour)
{
    float at = x;
    for (char16_t ch : digits) {
        if (ch >= u'0' && ch <= u'9') Digit(ch - u'0', at, y, colour);
        else if (ch == u'.') Digit(10, at, y, colour);
        // Every character takes one step, drawn or not, so an unknown one leaves a gap. "10.5"
        // returns 64, which a caller can use to place what follows.
        at += netplay_art::kDigitStep;
    }
    return at - x;
}

void NetPlayScreen::TitleDigit(int d, float x, float y, uint32_t colour)
{
    Draw(pictures_[kTitleParts], title_art::Digit(d), x, y, colour);
}

void NetPlayScreen::Word(int word, float x, float y, uint32_t colour)
{
    Draw(pictures_[kTitleParts], title_art::Word(word), x, y, colour);
}

void NetPlayScreen::MessagePanel(int line, int pop, float x, float y)
{
    // A negative line, such as kNoMessage, draws no panel at all.
    if (line < 0) return;
    // pop 0 to 10 becomes the opacity of panel and text alike: 5 gives alpha 127.
    const float k = std::clamp(pop, 0, 10) / 10.0f;
    const uint32_t colour = scene_draw::White(static_cast<int>(255 * k));
    Draw(pictures_[kParts], netplay_art::kMessagePanel, x, y, colour);
    netplay_art::Cell c = netplay_art::kMessageLine;
    c.y += netplay_art::kMessageLineStep * std::clamp(line, 0, netplay_art::kMessageLines - 1);
    Draw(pictures_[kParts], c, x + 10, y + 10, colour);
}

void NetPlayScreen::Card(float x, float y, int icon, int name, uint32_t colour)
{
    const TexData& card = pictures_[kEntryCard];
    Draw(card, netplay_art::kCard, x, y, colour);
    Draw(card, netplay_art::kIconFrame, x + 6, y + 6, colour);
    // The clamp keeps the face within nine rows of five. Icon 7 is column 2 of the second row, at
    // 88, 88, since the first 44 pixels of the picture are skipped.
    netplay_art::Cell face = netplay_art::Face(std::clamp(icon, 0, 44));
    // Drawn after the frame to lie on top of it: a 44 pixel face in a 52 pixel frame leaves 4 on
    // each side.
    Draw(pictures_[kFaces], face, x + 10, y + 10, colour);
    // name is a slot filled by SetName. The tint in colour is not applied to the name.
    NameText(name, x + 64, y + 22);
}

void NetPlayScreen::Ready(float x, float y) { Draw(pictures_[kEntryCard], netplay_art::kReadyMark, x, y); }

void NetPlayScreen::Question(bool yes, int pop)
{
    // A negative pop hides the question; 0 to 10 fades it in.
    if (pop < 0) return;
    const float k = std::clamp(pop, 0, 10) / 10.0f;
    // Centred on the screen: 426 is half of 852, which puts the 360 wide panel at x 246.
    const float x = 426 - netplay_art::kQuestion.w / 2.0f, y = 180;
    const uint32_t colour = scene_draw::White(static_cast<int>(255 * k));
    const TexData& bar = pictures_[kLobbyBar];
    Draw(bar, netplay_art::kQuestion, x, y, colour);
    // The answer not chosen is drawn in grey with the same alpha, so both fade in together.
    Draw(bar, netplay_art::kYes, x + 60, y + 76, yes ? colour : scene_draw::Grey(110, static_cast<int>(255 * k)));
    Draw(bar, netplay_art::kNo, x + 200, y + 76, yes ? scene_draw::Grey(110, static_cast<int>(255 * k)) : colour);
}

void NetPlayScreen::EventColumn(int k, const RuleBlock& rules)
{
    const TexData& parts = pictures_[kSetupParts];
    float x0 = static_cast<float>(title_art::kEventColumnX + title_art::kEventColumnStep * k);
    bool empty = rules.eventOrder[k] == RuleBlock::kNoEvent;
    // An empty column is still drawn in full, dimmed to grey; only its number keeps full
    // brightness.
    uint32_t frameColour = empty ? 0xFF808080 : 0xFFFFFFFF;
    Draw(parts, title_art::kSetupParts[0], x0, static_cast<float>(title_art::kEventColumnY), frameColour);
    float vx = x0 + 84;
    Draw(pictures_[kTitleParts], title_art::Digit(k + 1), vx, 26);
    // A value that matches none of the three events also shows the no-event word, but is dimmed
    // only if it equals kNoEvent.
    int word = rules.eventOrder[k] == RuleBlock::kRace     ? title_art::kRace
               : rules.eventOrder[k] == RuleBlock::kTinkon ? title_art::kTinkon
               : rules.eventOrder[k] == RuleBlock::kMelee  ? title_art::kMelee
                                                           : title_art::kNoEvent;
    Word(word, x0 + 14, 51, frameColour);
    Draw(pictures_[kTitleParts], title_art::Digit(rules.rounds[k] % 10), vx, 73, frameColour);
    Word(rules.bonusRound[k] ? title_art::kOn : title_art::kOff, x0 + 42, 91, frameColour);
    int seconds = rules.timeLimit[k];
    // Zero draws a picture cell in place of the clock.
    if (seconds == 0) {
        Draw(parts, title_art::kSetupParts[1], x0 + 40, 109, frameColour);
    } else {
        // Minutes, colon, tens of seconds and a fixed 0: a limit of 90 shows as 1:30, and so does
        // 95.
        Draw(pictures_[kTitleParts], title_art::Digit((seconds / 60) % 10), x0 + 62, 109, frameColour);
        Draw(pictures_[kTitleParts], title_art::Digit(title_art::kColon), x0 + 76, 109, frameColour);
        Draw(pictures_[kTitleParts], title_art::Digit((seconds % 60) / 10), x0 + 90, 109, frameColour);
        Draw(pictures_[kTitleParts], title_art::Digit(0), x0 + 106, 109, frameColour);
    }
    for (int r = 0; r < 9; ++r) {
        float y = static_cast<float>(164 + 18 * r - 8);
        // Played rounds use cells 2 to 4 by their variant, with variants above 2 sharing cell 4;
        // rounds past the count use cell 5. With 3 rounds, marks 0 to 2 show variants and the
        // other six cell 5.
        int cell = r < rules.rounds[k] ? 2 + std::min<int>(rules.roundVariant[k][r], 2) : 5;
        Draw(parts, title_art::kSetupParts[cell], x0 + 92, y, frameColour);
    }
}

// Fade counters may run past the top, as the menu's does when it steps from 251 to 276, so the
// alpha is capped.
void NetPlayScreen::White(int alpha) { scene_draw::WhiteScreen(std::min(alpha, 255)); }

void NetPlayScreen::NameText(int k, float x, float y)
{
    if (k < 0 || k >= static_cast<int>(names_.size())) return;
    scene_draw::HalfSizeText(names_[static_cast<size_t>(k)], x, y);
}
