// A texture with its table of sprite cells (source rectangles in texels).
#pragma once
#include <cstdint>
#include <memory>

class DeviceTexture;

struct TexRect {
    float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
};

class TexData {
public:
    TexData() = default;
    ~TexData() { Release(); }
    TexData(const TexData&) = delete;
    TexData& operator=(const TexData&) = delete;

    // A cell table of n entries (all zero); an earlier table is freed. Always true.
    bool InitRect(uint32_t n);
    // Stores cell `index`; false (nothing written) when index >= rectCount.
    bool SetRect(float x, float y, float w, float h, uint32_t index);
    // Reads the texture's size into width and height; false after a message when there is none.
    bool GetSize();
    // Frees the texture and the cell table.
    void Release();
    // Takes a texture that others may draw from too (a cached picture): it is freed with its last
    // holder. Any texture held before is let go.
    void Share(std::shared_ptr<DeviceTexture> shared);
    const std::shared_ptr<DeviceTexture>& shared() const { return shared_; }
    // Turns the texture the set owns into one it shares, and gives it (null without a texture).
    const std::shared_ptr<DeviceTexture>& MakeShared();

    uint32_t rectCount = 0;
    uint32_t width = 0;   // texels of the texture (not of the picture it was made from)
    uint32_t height = 0;
    DeviceTexture* texture = nullptr;  // owned, or one of the holders of shared()
    TexRect* rect = nullptr;           // owned, rectCount entries

private:
    void LetGoOfTexture();
    std::shared_ptr<DeviceTexture> shared_;
};
