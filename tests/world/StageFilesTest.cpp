// The generated stages: every stage file of the events parses, shows a background, and has floor where
// the bodies are put and where the race sections end.
#include <gtest/gtest.h>

#include <string>

#include "TestSupport.h"
#include "app/PartManager.h"
#include "platform/OffscreenDevice.h"
#include "world/StageHolder.h"
#include "world/StageOpen.h"

namespace {

// The holder with the drawing device open, so that the pictures load too; nothing may be reported.
class LoadedStage {
public:
    LoadedStage()
    {
        EXPECT_TRUE(OffscreenDevice::Open());
        StageHolder::GetInstance()->Release();
    }
    ~LoadedStage()
    {
        StageHolder::GetInstance()->Release();
        EXPECT_TRUE(errors.texts.empty());
    }
    StageHolder* operator->() { return StageHolder::GetInstance(); }
    ErrorRecorder errors;
};

// The height of the highest floor of any kind under the point, or false when there is none.
bool FloorUnder(float x, float z, float fromY, float& floorY)
{
    StageHolder* h = StageHolder::GetInstance();
    bool found = false;
    StageMoveQuery q;
    q.SetDownRay(x, fromY, z);
    q.vy = 4000.0f;
    if (h->LandOnFloor(q)) {
        found = true;
        floorY = q.y + q.vy;
    }
    q.SetDownRay(x, fromY, z);
    q.vy = 4000.0f;
    if (h->LandOnTriangle(q, nullptr) && (!found || q.y + q.vy < floorY)) {
        found = true;
        floorY = q.y + q.vy;
    }
    return found;
}

// A body put at (x, y, z) stands: a floor lies at its feet.
void ExpectStands(float x, float y, float z)
{
    SCOPED_TRACE(testing::Message() << "at " << x << ", " << y << ", " << z);
    float floorY = 0;
    ASSERT_TRUE(FloorUnder(x, z, y - 4.0f, floorY));
    EXPECT_NEAR(floorY, y, 1.0f);
}

void ExpectBackground(StageData* s)
{
    ASSERT_NE(s, nullptr);
    for (int32_t i = 0; i < s->TextureCount(); ++i) EXPECT_NE(s->Texture(i)->texture, nullptr);
    ASSERT_GT(s->ObjectCount(), 0);
    bool layer = false;
    for (const StageObject& o : s->objects) layer = layer || (o.type == 1 && o.TextureIndex() == 0 && o.CellIndex() == 0);
    EXPECT_TRUE(layer);
}

struct Entry {
    float x, y, zLow, zHigh;
    float goalX, goalY, goalZ;
    int xSense, ySense, zSense;  // x: 0 greater, 1 less; y and z: 0 untested, 1 at most, 2 at least
};

// Where the race puts the runners of each section, and where it ends, plain course then variant course.
const Entry kRace[2][13] = {
    {{24, 0, 224, 336, 1280, 0, 0, 0, 0, 0},       {-80, -160, 232, 344, 1296, 0, 0, 0, 0, 0},
     {-80, 0, 264, 408, 1296, 0, 0, 0, 0, 0},      {-80, 0, 104, 312, 976, 0, 0, 0, 0, 0},
     {-80, 0, 280, 360, 1270, -112, 392, 0, 1, 1}, {-80, -176, 232, 360, 1286, -80, 368, 0, 1, 1},
     {-80, 0, 216, 344, 656, 0, 312, 0, 0, 1},     {-80, 0, 328, 376, 1296, 0, 0, 0, 0, 0},
     {-80, 0, 264, 376, 1296, 0, 0, 0, 0, 0},      {-80, 0, 784, 888, 436, -448, 672, 0, 1, 1},
     {-80, 0, 232, 344, 1296, 0, 0, 0, 0, 0},      {-80, 0, 184, 336, 656, 0, 0, 0, 0, 0},
     {-80, 0, 216, 344, 1296, 0, 0, 0, 0, 0}},
    {{24, 0, 224, 336, 1392, 0, 0, 0, 0, 0},       {-80, 0, 216, 360, 1312, 0, 0, 0, 2, 0},
     {0, -40, 2, 3, 420, 640, 0, 0, 2, 0},         {-80, -16, 198, 202, 1280, 32, 0, 0, 1, 0},
     {-80, 0, 112, 224, 1280, 32, 0, 0, 1, 0},     {-80, 0, 152, 272, 1280, 32, 0, 0, 1, 0},
     {-80, 0, 152, 248, 1280, 32, 0, 0, 1, 0},     {-80, 0, 160, 224, 1280, 32, 0, 0, 1, 0},
     {-80, 0, 144, 272, 1280, 32, 0, 0, 1, 0},     {-80, 0, 312, 360, 64, -128, 304, 1, 1, 1},
     {1080, 0, 280, 328, 788, -160, 272, 0, 1, 1}, {-100, 0, 256, 360, 1280, 5, 0, 0, 2, 0},
     {0, -624, 504, 616, 1280, 0, 0, 0, 0, 0}},
};

bool Passes(float v, float goal, int sense) { return sense == 0 || (sense == 1 ? v <= goal : v >= goal); }

}  // namespace

