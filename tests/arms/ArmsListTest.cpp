// The weapon list: pass orders, removal and appending during a pass, queries, ownership, loading the picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeArmsWorld.h"
#include "TestSupport.h"
#include "arms/ArmsList.h"
#include "arms/DollClass.h"

namespace {

// Tests the weapon list as a container, mostly with Probe objects that write a letter and their
// name to g_log when a pass calls them. Comparing the log with an expected sequence shows which
// objects a pass reached and in what order. A probe can also leave the list or add another one
// from inside its update, which exercises changes to the chain while it is being walked. g_alive
// counts living probes, so TearDown notices any object that was removed without being freed.
std::vector<std::string> g_log;
// Raised by the constructor and lowered by the destructor of Probe.
int g_alive = 0;

// An object whose update and hit checks are scripted and logged.
class Probe : public ArmsDataClass {
public:
    explicit Probe(std::string n, bool keep = true) : name(std::move(n)), keep(keep) { g_alive++; }
    ~Probe() override { g_alive--; }
    // The return value decides whether the object stays: false makes the list remove and free it
    // after this call.
    bool Behave() override
    {
        g_log.push_back("u:" + name);
        if (spawn) {
            ArmsList::GetInstance()->Add(std::make_unique<Probe>(name + "+"));
            // Cleared so that later updates add no more; the newcomer starts with spawn off and
            // does not multiply.
            spawn = false;
        }
        return keep;
    }
    void CheckAttacked() override { g_log.push_back("a:" + name); }
    void CheckOwnHit() override { g_log.push_back("o:" + name); }
    void Draw(ArmsCamera, uint32_t colour) override
    {
        g_log.push_back("d:" + name);
        // A weapon that is not poisoned is passed plain white.
        EXPECT_EQ(colour, 0xFFFFFFFFu);
    }
    std::string name;
    bool keep;
    bool spawn = false;
};

class ArmsListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ArmsList::GetInstance()->Clear();
        // Emptied after Clear, so the log starts with nothing from an earlier test.
        g_log.clear();
    }
    void TearDown() override
    {
        ArmsList::GetInstance()->Clear();
        // Runs after the test body has ended, so objects picked up into local pointers are gone as
        // well.
        EXPECT_EQ(g_alive, 0);
    }
    // The list owns the probe; the returned pointer is for looking and is dangling once the probe
    // is removed.
    Probe* AddProbe(const std::string& n, bool keep = true)
    {
        auto p = std::make_unique<Probe>(n, keep);
        Probe* raw = p.get();
        list->Add(std::move(p));
        return raw;
    }
    FakeArmsWorld world;
    ArmsList* list = ArmsList::GetInstance();
};

}  // namespace

TEST_F(ArmsListTest, RemovalDuringUpdateFreesTheObjectAndGoesOnToItsFollower)
{
    AddProbe("a");
    AddProbe("b", false);
    AddProbe("c");
    list->Update();
    // c still runs although b was freed just before it, so the pass must not read b's link after
    // the removal.
    EXPECT_EQ(g_log, (std::vector<std::string>{"u:a", "u:b", "u:c"}));
    EXPECT_EQ(list->Count(), 2);
    EXPECT_EQ(g_alive, 2);
    EXPECT_EQ(static_cast<Probe*>(list->GetAt(2))->name, "c");
}

TEST_F(ArmsListTest, ObjectsAppendedDuringTheUpdateRunInTheSamePassUnlessTheLastNodeWasRemoved)
{
    // a+ is appended behind b while the pass is still at a, so the walk meets it on its way.
    AddProbe("a")->spawn = true;
    AddProbe("b");
    list->Update();
    EXPECT_EQ(g_log, (std::vector<std::string>{"u:a", "u:b", "u:a+"}));
    EXPECT_EQ(list->Count(), 3);

    list->Clear();
    g_log.clear();
    AddProbe("x");
    Probe* last = AddProbe("y", false);
    last->spawn = true;
    list->Update();
    // The removed last node remembered no follower, so its newcomer waits for the next pass.
    EXPECT_EQ(g_log, (std::vector<std::string>{"u:x", "u:y"}));
    EXPECT_EQ(list->Count(), 2);
    g_log.clear();
    list->Update();
    // The newcomer is reached through x, the object before it.
    EXPECT_EQ(g_log, (std::vector<std::string>{"u:x", "u:y+"}));
}

