// Character 24's songs: the floating fall, the singing with its renewed attack id, the notes and rings,
// attacks passing it by; the stronger song's flight without stage tests, growth and one strike.
#include <gtest/gtest.h>

#include <map>

#include "FakeArmsWorld.h"
#include "arms/ArmsList.h"
#include "arms/CorlapUtaClass.h"
#include "arms/SPCorlapUtaClass.h"

namespace {

class CorlapSongTest : public ::testing::Test {
protected:
    void SetUp() override { list->Clear(); }
    void TearDown() override { list->Clear(); }
    // Builds either kind of song with its launch still pending, so the first update carries out
    // the launch as well as a normal frame of flight. The list owns the song, and the pointer is
    // dead once the song ends.
    template <class Song>
    Song* Sing(float x, float y, float vx, float vy, uint8_t facing)
    {
        auto s = std::make_unique<Song>();
        s->x = x;
        s->y = y;
        s->z = 40.0f;
        s->vx = vx;
        s->vy = vy;
        s->facing = facing;
        s->moving = 1;
        s->launchPending = 1;
        s->owner = 3;
        s->owner2 = 0;
        s->effectSet = world.commonSheets;
        Song* raw = s.get();
        list->Add(std::move(s));
        return raw;
    }
    FakeArmsWorld world;
    ArmsList* list = ArmsList::GetInstance();
};

TEST_F(CorlapSongTest, TheLaunchPushesItTiltsItAndTakesAnId)
{
    world.hasFloor = false;
    CorlapUtaClass* s = Sing<CorlapUtaClass>(300.0f, -100.0f, 1.0f, 0.0f, 1);
    list->Update();
    // The launch pushes 20 forward and 8 up, then the same update adds the velocity. Gravity of
    // 0.05 is added to vy after the move, so the first fall shows one update later.
    EXPECT_FLOAT_EQ(s->x, 300.0f + 20.0f + 1.0f);
    EXPECT_FLOAT_EQ(s->y, -108.0f);
    EXPECT_FLOAT_EQ(s->vy, 0.05f);  // it floats down
    // -0.43633 is -25 degrees in radians; the launch sets that tilt and the first rocking degree
    // follows in the same update.
    EXPECT_FLOAT_EQ(s->transform.angle, -0.43633f + kArmsDegree);
    EXPECT_EQ(s->songAttackId, 1);
    EXPECT_EQ(s->pickable, 0);
    EXPECT_TRUE(world.posted.empty());  // no attack while it flies
    list->Update();
    EXPECT_FLOAT_EQ(s->y, -108.0f + 0.05f);
    EXPECT_FLOAT_EQ(s->vy, 0.1f);
}

TEST_F(CorlapSongTest, ALaunchIntoAWallTurnsItRound)
{
    world.hasFloor = false;
    world.walls = {310.0f};
    CorlapUtaClass* s = Sing<CorlapUtaClass>(290.0f, -100.0f, 1.0f, 0.0f, 1);
    list->Update();
    EXPECT_EQ(s->facing, 0);
    EXPECT_FLOAT_EQ(s->vx, -1.0f);
    // The push of 20 would reach 310, the wall itself, so x is held at 310 - 16 = 294, and the
    // reversed speed then takes it to 293.
    EXPECT_FLOAT_EQ(s->x, 294.0f - 1.0f);  // pushed to the wall (radius 16), then back
}

TEST_F(CorlapSongTest, ItRocksOneDegreeAFrameBackInTheSecondHalfOfEveryHundred)
{
    world.hasFloor = false;
    CorlapUtaClass* s = Sing<CorlapUtaClass>(300.0f, -300.0f, 0.0f, 0.0f, 0);
    for (int f = 0; f < 50; ++f) list->Update();
    // From -25 degrees, 50 frames forward lead to +25 and the next 50 lead back to -25, so a cycle
    // of 100 ends where it began and the tilt does not build up.
    EXPECT_NEAR(s->transform.angle, -0.43633f + 50 * kArmsDegree, 1e-4f);
    for (int f = 0; f < 50; ++f) list->Update();
    EXPECT_NEAR(s->transform.angle, -0.43633f, 1e-4f);
}

TEST_F(CorlapSongTest, ALandedSongSings181FramesHurtingFromItsEighthWithANewIdEvery25)
{
    world.floorY = 0.0f;
    CorlapUtaClass* s = Sing<CorlapUtaClass>(300.0f, -30.0f, 0.0f, 2.0f, 1);
    int updates = 0;
    while (s->singing == 0 && updates < 100) {
        list->Update();
        ++updates;
    }
    ASSERT_EQ(s->singing, 1);
    EXPECT_EQ(s->moving, 0);
    EXPECT_FLOAT_EQ(s->vy, 0.0f);
    EXPECT_FLOAT_EQ(s->y, 0.0f);
    EXPECT_EQ(s->songTimer, 1);  // the landing update already sang
    EXPECT_TRUE(world.posted.empty());
    int singing = 1;
    std::map<int, int> idsSeen;  // id -> attacks with it
    int firstAttack = -1;
    while (list->Count() == 1 && singing < 400) {
        // Read before the update, because the last update destroys the song and because the attack
        // goes by the timer as it stood before advancing.
        int16_t t = s->songTimer;
        size_t before = world.posted.size();
        list->Update();
        ++singing;
        if (world.posted.size() > before && firstAttack < 0) firstAttack = t;
    }
    EXPECT_EQ(singing, 181);
    EXPECT_EQ(firstAttack, 7);
    ASSERT_EQ(world.posted.size(), 174u);  // song timer 7 to 180
    for (const ArmsAttack& a : world.posted) idsSeen[a.attackId]++;
    // Id 1 went to the launch and id 2 to timer 0, with a new one at 25, 50 and on to 175. Id 2
    // therefore attacks from 7 to 24, 18 times, and id 9 from 175 to 180, six times; the six ids
    // between them last a full 25.
    EXPECT_EQ(idsSeen, (std::map<int, int>{{2, 18}, {3, 25}, {4, 25}, {5, 25}, {6, 25}, {7, 25}, {8, 25}, {9, 6}}));
    const ArmsAttack& a = world.posted[0];
    EXPECT_FLOAT_EQ(a.damage, 1.0f);
    EXPECT_FLOAT_EQ(a.stun, 6.0f);
    EXPECT_EQ(a.ownerTeam, 3);
    EXPECT_EQ(a.ownerSub, 0);
    EXPECT_EQ(a.strength, 2);
    EXPECT_EQ(a.vulnerableTime, 600);
    EXPECT_EQ(a.launch, 1);
    EXPECT_EQ(a.pushFromCentre, 1);
    EXPECT_EQ(a.objectFlag, 1);
    EXPECT_EQ(a.effectKind, 0);
    // The box is centred 20 to the right, the side the song faces, and reaches 31 to either side
    // of that point, 44 above to 12 below the song, and 24 to either side of z 40.
    EXPECT_FLOAT_EQ(a.x1, 300.0f + 20.0f - 31.0f);
    EXPECT_FLOAT_EQ(a.x2, 300.0f + 20.0f + 31.0f);
    EXPECT_FLOAT_EQ(a.y1, -44.0f);
    EXPECT_FLOAT_EQ(a.y2, 12.0f);
    EXPECT_FLOAT_EQ(a.z1, 16.0f);
    EXPECT_FLOAT_EQ(a.z2, 64.0f);
    EXPECT_FLOAT_EQ(a.knockX, 0.85f);
    EXPECT_FLOAT_EQ(a.knockY, -4.0f);
}

TEST_F(CorlapSongTest, EveryTwentyFifthFrameANoteAndARingGoOut)
{
    world.floorY = 0.0f;
    CorlapUtaClass* s = Sing<CorlapUtaClass>(300.0f, -30.0f, 0.0f, 2.0f, 1);
    while (list->Count() == 1) list->Update();
    ASSERT_EQ(world.added.size(), 16u);  // song timer 0, 25, ..., 175
    (void)s;
    // Effects are added in pairs with the note first, so even places hold notes and odd ones
    // rings. A note starts at scale 0 and grows towards 0.6, while a ring starts at full size.
    const ArmsEffect& note = world.added[0];
    EXPECT_EQ(note.animation, 0);
    EXPECT_EQ(note.mirror, 1);
    EXPECT_FLOAT_EQ(note.y, -33.0f);
    EXPECT_FLOAT_EQ(note.z, 57.0f);
    EXPECT_EQ(note.life, 50);
    EXPECT_EQ(note.fadeStart, 20);
    EXPECT_FLOAT_EQ(note.transform.scaleX, 0.0f);
    EXPECT_FLOAT_EQ(note.scaleSpeedY, 0.01f);
    EXPECT_FLOAT_EQ(note.scaleMaxX, 0.6f);
    EXPECT_FLOAT_EQ(note.scaleAccelX, 0.005f);
    const ArmsEffect& ring = world.added[1];
    EXPECT_EQ(ring.animation, 1);
    EXPECT_EQ(ring.mirror, 0);
    EXPECT_FLOAT_EQ(ring.y, -35.0f);
    EXPECT_EQ(ring.life, 15);
    EXPECT_EQ(ring.fadeStart, 5);
    EXPECT_EQ(ring.colour, 0x80FFFFFFu);
    EXPECT_FLOAT_EQ(ring.transform.scaleX, 1.0f);
    EXPECT_FLOAT_EQ(ring.transform.pivotX, 32.0f);
    EXPECT_FLOAT_EQ(ring.scaleSpeedX, 0.01f);
}

TEST_F(CorlapSongTest, AttacksPassASongBy)
{
    world.floorY = 0.0f;
    CorlapUtaClass* s = Sing<CorlapUtaClass>(300.0f, -30.0f, 0.0f, 2.0f, 1);
    for (int f = 0; f < 30; ++f) list->Update();
    ArmsAttackView a;
    a.x1 = 0.0f;
    a.x2 = 1000.0f;
    a.y1 = -500.0f;
    a.y2 = 500.0f;
    a.z1 = -100.0f;
    a.z2 = 500.0f;
    a.ownerTeam = 0;
    a.strength = 2;
    a.takeOver = 1;
    world.pass = {a};
    // The song gets an open attack box, and the attack covers it, comes from another team and asks
    // to take over. Owner, facing and the deflected mark must still stay as they were.
    s->attackBoxValid = 1;
    s->attackBox = {0, -100, 1000, 100};
    list->CheckAttacked();
    EXPECT_EQ(s->owner, 3);
    EXPECT_EQ(s->facing, 1);
    EXPECT_EQ(world.pass[0].deflected, 0);
    // Even with its own id in the active set, the own-hit check neither removes the song nor ends
    // its singing.
    world.activeIds.insert(s->songAttackId);
    list->CheckOwnHit();
    EXPECT_EQ(list->Count(), 1);
    EXPECT_EQ(s->singing, 1);
}

TEST_F(CorlapSongTest, ItIsDrawnInFrontAtItsScaleWithAShadow)
{
    world.floorY = 0.0f;
    CorlapUtaClass* s = Sing<CorlapUtaClass>(300.0f, -60.0f, 0.0f, 0.0f, 0);
    s->scale = 1.5f;
    // This update runs the launch, which tilts the song, so the shadow's angle of 0 is a real
    // difference from the tilted song drawn in front.
    list->Update();
    const float cam[2] = {0.0f, 0.0f};
    s->Draw(cam, 0xFFFFFFFF);
    EXPECT_TRUE(world.draws.empty());
    s->DrawFront(cam, 0xFFFFFFFF);
    ASSERT_EQ(world.draws.size(), 1u);
    EXPECT_EQ(world.draws[0].sprite.mode, 5u);
    EXPECT_FLOAT_EQ(world.draws[0].transform.scaleX, 1.5f);
    EXPECT_EQ(world.draws[0].transform.order, 1u);
    EXPECT_FLOAT_EQ(world.draws[0].transform.pivotX, 8.0f);  // half the cell
    EXPECT_FLOAT_EQ(world.draws[0].transform.angle, s->transform.angle);
    s->DrawShadow(cam, 0xFFFFFFFF);
    ASSERT_EQ(world.draws.size(), 2u);
    EXPECT_EQ(world.draws[1].sprite.mode, 5u);
    EXPECT_FLOAT_EQ(world.draws[1].transform.angle, 0.0f);
    EXPECT_FLOAT_EQ(world.draws[1].sprite.depth, 1.0f);
}

TEST_F(CorlapSongTest, TheStrongSongFliesThroughTheStageGrowsAndStopsAt26)
{
    world.walls = {350.0f};
    world.floorY = -50.0f;
    SPCorlapUtaClass* s = Sing<SPCorlapUtaClass>(300.0f, -100.0f, 3.0f, 1.0f, 1);
    s->scale = 0.2f;
    s->scaleGrowth = 0.1f;
    s->maxScale = 1.8f;
    for (int f = 0; f < 26; ++f) list->Update();
    EXPECT_EQ(world.wallQueries, 0);
    EXPECT_EQ(world.floorQueries, 0);
    // Neither the launch push, the lift nor gravity applies to this song: 26 frames of plain
    // velocity give 378 and -74, past the wall at 350. The scale needs (1.8 - 0.2) / 0.1 = 16
    // frames to reach its cap.
    EXPECT_FLOAT_EQ(s->x, 300.0f + 26 * 3.0f);
    EXPECT_FLOAT_EQ(s->y, -100.0f + 26 * 1.0f);
    EXPECT_EQ(s->singing, 0);
    EXPECT_FLOAT_EQ(s->scale, 1.8f);  // capped
    EXPECT_NEAR(s->transform.angle, -0.43633f + 26 * kArmsDegree, 1e-4f);
    // The 27th update turns flight into singing and clears the speed before any move, so x stays
    // at 378.
    list->Update();
    EXPECT_EQ(s->singing, 1);
    EXPECT_FLOAT_EQ(s->vx, 0.0f);
    EXPECT_FLOAT_EQ(s->x, 300.0f + 26 * 3.0f);
}

TEST_F(CorlapSongTest, TheStrongSongStrikesTheFieldOnceAtFifteenAndGoesAtFortySeven)
{
    world.hasFloor = false;
    SPCorlapUtaClass* s = Sing<SPCorlapUtaClass>(300.0f, -100.0f, 0.0f, 0.0f, 1);
    for (int f = 0; f < 27; ++f) list->Update();
    ASSERT_EQ(s->singing, 1);
    int singing = 1;
    int strikeAt = -1;
    while (list->Count() == 1 && singing < 100) {
        size_t before = world.posted.size();
        list->Update();
        ++singing;
        if (world.posted.size() > before) strikeAt = singing;
    }
    EXPECT_EQ(singing, 47);
    EXPECT_EQ(strikeAt, 15);
    ASSERT_EQ(world.posted.size(), 1u);
    const ArmsAttack& a = world.posted[0];
    EXPECT_EQ(a.hitRule, 13u);
    EXPECT_EQ(a.attackId, 0);
    EXPECT_FLOAT_EQ(a.stun, 0.0f);
    EXPECT_FLOAT_EQ(a.damage, 1.0f);
    EXPECT_EQ(a.strength, 2);
    EXPECT_EQ(a.vulnerableTime, 600);
    EXPECT_EQ(a.launch, 1);
    EXPECT_EQ(a.pushFromCentre, 1);
    EXPECT_FLOAT_EQ(a.x1, 0.0f);
    EXPECT_FLOAT_EQ(a.x2, 1000.0f);
    EXPECT_FLOAT_EQ(a.y1, -1000.0f);
    EXPECT_FLOAT_EQ(a.y2, 50.0f);
    EXPECT_FLOAT_EQ(a.z1, -100.0f);
    EXPECT_FLOAT_EQ(a.z2, 1000.0f);
    EXPECT_FLOAT_EQ(a.knockX, 0.85f);
    // Notes at song timer 0, 15, 30 and 45, each with a ring.
    ASSERT_EQ(world.added.size(), 8u);
    // The y values are 0.36 of the x ones throughout: 0.04 and 0.0144, 9 and 3.24, 0.045 and
    // 0.0162. The note therefore grows into a flat shape.
    const ArmsEffect& n = world.added[0];
    EXPECT_FLOAT_EQ(n.y, -100.0f - 166.0f);
    EXPECT_FLOAT_EQ(n.z, 40.0f + 150.0f);
    EXPECT_FLOAT_EQ(n.scaleSpeedX, 0.04f);
    EXPECT_FLOAT_EQ(n.scaleSpeedY, 0.0144f);
    EXPECT_FLOAT_EQ(n.scaleMaxX, 9.0f);
    EXPECT_FLOAT_EQ(n.scaleMaxY, 3.24f);
    EXPECT_FLOAT_EQ(n.scaleAccelX, 0.045f);
    EXPECT_FLOAT_EQ(n.scaleAccelY, 0.0162f);
    EXPECT_FLOAT_EQ(world.added[1].y, -100.0f - 49.0f);
}

}  // namespace
