// GL textures of 8-bit channels, filled from ARGB words (BGRA bytes in memory).
#include "platform/DeviceTexture.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <vector>

#include "platform/D3DDeviceData.h"
#include "platform/ErrorReport.h"
#include "platform/RenderClass.h"

namespace {
std::mutex g_droppedMutex;
std::vector<unsigned> g_dropped;

// The largest texture this game makes is 1024 square; larger requests are refused before the device
// is asked, so that a broken picture header cannot ask for gigabytes.
constexpr uint32_t kMaxSide = 8192;
// Texels of one band of an upload (1 MB): large enough for the decode pool to share out.
constexpr uint32_t kBandTexels = 262144;
// Textures freed on the drawing thread, kept for the next texture of the same size that is filled
// whole (a scene made again makes the same pictures): the driver neither allocates nor clears that
// storage again. At most kSpareBytes, the oldest let go first; drawing thread only. While spares
// are held (a load: one scene's pictures freed, the next one's made) every freed texture is kept,
// and a texture that takes none lets go of the oldest ones first as far as it would raise the
// storage above the most held before: so the storage never peaks higher for the spares.
struct Spare {
    unsigned name;
    uint32_t width, height;
    bool rect;
};
constexpr uint64_t kSpareBytes = 5u << 20;
std::vector<Spare> g_spares;
uint64_t g_spareBytes = 0;
void* g_sparesContext = nullptr;
std::atomic<bool> g_holdSpares{false};
// The most storage ever held at once (never reset, unlike the peak of the figures).
uint64_t g_highWater = 0;

uint64_t Bytes(uint32_t width, uint32_t height) { return 4ull * width * height; }

// Storage held by textures of their own (and by the spares below), and its peak.
std::atomic<uint64_t> g_liveBytes{0};
std::atomic<uint64_t> g_peakBytes{0};

void AddLive(int64_t bytes)
{
    const uint64_t now = g_liveBytes.fetch_add(static_cast<uint64_t>(bytes)) + static_cast<uint64_t>(bytes);
    if (D3DDeviceData::GetInstance()->IsDrawingThread()) g_highWater = std::max(g_highWater, now);
    uint64_t peak = g_peakBytes.load();
    while (now > peak && !g_peakBytes.compare_exchange_weak(peak, now)) {
    }
}

// Spares of a device that is gone name nothing any more.
void CheckSparesContext()
{
    void* context = D3DDeviceData::GetInstance()->context();
    if (context == g_sparesContext) return;
    g_spares.clear();
    AddLive(-static_cast<int64_t>(g_spareBytes));
    g_spareBytes = 0;
    g_sparesContext = context;
}

unsigned TakeSpare(uint32_t width, uint32_t height, bool rect)
{
    CheckSparesContext();
    for (size_t i = 0; i < g_spares.size(); ++i) {
        if (g_spares[i].width != width || g_spares[i].height != height || g_spares[i].rect != rect) continue;
        const unsigned name = g_spares[i].name;
        g_spares.erase(g_spares.begin() + static_cast<ptrdiff_t>(i));
        g_spareBytes -= Bytes(width, height);
        AddLive(-static_cast<int64_t>(Bytes(width, height)));
        return name;
    }
    return 0;
}

// Deletes the oldest spare.
void DropOldestSpare()
{
    GLuint old = g_spares.front().name;
    g_spareBytes -= Bytes(g_spares.front().width, g_spares.front().height);
    AddLive(-static_cast<int64_t>(Bytes(g_spares.front().width, g_spares.front().height)));
    g_spares.erase(g_spares.begin());
    glDeleteTextures(1, &old);
}

// Before new storage of `bytes` is made while spares are held: the oldest spares go as far as the
// new storage would raise the whole above the most held before.
void MakeRoom(uint64_t bytes)
{
    CheckSparesContext();
    while (!g_spares.empty() && g_liveBytes.load() + bytes > g_highWater) DropOldestSpare();
}

// Keeps the texture as a spare, or deletes it when it is larger than the whole allowance.
void KeepSpare(unsigned name, uint32_t width, uint32_t height, bool rect)
{
    CheckSparesContext();
    const uint64_t bytes = Bytes(width, height);
    const uint64_t allowance = g_holdSpares.load() ? ~0ull : kSpareBytes;
    while (!g_spares.empty() && g_spareBytes + bytes > allowance) DropOldestSpare();
    if (bytes > allowance) {
        GLuint n = name;
        glDeleteTextures(1, &n);
        return;
    }
    g_spares.push_back(Spare{name, width, height, rect});
    g_spareBytes += bytes;
    AddLive(static_cast<int64_t>(bytes));
}

// Whether CreatePadded keeps only the picture's part (the texture keeps its padded size, from
// which the callers' texture coordinates come). Tests turn it off to compare with the padded one.
std::atomic<bool> g_paddedStorage{true};

bool PowerOfTwo(uint32_t v) { return v != 0 && (v & (v - 1)) == 0; }

// Textures still to be made, oldest first. A texture leaves the list when it is made or freed
// (which may happen off the drawing thread, hence the lock).
std::atomic<bool> g_makeLate{true};
std::mutex g_lateMutex;
std::vector<const DeviceTexture*> g_late;

void Unlist(const DeviceTexture* t)
{
    std::lock_guard<std::mutex> lock(g_lateMutex);
    const auto at = std::find(g_late.begin(), g_late.end(), t);
    if (at != g_late.end()) g_late.erase(at);
}

GLenum Target(bool rect) { return rect ? GL_TEXTURE_RECTANGLE : GL_TEXTURE_2D; }

// Writes every texel of a spare of an ordinary texture.
void FillSpare(unsigned name, uint32_t width, uint32_t height, bool rect, const uint32_t* argb)
{
    glBindTexture(Target(rect), name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexSubImage2D(Target(rect), 0, 0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_BGRA,
                    GL_UNSIGNED_INT_8_8_8_8_REV, argb);
    glBindTexture(Target(rect), 0);
    RenderClass::GetInstance()->ForgetTextureBinding();
}

}  // namespace

void DeviceTexture::HoldSpares(bool on)
{
    g_holdSpares.store(on);
    if (on || !D3DDeviceData::GetInstance()->IsDrawingThread()) return;
    CheckSparesContext();
    while (!g_spares.empty() && g_spareBytes > kSpareBytes) DropOldestSpare();
}

bool DeviceTexture::sparesHeld() { return g_holdSpares.load(); }
uint64_t DeviceTexture::MostBytes() { return g_highWater; }

void DeviceTexture::SetPaddedStorage(bool on) { g_paddedStorage.store(on); }
bool DeviceTexture::paddedStorage() { return g_paddedStorage.load(); }

unsigned DeviceTexture::MakeName(uint32_t width, uint32_t height, const uint32_t* argb, bool rect)
{
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) return 0;
    if (!D3DDeviceData::GetInstance()->IsDrawingThread()) return 0;
    FreeDropped();
    // A texture filled whole can take the storage of one freed before.
    if (const unsigned spare = TakeSpare(width, height, rect)) {
        if (argb) FillSpare(spare, width, height, rect, argb);
        return spare;
    }
    if (g_holdSpares.load()) MakeRoom(Bytes(width, height));
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    if (!name) return 0;
    const GLenum target = Target(rect);
    glBindTexture(target, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // The base format GL_RGBA lets the driver store the texels as they come (BGRA bytes): with the
    // sized GL_RGBA8 the software rasteriser swizzles every texel on upload, about ten times slower.
    // Without texels the storage is only made; the caller fills every texel.
    glTexImage2D(target, 0, GL_RGBA, static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0, GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, argb);
    glTexParameteri(target, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(target, 0);
    RenderClass::GetInstance()->ForgetTextureBinding();
    if (glGetError() != GL_NO_ERROR) {
        glDeleteTextures(1, &name);
        return 0;
    }
    return name;
}

void DeviceTexture::ScanAlpha(const uint32_t* argb, size_t count, bool& opaque, bool& binary)
{
    // In blocks, so that a picture whose two answers are known near its top is not read whole;
    // eight texels a step in independent words (the loop is on the load pass's path). The texel's
    // (alpha + 1) & 0xFE is 0 for alpha 0 and 255 only.
    constexpr size_t kBlock = 1024;
    const auto between = [](uint32_t texel) { return ((texel >> 24) + 1) & 0xFEu; };
    uint32_t all = 0xFFFFFFFFu, partial = 0;
    size_t i = 0;
    while (i < count && ((opaque && (all >> 24) == 0xFF) || (binary && partial == 0))) {
        const size_t end = std::min(count, i + kBlock);
        uint32_t a = 0xFFFFFFFFu, b = a, c = a, d = a, e = 0, f = 0, g = 0, h = 0;
        for (; i + 8 <= end; i += 8) {
            a &= argb[i] & argb[i + 1];
            b &= argb[i + 2] & argb[i + 3];
            c &= argb[i + 4] & argb[i + 5];
            d &= argb[i + 6] & argb[i + 7];
            e |= between(argb[i]) | between(argb[i + 1]);
            f |= between(argb[i + 2]) | between(argb[i + 3]);
            g |= between(argb[i + 4]) | between(argb[i + 5]);
            h |= between(argb[i + 6]) | between(argb[i + 7]);
        }
        for (; i < end; ++i) {
            a &= argb[i];
            e |= between(argb[i]);
        }
        all &= a & b & c & d;
        partial |= e | f | g | h;
    }
    opaque = opaque && (all >> 24) == 0xFF;
    binary = binary && partial == 0;
}

void DeviceTexture::Upload(const RowSource& rows)
{
    // One band buffer for every upload of the drawing thread: it stays in the cache and is never
    // faulted in afresh. The rows come whole; only the stored part of them goes to the device.
    static std::vector<uint32_t> band;
    const uint32_t bandRows = std::max<uint32_t>(1, kBandTexels / width_);
    band.resize(static_cast<size_t>(bandRows) * width_);
    const GLenum target = Target(rect_);
    glBindTexture(target, name_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, storeW_ < width_ ? static_cast<GLint>(width_) : 0);
    // Texels left out of the storage are transparent black: such a texture is not opaque.
    bool opaque = storeW_ == width_ && storeH_ == height_, binary = true;
    for (uint32_t y = 0; y < storeH_; y += bandRows) {
        const uint32_t n = std::min(bandRows, storeH_ - y);
        rows(y, n, band.data());
        ScanAlpha(band.data(), static_cast<size_t>(n) * width_, opaque, binary);
        glTexSubImage2D(target, 0, 0, static_cast<GLint>(y), static_cast<GLsizei>(storeW_),
                        static_cast<GLsizei>(n), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, band.data());
    }
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glBindTexture(target, 0);
    RenderClass::GetInstance()->ForgetTextureBinding();
    opaque_ = opaque;
    binaryAlpha_ = binary;
}

DeviceTexture* DeviceTexture::Create(uint32_t width, uint32_t height, const uint32_t* argb)
{
    if (!argb) return Create(width, height, [width](uint32_t, uint32_t count, uint32_t* out) {
        std::fill_n(out, static_cast<size_t>(count) * width, 0u);
    });
    const unsigned name = MakeName(width, height, argb);
    if (!name) return nullptr;
    DeviceTexture* t = new DeviceTexture();
    t->name_ = name;
    t->width_ = t->storeW_ = width;
    t->height_ = t->storeH_ = height;
    t->opaque_ = t->binaryAlpha_ = true;
    ScanAlpha(argb, static_cast<size_t>(width) * height, t->opaque_, t->binaryAlpha_);
    t->Count();
    return t;
}

DeviceTexture* DeviceTexture::Create(uint32_t width, uint32_t height, const RowSource& rows)
{
    return CreatePadded(width, height, width, height, rows);
}

DeviceTexture* DeviceTexture::Shape(uint32_t width, uint32_t height, uint32_t picWidth, uint32_t picHeight)
{
    // Texel coordinates are the normalised ones times the size: exact for powers of two only.
    // One ring of transparent texels stays, which clamped addressing and filtering read past the
    // picture as they read the padding.
    const uint32_t storeW = std::min(width, picWidth + 1), storeH = std::min(height, picHeight + 1);
    const bool rect = g_paddedStorage.load() && PowerOfTwo(width) && PowerOfTwo(height) &&
                      (storeW < width || storeH < height);
    DeviceTexture* t = new DeviceTexture();
    t->width_ = width;
    t->height_ = height;
    t->rect_ = rect;
    t->storeW_ = rect ? storeW : width;
    t->storeH_ = rect ? storeH : height;
    return t;
}

DeviceTexture* DeviceTexture::CreatePadded(uint32_t width, uint32_t height, uint32_t picWidth, uint32_t picHeight,
                                           const RowSource& rows)
{
    DeviceTexture* t = Shape(width, height, picWidth, picHeight);
    t->name_ = t->rect_ ? MakeName(t->storeW_, t->storeH_, nullptr, true) : MakeName(width, height, nullptr);
    if (!t->name_) {
        delete t;
        return nullptr;
    }
    t->Count();
    t->Upload(rows);
    if (glGetError() != GL_NO_ERROR) {
        delete t;
        return nullptr;
    }
    return t;
}

DeviceTexture* DeviceTexture::CreatePaddedLate(uint32_t width, uint32_t height, uint32_t picWidth,
                                               uint32_t picHeight, RowSource rows)
{
    if (!g_makeLate.load()) return CreatePadded(width, height, picWidth, picHeight, rows);
    // What MakeName would refuse is refused now, so that the caller hears of it at once.
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide || !rows ||
        !D3DDeviceData::GetInstance()->IsDrawingThread())
        return nullptr;
    DeviceTexture* t = Shape(width, height, picWidth, picHeight);
    t->late_ = std::make_unique<RowSource>(std::move(rows));
    std::lock_guard<std::mutex> lock(g_lateMutex);
    g_late.push_back(t);
    return t;
}

bool DeviceTexture::Make() const
{
    if (!late_) return name_ != 0;
    if (!D3DDeviceData::GetInstance()->IsDrawingThread()) return false;
    DeviceTexture* self = const_cast<DeviceTexture*>(this);
    const std::unique_ptr<RowSource> rows = std::move(self->late_);
    Unlist(this);
    self->name_ = rect_ ? MakeName(storeW_, storeH_, nullptr, true) : MakeName(width_, height_, nullptr);
    if (self->name_) {
        self->Count();
        self->Upload(*rows);
        if (glGetError() == GL_NO_ERROR) return true;
        self->Uncount();
        GLuint n = self->name_;
        glDeleteTextures(1, &n);
        self->name_ = 0;
        RenderClass::GetInstance()->ForgetTextureBinding();
    }
    // Said as a texture refused at once is; the texture stays without texels (draws untextured).
    ErrorReport::Show(u"テクスチャ読み込み失敗(メモリ）::TexMemOpen");
    return false;
}

size_t DeviceTexture::MakeLate(double seconds)
{
    if (!D3DDeviceData::GetInstance()->IsDrawingThread()) return lateCount();
    const auto start = std::chrono::steady_clock::now();
    for (bool first = true;; first = false) {
        const DeviceTexture* next = nullptr;
        {
            std::lock_guard<std::mutex> lock(g_lateMutex);
            if (g_late.empty()) return 0;
            if (!first && std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >= seconds)
                return g_late.size();
            next = g_late.front();
        }
        next->Make();
    }
}

size_t DeviceTexture::lateCount()
{
    std::lock_guard<std::mutex> lock(g_lateMutex);
    return g_late.size();
}

void DeviceTexture::SetMakeLate(bool on) { g_makeLate.store(on); }
bool DeviceTexture::makeLate() { return g_makeLate.load(); }

void DeviceTexture::DropLate()
{
    if (!late_) return;
    Unlist(this);
    late_.reset();
}

void DeviceTexture::Forget()
{
    DropLate();
    name_ = 0;
}

bool DeviceTexture::Respecify(uint32_t storeW, uint32_t storeH)
{
    if (storeW == storeW_ && storeH == storeH_) return true;
    glBindTexture(GL_TEXTURE_RECTANGLE, name_);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_RECTANGLE, 0, GL_RGBA, static_cast<GLsizei>(storeW), static_cast<GLsizei>(storeH), 0,
                 GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
    glBindTexture(GL_TEXTURE_RECTANGLE, 0);
    RenderClass::GetInstance()->ForgetTextureBinding();
    Uncount();
    storeW_ = storeW;
    storeH_ = storeH;
    Count();
    return glGetError() == GL_NO_ERROR;
}

bool DeviceTexture::Fill(const RowSource& rows)
{
    return FillPadded(width_, height_, rows);
}

bool DeviceTexture::FillPadded(uint32_t picWidth, uint32_t picHeight, const RowSource& rows)
{
    Make();
    if (!name_ || slot_.id >= 0 || !D3DDeviceData::GetInstance()->IsDrawingThread()) return false;
    RenderClass::GetInstance()->Flush();  // queued draws see the texels they were queued with
    if (rect_ && !Respecify(std::min(width_, picWidth + 1), std::min(height_, picHeight + 1))) return false;
    Upload(rows);
    return glGetError() == GL_NO_ERROR;
}

bool DeviceTexture::MakeWhole()
{
    if (!rect_) return true;
    if (late_) {
        // Not made yet: it is made whole at once.
        rect_ = false;
        storeW_ = width_;
        storeH_ = height_;
        return Make();
    }
    if (!name_ || !D3DDeviceData::GetInstance()->IsDrawingThread()) return false;
    RenderClass::GetInstance()->Flush();  // queued draws read the texture as it was
    const DecodedImage whole = Read();
    const unsigned name = MakeName(width_, height_, whole.pixels.data());
    if (!name) return false;
    Uncount();
    KeepSpare(name_, storeW_, storeH_, true);
    name_ = name;
    rect_ = false;
    storeW_ = width_;
    storeH_ = height_;
    Count();
    RenderClass::GetInstance()->ForgetTextureBinding();
    return true;
}

DeviceTexture* DeviceTexture::CreateShared(uint32_t width, uint32_t height, const uint32_t* argb)
{
    GlyphAtlas::Slot slot = GlyphAtlas::Allocate(width, height);
    if (slot.id < 0) return Create(width, height, argb);
    DeviceTexture* t = new DeviceTexture();
    t->name_ = slot.page;
    t->width_ = t->storeW_ = width;
    t->height_ = t->storeH_ = height;
    t->slot_ = slot;
    DecodedImage img;
    img.width = width;
    img.height = height;
    if (argb) img.pixels.assign(argb, argb + static_cast<size_t>(width) * height);
    else img.pixels.assign(static_cast<size_t>(width) * height, 0u);
    if (!t->Fill(img)) {
        delete t;
        return nullptr;
    }
    return t;
}

void DeviceTexture::Count()
{
    counted_ = true;
    AddLive(static_cast<int64_t>(Bytes(storeW_, storeH_)));
}

void DeviceTexture::Uncount()
{
    if (counted_) AddLive(-static_cast<int64_t>(Bytes(storeW_, storeH_)));
    counted_ = false;
}

uint64_t DeviceTexture::LiveBytes() { return g_liveBytes.load(); }
uint64_t DeviceTexture::PeakBytes() { return g_peakBytes.load(); }
void DeviceTexture::ResetPeakBytes() { g_peakBytes.store(g_liveBytes.load()); }

DeviceTexture::~DeviceTexture()
{
    DropLate();
    Uncount();
    if (!name_) return;
    if (slot_.id >= 0) {
        // The page stays; only the slot goes back, after the draws queued with it.
        if (D3DDeviceData::GetInstance()->IsDrawingThread()) RenderClass::GetInstance()->Flush();
        GlyphAtlas::Free(slot_);
        return;
    }
    if (D3DDeviceData::GetInstance()->IsDrawingThread()) {
        RenderClass::GetInstance()->Flush();  // queued draws may still read it
        KeepSpare(name_, storeW_, storeH_, rect_);
        RenderClass::GetInstance()->ForgetTextureBinding();
    } else {
        std::lock_guard<std::mutex> lock(g_droppedMutex);
        g_dropped.push_back(name_);
    }
}

void DeviceTexture::FreeDropped()
{
    std::vector<unsigned> names;
    {
        std::lock_guard<std::mutex> lock(g_droppedMutex);
        names.swap(g_dropped);
    }
    if (names.empty()) return;
    glDeleteTextures(static_cast<GLsizei>(names.size()), names.data());
    RenderClass::GetInstance()->ForgetTextureBinding();
}

bool DeviceTexture::Fill(const DecodedImage& image)
{
    Make();
    if (!name_ || !D3DDeviceData::GetInstance()->IsDrawingThread()) return false;
    RenderClass::GetInstance()->Flush();  // queued draws see the texels they were queued with
    uint32_t w = std::min(width_, image.width), h = std::min(height_, image.height);
    // A stored part keeps the picture and one ring of the cleared texels.
    if (rect_ && !Respecify(std::min(width_, w + 1), std::min(height_, h + 1))) return false;
    // A shared texture also clears its border ring, which keeps its neighbours apart.
    const uint32_t border = slot_.id >= 0 ? 1 : 0;
    const uint32_t fw = storeW_ + 2 * border, fh = storeH_ + 2 * border;
    std::vector<uint32_t> texels(static_cast<size_t>(fw) * fh, 0u);
    w = std::min(w, storeW_);
    h = std::min(h, storeH_);
    for (uint32_t y = 0; y < h; ++y)
        std::copy_n(image.pixels.begin() + static_cast<ptrdiff_t>(y) * image.width, w,
                    texels.begin() + static_cast<ptrdiff_t>(y + border) * fw + border);
    const GLenum target = Target(rect_);
    glBindTexture(target, name_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexSubImage2D(target, 0, static_cast<GLint>(slot_.x - border), static_cast<GLint>(slot_.y - border),
                    static_cast<GLsizei>(fw), static_cast<GLsizei>(fh), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                    texels.data());
    glBindTexture(target, 0);
    RenderClass::GetInstance()->ForgetTextureBinding();
    opaque_ = border == 0 && storeW_ == width_ && storeH_ == height_;
    binaryAlpha_ = true;
    ScanAlpha(texels.data(), texels.size(), opaque_, binaryAlpha_);
    return glGetError() == GL_NO_ERROR;
}

bool DeviceTexture::CopyFrom(const DeviceTexture& source)
{
    Make();
    source.Make();
    if (!name_ || !source.name_ || !D3DDeviceData::GetInstance()->IsDrawingThread()) return false;
    DecodedImage img = source.Read();
    if (source.flippedV_ != flippedV_) {
        for (uint32_t y = 0; y < img.height / 2; ++y)
            std::swap_ranges(img.pixels.begin() + static_cast<ptrdiff_t>(y) * img.width,
                             img.pixels.begin() + static_cast<ptrdiff_t>(y + 1) * img.width,
                             img.pixels.begin() + static_cast<ptrdiff_t>(img.height - 1 - y) * img.width);
    }
    return Fill(img);
}

DecodedImage DeviceTexture::Read() const
{
    DecodedImage img;
    Make();
    if (!name_ || !D3DDeviceData::GetInstance()->IsDrawingThread()) return img;
    RenderClass::GetInstance()->FlushAll();  // a render target's texels with its clear
    img.width = width_;
    img.height = height_;
    img.pixels.assign(static_cast<size_t>(width_) * height_, 0u);
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, Target(rect_), name_, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // The texels left out of a stored part are transparent black, as the image already is.
    glPixelStorei(GL_PACK_ROW_LENGTH, static_cast<GLint>(width_));
    glReadPixels(static_cast<GLint>(slot_.x), static_cast<GLint>(slot_.y), static_cast<GLsizei>(storeW_),
                 static_cast<GLsizei>(storeH_), GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, img.pixels.data());
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
    glDeleteFramebuffers(1, &fbo);
    return img;
}