TEST_F(ArmsListTest, HitPassesRunForwardAndBackward)
{
    AddProbe("a");
    AddProbe("b");
    AddProbe("c");
    list->CheckOwnHit();
    list->CheckAttacked();
    // A null camera will do because Probe ignores it. Attack checks run from the end of the chain;
    // own hits and drawing run from the start.
    list->Draw(nullptr);
    EXPECT_EQ(g_log, (std::vector<std::string>{"o:a", "o:b", "o:c", "a:c", "a:b", "a:a", "d:a", "d:b", "d:c"}));
}

TEST_F(ArmsListTest, EmptyListPassesAndQueriesAreHarmless)
{
    list->Update();
    list->CheckAttacked();
    list->CheckOwnHit();
    float cam[2] = {0, 0};
    list->Draw(cam);
    list->DrawFront(cam);
    list->DrawShadow(cam);
    EXPECT_EQ(list->GetAt(0), nullptr);
    EXPECT_EQ(list->Count(), 0);
    // With nothing to take, the result is an empty pointer.
    EXPECT_FALSE(list->PickUp(0, 0, 0, true));
    EXPECT_EQ(list->FindInRect({-10, -10, 10, 10}, -10, 10, 1, 0), nullptr);
}

TEST_F(ArmsListTest, GetAtCountsFromOneAndFindByIdReadsSerials)
{
    Probe* a = AddProbe("a");
    Probe* b = AddProbe("b");
    // Index 0 gives the first object, just as 1 does; an index past the end gives null.
    EXPECT_EQ(list->GetAt(0), a);
    EXPECT_EQ(list->GetAt(1), a);
    EXPECT_EQ(list->GetAt(2), b);
    EXPECT_EQ(list->GetAt(3), nullptr);
    a->serial = 7;
    // Above 32767, so a serial treated as signed would not be found.
    b->serial = 40000;
    EXPECT_EQ(list->FindById(7), a);
    EXPECT_EQ(list->FindById(40000), b);
    EXPECT_EQ(list->FindById(8), nullptr);
}

TEST_F(ArmsListTest, FindInRectIncludesXAndZEdgesExcludesYEdgesAndSkips)
{
    Probe* a = AddProbe("a");
    Probe* b = AddProbe("b");
    Probe* c = AddProbe("c");
    a->x = 10;  // on the left edge
    a->y = 5;
    b->x = 20;
    b->y = 0;  // on the top edge: never matches
    c->x = 30;
    c->y = 5;
    c->z = 8;  // on the far edge
    ArmsRect r{10, 0, 30, 10};
    // The last argument skips that many matches: 0 gives a, 1 gives c because b lies on the top
    // edge, and 2 runs out.
    EXPECT_EQ(list->FindInRect(r, 0, 8, 1, 0), a);
    EXPECT_EQ(list->FindInRect(r, 0, 8, 1, 1), c);
    EXPECT_EQ(list->FindInRect(r, 0, 8, 1, 2), nullptr);
    EXPECT_EQ(list->FindInRect(r, 0, 8, 0, 0), nullptr);
    // The bottom edge is excluded like the top one; 9.5 is inside, which makes b the second match.
    b->y = 10;
    EXPECT_EQ(list->FindInRect(r, 0, 8, 1, 1), c);
    b->y = 9.5f;
    EXPECT_EQ(list->FindInRect(r, 0, 8, 1, 1), b);
}

