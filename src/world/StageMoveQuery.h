// The record in which a moving object describes one frame's move for the stage's collision tests.
#pragma once
#include <cstdint>

// The tests correct the velocity in place; the caller then moves by what is left of it.
struct StageMoveQuery {
    float x = 0.0f, y = 0.0f, z = 0.0f;     // position; y is the level of the feet
    float vx = 0.0f, vy = 0.0f, vz = 0.0f;  // the move wanted this frame
    float radius = 0.0f;                    // half the body's width
    float height = 0.0f;
    uint32_t fullHeight = 0;                // polygon walls are probed at the head corners too
    float footOffset = 0.0f;                // added to y for the feet level

    // Position and velocity copied in; radius 10, height 72, the rest 0.
    void Set(float px, float py, float pz, float qvx, float qvy, float qvz)
    {
        x = px;
        y = py;
        z = pz;
        vx = qvx;
        vy = qvy;
        vz = qvz;
        radius = 10.0f;
        height = 72.0f;
        fullHeight = 0;
        footOffset = 0.0f;
    }
    // A ray straight down from the position: after a floor test the floor lies at y + vy.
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
