// The sheet cache: weak references by what the sheet was made from.
#include "chara/CharaSheetCache.h"

#include "platform/DeviceTexture.h"

std::string CharaSheetCache::Key(const char* pack, const std::string& sheet, const std::string& palette,
                                 uint32_t width, uint32_t height)
{
    return std::string(pack) + '|' + sheet + '|' + palette + '|' + std::to_string(width) + 'x' +
           std::to_string(height);
}

std::shared_ptr<DeviceTexture> CharaSheetCache::Find(const std::string& key)
{
    auto it = sheets_.find(key);
    if (it == sheets_.end()) return nullptr;
    std::shared_ptr<DeviceTexture> texture = it->second.lock();
    if (texture == nullptr) sheets_.erase(it);  // every holder has let it go
    return texture;
}

void CharaSheetCache::Keep(const std::string& key, const std::shared_ptr<DeviceTexture>& texture)
{
    if (texture == nullptr) return;
    // Entries whose holders are all gone are dropped as the map grows.
    for (auto it = sheets_.begin(); it != sheets_.end();) it = it->second.expired() ? sheets_.erase(it) : std::next(it);
    sheets_[key] = texture;
}

void CharaSheetCache::Empty() { sheets_.clear(); }