// The end of the chain, where adds go and the backward passes start, follows every way the last
// object leaves it: removed by its update, picked up, taken by an add of its own, the list cleared.
TEST_F(ArmsListTest, AddsAndBackwardPassesFindTheEndAfterTheLastObjectLeaves)
{
    AddProbe("a");
    AddProbe("gone", false);
    list->Update();
    // After the removal of the last object, this must be linked behind a.
    AddProbe("b");
    g_log.clear();
    list->CheckAttacked();
    EXPECT_EQ(g_log, (std::vector<std::string>{"a:b", "a:a"}));

    Probe* c = AddProbe("c");
    auto taken = list->PickUp(0, 0, 0, true);  // the last candidate: c
    ASSERT_EQ(taken.get(), c);
    // c has left, so d and e extend the chain to a, b, d, e.
    AddProbe("d");
    Probe* e = AddProbe("e");
    // An object added again moves to the end (it leaves its place first).
    list->Add(std::unique_ptr<ArmsDataClass>(list->GetAt(1)));
    // Add was given a pointer to an object the list already owned. It unlinks the object first, so
    // there is still one owner and one place for it; the chain is now b, d, e, a.
    g_log.clear();
    list->CheckAttacked();
    EXPECT_EQ(g_log, (std::vector<std::string>{"a:a", "a:e", "a:d", "a:b"}));
    list->Add(std::unique_ptr<ArmsDataClass>(e));  // and so does one from the middle
    list->Add(std::unique_ptr<ArmsDataClass>(e));  // the last one, added again, stays last
    // The chain is b, d, a, e. Both directions are checked, because a wrong back link would show
    // in the backward pass alone.
    g_log.clear();
    list->CheckOwnHit();
    EXPECT_EQ(g_log, (std::vector<std::string>{"o:b", "o:d", "o:a", "o:e"}));
    g_log.clear();
    list->CheckAttacked();
    EXPECT_EQ(g_log, (std::vector<std::string>{"a:e", "a:a", "a:d", "a:b"}));

    list->Clear();
    g_log.clear();
    list->CheckAttacked();
    EXPECT_TRUE(g_log.empty());
    // Clear must forget the old end too, or this add would link to a freed object.
    AddProbe("f");
    EXPECT_EQ(static_cast<Probe*>(list->First())->name, "f");
    EXPECT_EQ(list->Count(), 1);
}

TEST_F(ArmsListTest, PickUpTakesTheLaterCandidateOutOfTheChain)
{
    Probe* a = AddProbe("a");
    Probe* b = AddProbe("b");
    Probe* far = AddProbe("far");
    // One beyond the reach of 32, so a and b are the candidates and the later one, b, wins.
    far->x = 33;
    a->vx = b->vx = 3;
    b->airThrow = b->runThrow = 1;
    b->flightFrames = 9;
    auto got = list->PickUp(0, 0, 0, false);
    ASSERT_EQ(got.get(), b);
    EXPECT_FALSE(got->IsLinked());
    // Speed, throw flags and flight count are wiped, so the next throw does not start with
    // leftovers of the last.
    EXPECT_EQ(got->vx, 0.0f);
    EXPECT_EQ(got->pickable, 0);
    EXPECT_EQ(got->airThrow, 0);
    EXPECT_EQ(got->runThrow, 0);
    EXPECT_EQ(got->flightFrames, 0);
    EXPECT_EQ(list->Count(), 2);
    // Bounds: x within 32, z within 16, y from 36 above to 10 below, all inclusive.
    a->x = 32;
    a->z = -16;
    a->y = -36;
    // The result is a temporary, so a is freed at the end of this statement.
    EXPECT_EQ(list->PickUp(0, 0, 0, false).get(), a);
    far->pickable = 0;
    far->x = 10;
    // Within reach now but not pickable, so it is refused until the last argument is true.
    EXPECT_FALSE(list->PickUp(0, 0, 0, false));
    EXPECT_TRUE(list->PickUp(0, 0, 0, true));
    EXPECT_EQ(list->Count(), 0);
    // The two taken by temporaries are freed with them; the list holds none.
    EXPECT_EQ(g_alive, 1);
}

TEST_F(ArmsListTest, AddResetsCountersAndSetsTheListPicture)
{
    auto p = std::make_unique<Probe>("p");
    // Dirties the fields that adding has to reset.
    p->bounces = 2;
    p->flightFrames = 5;
    p->subFrames = 6;
    p->hidden = 1;
    p->broken = 1;
    p->held = 1;
    Probe* raw = p.get();
    list->Add(std::move(p));
    // An empty pointer is ignored, as the count of 1 below shows.
    list->Add(std::unique_ptr<ArmsDataClass>());
    EXPECT_EQ(raw->bounces, 0);
    EXPECT_EQ(raw->flightFrames, 0);
    EXPECT_EQ(raw->subFrames, 0);
    EXPECT_EQ(raw->hidden, 0);
    EXPECT_EQ(raw->broken, 0);
    EXPECT_EQ(raw->held, 0);
    EXPECT_EQ(raw->texture, list->Texture());
    EXPECT_EQ(list->Count(), 1);
}

