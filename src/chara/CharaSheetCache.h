// The large character sheets of a tournament, decoded and uploaded once: the bodies of every round
// and the final results draw from one texture per sheet while any of them holds it.
#pragma once
#include <map>
#include <memory>
#include <string>

#include "platform/Singleton.h"

class DeviceTexture;

class CharaSheetCache : public Singleton<CharaSheetCache> {
public:
    // What makes a sheet's texels: the pack and member it is read from, the palette member that
    // recolours it (empty when the sheet keeps its own colours) and the texture's size.
    static std::string Key(const char* pack, const std::string& sheet, const std::string& palette, uint32_t width,
                           uint32_t height);

    // The texture made for the key, while some set still holds it; else null.
    std::shared_ptr<DeviceTexture> Find(const std::string& key);
    // Keeps the texture for the key (it stays the holders' own: the cache does not keep it alive).
    void Keep(const std::string& key, const std::shared_ptr<DeviceTexture>& texture);
    // The tournament is over: nothing is found again until sheets are kept anew.
    void Empty();
    size_t size() const { return sheets_.size(); }

private:
    friend class Singleton<CharaSheetCache>;
    CharaSheetCache() = default;
    std::map<std::string, std::weak_ptr<DeviceTexture>> sheets_;
};
