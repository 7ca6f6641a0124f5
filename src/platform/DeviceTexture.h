// A texture on the drawing device: ARGB texels of a fixed size. Made and filled on the drawing thread.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/DecodedImage.h"
#include "platform/GlyphAtlas.h"

class DeviceTexture {
public:
    // A texture of width x height, filled from `argb` (rows from the top) or transparent black when
    // null. Drawing thread only; null when the device refuses it.
    static DeviceTexture* Create(uint32_t width, uint32_t height, const uint32_t* argb);
    // The same for a small picture drawn in clamp addressing only (a glyph): it shares a page with
    // others, so that texts draw in few runs. Larger pictures get a texture of their own.
    static DeviceTexture* CreateShared(uint32_t width, uint32_t height, const uint32_t* argb);
    // A texture holding the picture.
    static DeviceTexture* Create(const DecodedImage& image) { return Create(image.width, image.height, image.pixels.data()); }
    // Writes `count` rows from `first` on, row after row, `width` texels each.
    using RowSource = std::function<void(uint32_t first, uint32_t count, uint32_t* out)>;
    // A texture of width x height filled a band of rows at a time through one buffer that every
    // upload reuses: no whole copy of the picture is made (drawing thread; null when refused).
    static DeviceTexture* Create(uint32_t width, uint32_t height, const RowSource& rows);
    // The same for a picture of picWidth x picHeight at the top-left corner, every texel right of
    // it or below it transparent black (a picture padded to powers of two): the device stores only
    // the picture and one ring of those texels, addressed in texels, where the size is a power of
    // two and SetPaddedStorage is on; the texture draws as the padded one would (clamp and border addressing; wrapping or
    // mirrored addressing turns it into the padded texture first).
    static DeviceTexture* CreatePadded(uint32_t width, uint32_t height, uint32_t picWidth, uint32_t picHeight,
                                       const RowSource& rows);
    // The same texture, made when it is first needed: its first draw, read or fill, or a shown
    // frame's spare time (MakeLate), whichever comes first; `rows` must stay valid until then (it
    // owns what it reads). Sizes are known at once. A picture that is never drawn is never
    // decoded. With late making off (SetMakeLate), the same as CreatePadded. Drawing thread.
    static DeviceTexture* CreatePaddedLate(uint32_t width, uint32_t height, uint32_t picWidth, uint32_t picHeight,
                                           RowSource rows);
    // Makes a texture made late now (drawing thread); true when it has its device texture.
    bool Make() const;
    // Still to be made.
    bool late() const { return late_ != nullptr; }
    // Makes the oldest textures still to be made until `seconds` have passed, at least one
    // (drawing thread); returns how many are left.
    static size_t MakeLate(double seconds);
    static size_t lateCount();
    // Whether CreatePaddedLate waits (on by default).
    static void SetMakeLate(bool on);
    static bool makeLate();
    // Frees the texture. Off the drawing thread the device object is freed at the next draw.
    ~DeviceTexture();
    DeviceTexture(const DeviceTexture&) = delete;
    DeviceTexture& operator=(const DeviceTexture&) = delete;

    // Writes the picture at the top-left corner and clears the rest of the texture.
    bool Fill(const DecodedImage& image);
    // Writes every texel a band at a time (a texture of its own only, not a shared one).
    bool Fill(const RowSource& rows);
    // The same for a picture of picWidth x picHeight with transparent black around it (see
    // CreatePadded): the stored part follows the picture's size.
    bool FillPadded(uint32_t picWidth, uint32_t picHeight, const RowSource& rows);
    // Copies the other texture's texels over this one's top-left corner (no filtering).
    bool CopyFrom(const DeviceTexture& source);
    // Reads every texel back, rows from the top (tests and screenshots).
    DecodedImage Read() const;

