// The hit pass of the objects only take-over attacks reach: which attack takes the object over,
// what changes then, and what every other attack leaves alone.
#include <gtest/gtest.h>

#include "FakeArmsWorld.h"
#include "arms/BulletArmsClass.h"

namespace {

// An object whose attack box is up (as its own attack left it) and that uses the take-over pass.
class TakenObject : public BulletArmsClass {
public:
    void CheckAttacked() override { CheckAttackedTakeOverOnly(); }
};

ArmsAttackView Attack(uint16_t team, uint8_t takeOver, float x1, float x2)
{
    ArmsAttackView a;
    a.ownerTeam = team;
    a.takeOver = takeOver;
    a.strength = 3;
    a.x1 = x1;
    a.x2 = x2;
    a.y1 = -60;
    a.y2 = 0;
    a.z1 = 0;
    a.z2 = 40;
    a.attackId = 900;
    return a;
}

TEST(TakeOverOnly, WhichAttackTakesTheObjectOver)
{
    struct Case {
        const char* what;
        std::vector<ArmsAttackView> pass;
        uint8_t boxUp;
        uint16_t owner;  // 1 = not taken over
    };
    const Case cases[] = {
        {"another team's take-over attack over it", {Attack(2, 1, 90, 110)}, 1, 2},
        {"the box edge counts", {Attack(3, 1, 120, 150)}, 1, 3},
        {"the own team's", {Attack(1, 1, 90, 110)}, 1, 1},
        {"an ordinary strong attack", {Attack(2, 0, 90, 110)}, 1, 1},
        {"out of reach", {Attack(2, 1, 121, 150)}, 1, 1},
        {"its attack box is not up", {Attack(2, 1, 90, 110)}, 0, 1},
        {"the first that qualifies wins",
         {Attack(2, 0, 90, 110), Attack(1, 1, 90, 110), Attack(3, 1, 90, 110), Attack(0, 1, 90, 110)},
         1,
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeArmsWorld world;
        world.pass = c.pass;
        TakenObject o;
        o.x = 100;
        o.z = 20;
        o.owner = 1;
        o.owner2 = 4;
        o.attackId = 77;
        o.facing = 1;
        o.vx = 6.0f;
        o.vy = 1.5f;
        o.transform.angle = 0.4f;
        o.angle = 0.3f;
        o.attackBoxValid = c.boxUp;
        o.attackBox = {80, -20, 120, 10};
        o.CheckAttacked();
        EXPECT_EQ(o.owner, c.owner);
        const bool taken = c.owner != 1;
        EXPECT_FLOAT_EQ(o.vx, taken ? -6.0f : 6.0f);
        EXPECT_EQ(o.facing, taken ? 0 : 1);
        EXPECT_FLOAT_EQ(o.vy, taken ? 0.0f : 1.5f);
        EXPECT_FLOAT_EQ(o.transform.angle, taken ? 0.0f : 0.4f);
        EXPECT_FLOAT_EQ(o.angle, 0.3f);
        EXPECT_EQ(o.owner2, 4);
        EXPECT_EQ(o.attackId, 77);
        EXPECT_EQ(o.attacking, 0);
        for (const ArmsAttackView& a : world.pass) EXPECT_EQ(a.deflected, 0);
    }
}

}  // namespace
