// An icon picture that replaces a named run of characters in a text list.
#pragma once
#include <cstdint>
#include <string>

class DeviceTexture;

class TextIcon {
public:
    // The first entry from this one along the list whose whole name starts the text at `text`.
    const TextIcon* Find(const char16_t* text) const;

    TextIcon* next = nullptr;             // not owned
    DeviceTexture* texture = nullptr;     // the source picture; not owned
    std::u16string name;
    uint32_t width = 0;
    uint32_t height = 0;
};
