// The exit path closes the network session only once the game thread holds between passes.
#include <gtest/gtest.h>

#include <memory>

#include "app/GameClock.h"
#include "app/NetworkExit.h"
#include "app/PartControlClass.h"
#include "app/PartManager.h"
#include "net/NetSession.h"
#include "net/WinSockUDP.h"

TEST(NetworkExit, SessionClosesOnlyOnceTheGameThreadHolds)
{
    GameClock::SetForTest(nullptr, nullptr);
    PartManager parts;
    parts.SetSceneFactory([](int) -> PartControlClass* { return new PartControlClass; });
    parts.SetSwitchRelease({});
    parts.Init();
    NetSession* session = NetSession::GetInstance();
    session->Close();
    ASSERT_TRUE(session->Attach(std::make_unique<WinSockUDP>()));

    // A pass has begun and not yet come back to the hold: the game thread may be inside a scene's
    // receive, so the endpoint stays.
    ASSERT_EQ(parts.GameThreadPass(), PartManager::Pass::Ran);
    EXPECT_FALSE(CloseNetworkWhenHeld(parts, 20));
    EXPECT_NE(session->endpoint(), nullptr);

    // The next pass sees the quit request and holds: now the session closes.
    EXPECT_EQ(parts.GameThreadPass(), PartManager::Pass::Held);
    EXPECT_TRUE(CloseNetworkWhenHeld(parts, 20));
    EXPECT_EQ(session->endpoint(), nullptr);
}
