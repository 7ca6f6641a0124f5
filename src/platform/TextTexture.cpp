// Glyph textures through FreeType; faces are found with fontconfig.
#include "platform/TextTexture.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <thread>

#include "platform/DeviceTexture.h"
#include "platform/ErrorReport.h"
#include "platform/TT_Data.h"
#include "platform/TextIcon.h"
#include "platform/Utf16.h"

namespace {

// The faces found so far, by family (at namespace scope: made before, and gone after, the lookup
// made ahead, which may still be using them at exit).
std::mutex g_filesMutex;
// A family that could not be found is kept too, with an empty path, so a later call for it fails
// at once instead of searching again.
std::map<std::string, std::string> g_files;

// The file of a face family, found once per family.
std::string FindFontFile(const std::string& family)
{
    // The lock is held through the whole lookup, not just around the map: a SetFont that comes
    // while the thread of FindFacesAhead is still searching waits here and then finds the entry
    // made.
    std::lock_guard<std::mutex> lock(g_filesMutex);
    auto it = g_files.find(family);
    if (it != g_files.end()) return it->second;
    std::string path;
    if (FcInit()) {
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
        if (pattern) {
            // FcFontMatch expects both substitutions to have been made on the pattern. It picks
            // the nearest installed font, so a family that is not installed can still yield the
            // file of another one.
            FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
            FcDefaultSubstitute(pattern);
            FcResult result = FcResultNoMatch;
            FcPattern* match = FcFontMatch(nullptr, pattern, &result);
            FcChar8* file = nullptr;
            // The string belongs to the match pattern, so it is copied into path before that
            // pattern is destroyed.
            if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
                path = reinterpret_cast<const char*>(file);
            if (match) FcPatternDestroy(match);
            FcPatternDestroy(pattern);
        }
    }
    g_files[family] = path;
    return path;
}

// The family to ask fontconfig for: every gothic face of the scenes is IPAGothic here.
std::string FamilyFor(const std::u16string& face)
{
    // An empty name counts as gothic as well, so the empty name passed by FindFacesAhead fills the
    // same map entry that SetFont reads for a gothic face.
    if (face.empty() || face.find(u"ゴシック") != std::u16string::npos || face.find(u"Gothic") != std::u16string::npos)
        return "IPAGothic";
    return utf16::ToUtf8(face);
}

// The lookup made ahead, joined when the process ends.
struct AheadLookup {
    std::thread thread;
    ~AheadLookup()
    {
        // Destroying a std::thread that is still joinable would end the process through
        // std::terminate, hence the join.
        if (thread.joinable()) thread.join();
    }
};

}  // namespace

void TextTexture::FindFacesAhead()
{
    static std::once_flag once;
    static AheadLookup ahead;
    std::call_once(once, [] { ahead.thread = std::thread([] { FindFontFile(FamilyFor(u"")); }); });
}

// A failed FreeType start is not reported here: library_ stays null and SetFont tries once more.
TextTexture::TextTexture()
{
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) == 0) library_ = lib;
}

TextTexture::~TextTexture() { Release(); }

// The face goes before the library, because FT_Done_FreeType frees the faces it still owns and
// DeleteFont would then free one twice. The object stays usable: the next SetFont makes a new
// library.
void TextTexture::Release()
{
    DeleteFont();
    if (library_) {
        FT_Done_FreeType(static_cast<FT_Library>(library_));
        library_ = nullptr;
    }
    bitmap_.clear();
}

void TextTexture::DeleteFont()
{
    if (face_) {
        FT_Done_Face(static_cast<FT_Face>(face_));
        face_ = nullptr;
    }
}

