// The networked scenes by id: the scene table makes each family's class in each role, the ids
// follow the host's + 1 (events + 100) rule, and an event leads where its round leaves it.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "app/SceneFactory.h"
#include "netplay/NetCharaSelectClass.h"
#include "netplay/NetEventScene.h"
#include "netplay/NetInterAthleticClass.h"
#include "netplay/NetInterimResultClass.h"
#include "netplay/NetLastResultClass.h"
#include "netplay/NetStaffRollClass.h"
#include "netplay/NetSceneFrame.h"
#include "netplay/NetTeamSelectClass.h"

namespace {

using Role = NetLockstep::Role;
using net_scene::Family;

// Walks eight families in three roles, 24 ids in all: the id comes from SceneId, the scene from
// CreateScene, and the role is read back from the lockstep the scene holds, so the id table and
// the factory are held to each other.
TEST(NetSceneTable, EachIdMakesItsFamilysClassInItsRole)
{
    // A cast to a family's class also matches classes derived from it, so one line per family
    // serves host, client and watch scenes. A scene of none of these families gives an empty
    // optional, which equals no role and fails the comparison.
    auto role = [](PartControlClass* s) -> std::optional<Role> {
        if (auto* a = dynamic_cast<NetTeamSelectClass*>(s)) return a->net().role();
        if (auto* a = dynamic_cast<NetInterAthleticClass*>(s)) return a->net().role();
        if (auto* a = dynamic_cast<NetCharaSelectClass*>(s)) return a->net().role();
        if (auto* a = dynamic_cast<NetPartAthletic1*>(s)) return a->net().role();
        if (auto* a = dynamic_cast<NetPartAthletic3*>(s)) return a->net().role();
        if (auto* a = dynamic_cast<NetPartAthletic4*>(s)) return a->net().role();
        if (auto* a = dynamic_cast<NetInterimResultClass*>(s)) return a->net().role();
        if (auto* a = dynamic_cast<NetLastResultClass*>(s)) return a->net().role();
        return std::nullopt;
    };
    for (Family f : {Family::TeamSelect, Family::BetweenEvents, Family::MemberSelect, Family::Race, Family::Tinkon,
                     Family::Melee, Family::InterimResults, Family::FinalResults}) {
        for (Role r : {Role::Host, Role::Client, Role::Watch}) {
            const int id = net_scene::SceneId(f, r);
            std::unique_ptr<PartControlClass> s(CreateScene(id));
            // ASSERT leaves the whole test at the first id that makes no scene, so the ids after
            // it go unchecked in that run.
            ASSERT_NE(s, nullptr) << id;
            EXPECT_EQ(role(s.get()), std::optional<Role>(r)) << id;
        }
    }
    // The loop above takes whichever family answers with the right role; these ids pin the class
    // itself. 206 is the race's client, 82 the tinkon's spectator and 108 the melee's host. Each
    // temporary scene lives until its full statement ends, so the cast pointer is compared while
    // the scene still exists.
    EXPECT_NE(dynamic_cast<NetPartAthletic1*>(std::unique_ptr<PartControlClass>(CreateScene(206)).get()), nullptr);
    EXPECT_NE(dynamic_cast<NetPartAthletic3*>(std::unique_ptr<PartControlClass>(CreateScene(82)).get()), nullptr);
    EXPECT_NE(dynamic_cast<NetPartAthletic4*>(std::unique_ptr<PartControlClass>(CreateScene(108)).get()), nullptr);
    EXPECT_NE(dynamic_cast<NetInterimResultClientWatch*>(std::unique_ptr<PartControlClass>(CreateScene(61)).get()),
              nullptr);
    EXPECT_NE(dynamic_cast<NetLastResultClient*>(std::unique_ptr<PartControlClass>(CreateScene(27)).get()), nullptr);
}

TEST(NetSceneTable, TheStaffRollIdsMakeTheLocalRollThatNoNetworkedSceneLeadsTo)
{
    std::unique_ptr<PartControlClass> host(CreateScene(28));
    std::unique_ptr<PartControlClass> client(CreateScene(29));
    EXPECT_NE(dynamic_cast<NetStaffRollClass*>(host.get()), nullptr);
    // The cast before this one would also accept a class derived from NetStaffRollClass, so 28 is
    // checked separately not to be the client's.
    EXPECT_EQ(dynamic_cast<NetStaffRollClient*>(host.get()), nullptr);
    EXPECT_NE(dynamic_cast<NetStaffRollClient*>(client.get()), nullptr);
    // Where every networked family leads, for every local outcome: never the staff roll.
    for (Role r : {Role::Host, Role::Client, Role::Watch}) {
        // Seven outcomes through two mappings, the events' and the interim results', give 14 next
        // ids for a role and 42 over the three.
        for (int local : {0, 2, 5, 10, 11, 12, 13})
            for (int next : {NetPartAthletic1::NetNext(local, r), NetInterimResultClass::NetNext(local, r)}) {
                EXPECT_NE(next, 28);
                EXPECT_NE(next, 29);
            }
    }
}

TEST(NetSceneTable, RemotePlayersFollowTheHostsIdPlusOneAndEventsPlusOneHundred)
{
    struct Case {
        Family family;
        int host, client, watch;
    };
    // The spectator ids keep no fixed distance from the host's: 18 goes with 56 but 20 with 57, so
    // a new family needs its watch id written out.
    for (const Case& c : {Case{Family::TeamSelect, 18, 19, 56}, Case{Family::BetweenEvents, 20, 21, 57},
                          Case{Family::MemberSelect, 22, 23, 59}, Case{Family::Race, 106, 206, 80},
                          Case{Family::Tinkon, 107, 207, 82}, Case{Family::Melee, 108, 208, 84},
                          Case{Family::InterimResults, 24, 25, 61}, Case{Family::FinalResults, 26, 27, 86}}) {
        EXPECT_EQ(net_scene::SceneId(c.family, Role::Host), c.host);
        EXPECT_EQ(net_scene::SceneId(c.family, Role::Client), c.client);
        EXPECT_EQ(net_scene::SceneId(c.family, Role::Watch), c.watch);
        EXPECT_EQ(net_scene::NextScene(c.family, Role::Watch), 50) << "a spectator goes through the junction";
    }
}

TEST(NetSceneTable, AnEventLeadsToMemberSelectTheInterimOrTheFinalResultsOfItsRole)
{
    struct Case {
        int local;
        Role role;
        int expected;
    };
    // Outcome 5 leads to 22 for the host and 23 for the client, 10 to 24 and 25, 11 to 26 and 27,
    // 2 to 16 and 17. A spectator's 10 gives 50 instead of a results scene.
    for (const Case& c : {Case{5, Role::Host, 22}, Case{10, Role::Host, 24}, Case{11, Role::Host, 26},
                          Case{5, Role::Client, 23}, Case{10, Role::Client, 25}, Case{11, Role::Client, 27},
                          Case{10, Role::Watch, 50}, Case{2, Role::Host, 16}, Case{2, Role::Client, 17}}) {
        // The message prints just the outcome, which several rows share; the expected id in the
        // failure tells the role, as 22 against 23 for outcome 5.
        EXPECT_EQ(NetPartAthletic1::NetNext(c.local, c.role), c.expected) << c.local;
    }
}

}  // namespace