TEST_F(ArmsListTest, UpdateRemovesObjectsOutsideTheFieldAndInPits)
{
    struct Case {
        float x, y, z;
        bool kept;
    };
    // The limits themselves are inside: x from -200 to 1600, y up to 800, z from -100. Half a unit
    // beyond is out.
    for (Case c : {Case{1600, 0, 0, true}, Case{1600.5f, 0, 0, false}, Case{-200, 0, 0, true},
                   Case{-200.5f, 0, 0, false}, Case{0, 800, 0, true}, Case{0, 800.5f, 0, false},
                   Case{0, 0, -100, true}, Case{0, 0, -100.5f, false}, Case{900, 0, 0, false}}) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << "," << c.z);
        list->Clear();
        // Just the row at x 900 gets a pit, starting at 800; for the others it is far out of
        // reach.
        world.pitX = c.x == 900 ? 800.0f : 1e9f;
        Probe* p = AddProbe("p");
        p->x = c.x;
        p->y = c.y;
        p->z = c.z;
        // The probe's own update asks to stay, so a removal here is the list's decision.
        list->Update();
        EXPECT_EQ(list->Count(), c.kept ? 1 : 0);
    }
    list->Clear();
    // The dead mark also overrules an update that wants to keep the object.
    AddProbe("dead")->dead = 1;
    list->Update();
    EXPECT_EQ(list->Count(), 0);
}

TEST_F(ArmsListTest, InitTextureLoadsOnceAndResetsTheSerialCounterEveryTime)
{
    ErrorRecorder errors;
    list->ReleaseTextureForTest();
    // Moves the counter off zero, so that the reset can be seen.
    list->TakeSerial();
    ASSERT_TRUE(list->InitTexture());
    EXPECT_EQ(list->Counter(), 0);
    ASSERT_TRUE(list->Texture());
    EXPECT_EQ(list->Texture()->width, 256u);
    EXPECT_EQ(list->Texture()->height, 128u);
    EXPECT_EQ(list->Texture()->cells.size(), 21u);
    EXPECT_EQ(list->Texture()->cells[7].x, 173);
    // A cell may be empty, with width 0, and still hold its place in the numbering.
    EXPECT_EQ(list->Texture()->cells[11].w, 0);
    list->TakeSerial();
    ASSERT_TRUE(list->InitTexture());
    EXPECT_EQ(list->Counter(), 0);
    // The second call reset the counter but created no further texture.
    EXPECT_EQ(world.textures, 1);
    EXPECT_TRUE(errors.texts.empty());
}

TEST_F(ArmsListTest, DrawPassesDrawNoRandomNumbers)
{
    list->ReleaseTextureForTest();
    ASSERT_TRUE(list->InitTexture());
    for (uint16_t kind : {0, 1, 2, 3, 4, 5, 6, 7, 18}) {
        auto o = list->Create(kind, 1, 0);
        // Poisoned, so that the tint code runs in this test too.
        o->statusTimer = 37;
        // Spreads them out. Kind 18 lands at 1800, beyond the field, but it is Update that removes
        // such objects and the draw passes do not.
        o->x = 100.0f * kind;
        list->Add(std::move(o));
    }
    float cam[2] = {0, 0};
    // Made after the objects, so it covers drawing alone. A number drawn here would make later
    // game results depend on how often the screen is drawn.
    DrawCounter draws;
    list->Draw(cam);
    list->DrawFront(cam);
    list->DrawShadow(cam);
    EXPECT_EQ(draws.Count(), 0);
    // Nine weapons with a body and a shadow make 18; the wand's streamer comes on top, so this is
    // a lower bound.
    EXPECT_GE(world.draws.size(), 18u);
    // The poisoned weapons draw with the add colour operation and restore modulate.
    EXPECT_EQ(world.colourOp, 4u);
    EXPECT_EQ(world.draws.front().colourOp, 7u);
}
