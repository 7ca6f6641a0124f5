// Stage objects and the floor and wall tests of one object against a move.
#include "world/StageData.h"

#include "platform/ErrorReport.h"

namespace {

// Tests one stage object at a time against the move in a StageMoveQuery and, on a hit, rewrites
// the velocity so that the move ends at the surface. Each test reads the velocity the previous one
// left, so the order of calls can change the result. Y grows downwards: falling is a positive vy,
// and the head lies at a smaller y than the feet. InitStageData has to run before
// InitObjectParams, which fills the parameter words the tests read.
constexpr float kWallGap = 0.1f;        // straight walls stop the body this far short of the plane
constexpr float kSlideGap = 0.0001f;    // polygon walls leave the corner this far in front
constexpr float kBodyDepth = 4.0f;      // a body is four pixels deep, z - 4 .. z

// The line from p along dir passes inside the triangle (v0, v1, v2), by the signs of the triple
// products of its edges; strict wants all positive, otherwise none negative.
bool TriangleTest(StageVec v0, StageVec v1, StageVec v2, StageVec p, StageVec dir, bool strict)
{
    const StageVec v[3] = {v0, v1, v2};
    for (int k = 0; k < 3; ++k) {
        StageVec a = v[k] - p;
        StageVec b = v[(k + 1) % 3] - p;
        float s = Dot(Cross(a, b), dir);
        // Swapping two vertices or reversing dir flips all three signs, so a line counts in one
        // crossing direction only. A zero dir gives zeros and fails the strict form.
        if (strict ? !(s > 0.0f) : (s < 0.0f)) return false;
    }
    return true;
}

StageVec NormalOf(const StageObject& o)
{
    StageVec origin = o.Origin();
    StageVec a = o.ParamVec(0);
    StageVec b = o.ParamVec(3);
    // The length grows with the triangle and is not 1. The floor tests need only the signs of its
    // dot products, while HitPolygonWall normalises it before scaling by kSlideGap.
    return Cross(b - origin, a - origin);
}

}  // namespace

void StageData::InitTextuer(uint32_t n)
{
    if (textures) ErrorReport::Show(u"初期化失敗。", "StageData::InitTextuer", 0);
    textures = std::make_unique<TexData[]>(n);
    textureCount = static_cast<int32_t>(n);
}

void StageData::InitStageData(uint32_t n)
{
    if (!objects.empty()) ErrorReport::Show(u"初期化失敗。", "StageData::InitStageData", 0);
    objects.assign(n, StageObject{});
}

void StageData::InitObjectParams(uint32_t index, int32_t type)
{
    if (index >= objects.size()) return;
    StageObject& o = objects[index];
    // InitParams sizes the block from the type, so the type must be stored first.
    o.type = type;
    o.InitParams();
}

StageVec StageData::GetSideOffset(const StageMoveQuery& q, int corner)
{
    if (corner < 0 || corner > 7) return {};
    float r = q.radius;
    float f = q.footOffset;
    // Bit 0 of the corner picks the side, bit 1 the depth and bit 2 the head. Corner 5 of the
    // standard body is (-10, -72, -4).
    float sx = (corner & 1) ? -r : r;
    float sy = (corner & 4) ? f - q.height : f;
    float sz = (corner & 2) ? 0.0f : -kBodyDepth;
    return {sx, sy, sz};
}

bool StageData::HitBoxFloor(StageMoveQuery& q, const StageObject& o)
{
    if (q.vy < 0.0f) return false;
    float xEnd = o.ParamF(0);
    float zEnd = o.ParamF(1);
    float ex = q.x + q.vx;
    float ez = q.z + q.vz;
    // The position after the move decides, with the edges of the rectangle included.
    if (!(o.z <= ez && ez <= zEnd && o.x <= ex && ex <= xEnd)) return false;
    float feet = q.y + q.footOffset;
    float feetAfter = feet + q.vy;
    // Equality on both sides keeps a body standing exactly on the floor landed, even with vy 0.
    if (!(feet <= o.y && feetAfter >= o.y)) return false;
    // With the floor at 100, feet at 96 and vy 10, the feet would reach 106, so vy becomes 10 - 6
    // = 4.
    q.vy += o.y - feetAfter;
    return true;
}

bool StageData::HitSlopeFloor(StageMoveQuery& q, const StageObject& o)
{
    if (q.vy < 0.0f) return false;
    StageVec origin = o.Origin();
    StageVec n = NormalOf(o);
    StageVec p{q.x, q.y, q.z};
    StageVec pEnd = p + StageVec{q.vx, q.vy, q.vz};
    float before = Dot(n, p - origin);
    float after = Dot(n, pEnd - origin);
    // A positive product means both ends lie on the same side of the plane. Zero, an end touching
    // it, goes on to the triangle test.
    if (before * after > 0.0f) return false;
    if (!TriangleTest(origin, o.ParamVec(3), o.ParamVec(0), p, p - pEnd, false)) return false;
    float feetAfter = q.y + q.footOffset + q.vy;
    // The feet are brought to the origin's y, which is the height of the whole triangle only when
    // it is level.
    q.vy += o.y - feetAfter;
    return true;
}

