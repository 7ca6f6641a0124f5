// Single-precision 3D vector and plane maths of the stage collision.
#pragma once
#include <cmath>

struct StageVec {
    float x = 0.0f, y = 0.0f, z = 0.0f;

    friend StageVec operator+(StageVec a, StageVec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend StageVec operator-(StageVec a, StageVec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend StageVec operator*(StageVec a, float s) { return {a.x * s, a.y * s, a.z * s}; }
};

inline float Dot(StageVec a, StageVec b)
{
    float xx = a.x * b.x;
    float yy = a.y * b.y;
    float zz = a.z * b.z;
    return xx + yy + zz;
}

inline StageVec Cross(StageVec a, StageVec b)
{
    float cx = a.y * b.z - a.z * b.y;
    float cy = a.z * b.x - a.x * b.z;
    float cz = a.x * b.y - a.y * b.x;
    return {cx, cy, cz};
}

// The unit vector along v; a zero vector stays zero.
inline StageVec Normalise(StageVec v)
{
    float len = std::sqrt(Dot(v, v));
    if (len == 0.0f) return {};
    float inv = 1.0f / len;
    return v * inv;
}

// The plane n . p + d = 0 with a unit normal.
struct StagePlane {
    StageVec n;
    float d = 0.0f;

    // The plane through o with the (unnormalised) normal given.
    static StagePlane Through(StageVec o, StageVec normal)
    {
        StagePlane p;
        p.n = Normalise(normal);
        p.d = -Dot(p.n, o);
        return p;
    }

    // Where the infinite line through a and b meets the plane; false when it runs parallel to it.
    bool IntersectLine(StageVec a, StageVec b, StageVec& hit) const
    {
        StageVec dir = b - a;
        float denom = Dot(n, dir);
        if (denom == 0.0f) return false;
        float t = -(Dot(n, a) + d) / denom;
        hit = a + dir * t;
        return true;
    }
};