// Finds the em size at which ascent plus descent fill the asked height. With ascent 900, descent
// 300 and an em of 1000 units, height 24 gives ppem 24 * 1000 / 1200 = 20, ascent 18 and descent
// 6; height -20 gives cellPixels 20 * 1200 / 1000 = 24 and so the same size. face_ is set at the
// very end, so after a failed load SetFont can be called again without DeleteFont.
bool TextTexture::SetFont(int32_t height, const char16_t* faceName)
{
    if (face_) return false;
    if (!library_) {
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) != 0) return false;
        library_ = lib;
    }
    fontHeight_ = height;
    faceName_ = faceName ? std::u16string(faceName).substr(0, 31) : std::u16string();
    std::string file = FindFontFile(FamilyFor(faceName_));
    if (file.empty() || height == 0) return false;
    FT_Face face = nullptr;
    if (FT_New_Face(static_cast<FT_Library>(library_), file.c_str(), 0, &face) != 0) return false;
    // The height is the cell height (ascent + descent of the face's Windows metrics), from which the
    // em size follows.
    double ascentUnits = face->ascender, descentUnits = -face->descender;
    // usWinDescent is positive downwards while FreeType's descender is normally negative, hence
    // the minus sign on the fallback values, which serve when the table is missing or its sum is
    // zero.
    if (const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        os2 && os2->usWinAscent + os2->usWinDescent > 0) {
        ascentUnits = os2->usWinAscent;
        descentUnits = os2->usWinDescent;
    }
    double cellUnits = ascentUnits + descentUnits;
    // Both values are divisors below.
    if (cellUnits <= 0 || face->units_per_EM == 0) {
        FT_Done_Face(face);
        return false;
    }
    // A negative height asks for the em size instead, as font descriptions have it.
    const double cellPixels = height > 0 ? height : -static_cast<double>(height) * cellUnits / face->units_per_EM;
    double ppem = cellPixels * face->units_per_EM / cellUnits;
    // FreeType takes the size in 1/64 points, and at 72 dpi a point is a pixel: ppem 20 is passed
    // as 1280. Width 0 means the same as the height.
    if (FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(ppem * 64.0)), 72, 72) != 0) {
        FT_Done_Face(face);
        return false;
    }
    metrics_.ascent = static_cast<int32_t>(std::lround(ascentUnits * cellPixels / cellUnits));
    metrics_.descent = static_cast<int32_t>(std::lround(descentUnits * cellPixels / cellUnits));
    // Rounding both parts could miss the asked height by one: 18.5 and 6.5 become 19 and 7, which
    // is 26 for a height of 25. The descent takes the remainder, here 6.
    if (height > 0) metrics_.descent = height - metrics_.ascent;
    metrics_.height = metrics_.ascent + metrics_.descent;
    face_ = face;
    return true;
}

bool TextTexture::SetFormat(uint32_t format)
{
    format_ = format;
    // Zero levels is the mark for two-level rendering that GetGlyph and MakeGlyphTexture test. An
    // unsupported format leaves levels_ as it was.
    switch (format) {
    case kMono: levels_ = 0; return true;
    case kGrey5: levels_ = 5; return true;
    case kGrey17: levels_ = 17; return true;
    case kGrey65: levels_ = 65; return true;
    default: return false;
    }
}

// Bitmap and metrics are emptied first, so a failure leaves nothing of the previous glyph. A glyph
// without an outline, such as a space, succeeds with an empty bitmap and its advance.
bool TextTexture::GetGlyph()
{
    bitmap_.clear();
    glyph_ = GlyphMetrics{};
    if (!face_) return false;
    FT_Face face = static_cast<FT_Face>(face_);
    const bool mono = levels_ == 0;
    FT_UInt index = FT_Get_Char_Index(face, current_);  // a lone surrogate finds none: .notdef
    // Embedded bitmaps are refused so that the outline is rendered, and the hinting target has to
    // suit the render mode used below.
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP | (mono ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL)) != 0)
        return false;
    if (FT_Render_Glyph(face->glyph, mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) != 0) return false;
    const FT_Bitmap& bm = face->glyph->bitmap;
    glyph_.blackBoxX = bm.width;
    glyph_.blackBoxY = bm.rows;
    glyph_.originX = face->glyph->bitmap_left;
    glyph_.originY = face->glyph->bitmap_top;
    // The advance is in 1/64 pixels and is rounded to the nearest pixel: 680 becomes 712 >> 6 =
    // 11.
    long adv = (face->glyph->advance.x + 32) >> 6;
    glyph_.cellIncX = static_cast<int16_t>(std::clamp(adv, -32768L, 32767L));
    glyph_.cellIncY = 0;
    bitmap_.assign(static_cast<size_t>(bm.width) * bm.rows, 0);
    const uint32_t top = levels_ ? levels_ - 1 : 1;
    for (uint32_t r = 0; r < bm.rows; ++r) {
        // Rows are stepped by pitch and not by width, as they may be padded and a two-level row
        // packs eight pixels into a byte.
        const unsigned char* row = bm.buffer + static_cast<ptrdiff_t>(r) * bm.pitch;
        for (uint32_t c = 0; c < bm.width; ++c) {
            uint32_t v;
            // The leftmost pixel is the highest bit: column 10 is in byte 1, shifted down by 5.
            // Grey coverage is scaled from 0 .. 255 to 0 .. top with rounding, so with 17 levels
            // 128 becomes (128 * 16 + 127) / 255 = 8.
            if (bm.pixel_mode == FT_PIXEL_MODE_MONO) v = (row[c / 8] >> (7 - c % 8)) & 1 ? top : 0;
            else v = (row[c] * top + 127) / 255;
            bitmap_[static_cast<size_t>(r) * bm.width + c] = static_cast<uint8_t>(v);
        }
    }
    return true;
}

