// The member names by the panels: seat i shows the session name of the member the seat order puts
// there, a seat whose member has no name shows none, and the text is centred at half size.
#include <gtest/gtest.h>

#include "net/NetPacketMaker.h"
#include "net/NetSession.h"
#include "netplay/NetMemberNames.h"
#include "platform/GameSetting.h"
#include "platform/OffscreenDevice.h"
#include "platform/TT_Data.h"

TEST(NetMemberNames, EachSeatShowsTheNameOfItsMember)
{
    ASSERT_TRUE(OffscreenDevice::Open());
    NetSession* s = NetSession::GetInstance();
    s->Close();
    s->names[0] = NetPacketMaker::MakeName(u"Host", 24);
    s->names[2] = NetPacketMaker::MakeName(u"ABCDEFGHIJKLMNOPQRSTUVWX", 24);  // no terminator
    GameSetting* gs = GameSetting::GetInstance();
    gs->seatOrder = {2, 0, 1, 3};
    NetMemberNames names;
    names.Make();
    auto length = [&](int seat) {
        int n = 0;
        for (const TT_Data* t = names.text(seat); t; t = t->next) ++n;
        return n;
    };
    EXPECT_EQ(length(0), 24) << "member 2's name, cut at its field";
    EXPECT_EQ(length(1), 4) << "the host's name";
    EXPECT_EQ(names.text(2), nullptr) << "member 1 has no name";
    EXPECT_EQ(names.text(3), nullptr);
    float sum = 0;
    for (const TT_Data* t = names.text(1); t; t = t->next) sum += t->width;
    EXPECT_GT(sum, 0.0f);
    EXPECT_FLOAT_EQ(NetMemberNames::HalfWidth(names.text(1)), sum * 0.25f);
    names.Draw(1, 100, 50);  // draws without a fault; a seat without a name draws nothing
    names.Draw(2, 100, 50);
    gs->seatOrder = {0, 1, 2, 3};
    s->Close();
}
