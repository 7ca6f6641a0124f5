// The member names a networked scene draws by its panels: one glyph text per seat, made at load.
#include "netplay/NetMemberNames.h"

#include <string>

#include "net/NetSession.h"
#include "platform/DeviceTexture.h"
#include "platform/GameSetting.h"
#include "platform/RenderClass.h"
#include "platform/TT_Data.h"
#include "platform/TextTexture.h"

// Turns the session's member names into one glyph list per seat and draws them at half size with a
// shadow. Make builds the lists and keeps them, so Draw only walks finished textures, and a name
// that changes later shows only after another Make. A seat without a list stays null, which Draw
// takes as nothing to draw.
NetMemberNames::~NetMemberNames() { Free(); }

void NetMemberNames::Free()
{
    for (TT_Data*& t : texts_) {
        delete t;
        t = nullptr;
    }
}

void NetMemberNames::Make()
{
    // Frees first, so a second Make leaks nothing and a seat skipped below ends up null instead of
    // keeping its old name.
    Free();
    const GameSetting* gs = GameSetting::GetInstance();
    const NetSession* session = NetSession::GetInstance();
    TextTexture maker;
    bool font = false;
    for (int i = 0; i < kSeats; ++i) {
        const uint16_t member = gs->seatOrder[i];
        if (member >= session->names.size()) continue;
        const net::Name& n = session->names[member];
        // A name holds no terminator when it fills its field: it is cut at the field's end.
        std::u16string text;
        for (char16_t c : n) {
            if (c == 0) break;
            text.push_back(c);
        }
        if (text.empty()) continue;
        // The font is set at the first name that needs it and kept for the rest; if that fails,
        // the remaining seats get no text.
        if (!font) font = maker.SetFont(28, u"MS ゴシック");
        if (!font) break;
        texts_[i] = maker.MakeText(text, TextTexture::kGrey17, nullptr);
    }
    maker.Release();
}

float NetMemberNames::HalfWidth(const TT_Data* head)
{
    // The 0.25 is the half-size scale times one half: widths adding up to 84 draw 42 wide, so the
    // result is 21.
    float w = 0.0f;
    for (const TT_Data* n = head; n; n = n->next) w += n->width;
    return w * 0.25f;
}

void NetMemberNames::Draw(int seat, float x, float y) const
{
    const TT_Data* head = text(seat);
    if (!head) return;
    RenderClass* r = RenderClass::GetInstance();
    const float w = HalfWidth(head);
    r->SetTexFilter(0, RenderClass::kFilterLinear);
    r->DrawRect(x - w - 3.0f, y - 3.0f, 2.0f * w + 6.0f, 20.0f, 0xC0000000, 1000.0f);
    Transform2D tr;
    tr.scaleX = 0.5f;
    tr.scaleY = 0.5f;
    float px = x - w;
    float py = y;
    for (const TT_Data* n = head; n; n = n->next) {
        if (n->kind == TT_Data::kLineBreak) {
            px = x - w;
            py += n->height * 0.5f;
            continue;
        }
        if (n->texture) {
            SpriteDesc d;
            d.w = static_cast<float>(n->texture->width());
            d.h = static_cast<float>(n->texture->height());
            d.texWidth = n->texture->width();
            d.texHeight = n->texture->height();
            d.colour = 0x80000000;
            // The shadow goes first, one pixel right and down, so that the seat's colour covers
            // it.
            r->DrawSprite(&d, n->texture, px + 1.0f, py + 1.0f, 1000.0f, &tr, 0);
            d.colour = kSeatColour[seat];
            r->DrawSprite(&d, n->texture, px, py, 1000.0f, &tr, 0);
        }
        px += n->width * 0.5f;
    }
    r->SetTexFilter(0, RenderClass::kFilterPoint);
}