TEST(StageFiles, MeleeStagesStandEveryBody)
{
    // Bodies of the four teams with their two extra groups, and the corners of the weapon drop area.
    const float starts[][2] = {{256, 233}, {232, 241}, {280, 225}, {286, 163}, {262, 171}, {310, 155},
                               {596, 233}, {620, 241}, {572, 225}, {566, 163}, {590, 171}, {542, 155},
                               {168, 162}, {683, 162}, {168, 243}, {683, 243}};
    for (uint32_t index = 0; index < 4; ++index) {
        SCOPED_TRACE(index);
        LoadedStage s;
        ASSERT_TRUE(s->Create(1));
        ASSERT_TRUE(s->LoadKakutouStage(index, 0));
        ExpectBackground(s->Current());
        for (const auto& p : starts) ExpectStands(p[0], 0, p[1]);
    }
}

TEST(StageFiles, TinkonStagesStandEveryBody)
{
    for (uint32_t v = 0; v < 4; ++v) {
        SCOPED_TRACE(v);
        LoadedStage s;
        ASSERT_TRUE(s->Create(1));
        ASSERT_TRUE(s->LoadTinkonStage(v));
        ExpectBackground(s->Current());
        for (float x : {112.0f, 88.0f, 136.0f, 320.0f, 296.0f, 344.0f, 530.0f, 554.0f, 506.0f, 736.0f, 760.0f, 712.0f})
            ExpectStands(x, 375, 1);
        // The walls keep a runner on the field.
        StageMoveQuery q;
        q.Set(800, 375, 1, 60, 0, 0);
        EXPECT_TRUE(s->HitWalls(q));
        EXPECT_LT(800 + q.vx, 836.0f);
    }
}

TEST(StageFiles, RaceSectionsHaveFloorAtTheirEntriesAndGoals)
{
    for (uint32_t variant = 0; variant < 2; ++variant) {
        for (int16_t section = 0; section < 13; ++section) {
            SCOPED_TRACE(testing::Message() << "variant " << variant << " section " << section);
            LoadedStage s;
            ASSERT_TRUE(s->Create(1));
            ASSERT_TRUE(s->LoadRaceStage(section, variant));
            ExpectBackground(s->Current());
            const Entry& e = kRace[variant][section];
            if (section == 0) {
                // The race starts every runner at x -48, 48 up on the variant course.
                float y = variant ? -48.0f : 0.0f;
                for (float z : {224.0f, 264.0f, 304.0f, 344.0f}) ExpectStands(-48, y, variant ? z - 8.0f : z);
            } else {
                for (float z : {e.zLow, (e.zLow + e.zHigh) / 2, e.zHigh}) ExpectStands(e.x, e.y, z);
            }
            // Somewhere past the goal line a floor meets the goal's height and depth rules.
            bool reached = false;
            for (float past : {24.0f, 100.0f, 200.0f, 400.0f}) {
                float x = e.goalX + (e.xSense == 0 ? past : -past);
                for (float z = -20; z <= 1000 && !reached; z += 4) {
                    float floorY;
                    if (!FloorUnder(x, z, -3000, floorY)) continue;
                    reached = Passes(floorY, e.goalY, e.ySense) && Passes(z, e.goalZ, e.zSense);
                }
            }
            EXPECT_TRUE(reached);
        }
    }
}

TEST(StageFiles, SceneSwitchFreesTheStage)
{
    LoadedStage s;
    ASSERT_TRUE(s->Create(1));
    EXPECT_FALSE(s->Create(1));
    ASSERT_TRUE(s->LoadKakutouStage(0, 0));
    PartManager::ReleaseSceneData();
    EXPECT_EQ(s->Current(), nullptr);
    EXPECT_TRUE(s->Create(1));
    EXPECT_EQ(s->Current()->ObjectCount(), 0);
}
