// The stages: every stage file of stage.npf with playable geometry, and the stage pictures of sgra.npf
// and sgra2.npf, drawn from the same geometry so that what a player sees is where the floors are.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "BmpWriter.h"
#include "Canvas.h"
#include "Generators.h"
#include "PackSet.h"
#include "StageFileWriter.h"
#include "events/TinkonLanes.h"
#include "world/StageObject.h"
#include "world/StageOpen.h"

namespace {

// Palette entries of the stage pictures.
enum : uint8_t {
    kBlack = 0,  // transparent under the black colour key
    kMagenta = 1,
    kSkyTop = 2,  // 2..33 a gradient
    kGround = 40,
    kGroundDark,
    kSlow,
    kWater,
    kTrip,
    kRamp,
    kRampDark,
    kWallInk,
    kOutline,
    kLabel,
    kGrid,
    kDeep,
    kLaneInk,  // four lane colours of the Tinkon front picture
};

constexpr uint32_t kLaneRgb[4] = {0x802020, 0x203080, 0x207020, 0x806810};

enum class Kind { Floor, Slow, Water, Trip };

// A walkable rectangle x0..x1, z0..z1 whose height is given at its four corners; flat when all agree,
// otherwise a plane sloping along x or along z.
struct Region {
    float x0, x1, z0, z1;
    float y00, y10, y01, y11;  // at (x0, z0), (x1, z0), (x0, z1), (x1, z1)
    Kind kind = Kind::Floor;
    bool Flat() const { return y00 == y10 && y00 == y01 && y00 == y11; }
    float YAt(float x, float z) const
    {
        float tx = x1 > x0 ? (x - x0) / (x1 - x0) : 0.0f;
        float tz = z1 > z0 ? (z - z0) / (z1 - z0) : 0.0f;
        float a = y00 + (y10 - y00) * tx;
        float b = y01 + (y11 - y01) * tx;
        return a + (b - a) * tz;
    }
};

Region Flat(float x0, float x1, float z0, float z1, float y, Kind k = Kind::Floor)
{
    return {x0, x1, z0, z1, y, y, y, y, k};
}
// Height ya at x0 and yb at x1.
Region XRamp(float x0, float x1, float z0, float z1, float ya, float yb, Kind k = Kind::Floor)
{
    return {x0, x1, z0, z1, ya, yb, ya, yb, k};
}
// Height ya at z0 and yb at z1.
Region ZRamp(float x0, float x1, float z0, float z1, float ya, float yb)
{
    return {x0, x1, z0, z1, ya, ya, yb, yb, Kind::Floor};
}

// A straight wall: faceZ false stands at x = at over z from..to, true at z = at over x from..to; it
// blocks feet between top (exclusive) and bottom.
struct WallDef {
    bool faceZ;
    float at, from, to, bottom, top;
};

struct Layout {
    std::vector<Region> regions;
    std::vector<WallDef> walls;
    std::vector<Region> triangles;  // flat triangle floors: the lower-left half of the rectangle
};

// A profile of heights along x: consecutive points at the same height make a flat floor, others a ramp.
void Profile(Layout& l, float z0, float z1, std::initializer_list<std::pair<float, float>> points, Kind k = Kind::Floor)
{
    std::vector<std::pair<float, float>> p(points);
    for (size_t i = 0; i + 1 < p.size(); ++i) {
        if (p[i].first == p[i + 1].first) continue;  // a drop
        if (p[i].second == p[i + 1].second) {
            l.regions.push_back(Flat(p[i].first, p[i + 1].first, z0, z1, p[i].second, k));
        } else {
            l.regions.push_back(XRamp(p[i].first, p[i + 1].first, z0, z1, p[i].second, p[i + 1].second, k));
        }
    }
}

// Walls round the whole field: at x0 and x1, and at the back and front depths.
void Bounds(Layout& l, float x0, float x1, float z0, float z1)
{
    float lowest = -1e9f, highest = 1e9f;
    for (const Region& r : l.regions) {
        lowest = std::max({lowest, r.y00, r.y10, r.y01, r.y11});
        highest = std::min({highest, r.y00, r.y10, r.y01, r.y11});
    }
    float bottom = lowest + 16.0f, top = highest - 1000.0f;
    l.walls.push_back({false, x0, z0, z1, bottom, top});
    l.walls.push_back({false, x1, z0, z1, bottom, top});
    l.walls.push_back({true, z0, x0, x1, bottom, top});
    l.walls.push_back({true, z1, x0, x1, bottom, top});
}

// A raised block: its top floor, and walls round it that stop feet below the top.
void Block(Layout& l, float x0, float x1, float z0, float z1, float ground, float y)
{
    l.regions.push_back(Flat(x0, x1, z0, z1, y));
    l.walls.push_back({false, x0, z0, z1, ground, y});
    l.walls.push_back({false, x1, z0, z1, ground, y});
    l.walls.push_back({true, z0, x0, x1, ground, y});
    l.walls.push_back({true, z1, x0, x1, ground, y});
}

std::vector<uint8_t> StageFile(const Layout& l, int backgrounds)
{
    StageFileWriter w;
    for (int t = 0; t < backgrounds; ++t) w.Background(static_cast<int16_t>(t), 0);
    for (const Region& r : l.regions) {
        if (r.Flat()) {
            StagePoint o{r.x0, r.y00, r.z0};
            w.Box(StageType::BoxFloor, o, r.x1, r.z1);
            if (r.kind == Kind::Slow) w.Box(StageType::SlowBoxFloor, o, r.x1, r.z1);
            if (r.kind == Kind::Trip) w.Box(StageType::TripBox, o, r.x1, r.z1);
            if (r.kind == Kind::Water) w.Box(StageType::WaterBox, {r.x0, r.y00 - 16.0f, r.z0}, r.x1, r.z1);
        } else {
            // O, then A along +z, B at the far corner, C along +x: the normal faces up.
            StagePoint o{r.x0, r.y00, r.z0}, a{r.x0, r.y01, r.z1}, b{r.x1, r.y11, r.z1}, c{r.x1, r.y10, r.z0};
            w.Quad(StageType::QuadFloor, o, a, b, c);
            if (r.kind == Kind::Slow) w.Quad(StageType::SlowQuadFloor, o, a, b, c);
        }
    }
    for (const Region& t : l.triangles) {
        // The triangle O, B, A with A along +z and B along +x faces up.
        w.Triangle(StageType::FlatFloor, {t.x0, t.y00, t.z0}, {t.x0, t.y00, t.z1}, {t.x1, t.y00, t.z0});
    }
    for (const WallDef& d : l.walls) {
        if (d.faceZ) {
            w.Wall({d.from, d.bottom, d.at}, d.to, d.top, 1);
        } else {
            w.Wall({d.at, d.bottom, d.from}, d.to, d.top, 0);
        }
    }
    return w.Bytes();
}

void SetPalette(Canvas& c, uint32_t skyTop, uint32_t skyBottom, uint32_t ground)
{
    auto& p = c.palette();
    auto mix = [](uint32_t a, uint32_t b, int i, int n) {
        uint32_t out = 0;
        for (int s = 0; s < 24; s += 8) {
            int ca = static_cast<int>((a >> s) & 0xFF), cb = static_cast<int>((b >> s) & 0xFF);
            out |= static_cast<uint32_t>(ca + (cb - ca) * i / n) << s;
        }
        return out;
    };
    p[kBlack] = 0x000000;
    p[kMagenta] = 0xFF00FF;
    for (int i = 0; i < 32; ++i) p[kSkyTop + i] = mix(skyTop, skyBottom, i, 31);
    p[kGround] = ground;
    p[kGroundDark] = mix(ground, 0x101010, 1, 3);
    p[kSlow] = 0x8A6A3A;
    p[kWater] = 0x3A7AD8;
    p[kTrip] = 0xC04040;
    p[kRamp] = mix(ground, 0xFFFFFF, 1, 4);
    p[kRampDark] = mix(ground, 0x202020, 1, 2);
    p[kWallInk] = 0x505868;
    p[kOutline] = 0x202830;
    p[kLabel] = 0xF8F8F0;
    p[kGrid] = 0x8090A0;
    p[kDeep] = 0x141820;
}

void Sky(Canvas& c, int rows)
{
    for (int y = 0; y < rows && y < c.height(); ++y) c.FillRect(0, y, c.width(), 1, kSkyTop + y * 32 / std::max(rows, 1));
}

// Draws the floors as the game shows them: a world point (x, y, z) is the texel (x, y + z); nearer
// regions are drawn over farther ones, and every region gets an outline and its front edge in shade.
void DrawLayout(Canvas& c, const Layout& l, float originX, float originY)
{
    std::vector<const Region*> order;
    for (const Region& r : l.regions) order.push_back(&r);
    for (const Region& r : l.triangles) order.push_back(&r);
    std::stable_sort(order.begin(), order.end(), [](const Region* a, const Region* b) { return a->z0 < b->z0; });
    for (const Region* r : order) {
        bool tri = r >= l.triangles.data() && r < l.triangles.data() + l.triangles.size();
        uint8_t fill = r->Flat() ? kGround : kRamp;
        if (r->kind == Kind::Slow) fill = kSlow;
        if (r->kind == Kind::Water) fill = kWater;
        if (r->kind == Kind::Trip) fill = kTrip;
        float left = std::min(r->x0, r->x1), right = std::max(r->x0, r->x1);
        int xa = static_cast<int>(std::floor(left - originX)), xb = static_cast<int>(std::ceil(right - originX));
        for (int px = std::max(xa, 0); px < std::min(xb, c.width()); ++px) {
            float wx = static_cast<float>(px) + originX;
            float zEnd = r->z1;
            if (tri) zEnd = r->z0 + (r->z1 - r->z0) * (1.0f - (wx - r->x0) / (r->x1 - r->x0));
            float ya = r->YAt(wx, r->z0) + r->z0 - originY, yb = r->YAt(wx, zEnd) + zEnd - originY;
            int top = static_cast<int>(std::floor(std::min(ya, yb)));
            int bottom = static_cast<int>(std::ceil(std::max(ya, yb)));
            for (int py = top; py <= bottom; ++py) c.Set(px, py, fill);
            c.Set(px, top, kOutline);
            // The front face of the floor, 24 pixels of shade under its near edge.
            for (int py = bottom + 1; py <= bottom + 24; ++py) c.Set(px, py, kGroundDark);
            c.Set(px, bottom, kOutline);
        }
        if (!tri) {
            c.Line(xa, static_cast<int>(r->YAt(r->x0, r->z0) + r->z0 - originY), xa,
                   static_cast<int>(r->YAt(r->x0, r->z1) + r->z1 - originY), kOutline);
            c.Line(xb - 1, static_cast<int>(r->YAt(r->x1, r->z0) + r->z0 - originY), xb - 1,
                   static_cast<int>(r->YAt(r->x1, r->z1) + r->z1 - originY), kOutline);
        }
    }
    for (const WallDef& w : l.walls) {
        if (w.faceZ) continue;  // depth walls would hide the field; their floors' edges show them
        int px = static_cast<int>(w.at - originX);
        int y0 = static_cast<int>(w.bottom + w.from - originY), y1 = static_cast<int>(w.bottom + w.to - originY);
        c.Line(px, y0 - 48, px, y1, kWallInk);
    }
}

// Grid marks every 100 world units along the top, with their x, so positions can be read off, and
// the picture's name under them.
constexpr int kTitleX = 24;
void Ruler(Canvas& c, float originX, const std::string& title)
{
    for (int x = 0; x < c.width(); ++x) {
        int wx = static_cast<int>(std::lround(static_cast<float>(x) + originX));
        if (wx % 100 != 0) continue;
        c.Line(x, 0, x, 6, kGrid);
        c.Text(x + 2, 8, std::to_string(wx), kLabel);
    }
    // The name clear of the frame's left border and of the Tinkon camera's 8 pixels.
    c.Text(kTitleX, 20, title, kLabel, 2);
}

Canvas StagePictureCanvas(const StagePicture& p, const Layout& l, uint32_t skyTop, uint32_t skyBottom,
                          uint32_t ground)
{
    // Below the sky lies a dark depth; nothing is left keyed, so pits read as pits.
    Canvas c(p.width, p.height, 8, kDeep);
    SetPalette(c, skyTop, skyBottom, ground);
    Sky(c, p.height / 2);
    DrawLayout(c, l, 0.0f, 0.0f);
    Ruler(c, 0.0f, p.name.substr(0, p.name.size() - 4));
    return c;
}

// ---- The melee: one field, walled in, bodies between z 155 and 241 ----

Layout KakutouLayout(int index)
{
    Layout l;
    const float x0 = 24, x1 = 828, z0 = 112, z1 = 300;
    l.regions.push_back(Flat(x0, x1, z0, z1, 0));
    if (index == 1) {
        // Two low blocks at the back corners to jump on.
        Block(l, 60, 160, 116, 150, 0, -40);
        Block(l, 692, 792, 116, 150, 0, -40);
    } else if (index == 2) {
        // A dais at the back centre, its floor made of two flat triangles.
        l.triangles.push_back(Flat(376, 476, 116, 146, -32));
        l.triangles.push_back(Flat(376, 476, 116, 146, -32));
        l.triangles.back() = {476, 376, 146, 116, -32, -32, -32, -32, Kind::Floor};
        l.walls.push_back({false, 376, 116, 146, 0, -32});
        l.walls.push_back({false, 476, 116, 146, 0, -32});
        l.walls.push_back({true, 146, 376, 476, 0, -32});
    }
    Bounds(l, x0, x1, z0, z1);
    return l;
}

// ---- Tinkon: one long floor at y 375, depth 1, with ledges above ----

Layout TinkonLayout(uint32_t variant)
{
    Layout l;
    l.regions.push_back(Flat(8, 844, -20, 40, 375));
    // Each layout climbs from the floor by steps of at most 65, so that every runner, computer
    // players included, reaches the lanes' level: a long deck at the lane height, from which the
    // players swing at their lanes. Above the deck a short stair leads to the upper red wand.
    if (variant == 1) {
        l.regions.push_back(Flat(280, 572, -20, 40, 320));
        l.regions.push_back(Flat(320, 532, -20, 40, 270));
        l.regions.push_back(Flat(60, 792, -20, 40, 219));  // the deck at the lanes' height
        l.regions.push_back(Flat(366, 486, -20, 40, 155));
        l.regions.push_back(Flat(396, 456, -20, 40, 91));  // under the upper wand (y 55)
        // Side ledges under the outer lanes, for a high jump at their targets.
        l.regions.push_back(Flat(60, 220, -20, 40, 300));
        l.regions.push_back(Flat(632, 792, -20, 40, 300));
    } else {
        l.regions.push_back(Flat(280, 572, -20, 40, 310));
        l.regions.push_back(Flat(320, 532, -20, 40, 245));
        l.regions.push_back(Flat(350, 502, -20, 40, 180));
        l.regions.push_back(Flat(32, 820, -20, 40, 120));  // the deck, carrying the lower wand (y 119)
        l.regions.push_back(Flat(396, 456, -20, 40, 60));  // under the upper wand (y 39)
        // The targets of this layout hang high (y 82..92): a ledge under each brings the deck within a jump.
        for (int lane = 0; lane < TinkonLanes::kLanes; ++lane) {
            const float x = TinkonLanes::HomeX(0, lane);
            l.regions.push_back(Flat(x - 40, x + 40, -20, 40, 250));
        }
    }
    Bounds(l, 16, 836, -10, 30);
    return l;
}

// ---- The race: thirteen sections on each course ----

Layout PlainSection(int s)
{
    Layout l;
    switch (s) {
    case 0:
    case 12:
        Profile(l, 170, 390, {{-200, 0}, {400, 0}});
        Profile(l, 170, 390, {{400, 0}, {560, 0}}, Kind::Water);
        Profile(l, 170, 390, {{560, 0}, {1800, 0}});
        Block(l, 620, 700, 250, 310, 0, -48);
        Block(l, 880, 950, 300, 356, 0, -48);
        Bounds(l, -200, 1800, 170, 390);
        break;
    case 1:
        Profile(l, 190, 390,
                {{-200, -160}, {290, -160}, {290, -128}, {520, -128}, {520, -96}, {640, -96}, {640, -64},
                 {880, -64}, {880, -32}, {960, -32}, {960, 0}, {1800, 0}});
        Bounds(l, -200, 1800, 190, 390);
        break;
    case 2:
        Profile(l, 160, 420, {{-200, 0}, {440, 0}, {470, -16}, {510, -16}, {540, 0}, {600, 0}});
        Profile(l, 160, 420, {{600, 0}, {760, 0}}, Kind::Water);
        Profile(l, 160, 420, {{760, 0}, {820, 0}, {850, -16}, {900, -16}, {930, 0}, {1800, 0}});
        Bounds(l, -200, 1800, 160, 420);
        break;
    case 3:
        Profile(l, 90, 390, {{-200, 0}, {400, 0}});
        Profile(l, 90, 390, {{400, 0}, {600, 0}}, Kind::Slow);
        Profile(l, 90, 390, {{600, 0}, {700, 0}});
        Profile(l, 90, 390, {{700, 0}, {716, 0}}, Kind::Trip);
        Profile(l, 90, 390, {{716, 0}, {1800, 0}});
        Bounds(l, -200, 1800, 90, 390);
        break;
    case 4:
        l.regions.push_back(Flat(-200, 200, 230, 400, 0));
        l.regions.push_back(XRamp(200, 300, 230, 270, 0, -149));
        l.regions.push_back(Flat(300, 1000, 230, 270, -149));
        l.regions.push_back(Flat(200, 1000, 270, 400, 0));
        l.walls.push_back({true, 270, 200, 1000, 16, -149});
        Block(l, 620, 690, 276, 300, 0, -48);
        l.regions.push_back(XRamp(1000, 1200, 230, 400, 0, -143));
        l.regions.push_back(Flat(1200, 1800, 230, 400, -143));
        Bounds(l, -200, 1800, 230, 400);
        break;
    case 5:
        Profile(l, 200, 380, {{-200, -176}, {150, -176}, {150, 0}, {1180, 0}, {1250, -80}, {1800, -80}});
        Bounds(l, -200, 1800, 200, 380);
        break;
    case 6:
        Profile(l, 170, 380, {{-200, 0}, {1160, 0}});
        l.regions.push_back(Flat(200, 270, 380, 560, 0));
        Bounds(l, -200, 1160, 170, 560);
        break;
    case 7:
        Profile(l, 300, 400, {{-200, 0}, {340, 0}, {1100, -112}, {1800, -112}});
        Bounds(l, -200, 1800, 300, 400);
        break;
    case 8:
        Profile(l, 250, 390, {{-200, 0}, {200, 0}, {300, -32}, {1400, -32}, {1500, 0}, {1800, 0}});
        Bounds(l, -200, 1800, 250, 390);
        break;
    case 9:
        // Terraces climbing into the back, joined by ramps in depth a runner can climb.
        l.regions.push_back(Flat(-200, 1000, 780, 900, 0));
        l.regions.push_back(ZRamp(-200, 1000, 745, 780, -128, 0));
        l.regions.push_back(Flat(-200, 1000, 730, 745, -128));
        l.regions.push_back(ZRamp(-200, 1000, 695, 730, -256, -128));
        l.regions.push_back(Flat(-200, 1000, 675, 695, -256));
        l.regions.push_back(ZRamp(-200, 1000, 640, 675, -384, -256));
        l.regions.push_back(Flat(-200, 1000, 610, 640, -384));
        l.regions.push_back(ZRamp(-200, 1000, 580, 610, -448, -384));
        l.regions.push_back(Flat(-200, 1000, 540, 580, -448));
        Bounds(l, -200, 1000, 540, 900);
        break;
    case 10:
        Profile(l, 220, 380,
                {{-200, 0}, {170, 0}, {220, -48}, {290, -48}, {340, 0}, {760, 0}, {800, -48}, {960, -48},
                 {1000, 0}, {1800, 0}});
        Bounds(l, -200, 1800, 220, 380);
        break;
    case 11:
        l.regions.push_back(Flat(-200, 1160, 130, 160, -64));
        l.regions.push_back(ZRamp(-200, 1160, 160, 180, -64, 0));
        l.regions.push_back(Flat(-200, 1160, 180, 370, 0));
        Bounds(l, -200, 1160, 130, 370);
        break;
    default: break;
    }
    return l;
}

Layout VariantSection(int s)
{
    Layout l;
    switch (s) {
    case 0:
        Profile(l, 200, 370, {{-200, -48}, {100, -48}, {200, 0}, {950, 0}, {1000, -16}, {1800, -16}});
        Bounds(l, -200, 1800, 200, 370);
        break;
    case 1:
        // The goal lies down a step: it counts only for runners on the lower floor.
        Profile(l, 190, 380, {{-200, 0}, {1260, 0}, {1290, 16}, {1800, 16}});
        Block(l, 930, 990, 260, 316, 0, -80);
        Block(l, 1220, 1280, 214, 266, 0, -48);
        Bounds(l, -200, 1800, 190, 380);
        break;
    case 2:
        // A drop down a shaft of ledges, in one plane of depth.
        l.regions.push_back(Flat(-200, 340, -6, 10, -40));
        l.regions.push_back(Flat(300, 700, -6, 10, 128));
        l.regions.push_back(Flat(360, 760, -6, 10, 288));
        l.regions.push_back(Flat(100, 780, -6, 10, 448));
        l.regions.push_back(Flat(150, 800, -6, 10, 608));
        l.regions.push_back(Flat(-200, 1000, -6, 10, 768));
        Bounds(l, -200, 1000, -3, 8);
        break;
    case 3:
        // A bridge over the drop, wide enough to land on again when a trap throws a runner up, to
        // a wider landing.
        l.regions.push_back(Flat(-200, 1200, 150, 250, -16));
        l.regions.push_back(Flat(1200, 1800, 150, 340, -16));
        Block(l, 1220, 1275, 230, 335, -16, -80);
        l.walls.push_back({false, -200, 150, 250, 0, -1016});
        l.walls.push_back({false, 1800, 150, 340, 0, -1016});
        l.walls.push_back({true, 150, -200, 1800, 0, -1016});
        l.walls.push_back({true, 340, 1200, 1800, 0, -1016});
        break;
    case 4:
        // A level start, then terraces falling towards the front, joined by ramps in depth.
        l.regions.push_back(Flat(-200, 1800, 100, 150, 0));
        l.regions.push_back(Flat(-200, 300, 150, 230, 0));
        l.regions.push_back(ZRamp(300, 1800, 150, 170, 0, 64));
        l.regions.push_back(Flat(300, 1800, 170, 210, 64));
        l.regions.push_back(ZRamp(300, 1800, 210, 230, 64, 128));
        l.regions.push_back(Flat(300, 1800, 230, 260, 128));
        Block(l, 990, 1050, 118, 150, 0, -64);
        Bounds(l, -200, 1800, 100, 260);
        break;
    case 5:
        l.regions.push_back(ZRamp(-200, 1800, 110, 140, -32, 0));
        l.regions.push_back(Flat(-200, 1800, 140, 290, 0));
        Bounds(l, -200, 1800, 110, 290);
        break;
    case 6:
        l.regions.push_back(Flat(-200, 1800, 130, 180, 0));
        Profile(l, 180, 260, {{-200, 0}, {650, 0}, {680, 48}, {950, 48}, {980, 0}, {1800, 0}});
        Bounds(l, -200, 1800, 130, 260);
        break;
    case 7:
        Profile(l, 140, 300, {{-200, 0}, {1800, 0}});
        Bounds(l, -200, 1800, 140, 300);
        break;
    case 8:
        // Steps down towards the viewer's floor, then a ramp back up to the finish.
        Profile(l, 130, 290,
                {{-200, 0}, {260, 0}, {260, 16}, {420, 16}, {420, 32}, {580, 32}, {580, 48}, {720, 48}, {720, 64},
                 {880, 64}, {880, 80}, {1050, 80}, {1090, 32}, {1800, 32}});
        Bounds(l, -200, 1800, 130, 290);
        break;
    case 9:
        // Out along the ground, up the ramp at the far end, and back left along the deck above it.
        l.regions.push_back(Flat(-200, 1000, 230, 380, 0));
        l.regions.push_back(XRamp(700, 850, 230, 304, -128, 0));
        l.regions.push_back(Flat(-200, 700, 230, 304, -128));
        Bounds(l, -200, 1000, 230, 380);
        break;
    case 10:
        // In from the right, down a step, left to the climb and back right along the high ledge.
        l.regions.push_back(Flat(740, 1300, 272, 340, 0));
        l.regions.push_back(Flat(160, 740, 272, 340, 32));
        l.regions.push_back(XRamp(100, 160, 272, 340, -32, 32));
        l.regions.push_back(Flat(-100, 100, 272, 340, -32));
        l.regions.push_back(ZRamp(-100, 100, 240, 272, -96, -32));
        l.regions.push_back(Flat(-100, 100, 200, 240, -96));
        l.regions.push_back(XRamp(100, 160, 200, 272, -96, -160));
        l.regions.push_back(Flat(160, 1000, 200, 272, -160));
        l.walls.push_back({true, 272, 100, 1300, 48, -150});
        Bounds(l, -100, 1300, 200, 340);
        break;
    case 11:
        // A lane in front of the pillar traps lets a runner pass them by.
        Profile(l, 240, 420, {{-200, 0}, {1240, 0}, {1270, 16}, {1800, 16}});
        Bounds(l, -200, 1800, 240, 420);
        break;
    case 12:
        l.regions.push_back(Flat(-200, 100, 490, 630, -624));
        Profile(l, 490, 630, {{-200, 0}, {1800, 0}});
        Bounds(l, -200, 1800, 490, 630);
        break;
    default: break;
    }
    return l;
}

}  // namespace

