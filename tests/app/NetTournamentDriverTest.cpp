// The networked-tournament driver's pieces that need no peers: the presses that type the host's
// address into the real network menu, and the rule sets a run is named by.
#include <gtest/gtest.h>

#include <string>

#include "app/NetTournamentDriver.h"
#include "netplay/NetModeMenu.h"
#include "platform/GameSetting.h"
#include "platform/PadBits.h"

namespace {

// Feeds the driver's generated button presses to a real NetModeMenu and compares the address the
// menu ends up with to the one asked for, then checks the rule sets returned for each name. The
// menu works on a local GameSetting, so nothing here touches the shared one.
struct AddressCase {
    const char* name;
    uint32_t ip;
};

class DriverAddress : public ::testing::TestWithParam<AddressCase> {};

// GoogleTest finds this by argument lookup; without it a failing case would be printed as raw
// bytes.
void PrintTo(const AddressCase& c, std::ostream* os) { *os << c.name; }

}  // namespace

TEST_P(DriverAddress, ThePressesTypeTheAddressIntoTheNetworkMenu)
{
    GameSetting gs;
    gs.netMode = NetModeRecord::Defaults();
    gs.rules = RuleBlock::Defaults();
    NetModeMenu menu(gs);
    menu.Load();
    for (int i = 0; i < 30; ++i) menu.Step(0);
    // Each press is followed by a step with no buttons, so two equal presses in a row are told
    // apart from one held button.
    auto press = [&menu](uint16_t bits) {
        menu.Step(bits);
        menu.Step(0);
    };
    press(pad::kDown);
    press(pad::kDown);
    // The presses below mean something only inside the address entry, so a wrong row or state ends
    // the test here.
    ASSERT_EQ(menu.row(), NetModeMenu::kTypedRow);
    press(pad::kButton1);
    ASSERT_EQ(menu.state(), NetModeMenu::kAddress);
    for (uint16_t bits : NetTournamentDriver::AddressPresses(GetParam().ip)) press(bits);
    // The generated presses must confirm the entry as well as fill it in.
    EXPECT_EQ(menu.state(), NetModeMenu::kConnect);
    EXPECT_EQ(menu.hostAddress(), GetParam().ip);
}

// The top byte is the address's first number: 0x7F000001 starts with 127 and ends with 1, so short
// and long numbers are both typed.
INSTANTIATE_TEST_SUITE_P(Addresses, DriverAddress,
                         ::testing::Values(AddressCase{"Loopback", 0x7F000001u}, AddressCase{"Namespace", 0x0AC803FEu},
                                           AddressCase{"EveryDigit", 0xC0A86309u}, AddressCase{"Nines", 0xC7636301u}),
                         [](const ::testing::TestParamInfo<AddressCase>& info) { return std::string(info.param.name); });

TEST(NetTournamentDriverRules, TheNamedRuleSets)
{
    const RuleBlock defaults = RuleBlock::Defaults();
    // Asserted, not just expected, because the next lines dereference the result.
    ASSERT_TRUE(NetTournamentDriver::NamedRules("default"));
    EXPECT_EQ(NetTournamentDriver::NamedRules("default")->eventOrder, defaults.eventOrder);
    EXPECT_EQ(NetTournamentDriver::NamedRules("default")->rounds, defaults.rounds);

    const auto once = NetTournamentDriver::NamedRules("short");
    ASSERT_TRUE(once);
    EXPECT_EQ(once->eventOrder, (std::array<uint16_t, 4>{RuleBlock::kRace, RuleBlock::kTinkon, RuleBlock::kMelee, RuleBlock::kNoEvent}));
    // Rounds pair with events by position: the fourth place has no event and so zero rounds.
    EXPECT_EQ(once->rounds, (std::array<uint16_t, 4>{1, 1, 1, 0}));

    const auto twice = NetTournamentDriver::NamedRules("race-twice");
    ASSERT_TRUE(twice);
    EXPECT_EQ(twice->eventOrder, (std::array<uint16_t, 4>{RuleBlock::kRace, RuleBlock::kMelee, RuleBlock::kRace, RuleBlock::kNoEvent}));
    EXPECT_EQ(twice->rounds, (std::array<uint16_t, 4>{1, 1, 1, 0}));

    // An unknown name gives no rule set instead of quietly falling back to the defaults.
    EXPECT_FALSE(NetTournamentDriver::NamedRules("long"));
    EXPECT_FALSE(NetTournamentDriver::NamedRules(""));
}