    uint32_t width() const { return width_; }
    uint32_t height() const { return height_; }
    // The device texture to bind (a shared page for a shared texture).
    unsigned name() const
    {
        if (late_) Make();
        return name_;
    }
    bool shared() const { return slot_.id >= 0; }
    // Every texel has alpha 255 (as last filled): an opaque draw of it discards nothing.
    bool opaque() const
    {
        if (late_) Make();
        return opaque_;
    }
    // Every texel has alpha 0 or 255 (as last filled): point sampled, what passes the alpha test
    // is opaque.
    bool binaryAlpha() const
    {
        if (late_) Make();
        return binaryAlpha_;
    }
    // The texture is drawn into (a render target): nothing is known of its alpha.
    void ForgetAlpha() { opaque_ = binaryAlpha_ = false; }
    // Turns texture coordinates over this texture into those of the device texture.
    void MapUV(float& u, float& v) const
    {
        if (flippedV_) v = 1.0f - v;
        if (rect_) {
            // In texels; exact, as the sizes are powers of two.
            u *= static_cast<float>(width_);
            v *= static_cast<float>(height_);
        }
        if (slot_.id >= 0) {
            u = (static_cast<float>(slot_.x) + u * static_cast<float>(width_)) / static_cast<float>(GlyphAtlas::kPageSize);
            v = (static_cast<float>(slot_.y) + v * static_cast<float>(height_)) / static_cast<float>(GlyphAtlas::kPageSize);
        }
    }
    // The device texture is a rectangle texture holding only the top-left part of the texels
    // (the rest transparent black), sampled in texels.
    bool rect() const { return rect_; }
    uint32_t storedWidth() const { return storeW_; }
    uint32_t storedHeight() const { return storeH_; }
    // Makes the device texture an ordinary one of the whole size, with the same texels (for
    // wrapping and mirrored addressing, which a rectangle texture has not). Drawing thread.
    bool MakeWhole();
    // While held, every texture freed on the drawing thread is kept for the next one of its size,
    // never raising the most texture storage held; let go, the spares shrink to the usual few MB.
    // Nothing holds them today: held through every load of a tournament they saved game-thread CPU
    // but raised the peak resident memory by 25-30 MB (freed storage that other allocations of the
    // load could not take).
    static void HoldSpares(bool on);
    static bool sparesHeld();
    // The most storage held at once since the program began (drawing thread).
    static uint64_t MostBytes();
    // Whether CreatePadded stores only the picture (on by default).
    static void SetPaddedStorage(bool on);
    static bool paddedStorage();
    // A render target's rows are stored from the bottom; sprites flip v for it.
    bool flippedV() const { return flippedV_; }
    void SetFlippedV(bool on) { flippedV_ = on; }

    // After its device is gone: the texture no longer names a device object (nothing to free).
    void Forget();

    // Frees the device objects of textures dropped off the drawing thread (drawing thread).
    static void FreeDropped();
    // Bytes of texel storage the textures of their own hold now, and the most held at once since
    // the last ResetPeakBytes (freed storage kept for reuse counts until the device lets it go).
    static uint64_t LiveBytes();
    static uint64_t PeakBytes();
    static void ResetPeakBytes();

private:
    DeviceTexture() = default;
    static unsigned MakeName(uint32_t width, uint32_t height, const uint32_t* argb, bool rect = false);
    void Upload(const RowSource& rows);
    bool Respecify(uint32_t storeW, uint32_t storeH);
    void Uncount();
    // Ands into opaque whether every texel has alpha 255, into binary whether every one has 0 or 255.
    static void ScanAlpha(const uint32_t* argb, size_t count, bool& opaque, bool& binary);
    // A texture of width x height for a picture of picWidth x picHeight, its storage not yet made.
    static DeviceTexture* Shape(uint32_t width, uint32_t height, uint32_t picWidth, uint32_t picHeight);
    // Lets go of the rows of a texture not yet made (it is no longer waiting).
    void DropLate();
    void Count();
    unsigned name_ = 0;
    bool counted_ = false;
    uint32_t width_ = 0, height_ = 0;
    uint32_t storeW_ = 0, storeH_ = 0;  // the stored texels (the whole size unless rect_)
    bool rect_ = false;
    bool flippedV_ = false;
    bool opaque_ = false;
    bool binaryAlpha_ = false;
    GlyphAtlas::Slot slot_;
    std::unique_ptr<RowSource> late_;  // the rows of a texture still to be made
};