bool TextTexture::MakeGlyphTexture(DeviceTexture** out)
{
    if (!out) return false;
    *out = nullptr;
    // A glyph without advance (a combining mark, a zero-width space) still gets a texel column.
    const int32_t w = std::max<int32_t>(1, glyph_.cellIncX), h = metrics_.height;
    // The line height is 0 until a SetFont has succeeded.
    if (h <= 0) return false;
    std::vector<uint32_t> texels(static_cast<size_t>(w) * h, 0u);
    // originY counts up from the baseline and texture rows count down from the top: with ascent 18
    // and originY 15 the glyph starts in row 3.
    const int32_t top = metrics_.ascent - glyph_.originY, left = glyph_.originX;
    const uint32_t maxValue = levels_ ? levels_ - 1 : 1;
    for (uint32_t r = 0; r < glyph_.blackBoxY; ++r) {
        int32_t y = top + static_cast<int32_t>(r);
        if (y < 0 || y >= h) continue;  // clipped to the texture
        for (uint32_t c = 0; c < glyph_.blackBoxX; ++c) {
            int32_t x = left + static_cast<int32_t>(c);
            if (x < 0 || x >= w) continue;
            uint32_t v = bitmap_[static_cast<size_t>(r) * glyph_.blackBoxX + c];
            // Levels are spread over the full alpha range: with 17 levels, 8 becomes 8 * 255 / 16
            // = 127 and 16 becomes 255.
            uint32_t a = levels_ ? v * 255 / maxValue : (v ? 255 : 0);
            texels[static_cast<size_t>(y) * w + x] = (a << 24) | (colour & 0xFFFFFF);
        }
    }
    *out = DeviceTexture::CreateShared(static_cast<uint32_t>(w), static_cast<uint32_t>(h), texels.data());
    // The coverage is used up here, so GetGlyph has to run again before the next texture.
    bitmap_.clear();
    return *out != nullptr;
}

uint32_t TextTexture::MakeIconTex(const TextIcon* icons, const char16_t* position, TT_Data* node)
{
    if (!icons) return 0;
    return CreateIconTex(icons, position, node);
}

// The result is the length of the icon's name, which MakeText skips in the text. A failed copy
// gives 0, and the name is then drawn as ordinary characters.
uint32_t TextTexture::CreateIconTex(const TextIcon* icons, const char16_t* position, TT_Data* node)
{
    const TextIcon* icon = icons ? icons->Find(position) : nullptr;
    if (!icon) return 0;
    if (!IconTexCopy(icon, node)) {
        ErrorReport::Show(u"::CreateIconTex テキストアイコン作成失敗");
        return 0;
    }
    return static_cast<uint32_t>(icon->name.size());
}

// The node gets a texture of its own, separate from the icon's. Its former texture is deleted
// after the copy has succeeded, so a failure leaves the node unchanged.
bool TextTexture::IconTexCopy(const TextIcon* icon, TT_Data* node)
{
    if (!icon || !node || !icon->texture) return false;
    DeviceTexture* tex = DeviceTexture::Create(icon->width, icon->height, nullptr);
    if (!tex) return false;
    if (!tex->CopyFrom(*icon->texture)) {
        delete tex;
        ErrorReport::Show(u"::IconTexCopy アイコンデータコピー失敗");
        return false;
    }
    delete node->texture;
    node->texture = tex;
    node->kind = TT_Data::kIcon;
    node->width = static_cast<float>(icon->width);
    node->height = static_cast<float>(icon->height);
    return true;
}

// The copy supplies the terminating zero that a view need not have. A zero unit inside the view
// ends the text there.
TT_Data* TextTexture::MakeText(std::u16string_view text, uint32_t format, const TextIcon* icons)
{
    std::u16string copy(text);
    return MakeText(copy.c_str(), format, icons);
}

// At each position an icon name is tried first and a glyph second. Units are taken singly, so a
// surrogate pair makes two nodes, each with the face's missing-glyph picture.
TT_Data* TextTexture::MakeText(const char16_t* text, uint32_t format, const TextIcon* icons)
{
    if (!SetFormat(format) || !text || text[0] == 0) return nullptr;
    TT_Data* head = nullptr;
    TT_Data* tail = nullptr;
    const char16_t* p = text;
    while (*p) {
        TT_Data* node = new TT_Data();
        SetChar(p);
        uint32_t n = MakeIconTex(icons, p, node);
        if (n > 0) {
            p += n;
        } else {
            // The node is not in the list yet, so it is deleted apart from head.
            if (!GetGlyph() || !MakeGlyphTexture(&node->texture)) {
                delete node;
                delete head;
                return nullptr;
            }
            // The width is the true advance, although the texture is at least one texel wide: a
            // combining mark gets width 0.
            node->width = static_cast<float>(std::max<int16_t>(0, glyph_.cellIncX));
            node->height = static_cast<float>(metrics_.height);
            node->SetKind(current_);
            ++p;
        }
        if (!head) head = node;
        else tail->Link(node);
        tail = node;
    }
    return head;
}
