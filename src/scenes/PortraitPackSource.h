// The portraits as the game stores them: read in pieces from the portrait pack on the loader
// thread, decoded straight into their textures on the game thread.
#pragma once
#include <atomic>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/PageBlock.h"
#include "scenes/TeamSelectCharaGraphic.h"

// A portrait read and waiting for its texture: the member's bytes as the pack holds them (a
// quarter of the texels' size for a 256-colour picture), in pages of their own, so that the memory
// goes back to the system once the texture is made (the loader thread's heap keeps none). The
// picture is decoded straight into the texture.
struct ReadPortrait {
    PageBlock bytes;
    uint32_t size = 0;

    std::span<const uint8_t> member() const { return {static_cast<const uint8_t*>(bytes.data()), size}; }
};

class PortraitPackSource : public PortraitSource {
public:
    static constexpr uint32_t kChunkBytes = 50000;
    static constexpr uint32_t kColourKey = 0xFFFF00FF;
    static constexpr uint32_t kWidth = 640, kHeight = 408;

    // Loader thread: the payload is a ReadPortrait whose header has been checked.
    std::shared_ptr<void> Decode(int index) override;
    std::shared_ptr<TexData> Upload(int index, const std::shared_ptr<void>& picture) override;

private:
    // Once the pack cannot be read, the other portraits are not tried (one report, not 46).
    std::atomic<bool> packBroken_{false};
    // The member's bytes, read again into the same buffer for every portrait (loader thread).
    std::vector<uint8_t> bytes_;
};
