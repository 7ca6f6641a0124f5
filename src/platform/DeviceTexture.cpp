// GL textures of 8-bit channels, filled from ARGB words (BGRA bytes in memory).
#include "platform/DeviceTexture.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/D3DDeviceData.h"
#include "platform/RenderClass.h"

namespace {
std::mutex g_droppedMutex;
std::vector<unsigned> g_dropped;

// The largest texture this game makes is 1024 square; larger requests are refused before the device
// is asked, so that a broken picture header cannot ask for gigabytes.
constexpr uint32_t kMaxSide = 8192;
}  // namespace

DeviceTexture* DeviceTexture::Create(uint32_t width, uint32_t height, const uint32_t* argb)
{
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) return nullptr;
    if (!D3DDeviceData::GetInstance()->IsDrawingThread()) return nullptr;
    FreeDropped();
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    if (!name) return nullptr;
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    std::vector<uint32_t> zero;
    if (!argb) {
        zero.assign(static_cast<size_t>(width) * height, 0u);
        argb = zero.data();
    }
    // The base format GL_RGBA lets the driver store the texels as they come (BGRA bytes): with the
    // sized GL_RGBA8 the software rasteriser swizzles every texel on upload, about ten times slower.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0, GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, argb);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (glGetError() != GL_NO_ERROR) {
        glDeleteTextures(1, &name);
        return nullptr;
    }
    DeviceTexture* t = new DeviceTexture();
    t->name_ = name;
    t->width_ = width;
    t->height_ = height;
    return t;
}

DeviceTexture* DeviceTexture::CreateShared(uint32_t width, uint32_t height, const uint32_t* argb)
{
    GlyphAtlas::Slot slot = GlyphAtlas::Allocate(width, height);
    if (slot.id < 0) return Create(width, height, argb);
    DeviceTexture* t = new DeviceTexture();
    t->name_ = slot.page;
    t->width_ = width;
    t->height_ = height;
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

DeviceTexture::~DeviceTexture()
{
    if (!name_) return;
    if (slot_.id >= 0) {
        // The page stays; only the slot goes back, after the draws queued with it.
        if (D3DDeviceData::GetInstance()->IsDrawingThread()) RenderClass::GetInstance()->Flush();
        GlyphAtlas::Free(slot_);
        return;
    }
    if (D3DDeviceData::GetInstance()->IsDrawingThread()) {
        RenderClass::GetInstance()->Flush();  // queued draws may still read it
        GLuint n = name_;
        glDeleteTextures(1, &n);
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
    if (!names.empty()) glDeleteTextures(static_cast<GLsizei>(names.size()), names.data());
}

bool DeviceTexture::Fill(const DecodedImage& image)
{
    if (!name_ || !D3DDeviceData::GetInstance()->IsDrawingThread()) return false;
    RenderClass::GetInstance()->Flush();  // queued draws see the texels they were queued with
    // A shared texture also clears its border ring, which keeps its neighbours apart.
    const uint32_t border = slot_.id >= 0 ? 1 : 0;
    const uint32_t fw = width_ + 2 * border, fh = height_ + 2 * border;
    std::vector<uint32_t> texels(static_cast<size_t>(fw) * fh, 0u);
    uint32_t w = std::min(width_, image.width), h = std::min(height_, image.height);
    for (uint32_t y = 0; y < h; ++y)
        std::copy_n(image.pixels.begin() + static_cast<ptrdiff_t>(y) * image.width, w,
                    texels.begin() + static_cast<ptrdiff_t>(y + border) * fw + border);
    glBindTexture(GL_TEXTURE_2D, name_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(slot_.x - border), static_cast<GLint>(slot_.y - border),
                    static_cast<GLsizei>(fw), static_cast<GLsizei>(fh), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                    texels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return glGetError() == GL_NO_ERROR;
}

bool DeviceTexture::CopyFrom(const DeviceTexture& source)
{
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
    if (!name_ || !D3DDeviceData::GetInstance()->IsDrawingThread()) return img;
    RenderClass::GetInstance()->Flush();
    img.width = width_;
    img.height = height_;
    img.pixels.assign(static_cast<size_t>(width_) * height_, 0u);
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name_, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(static_cast<GLint>(slot_.x), static_cast<GLint>(slot_.y), static_cast<GLsizei>(width_),
                 static_cast<GLsizei>(height_), GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, img.pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
    glDeleteFramebuffers(1, &fbo);
    return img;
}
