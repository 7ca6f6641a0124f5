// The move a body, weapon or item asks the stage about; the stage tests shorten its velocity in place.
#pragma once
#include <cstdint>

struct StageMoveQuery {
    float x = 0.0f, y = 0.0f, z = 0.0f;     // position; y is the level of the feet
    float vx = 0.0f, vy = 0.0f, vz = 0.0f;  // the move wanted this frame
    float radius = 10.0f;                   // half the width
    float height = 72.0f;
    uint32_t fullHeight = 0;                // polygon walls are probed at the head corners too
    float footOffset = 0.0f;                // added to y by the floors and the corners

    // Position and velocity, with the standard body: radius 10, height 72, feet only, no offset.
    void Set(float px, float py, float pz, float mx, float my, float mz)
    {
        x = px;
        y = py;
        z = pz;
        vx = mx;
        vy = my;
        vz = mz;
        radius = 10.0f;
        height = 72.0f;
        fullHeight = 0;
        footOffset = 0.0f;
    }

    // A ray 1000 straight down from the point; after a floor test the floor lies at y + vy.
    void SetDownRay(float px, float py, float pz)
    {
        x = px;
        y = py;
        z = pz;
        vx = 0.0f;
        vy = 1000.0f;
        vz = 0.0f;
    }
};
