// One node of a text list: a glyph's (or icon's) texture with its advance and line height.
#pragma once
#include <cstdint>

class DeviceTexture;

class TT_Data {
public:
    enum Kind : uint32_t { kGlyph = 0, kLineBreak = 1, kSpace = 2, kWideSpace = 3, kIcon = 4 };

    TT_Data() = default;
    // Frees this node's texture and every node after it.
    virtual ~TT_Data();
    TT_Data(const TT_Data&) = delete;
    TT_Data& operator=(const TT_Data&) = delete;

    // Links the node after this one; false when it is null or this node has a successor already.
    bool Link(TT_Data* node);
    // U+000A gives a line break, U+0020 a space, U+3000 a full-width space; others keep the kind.
    void SetKind(uint32_t character);

    DeviceTexture* texture = nullptr;  // owned; null for a node without picture
    uint32_t kind = kGlyph;
    float width = 0.0f;   // advance in pixels
    float height = 0.0f;  // line height in pixels
    TT_Data* next = nullptr;  // owned
};
