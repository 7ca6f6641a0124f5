// The glyph: growth, slowing and shrinking by its launch speed, the scaled attack box, the burst 300
// frames after it vanished with its lights and sound, clinging to a touched body, a wall, a maker
// knocked down, take-over only while it is visible and moving, and its drawing.
#include <gtest/gtest.h>

#include "FakeArmsWorld.h"
#include "arms/ArmsList.h"
#include "arms/MemoglyphClass.h"

namespace {

// Drives the glyph through the shared arms list against a faked world and compares what it posts,
// adds, sounds and draws with worked-out values. Launch sets up a glyph as if just thrown and
// hands it to the list; most tests then step list->Update and read the glyph's own fields beside
// the records the world has collected. Hits are staged by filling world.pass before CheckOwnHit or
// CheckAttacked is called. The list is a single instance that outlives a test, so the fixture
// empties it before and after each one.
class MemoglyphTest : public ::testing::Test {
protected:
    void SetUp() override { list->Clear(); }
    void TearDown() override { list->Clear(); }
    // The list owns the glyph, so the returned pointer dangles once an Update removes the glyph or
    // the list is cleared. The team goes into both owner and ownerTeam, which lets a test see
    // which of the two a take-over changes.
    MemoglyphClass* Launch(float speed, uint8_t facing = 1, uint16_t team = 0)
    {
        auto g = std::make_unique<MemoglyphClass>();
        g->damage = 18.0f;
        g->strength = 2;
        g->bodyBox = {-18, -18, 18, 18};
        g->power = 18;
        g->facing = facing;
        g->vx = facing ? speed : -speed;
        // The pending launch later adds 20 ahead and 8 up to this start, so a glyph facing right
        // flies on from x 320 at y -38.
        g->x = 300.0f;
        g->y = -30.0f;
        g->z = 11.0f;
        g->moving = 1;
        g->attacking = 1;
        g->launchPending = 1;
        g->owner = team;
        g->owner2 = 0xFFFF;
        g->ownerTeam = team;
        g->throwRating = 2;
        g->attackId = 40;
        g->blastAttackId = 41;
        g->effectSet = world.commonSheets;
        MemoglyphClass* raw = g.get();
        list->Add(std::move(g));
        return raw;
    }
    FakeArmsWorld world;
    ArmsList* list = ArmsList::GetInstance();
};

}  // namespace

