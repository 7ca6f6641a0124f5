// The wand: a lobbed pick-up weapon with a paper streamer; while charged it glows and sparkles.
#pragma once
#include "arms/ArmsDataClass.h"

class OharaiClass : public ArmsDataClass {
public:
    OharaiClass() { charged = 1; }
    void Animate() override;
    void Draw(ArmsCamera camera, uint32_t colour) override;
    void ResetTimer() override;
    bool Move() override;

    // Where the streamer hangs from the tip, by streamer cell (16 or 17), mirrored facing left.
    struct StreamerOffsets {
        float dx, dy, px, qx;
    };
    static StreamerOffsets OffsetsFor(int streamerCell, uint8_t facing);

    uint8_t charged = 0;
    float streamerX = 0, streamerY = 0;
    float lastTipX = 0, lastTipY = 0;
    float streamerAngle = 0;
    uint8_t lastFacing = 0;
    int16_t glowCounter = 0;

protected:
    FlightRules WandRules() const;
    // The cells the wand and its streamer are drawn from.
    virtual int WandCell() const;
    virtual int StreamerCell() const;
    // The streamer's easing, one step a pass (the draw only reads it).
    void UpdateStreamer();
    // Draws the wand cell and its streamer; `tint` computes the charged glow.
    void DrawWand(ArmsCamera camera, uint32_t colour, int wandCell, int streamerCell, bool tint);
};
