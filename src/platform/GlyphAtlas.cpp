// Atlas pages in GL textures; slot bookkeeping under a lock, device work on the drawing thread.
#include "platform/GlyphAtlas.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <mutex>
#include <vector>

#include "platform/D3DDeviceData.h"
#include "platform/RenderClass.h"

namespace {

constexpr uint32_t kSlotsPerRow = GlyphAtlas::kPageSize / GlyphAtlas::kSlotSize;
constexpr uint32_t kSlotsPerPage = kSlotsPerRow * kSlotsPerRow;

struct Page {
    unsigned name = 0;
    std::vector<uint32_t> free;  // slot numbers, taken from the back
};

std::mutex g_mutex;
std::vector<Page> g_pages;
void* g_context = nullptr;  // the context the pages belong to
uint32_t g_inUse = 0;

bool AddPage()
{
    GLuint name = 0;
    glGenTextures(1, &name);
    if (!name) return false;
    glBindTexture(GL_TEXTURE_2D, name);
    // Stored as uploaded (BGRA bytes), as DeviceTexture does. The page is left uncleared: a slot's
    // fill writes its picture and the ring of transparent texels round it, and a draw samples no
    // further, so clearing the whole page (4 MB, in the load that first needs a glyph) buys nothing.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, GlyphAtlas::kPageSize, GlyphAtlas::kPageSize, 0, GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    RenderClass::GetInstance()->ForgetTextureBinding();
    Page page;
    page.name = name;
    for (uint32_t i = kSlotsPerPage; i-- > 0;) page.free.push_back(i);
    g_pages.push_back(std::move(page));
    return true;
}

// A new device: the pages of the old one went with it (under the lock).
void FollowDevice(void* context)
{
    if (g_context == context) return;
    g_pages.clear();
    g_inUse = 0;
    g_context = context;
}

}  // namespace

bool GlyphAtlas::MakeFirstPage()
{
    D3DDeviceData* dev = D3DDeviceData::GetInstance();
    if (!dev->IsDrawingThread()) return false;
    std::lock_guard<std::mutex> lock(g_mutex);
    FollowDevice(dev->context());
    return !g_pages.empty() || AddPage();
}

GlyphAtlas::Slot GlyphAtlas::Allocate(uint32_t width, uint32_t height)
{
    Slot slot;
    D3DDeviceData* dev = D3DDeviceData::GetInstance();
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide || !dev->IsDrawingThread()) return slot;
    std::lock_guard<std::mutex> lock(g_mutex);
    FollowDevice(dev->context());
    size_t p = 0;
    while (p < g_pages.size() && g_pages[p].free.empty()) ++p;
    if (p == g_pages.size() && !AddPage()) return slot;
    Page& page = g_pages[p];
    uint32_t n = page.free.back();
    page.free.pop_back();
    ++g_inUse;
    slot.id = static_cast<int32_t>(p * kSlotsPerPage + n);
    slot.page = page.name;
    slot.x = (n % kSlotsPerRow) * kSlotSize + 1;
    slot.y = (n / kSlotsPerRow) * kSlotSize + 1;
    slot.context = g_context;
    return slot;
}

void GlyphAtlas::Free(const Slot& slot)
{
    if (slot.id < 0) return;
    std::lock_guard<std::mutex> lock(g_mutex);
    size_t p = static_cast<size_t>(slot.id) / kSlotsPerPage;
    if (slot.context != g_context || p >= g_pages.size()) return;  // a slot of an earlier device
    g_pages[p].free.push_back(static_cast<uint32_t>(slot.id) % kSlotsPerPage);
    --g_inUse;
}

uint32_t GlyphAtlas::SlotsInUse()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_inUse;
}

uint32_t GlyphAtlas::Pages()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_context == D3DDeviceData::GetInstance()->context() ? static_cast<uint32_t>(g_pages.size()) : 0u;
}