bool StageData::HitTriangleFloor(StageMoveQuery& q, const StageObject& o)
{
    StageVec origin = o.Origin();
    StageVec a = o.ParamVec(0);
    StageVec b = o.ParamVec(3);
    StageVec c = o.ParamVec(6);
    StageVec n = NormalOf(o);
    StageVec p{q.x, q.y, q.z};
    StageVec pEnd = p + StageVec{q.vx, q.vy, q.vz};
    float after = Dot(n, pEnd - origin);
    float before = Dot(n, p - origin);
    if (after * before > 0.0f) return false;
    StageVec dir = p - pEnd;
    // The quadrilateral is split along the line from a to c. Both halves accept one crossing
    // direction, so the stored corner order decides which side stops a body.
    if (!TriangleTest(origin, c, a, p, dir, true) && !TriangleTest(b, a, c, p, dir, true)) return false;
    StageVec hit;
    if (!StagePlane::Through(origin, n).IntersectLine(p, pEnd, hit)) return false;
    // The whole move is cut at the hit point, sideways parts included, unlike the other floor
    // tests, which change vy alone.
    q.vx = hit.x - q.x;
    q.vy = hit.y - q.y;
    q.vz = hit.z - q.z;
    return true;
}

bool StageData::HitPolygonWall(StageMoveQuery& q, const StageObject& o)
{
    StageVec origin = o.Origin();
    StageVec a = o.ParamVec(0);
    StageVec b = o.ParamVec(3);
    StageVec c = o.ParamVec(6);
    // A fourth corner of exactly (-1000, -1000, -1000) marks a wall with three corners.
    bool triangle = c.x == -1000.0f && c.y == -1000.0f && c.z == -1000.0f;
    StageVec n = NormalOf(o);
    StagePlane plane = StagePlane::Through(origin, n);
    StageVec p{q.x, q.y, q.z};
    StageVec v{q.vx, q.vy, q.vz};
    StageVec pEnd = p + v;
    float before = Dot(n, p - origin);
    int corners = q.fullHeight ? 8 : 4;
    for (int i = 0; i < corners; ++i) {
        // A quadrilateral skips the two feet corners at depth 0, leaving 0 and 1, plus 4 to 7 with
        // fullHeight.
        if (!triangle && (i == 2 || i == 3)) continue;
        StageVec d = GetSideOffset(q, i);
        StageVec corner = pEnd + d;
        float after = Dot(n, corner - origin);
        if (after * before > 0.0f) continue;
        // This is p - corner: the line tested runs from the body's position to the moved corner,
        // not along the velocity.
        StageVec dir = p - pEnd - d;
        if (triangle) {
            if (!TriangleTest(a, origin, b, p, dir, true)) continue;
        } else if (!TriangleTest(origin, c, a, p, dir, true) && !TriangleTest(b, a, c, p, dir, true)) {
            continue;
        }
        StageVec hit;
        // A full-height move without z stops where that line meets the plane. Otherwise the corner
        // is projected along the normal, which keeps the part of the move parallel to the wall.
        bool met = (q.fullHeight && q.vz == 0.0f) ? plane.IntersectLine(p, corner, hit)
                                                  : plane.IntersectLine(corner, corner + n, hit);
        if (!met) continue;
        StageVec slide = (hit + Normalise(n) * kSlideGap) - corner;
        q.vx += slide.x;
        q.vy += slide.y;
        q.vz += slide.z;
        // The first corner that meets the wall settles the correction; the rest are not tried with
        // the new velocity.
        return true;
    }
    return false;
}

bool StageData::HitWall(StageMoveQuery& q, const StageObject& o, uint8_t pass)
{
    bool facesZ = o.WallOrientation() != 0;
    if (facesZ != (pass == 1)) return false;
    if (q.vx == 0.0f && q.vz == 0.0f) return false;
    float end = o.ParamF(0);
    float top = o.ParamF(1);
    float r = q.radius;
    if (facesZ) {
        if (!(q.x + r + q.vx > o.x && q.x - r + q.vx < end)) return false;
    } else {
        if (!(q.z + q.vz > o.z && q.z + q.vz - kBodyDepth < end)) return false;
    }
    float yAfter = q.y + q.vy;
    // The wall spans from o.y up to top. Feet exactly at top pass over it, feet exactly at o.y are
    // blocked.
    if (!(top < yAfter && yAfter <= o.y)) return false;
    if (facesZ) {
        if (q.vz >= 0.0f) {
            if (!(o.z >= q.z && q.z + q.vz >= o.z)) return false;
            // With the wall at z 50, a body at 45 and vz 10, this gives 10 - 5 - 0.1 = 4.9, so it
            // stops at 49.9.
            q.vz += (o.z - (q.z + q.vz)) - kWallGap;
        } else {
            if (!(o.z <= q.z && q.z + q.vz - kBodyDepth <= o.z)) return false;
            // Moving towards smaller z, the far face at z - 4 leads, so the depth enters both the
            // test and the correction.
            q.vz += (o.z - (q.z + q.vz - kBodyDepth)) + kWallGap;
        }
    } else {
        if (q.vx >= 0.0f) {
            // The centre must still be before the wall, but the edge may already be through. With
            // the wall at 100, x 95, radius 10 and vx 2, vx becomes -5.1 and pushes the body back
            // out.
            if (!(o.x >= q.x && q.x + r + q.vx >= o.x)) return false;
            q.vx += (o.x - (q.x + r + q.vx)) - kWallGap;
        } else {
            if (!(o.x <= q.x && q.x + q.vx - r <= o.x)) return false;
            q.vx += (o.x - (q.x + q.vx - r)) + kWallGap;
        }
    }
    return true;
}

uint16_t StageData::SlopeFlags(const StageObject& o)
{
    uint16_t flags = 0;
    for (size_t i = 0; i < 9; i += 3) {
        StageVec v = o.ParamVec(i);
        // Only corners that share the origin's z exactly count as an edge along x. With the origin
        // at y 100, a corner at y 80 is higher on screen and sets 1.
        if (v.y != o.y && v.x != o.x && v.z == o.z) {
            if (v.y < o.y) flags |= 1;
            if (v.y > o.y) flags |= 2;
        }
        if (v.y != o.y && v.z != o.z && v.x == o.x && v.y > o.y) flags |= 4;
    }
    return flags;
}