TEST_F(MemoglyphTest, ItGrowsSlowsShrinksAwayAndBurstsThreeHundredFramesLater)
{
    world.hasFloor = false;
    struct Case {
        float speed;
        int shrinkFrom, vanishAt;  // flight frames before the increment
    };
    // Size changes by a tenth a frame, so ten shrinking frames lie between full size and none:
    // flight frames 61 to 70 for speed 10, 50 to 59 for speed 4.
    for (Case c : {Case{10.0f, 61, 70}, Case{4.0f, 50, 59}}) {
        list->Clear();
        world.posted.clear();
        world.added.clear();
        world.sounds.clear();
        MemoglyphClass* g = Launch(c.speed);
        EXPECT_EQ(g->transform.scaleX, 0.0f);
        int firstShrink = -1, vanished = -1, frames = 0, lastAttack = -1;
        float before = 0.0f;
        while (list->Count() == 1 && frames < 500) {
            // Read before the Update, so the value is the count the move starts from; flight frame
            // 70 belongs to the 71st Update.
            int seen = g->flightFrames;
            size_t posted = world.posted.size();
            list->Update();
            ++frames;
            // The Update that ends the burst also destroys the glyph, so g must not be read past
            // this point.
            if (list->Count() == 0) break;
            if (frames == 10) {
                EXPECT_FLOAT_EQ(g->transform.scaleX, 1.0f);
            }
            if (firstShrink < 0 && g->transform.scaleX < before) firstShrink = seen;
            if (vanished < 0 && g->blastTimer == 1) {
                vanished = seen;
                EXPECT_EQ(g->vx, 0.0f);  // below a tenth it stops dead
            }
            // The timer is negative until the glyph has vanished, which keeps burst records from
            // being taken for flight attacks.
            if (g->blastTimer < 0 && world.posted.size() != posted) lastAttack = seen;
            EXPECT_EQ(g->transform.scaleY, g->transform.scaleX);
            before = g->transform.scaleX;
        }
        EXPECT_EQ(firstShrink, c.shrinkFrom) << c.speed;
        EXPECT_EQ(vanished, c.vanishAt) << c.speed;
        EXPECT_LT(lastAttack, c.vanishAt);  // nothing once it has no size or no speed
        // With speed 10 it takes 71 updates to start the timer at 1 and 339 more to the removal,
        // 410 in all; with speed 4 it is 60 + 339 = 399. Both stay under the loop's limit of 500.
        EXPECT_EQ(frames, c.vanishAt + 1 + 339);
        // The burst: 40 frames of two records with the burst id.
        size_t bursts = 0;
        // Flight attacks with id 40 are in the same vector and have to be skipped. Counting only
        // burst records makes the parity of the counter tell a frame's two records apart: the
        // first has hit rule 0, the second 10.
        for (const ArmsAttack& a : world.posted) {
            if (a.attackId != 41) continue;
            EXPECT_EQ(a.hitRule, bursts % 2 == 0 ? 0u : 10u);
            EXPECT_FLOAT_EQ(a.damage, 34.0f);
            EXPECT_FLOAT_EQ(a.stun, 6.0f);
            EXPECT_EQ(a.strength, 2);
            EXPECT_EQ(a.launch, 1);
            EXPECT_EQ(a.pushFromCentre, 1);
            EXPECT_EQ(a.objectFlag, 1);
            EXPECT_EQ(a.effectKind, 1);
            EXPECT_FLOAT_EQ(a.knockX, 2.15f);
            EXPECT_FLOAT_EQ(a.knockY, -4.85f);
            EXPECT_FLOAT_EQ(a.x2 - a.x1, 100.0f);
            EXPECT_FLOAT_EQ(a.y2 - a.y1, 100.0f);
            EXPECT_FLOAT_EQ(a.z2 - a.z1, 48.0f);
            ++bursts;
        }
        EXPECT_EQ(bursts, 80u);
        EXPECT_EQ(world.sounds, std::vector<int>{5});
        ASSERT_EQ(world.added.size(), 10u);  // a light every fourth burst frame
        EXPECT_EQ(world.added[0].animation, 4);
        EXPECT_EQ(world.added[0].life, 24);
        EXPECT_EQ(world.added[0].fadeStart, 18);
        EXPECT_EQ(world.added[0].mirror, 1);
        EXPECT_FLOAT_EQ(world.added[0].scaleSpeedX, 0.01f);
        EXPECT_FLOAT_EQ(world.added[0].scaleAccelY, 0.005f);
        // The final size is 1.0 plus 0 to 9 hundredths, so 1.09 is the largest value; the small
        // margin is for float rounding.
        EXPECT_GE(world.added[0].scaleMaxX, 1.0f);
        EXPECT_LE(world.added[0].scaleMaxX, 1.09f + 1e-6f);
    }
}

TEST_F(MemoglyphTest, ItGrowsOnlyWhileAtLeastAFifthFast)
{
    world.hasFloor = false;
    struct Case {
        float vx;
        float scale;
    };
    // The limit of 0.2 is inclusive and goes by the size of the speed, not its sign: 0.2 and -0.2
    // both grow by one step of 0.1, while 0.19 leaves the scale at 0.
    for (Case c : {Case{0.2f, 0.1f}, Case{-0.2f, 0.1f}, Case{0.19f, 0.0f}}) {
        MemoglyphClass g;
        g.bodyBox = {-18, -18, 18, 18};
        g.vx = c.vx;
        g.flightFrames = 1;
        ASSERT_TRUE(g.Move());
        EXPECT_FLOAT_EQ(g.transform.scaleX, c.scale) << c.vx;
    }
}

TEST_F(MemoglyphTest, EachBurstLightTakesOneRandomNumber)
{
    world.hasFloor = false;
    MemoglyphClass* g = Launch(10.0f);
    list->Update();
    // Skips the flight: with no speed, no size and the timer at 296, the glyph is four frames
    // short of its burst. Frames 300 to 339 then give 40 burst frames and, at one light in four,
    // ten draws.
    g->vx = 0.0f;
    g->transform.scaleX = g->transform.scaleY = 0.0f;
    g->blastTimer = 296;
    DrawCounter draws;
    for (int f = 0; f < 44; ++f) list->Update();  // Animate sees 296 .. 339
    EXPECT_EQ(draws.Count(), 10);
    ASSERT_EQ(world.added.size(), 10u);
    // Repeats the first draw of seed 12345 to work out the first light's size; a draw of 7, for
    // example, would mean 1.07. The count is checked above, before this extra draw.
    GameRandom::Seed(12345);
    int r = GameRandom::Next() % 10;
    EXPECT_FLOAT_EQ(world.added[0].scaleMaxX, 1.0f + static_cast<float>(r) * 0.01f);
    EXPECT_FLOAT_EQ(world.added[0].scaleMaxY, world.added[0].scaleMaxX);
}

