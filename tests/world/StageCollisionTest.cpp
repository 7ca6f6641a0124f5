// Stage collision: straight and polygon walls, box, triangle and quadrilateral floors, the holder's queries.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "world/StageData.h"
#include "world/StageHolder.h"

namespace {

uint32_t Bits(float f)
{
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

StageObject Obj(int32_t type, StageVec o, std::initializer_list<float> params)
{
    StageObject s;
    s.type = type;
    s.x = o.x;
    s.y = o.y;
    s.z = o.z;
    for (float f : params) s.params.push_back(Bits(f));
    return s;
}

StageObject Wall(StageVec o, float end, float top, uint32_t orientation)
{
    StageObject s = Obj(StageType::Wall, o, {end, top});
    s.params.push_back(orientation);
    return s;
}

StageObject Box(int32_t type, StageVec o, float xEnd, float zEnd) { return Obj(type, o, {xEnd, zEnd}); }

StageObject Quad(int32_t type, StageVec o, StageVec a, StageVec b, StageVec c)
{
    return Obj(type, o, {a.x, a.y, a.z, b.x, b.y, b.z, c.x, c.y, c.z});
}

StageMoveQuery Move(float x, float y, float z, float vx, float vy, float vz)
{
    StageMoveQuery q;
    q.Set(x, y, z, vx, vy, vz);
    return q;
}

// Installs the objects as the holder's current stage for one test.
class HolderStage {
public:
    explicit HolderStage(std::vector<StageObject> objects)
    {
        StageHolder::GetInstance()->Release();
        StageHolder::GetInstance()->Create(1);
        StageHolder::GetInstance()->Current()->objects = std::move(objects);
    }
    ~HolderStage() { StageHolder::GetInstance()->Release(); }
    StageHolder* operator->() { return StageHolder::GetInstance(); }
};

// A wall in the plane x = 100 from z 0 to 200, from the floor at y 0 up to y -200.
const StageObject kXWall = Wall({100, 0, 0}, 200, -200, 0);

}  // namespace

TEST(StageWalls, StraightWallCases)
{
    struct Case {
        const char* what;
        StageObject wall;
        uint8_t pass;
        StageMoveQuery q;
        bool hit;
        float vx, vz;
    };
    const Case cases[] = {
        {"towards +x", kXWall, 0, Move(80, 0, 100, 15, 0, 0), true, 9.9f, 0},
        {"towards -x", kXWall, 0, Move(120, 0, 100, -15, 0, 0), true, -9.9f, 0},
        {"no move along x or z", kXWall, 0, Move(95, 0, 100, 0, 5, 0), false, 0, 0},
        {"wrong pass", kXWall, 1, Move(80, 0, 100, 15, 0, 0), false, 15, 0},
        {"short of the wall", kXWall, 0, Move(60, 0, 100, 15, 0, 0), false, 15, 0},
        {"already past", kXWall, 0, Move(120, 0, 100, 15, 0, 0), false, 15, 0},
        {"beyond its z end", kXWall, 0, Move(80, 0, 205, 15, 0, 0), false, 15, 0},
        {"front face at its z start", kXWall, 0, Move(80, 0, 0, 15, 0, 0), false, 15, 0},
        {"back face inside", kXWall, 0, Move(80, 0, 203, 15, 0, 0), true, 9.9f, 0},
        {"feet below the foot", kXWall, 0, Move(80, 0.5f, 100, 15, 0, 0), false, 15, 0},
        {"feet exactly at the top", kXWall, 0, Move(80, -200, 100, 15, 0, 0), false, 15, 0},
        {"feet just under the top", kXWall, 0, Move(80, -199, 100, 15, 0, 0), true, 9.9f, 0},
        {"orientation 0x100 is an x wall", Wall({100, 0, 0}, 200, -200, 0x100), 0, Move(80, 0, 100, 15, 0, 0),
         true, 9.9f, 0},
        {"z wall towards +z", Wall({0, 0, 150}, 300, -200, 1), 1, Move(100, 0, 140, 0, 0, 20), true, 0,
         9.9f},
        {"z wall towards -z", Wall({0, 0, 150}, 300, -200, 1), 1, Move(100, 0, 160, 0, 0, -20), true, 0,
         -5.9f},
        {"z wall in pass 0", Wall({0, 0, 150}, 300, -200, 1), 0, Move(100, 0, 140, 0, 0, 20), false, 0, 20},
        {"z wall, body beside its end", Wall({0, 0, 150}, 300, -200, 1), 1, Move(311, 0, 140, 0, 0, 20), false,
         0, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StageMoveQuery q = c.q;
        EXPECT_EQ(StageData::HitWall(q, c.wall, c.pass), c.hit);
        EXPECT_FLOAT_EQ(q.vx, c.vx);
        EXPECT_FLOAT_EQ(q.vz, c.vz);
    }
}

TEST(StageWalls, WallsOfEveryKindChainTheirCorrections)
{
    // A corner: walls at x = 100 and z = 150; moving into both stops short of both.
    HolderStage s({Wall({0, 0, 150}, 300, -200, 1), kXWall});
    StageMoveQuery q = Move(80, 0, 140, 15, 0, 20);
    EXPECT_TRUE(s->HitWalls(q));
    EXPECT_FLOAT_EQ(q.vx, 9.9f);
    EXPECT_FLOAT_EQ(q.vz, 9.9f);
    StageMoveQuery free = Move(20, 0, 50, 5, 0, 5);
    EXPECT_FALSE(s->HitWalls(free));
}

TEST(StageWalls, WallsAcrossZAreTestedBeforeWallsAcrossX)
{
    // The x wall at 100 stands only beyond z 150, behind the z wall. Tested first, the z wall stops
    // the body at z 149.9, short of the x wall's extent, so the move along x is kept whole; whichever
    // order the file holds them in.
    const StageObject zWall = Wall({0, 0, 150}, 300, -200, 1);
    const StageObject xWallBehind = Wall({100, 0, 150}, 300, -200, 0);
    for (bool zFirst : {true, false}) {
        SCOPED_TRACE(zFirst ? "z wall first in the file" : "x wall first in the file");
        HolderStage s(zFirst ? std::vector<StageObject>{zWall, xWallBehind}
                             : std::vector<StageObject>{xWallBehind, zWall});
        StageMoveQuery q = Move(80, 0, 140, 15, 0, 20);
        EXPECT_TRUE(s->HitWalls(q));
        EXPECT_FLOAT_EQ(q.vz, 9.9f);
        EXPECT_FLOAT_EQ(q.vx, 15.0f);
    }
}

TEST(StageFloors, BoxFloorCases)
{
    const StageObject box = Box(StageType::BoxFloor, {0, 200, 0}, 400, 300);
    struct Case {
        const char* what;
        StageMoveQuery q;
        bool hit;
        float endY;  // y + vy after the test
    };
    StageMoveQuery offset = Move(100, 190, 100, 0, 5, 0);
    offset.footOffset = 10;
    StageMoveQuery ray;
    ray.SetDownRay(100, -500, 100);
    const Case cases[] = {
        {"standing with vy 0 lands again", Move(100, 200, 100, 0, 0, 0), true, 200},
        {"falling through is stopped", Move(100, 190, 100, 0, 20, 0), true, 200},
        {"jumping passes from below", Move(100, 205, 100, 0, -5, 0), false, 200},
        {"jumping from the floor", Move(100, 200, 100, 0, -5, 0), false, 195},
        {"above and not reaching", Move(100, 150, 100, 0, 20, 0), false, 170},
        {"already below", Move(100, 201, 100, 0, 5, 0), false, 206},
        {"end point past x end", Move(399, 190, 100, 2, 20, 0), false, 210},
        {"end point on the x end", Move(398, 190, 100, 2, 20, 0), true, 200},
        {"end point on the z start", Move(100, 190, 2, 0, 20, -2), true, 200},
        {"foot offset", offset, true, 190},
        {"down ray from -500", ray, true, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StageMoveQuery q = c.q;
        EXPECT_EQ(StageData::HitBoxFloor(q, box), c.hit);
        EXPECT_FLOAT_EQ(q.y + q.vy, c.endY);
    }
}

TEST(StageFloors, HolderQueriesOnAnEmptyStage)
{
    for (bool loaded : {false, true}) {
        SCOPED_TRACE(loaded);
        StageHolder::GetInstance()->Release();
        if (loaded) StageHolder::GetInstance()->Create(1);
        StageMoveQuery q = Move(100, 0, 100, 5, 5, 5);
        uint16_t flags = 77;
        EXPECT_FALSE(StageHolder::GetInstance()->HitWalls(q));
        EXPECT_FALSE(StageHolder::GetInstance()->LandOnFloor(q));
        EXPECT_TRUE(StageHolder::GetInstance()->IsOnFloor(q));
        EXPECT_FALSE(StageHolder::GetInstance()->LandOnTriangle(q, &flags));
        EXPECT_FALSE(StageHolder::GetInstance()->HitSecondFloorSet(q));
        EXPECT_FALSE(StageHolder::GetInstance()->HitType10Box(q));
        EXPECT_FALSE(StageHolder::GetInstance()->HitType11Box(q));
        EXPECT_EQ(flags, 77);
        EXPECT_EQ(q.vx, 5.0f);
    }
    StageHolder::GetInstance()->Release();
}

TEST(StageFloors, HolderPicksTheFloorSetsByType)
{
    HolderStage s({Box(StageType::SlowBoxFloor, {0, 100, 0}, 400, 300), Box(StageType::WaterBox, {0, 150, 0}, 400, 300),
                   Box(StageType::TripBox, {0, 180, 0}, 400, 300), Box(StageType::BoxFloor, {0, 200, 0}, 400, 300)});
    StageMoveQuery q = Move(100, 0, 100, 0, 300, 0);
    EXPECT_TRUE(s->HitSecondFloorSet(q));
    EXPECT_FLOAT_EQ(q.vy, 100.0f);
    q = Move(100, 0, 100, 0, 300, 0);
    EXPECT_TRUE(s->HitType10Box(q));
    EXPECT_FLOAT_EQ(q.vy, 150.0f);
    q = Move(100, 0, 100, 0, 300, 0);
    EXPECT_TRUE(s->HitType11Box(q));
    EXPECT_FLOAT_EQ(q.vy, 180.0f);
    q = Move(100, 0, 100, 0, 300, 0);
    EXPECT_TRUE(s->LandOnFloor(q));
    EXPECT_FLOAT_EQ(q.vy, 200.0f);
    q = Move(100, 0, 100, 0, 300, 0);
    EXPECT_FALSE(s->IsOnFloor(q));
    q = Move(100, 0, 100, 0, 150, 0);
    EXPECT_TRUE(s->IsOnFloor(q));
}

TEST(StageFloors, FlatTriangleFloor)
{
    // The triangle O, B, A with A along +z and B along +x: its normal faces up.
    const StageObject tri = Obj(StageType::FlatFloor, {0, 100, 0}, {0, 100, 200, 200, 100, 0});
    StageMoveQuery q = Move(50, 90, 50, 0, 20, 0);
    EXPECT_TRUE(StageData::HitSlopeFloor(q, tri));
    EXPECT_FLOAT_EQ(q.vy, 10.0f);
    // On an edge (inclusive), outside, moving up, and not crossing.
    q = Move(0, 90, 50, 0, 20, 0);
    EXPECT_TRUE(StageData::HitSlopeFloor(q, tri));
    q = Move(150, 90, 150, 0, 20, 0);
    EXPECT_FALSE(StageData::HitSlopeFloor(q, tri));
    q = Move(50, 110, 50, 0, -20, 0);
    EXPECT_FALSE(StageData::HitSlopeFloor(q, tri));
    q = Move(50, 50, 50, 0, 20, 0);
    EXPECT_FALSE(StageData::HitSlopeFloor(q, tri));
    // The same triangle wound the other way lets a falling body through.
    const StageObject flipped = Obj(StageType::FlatFloor, {0, 100, 0}, {200, 100, 0, 0, 100, 200});
    q = Move(50, 90, 50, 0, 20, 0);
    EXPECT_FALSE(StageData::HitSlopeFloor(q, flipped));
}

TEST(StageSlopes, QuadFloorStopsOnThePlane)
{
    // Rises 100 over x 0..200, z 0..100: O, A along z, B and C at the high end.
    const StageObject slope = Quad(StageType::QuadFloor, {0, 0, 0}, {0, 0, 100}, {200, -100, 100}, {200, -100, 0});
    StageMoveQuery q = Move(100, -60, 30, 0, 20, 0);
    ASSERT_TRUE(StageData::HitTriangleFloor(q, slope));
    EXPECT_NEAR(q.y + q.vy, -50.0f, 1e-4);
    EXPECT_NEAR(q.vx, 0.0f, 1e-4);
    // A walk up the slope that dips under it ends on it; one that stays above does not.
    q = Move(100, -50, 70, 10, 10, 0);
    ASSERT_TRUE(StageData::HitTriangleFloor(q, slope));
    EXPECT_NEAR(q.y + q.vy, -(q.x + q.vx) / 2.0f, 1e-3);
    q = Move(100, -70, 30, 0, 10, 0);
    EXPECT_FALSE(StageData::HitTriangleFloor(q, slope));
    // A move along the plane itself meets nothing.
    q = Move(100, -50, 30, 20, -10, 0);
    EXPECT_FALSE(StageData::HitTriangleFloor(q, slope));
    // Off the quad in z.
    q = Move(100, -60, 150, 0, 20, 0);
    EXPECT_FALSE(StageData::HitTriangleFloor(q, slope));
}

TEST(StageSlopes, SlopeFlags)
{
    struct Case {
        const char* what;
        StageObject quad;
        uint16_t flags;
    };
    const Case cases[] = {
        {"rising along x", Quad(7, {0, 0, 0}, {0, 0, 100}, {200, -100, 100}, {200, -100, 0}), 1},
        {"falling along x", Quad(7, {0, 0, 0}, {0, 0, 100}, {200, 100, 100}, {200, 100, 0}), 2},
        {"falling along z", Quad(7, {0, 0, 0}, {0, 50, 100}, {200, 50, 100}, {200, 0, 0}), 4},
        {"rising along z", Quad(7, {0, 0, 0}, {0, -50, 100}, {200, -50, 100}, {200, 0, 0}), 0},
        {"flat", Quad(7, {0, 0, 0}, {0, 0, 100}, {200, 0, 100}, {200, 0, 0}), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(StageData::SlopeFlags(c.quad), c.flags);
    }
    HolderStage s({Box(StageType::BoxFloor, {0, 0, 0}, 400, 300), cases[0].quad});
    StageMoveQuery q = Move(100, -60, 30, 0, 20, 0);
    uint16_t flags = 0;
    EXPECT_TRUE(s->LandOnTriangle(q, &flags));
    EXPECT_EQ(flags, 1);
    q = Move(100, -60, 30, 0, 20, 0);
    EXPECT_TRUE(s->LandOnTriangle(q, nullptr));
}

namespace {

// A quadrilateral wall in the plane x = 100, z 0..200, y 20..-100 (below the floor at 0 up), whose
// normal faces -x.
const StageObject kQuadWall =
    Quad(StageType::PolygonWall, {100, 20, 0}, {100, 20, 200}, {100, -100, 200}, {100, -100, 0});

}  // namespace

TEST(StagePolygonWalls, QuadWallSlidesTheBodyOut)
{
    StageMoveQuery q = Move(80, 0, 100, 15, 0, 3);
    ASSERT_TRUE(StageData::HitPolygonWall(q, kQuadWall));
    // Corner 0 (x + 10) ends 0.0001 in front of the plane; the move along z is kept.
    EXPECT_NEAR(q.x + q.vx + 10.0f, 100.0f - 0.0001f, 1e-5);
    EXPECT_FLOAT_EQ(q.vz, 3.0f);
    // Short of it, and with the normal facing away (approaching from behind).
    q = Move(60, 0, 100, 15, 0, 0);
    EXPECT_FALSE(StageData::HitPolygonWall(q, kQuadWall));
    q = Move(120, 0, 100, -15, 0, 0);
    EXPECT_FALSE(StageData::HitPolygonWall(q, kQuadWall));
    // The other winding faces +x: it stops the body coming from the right and lets the other pass.
    const StageObject back =
        Quad(StageType::PolygonWall, {100, 20, 0}, {100, -100, 0}, {100, -100, 200}, {100, 20, 200});
    q = Move(80, 0, 100, 15, 0, 0);
    EXPECT_FALSE(StageData::HitPolygonWall(q, back));
    q = Move(120, 0, 100, -15, 0, 0);
    ASSERT_TRUE(StageData::HitPolygonWall(q, back));
    EXPECT_NEAR(q.x + q.vx - 10.0f, 100.0f + 0.0001f, 1e-5);
}

TEST(StagePolygonWalls, CornerSets)
{
    // A quad wall that only reaches down to y -50: only head corners meet it.
    const StageObject high =
        Quad(StageType::PolygonWall, {100, -50, 0}, {100, -50, 200}, {100, -100, 200}, {100, -100, 0});
    StageMoveQuery q = Move(80, 0, 100, 15, 0, 0);
    EXPECT_FALSE(StageData::HitPolygonWall(q, high));
    q = Move(80, 0, 100, 15, 0, 0);
    q.fullHeight = 1;
    EXPECT_TRUE(StageData::HitPolygonWall(q, high));
    // Corners 2 and 3 (the front face, z + 0) are skipped on a quad wall: a wall that only covers
    // z 99..101 is missed by the back corners of a body at z 101 but met by a triangle wall.
    const StageObject thin =
        Quad(StageType::PolygonWall, {100, 20, 99}, {100, 20, 101}, {100, -100, 101}, {100, -100, 99});
    q = Move(80, -1, 101, 15, 0, 0);
    EXPECT_FALSE(StageData::HitPolygonWall(q, thin));
    // At z 100.5 the front corners' line (z 100.5) passes inside the thin wall and the back corners'
    // (from z 100.5 to 96.5, at the plane z 97.3) outside it: the quad wall lets the body through,
    // the triangle of the same plane, which probes corners 2 and 3, stops it.
    q = Move(80, -1, 100.5f, 15, 0, 0);
    EXPECT_FALSE(StageData::HitPolygonWall(q, thin));
    EXPECT_FLOAT_EQ(q.vx, 15.0f);
    const StageObject thinTriangle =
        Quad(StageType::PolygonWall, {100, 20, 99}, {100, 20, 101}, {100, -100, 101}, {-1000, -1000, -1000});
    q = Move(80, -1, 100.5f, 15, 0, 0);
    ASSERT_TRUE(StageData::HitPolygonWall(q, thinTriangle));
    EXPECT_NEAR(q.x + q.vx + 10.0f, 100.0f - 0.0001f, 1e-5);
    // The same from the other side, where corner 3 (x - 10) leads.
    const StageObject thinBack =
        Quad(StageType::PolygonWall, {100, 20, 99}, {100, -100, 99}, {100, -100, 101}, {100, 20, 101});
    q = Move(120, -1, 100.5f, -15, 0, 0);
    EXPECT_FALSE(StageData::HitPolygonWall(q, thinBack));
    EXPECT_FLOAT_EQ(q.vx, -15.0f);
}

TEST(StagePolygonWalls, TriangleMarker)
{
    // The triangle A, O, B in the plane x = 100; its normal (B - O) x (A - O) faces +x.
    const StageVec o{100, 20, 0};
    const StageVec a{100, -200, 0};
    const StageVec b{100, 20, 200};
    ASSERT_GT(Cross(b - o, a - o).x, 0.0f);
    const StageObject tri = Quad(StageType::PolygonWall, o, a, b, {-1000, -1000, -1000});
    StageMoveQuery q = Move(120, -10, 50, -15, 0, 0);
    ASSERT_TRUE(StageData::HitPolygonWall(q, tri));
    EXPECT_NEAR(q.x + q.vx - 10.0f, 100.0f + 0.0001f, 1e-5);
    // From the other side it lets the body through.
    q = Move(80, -10, 50, 15, 0, 0);
    EXPECT_FALSE(StageData::HitPolygonWall(q, tri));
    // A C off the marker by 0.001 makes a (degenerate) quadrilateral that this body misses.
    const StageObject other = Quad(StageType::PolygonWall, o, a, b, {-1000, -1000, -1000.001f});
    q = Move(120, -10, 50, -15, 0, 0);
    EXPECT_FALSE(StageData::HitPolygonWall(q, other));
}

TEST(StageQuery, SetAndDownRay)
{
    StageMoveQuery q;
    q.radius = 3;
    q.fullHeight = 1;
    q.footOffset = 7;
    q.Set(1, 2, 3, 4, 5, 6);
    EXPECT_EQ(q.radius, 10.0f);
    EXPECT_EQ(q.height, 72.0f);
    EXPECT_EQ(q.fullHeight, 0u);
    EXPECT_EQ(q.footOffset, 0.0f);
    q.SetDownRay(7, 8, 9);
    EXPECT_EQ(q.vy, 1000.0f);
    EXPECT_EQ(q.vx, 0.0f);
    EXPECT_EQ(q.x, 7.0f);
    StageVec c = StageData::GetSideOffset(q, 5);
    EXPECT_EQ(c.x, -10.0f);
    EXPECT_EQ(c.y, -72.0f);
    EXPECT_EQ(c.z, -4.0f);
    c = StageData::GetSideOffset(q, 8);
    EXPECT_EQ(c.x, 0.0f);
}

namespace {

// The holder's queries as the rule states them, object by object in file order: polygon walls,
// then the walls blocking z, then those blocking x; box and flat triangle floors.
bool PlainWalls(const std::vector<StageObject>& objects, StageMoveQuery& q)
{
    bool hit = false;
    for (const StageObject& o : objects)
        if (o.type == StageType::PolygonWall && StageData::HitPolygonWall(q, o)) hit = true;
    for (uint8_t pass : {uint8_t{1}, uint8_t{0}})
        for (const StageObject& o : objects)
            if (o.type == StageType::Wall && StageData::HitWall(q, o, pass)) hit = true;
    return hit;
}

bool PlainFloors(const std::vector<StageObject>& objects, StageMoveQuery& q)
{
    bool landed = false;
    for (const StageObject& o : objects) {
        if (o.type == StageType::BoxFloor && StageData::HitBoxFloor(q, o)) landed = true;
        if (o.type == StageType::FlatFloor && StageData::HitSlopeFloor(q, o)) landed = true;
    }
    return landed;
}

struct StageLayout {
    const char* name;
    std::vector<StageObject> (*make)();
};

std::vector<StageObject> Crossing(int walls)
{
    // Straight walls of both orientations criss-crossing the field, with layers and floors between.
    std::vector<StageObject> v;
    for (int i = 0; i < walls; ++i) {
        const float at = 40.0f + 23.0f * static_cast<float>(i % 13);
        if (i % 3 == 0) v.push_back(Obj(StageType::Background, {0, 0, 0}, {0}));
        v.push_back(i % 2 ? Wall({0, 0, at}, 400, -100, 1 + 0x100 * static_cast<uint32_t>(i % 4))
                          : Wall({at, 0, 0}, 400, -100, 0x100 * static_cast<uint32_t>(i % 4)));
    }
    return v;
}

const StageLayout kLayouts[] = {
    {"CornerOfTwoWalls", [] { return std::vector<StageObject>{Wall({0, 0, 150}, 300, -200, 1), kXWall}; }},
    {"ManyWallsOfBothOrientations", [] { return Crossing(20); }},
    {"MoreStraightWallsThanTheHolderSortsInOneWalk", [] { return Crossing(150); }},
    {"PolygonWallsAmongStraightOnes",
     [] {
         std::vector<StageObject> v = Crossing(6);
         v.insert(v.begin() + 3, Quad(StageType::PolygonWall, {100, 20, 200}, {100, -100, 200}, {100, -100, 0},
                                      {100, 20, 0}));
         v.push_back(Quad(StageType::PolygonWall, {150, 20, 0}, {150, -100, 0}, {150, -100, 200}, {150, 20, 200}));
         return v;
     }},
    {"StackedBoxAndFlatFloors",
     [] {
         std::vector<StageObject> v;
         for (int i = 0; i < 8; ++i) {
             const float y = -12.0f * static_cast<float>(i);
             v.push_back(Box(StageType::BoxFloor, {20.0f * static_cast<float>(i), y, 0}, 300, 300));
             v.push_back(Quad(StageType::FlatFloor, {0, y - 5, 0}, {0, y - 5, 300}, {300, y - 5, 300}, {300, y - 5, 0}));
             v.push_back(Wall({50, 0, 0}, 300, -100, 0));
         }
         return v;
     }},
    {"NoWallsNorFloors", [] { return std::vector<StageObject>{Obj(StageType::Background, {0, 0, 0}, {0})}; }},
};

class StageQueryOrder : public ::testing::TestWithParam<StageLayout> {};

}  // namespace

// Whatever the holder skips or sorts, every wall and floor query ends as the plain walk over the
// file's objects does, bit for bit: still, rising, falling and sliding moves over each layout.
TEST_P(StageQueryOrder, HolderQueriesEndAsThePlainWalkDoes)
{
    const std::vector<StageObject> objects = GetParam().make();
    HolderStage s(objects);
    uint32_t seed = 5;
    auto next = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<float>(static_cast<int>((seed >> 16) % static_cast<uint32_t>(2 * n + 1)) - n);
    };
    int wallHits = 0, floorHits = 0;
    for (int i = 0; i < 3000; ++i) {
        StageMoveQuery q = Move(150 + 4 * next(40), -20 + next(60), 150 + 4 * next(40), next(30) / 2, next(20) / 2,
                                next(30) / 2);
        if (i % 5 == 0) q.vx = 0.0f;
        if (i % 7 == 0) q.vz = i % 14 == 0 ? -0.0f : 0.0f;
        if (i % 11 == 0) q.fullHeight = 1;
        if (i % 13 == 0) q.footOffset = 3.0f;
        StageMoveQuery want = q, got = q;
        const bool hitWant = PlainWalls(objects, want);
        ASSERT_EQ(s->HitWalls(got), hitWant) << "query " << i;
        wallHits += hitWant;
        ASSERT_EQ(Bits(got.vx), Bits(want.vx)) << "query " << i;
        ASSERT_EQ(Bits(got.vy), Bits(want.vy)) << "query " << i;
        ASSERT_EQ(Bits(got.vz), Bits(want.vz)) << "query " << i;
        want = q;
        got = q;
        const bool landWant = PlainFloors(objects, want);
        ASSERT_EQ(s->LandOnFloor(got), landWant) << "query " << i;
        floorHits += landWant;
        ASSERT_EQ(Bits(got.vy), Bits(want.vy)) << "query " << i;
        ASSERT_EQ(s->IsOnFloor(q), !landWant) << "query " << i;
    }
    // The layouts with walls or floors are met by a good share of the moves.
    const std::string name = GetParam().name;
    if (name != "NoWallsNorFloors") {
        EXPECT_GT(wallHits, 50) << name;
    }
    if (name == "StackedBoxAndFlatFloors") {
        EXPECT_GT(floorHits, 100) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, StageQueryOrder, ::testing::ValuesIn(kLayouts),
                         [](const ::testing::TestParamInfo<StageLayout>& i) { return std::string(i.param.name); });