void AddStageData(PackSet& set)
{
    // The melee: three stage files, three pictures and the variant picture of the third stage.
    const uint32_t meleeSky[3][3] = {{0x6890D0, 0xC8E0F8, 0x6A9A50}, {0xD08048, 0xF8D8A0, 0x9A8060},
                                     {0x182040, 0x5060A0, 0x707888}};
    for (uint32_t i = 0; i < 3; ++i) {
        Layout l = KakutouLayout(static_cast<int>(i));
        set.Add("stage.npf", StageOpen::KakutouStageName(i), StageFile(l, 1));
        StagePicture p = StageOpen::KakutouPicture(i, 0);
        Canvas c = StagePictureCanvas(p, l, meleeSky[i][0], meleeSky[i][1], meleeSky[i][2]);
        set.Add("sgra.npf", p.name, BmpWriter::Write(c));
    }
    {
        StagePicture p = StageOpen::KakutouPicture(2, 1);
        Canvas c = StagePictureCanvas(p, KakutouLayout(2), 0x402010, 0xA06030, 0x807060);
        set.Add("sgra2.npf", p.name, BmpWriter::Write(c));
    }

    // Tinkon: two stage files, each with its background, its front picture and its last-stretch picture.
    for (uint32_t v = 0; v < 2; ++v) {
        Layout l = TinkonLayout(v);
        set.Add("stage.npf", StageOpen::TinkonStageName(v), StageFile(l, 1));
        for (int k = 0; k < 3; ++k) {
            StagePicture p = StageOpen::TinkonPicture(v, k);
            Canvas c(p.width, p.height, 8, kBlack);
            SetPalette(c, v ? 0x305878 : 0x5878B0, v ? 0x90B8D0 : 0xB8D0F0, 0x7A6A58);
            auto scenery = [&] {
                Sky(c, p.height);
                // Seen from the side at depth 1: a floor at height y is the texel row y + 1.
                for (const Region& r : l.regions) {
                    int y = static_cast<int>(r.y00) + 1, w = static_cast<int>(r.x1 - r.x0);
                    int h = r.y00 >= 375 ? p.height - y : 10;
                    c.FillRect(static_cast<int>(r.x0), y, w, h, kGround);
                    c.Outline(static_cast<int>(r.x0), y, w, h, kOutline);
                }
            };
            if (k == 0) {
                scenery();
                Ruler(c, 0.0f, p.name.substr(0, p.name.size() - 4));
            } else if (k == 1) {
                // Front picture: a frame of posts between the lanes. Without a key it is opaque, so it
                // repeats the scenery behind the posts.
                if (p.colourKey) {
                    c.Fill(kMagenta);
                } else {
                    // It hides the lanes drawn before it, so it shows their shafts itself, in the
                    // lanes' colours (texel x is screen x at the event's camera).
                    Sky(c, p.height);
                    for (int lane = 0; lane < TinkonLanes::kLanes; ++lane) {
                        const int x = static_cast<int>(TinkonLanes::HomeX(static_cast<int>(v), lane));
                        c.palette()[kLaneInk + lane] = kLaneRgb[lane];
                        c.FillRect(x - 48, 0, 96, p.height, kDeep);
                        for (int y = 8; y < p.height; y += 48) c.FillRect(x - 24, y, 48, 20, kLaneInk + lane);
                        c.FillRect(x - 2, 0, 4, p.height, kLaneInk + lane);
                    }
                    for (const Region& r : l.regions) {
                        int y = static_cast<int>(r.y00) + 1, w = static_cast<int>(r.x1 - r.x0);
                        int h = r.y00 >= 375 ? p.height - y : 10;
                        c.FillRect(static_cast<int>(r.x0), y, w, h, kGround);
                        c.Outline(static_cast<int>(r.x0), y, w, h, kOutline);
                    }
                }
                for (int x = 0; x < p.width; x += 213) c.FillRect(x, 0, 6, p.height, kWallInk);
                c.FillRect(0, 0, p.width, 6, kWallInk);
            } else {
                // Last-stretch picture: a dark red wash, drawn at a growing alpha.
                c.palette()[kTrip] = 0x601010;
                c.Fill(kTrip);
                c.Text(p.width / 2 - 40, 40, "LAST", kLabel, 4);
            }
            set.Add("sgra.npf", p.name, BmpWriter::Write(c));
        }
    }

    // The race: a stage file and a world-aligned picture for each section of both courses.
    for (uint32_t variant = 0; variant < 2; ++variant) {
        for (int16_t s = 0; s < 13; ++s) {
            Layout l = variant ? VariantSection(s) : PlainSection(s);
            set.Add("stage.npf", StageOpen::RaceStageName(s, variant), StageFile(l, 1));
            StagePicture p = StageOpen::RacePicture(s, variant);
            uint32_t sky = variant ? 0x804870 : 0x5090D8;
            uint32_t ground = variant ? 0x6A6A80 : 0x5A9048;
            Canvas c = StagePictureCanvas(p, l, sky, 0xE0E8F0, ground);
            set.Add("sgra.npf", p.name, BmpWriter::Write(c));
        }
    }
}
