// The portraits as the game stores them: read in pieces from the portrait pack and decoded on the
// loader thread, made into textures on the game thread.
#pragma once
#include <atomic>

#include "scenes/TeamSelectCharaGraphic.h"

class PortraitPackSource : public PortraitSource {
public:
    static constexpr uint32_t kChunkBytes = 50000;
    static constexpr uint32_t kColourKey = 0xFFFF00FF;
    static constexpr uint32_t kWidth = 640, kHeight = 408;

    std::shared_ptr<void> Decode(int index) override;
    std::shared_ptr<TexData> Upload(int index, const std::shared_ptr<void>& picture) override;

private:
    // Once the pack cannot be read, the other portraits are not tried (one report, not 46).
    std::atomic<bool> packBroken_{false};
};