TEST_F(MemoglyphTest, ItsAttackBoxGrowsWithIt)
{
    world.hasFloor = false;
    MemoglyphClass* g = Launch(10.0f);
    for (int f = 0; f < 5; ++f) list->Update();
    ASSERT_EQ(world.posted.size(), 5u);
    const ArmsAttack& a = world.posted.back();
    // Five steps of 0.1 give half size, so the body box of 18 each way becomes 9 each way around
    // the position after the move.
    EXPECT_NEAR(g->transform.scaleX, 0.5f, 1e-6f);
    EXPECT_NEAR(a.x1, g->x - 9.0f, 1e-4f);
    EXPECT_NEAR(a.x2, g->x + 9.0f, 1e-4f);
    EXPECT_NEAR(a.y1, g->y - 9.0f, 1e-4f);
    EXPECT_NEAR(a.y2, g->y + 9.0f, 1e-4f);
    // Depth does not follow the scale: it reaches 16 each way from z 11 even at half size.
    EXPECT_FLOAT_EQ(a.z1, -5.0f);
    EXPECT_FLOAT_EQ(a.z2, 27.0f);
    EXPECT_EQ(a.attackId, 40);
    EXPECT_FLOAT_EQ(a.damage, 18.0f);
    EXPECT_FLOAT_EQ(a.stun, 6.0f);
    EXPECT_EQ(a.objectFlag, 1);
    EXPECT_EQ(a.effectKind, 0);
    EXPECT_FLOAT_EQ(a.knockX, 1.2f);
    EXPECT_FLOAT_EQ(a.knockY, -2.2f);
    EXPECT_EQ(a.launch, 0);
    // The launch: 20 ahead, 8 up, then 10 a frame.
    EXPECT_FLOAT_EQ(g->x, 370.0f);
    EXPECT_FLOAT_EQ(g->y, -38.0f);
}

TEST_F(MemoglyphTest, TouchingABodyItClingsAndBurstsWhereTheBodyIsLater)
{
    world.hasFloor = false;
    MemoglyphClass* g = Launch(10.0f);
    for (int f = 0; f < 3; ++f) list->Update();
    ArmsAttackView rec;
    rec.attackId = 40;
    rec.bodiesHit[0] = 3;
    rec.bodiesHit[1] = 2;
    world.pass = {rec};
    list->CheckOwnHit();
    // Without this, a later hit check would read the same record again.
    world.pass.clear();
    EXPECT_EQ(g->victim, 2);  // the last one listed
    EXPECT_FLOAT_EQ(g->vx, 0.0f);
    EXPECT_EQ(g->flightFrames, 15);
    world.bodies[2].present = true;
    world.bodies[2].x = 600.0f;
    world.bodies[2].y = 0.0f;
    world.bodies[2].z = 40.0f;
    int frames = 0;
    while (g->blastTimer < 300 && frames < 500) {
        // Moving the body during the wait shows that the burst uses the body's place at burst
        // time, not the one at the touch.
        if (frames == 100) world.bodies[2].x = 150.0f;
        list->Update();
        ++frames;
    }
    EXPECT_EQ(frames, 3 + 299);  // three tenths to shrink away, then 300 frames
    size_t posted = world.posted.size();
    list->Update();
    ASSERT_EQ(world.posted.size(), posted + 2);
    // The box is 100 wide and high and 48 deep. Around the body at 150, 0, 40 it starts at 150 -
    // 50 = 100 and 40 - 24 = 16; in height it runs from -80 to 20, centred 30 above the body's y.
    EXPECT_FLOAT_EQ(world.posted[posted].x1, 100.0f);
    EXPECT_FLOAT_EQ(world.posted[posted].y1, -80.0f);
    EXPECT_FLOAT_EQ(world.posted[posted].z1, 16.0f);
}

TEST_F(MemoglyphTest, AWallStopsItAndStartsTheShrinking)
{
    world.hasFloor = false;
    world.walls = {400.0f};
    MemoglyphClass* g = Launch(10.0f);
    int frames = 0;
    while (g->flightFrames < 15 && frames < 50) {
        list->Update();
        ++frames;
    }
    // Reaching 15 by plain counting would end the loop at exactly 15, so 16 shows that the count
    // jumped. The x of 382 below is the wall at 400 less the 18 of the body box.
    EXPECT_EQ(g->flightFrames, 16);  // set to 15 at the wall, then counted
    EXPECT_FLOAT_EQ(g->vx, 0.0f);
    EXPECT_FLOAT_EQ(g->x, 382.0f);
    float s = g->transform.scaleX;
    list->Update();
    EXPECT_NEAR(g->transform.scaleX, s - 0.1f, 1e-6f);
}

