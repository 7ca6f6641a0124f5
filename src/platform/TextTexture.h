// Texts composed at run time as one small texture per UTF-16 unit, rendered with FreeType from a
// Japanese gothic face (IPAGothic stands in for every gothic face the scenes ask for).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class DeviceTexture;
class TextIcon;
class TT_Data;

class TextTexture {
public:
    // Glyph formats: 1 two-level, 4, 5, 6 grey with 5, 17, 65 levels.
    static constexpr uint32_t kMono = 1, kGrey5 = 4, kGrey17 = 5, kGrey65 = 6;

    // What the renderer reports of the current glyph, in pixels.
    struct GlyphMetrics {
        uint32_t blackBoxX = 0, blackBoxY = 0;
        int32_t originX = 0, originY = 0;  // left bearing; top above the baseline
        int16_t cellIncX = 0, cellIncY = 0;
    };
    struct TextMetrics {
        int32_t height = 0;  // line height = ascent + descent
        int32_t ascent = 0;
        int32_t descent = 0;
    };

    TextTexture();
    ~TextTexture();
    TextTexture(const TextTexture&) = delete;
    TextTexture& operator=(const TextTexture&) = delete;

    // Cell height in pixels (negative: the em size) and face name. False when a font is set already (DeleteFont first) or
    // no face can be loaded.
    bool SetFont(int32_t height, const char16_t* faceName);
    // Looks the scenes' face up on a thread of its own, once (fontconfig's first lookup reads its
    // whole configuration), so that the first SetFont of a load finds it found, or waits for it
    // rather than looking it up again. Any thread; the lookup is joined at exit.
    static void FindFacesAhead();
    void DeleteFont();
    void Release();
    // 1 -> 0 levels (two-level), 4 -> 5, 5 -> 17, 6 -> 65; other formats false (stored anyway).
    bool SetFormat(uint32_t format);
    void SetChar(const char16_t* position) { current_ = *position; }
    // Renders the current character; false when there is no font or the glyph cannot be had.
    bool GetGlyph();
    // A texture of the glyph's advance x line height holding the current glyph (clipped to it).
    // Drawing thread.
    bool MakeGlyphTexture(DeviceTexture** out);
    // The text as a new list, one node per UTF-16 unit (an icon name makes one node); null for an
    // unsupported format, an empty text or a failed glyph. Drawing thread.
    TT_Data* MakeText(const char16_t* text, uint32_t format, const TextIcon* icons);
    TT_Data* MakeText(std::u16string_view text, uint32_t format, const TextIcon* icons);

    // Units of text taken by an icon at the position (0 = none, or no icon list).
    uint32_t MakeIconTex(const TextIcon* icons, const char16_t* position, TT_Data* node);
    uint32_t CreateIconTex(const TextIcon* icons, const char16_t* position, TT_Data* node);
    bool IconTexCopy(const TextIcon* icon, TT_Data* node);

    uint32_t format() const { return format_; }
    uint32_t greyLevels() const { return levels_; }
    const GlyphMetrics& glyphMetrics() const { return glyph_; }
    const TextMetrics& textMetrics() const { return metrics_; }
    // The current glyph's coverage, blackBoxX x blackBoxY values 0 .. levels - 1 (0 or 1 when
    // two-level).
    const std::vector<uint8_t>& glyphBitmap() const { return bitmap_; }
    uint32_t colour = 0xFFFFFF;  // RGB of every texel

private:
    void* library_ = nullptr;  // FT_Library
    void* face_ = nullptr;     // FT_Face
    int32_t fontHeight_ = 0;
    std::u16string faceName_;
    uint32_t format_ = kGrey17;
    uint32_t levels_ = 17;
    char16_t current_ = 0;
    TextMetrics metrics_;
    GlyphMetrics glyph_;
    std::vector<uint8_t> bitmap_;
};