TEST_F(MemoglyphTest, AMakerKnockedDownLosesTheBurst)
{
    world.hasFloor = false;
    MemoglyphClass* g = Launch(4.0f, 1, 2);
    MemoglyphClass* other = Launch(4.0f, 1, 3);
    for (int f = 0; f < 20; ++f) list->Update();
    // Static and keyed by the maker's number: it marks the first glyph and leaves the one of maker
    // 3 alone, which must still be in the list when the first is gone.
    MemoglyphClass::MarkMakerDown(2);
    EXPECT_EQ(g->makerDown, 1);
    EXPECT_EQ(other->makerDown, 0);
    int frames = 0;
    while (list->Count() == 2 && frames < 100) {
        list->Update();
        ++frames;
    }
    EXPECT_EQ(list->Count(), 1);
    EXPECT_EQ(list->First(), other);
    EXPECT_EQ(frames + 20, 60);  // removed on the frame it shrank away (flight frame 59)
}

TEST_F(MemoglyphTest, TakenOverOnlyWhileVisibleAndMoving)
{
    world.hasFloor = false;
    MemoglyphClass* g = Launch(10.0f, 1, 0);
    list->Update();
    list->Update();
    ArmsAttackView a;
    // The box is built around the glyph's present place. No Update follows in this test, so it
    // keeps overlapping, and the later refusals can only come from speed or size.
    a.x1 = g->x - 5;
    a.x2 = g->x + 5;
    a.y1 = g->y - 5;
    a.y2 = g->y + 5;
    a.z1 = 0;
    a.z2 = 20;
    a.ownerTeam = 1;
    a.takeOver = 1;
    world.pass = {a};
    list->CheckAttacked();
    EXPECT_EQ(g->owner, 1);
    // The take-over changes owner but not ownerTeam, and turns the flight round.
    EXPECT_EQ(g->ownerTeam, 0);
    EXPECT_EQ(g->facing, 0);
    EXPECT_FLOAT_EQ(g->vx, -10.0f);

    // A third team is used so that a wrongly accepted take-over would show as owner 3.
    a.ownerTeam = 3;
    world.pass = {a};
    g->vx = 0.0f;
    list->CheckAttacked();
    EXPECT_EQ(g->owner, 1);
    g->vx = -3.0f;
    g->transform.scaleX = 0.0f;
    list->CheckAttacked();
    EXPECT_EQ(g->owner, 1);
}

TEST_F(MemoglyphTest, DrawnMirroredFacingRightWithADarkeningShadow)
{
    world.hasFloor = true;
    MemoglyphClass* g = Launch(10.0f);
    for (int f = 0; f < 4; ++f) list->Update();
    float cam[2] = {0.0f, 0.0f};
    list->Draw(cam);
    // The main pass must leave the glyph to the front pass, or it would be drawn twice.
    EXPECT_TRUE(world.draws.empty());
    list->DrawFront(cam);
    ASSERT_EQ(world.draws.size(), 1u);
    EXPECT_EQ(world.draws[0].sprite.mode, 11u);
    EXPECT_EQ(world.draws[0].sprite.colour, 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(world.draws[0].transform.scaleX, g->transform.scaleX);
    list->DrawShadow(cam);
    ASSERT_EQ(world.draws.size(), 2u);
    const auto& s = world.draws[1];
    EXPECT_EQ(s.sprite.mode, 13u);
    // The shadow loses one level per unit of height: at y -38 it is 162, or 0xA2, and the
    // multiplication copies that into all four colour bytes.
    EXPECT_EQ(s.sprite.colour, 162u * 0x01010101u);  // 200 - 38
    EXPECT_FLOAT_EQ(s.sprite.depth, 1.0f);
    EXPECT_FLOAT_EQ(s.transform.pivotX, 8.0f);  // half the 16-wide cell
    EXPECT_FLOAT_EQ(s.transform.angle, 0.0f);
    // The glyph's draw sets blend mode 2 and the shadow's sets 4; each puts mode 1 back afterwards
    // for whatever is drawn next.
    EXPECT_EQ(world.blendModes, (std::vector<uint32_t>{2, 1, 4, 1}));
    g->hidden = 1;
    list->DrawFront(cam);
    list->DrawShadow(cam);
    EXPECT_EQ(world.draws.size(), 2u);
}
