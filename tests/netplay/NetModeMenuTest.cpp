// The network menu: addresses typed and pasted, the port, the delay, the spectator limit, the card,
// hosting and logging in, and what it writes to NetMode.dat.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>
#include <string>

#include "TestSupport.h"
#include "net/NetPacketMaker.h"
#include "net/NetSession.h"
#include "net/WinSockUDP.h"
#include "netplay/NetModeMenu.h"
#include "platform/ByteReader.h"
#include "platform/GameSetting.h"
#include "platform/TextInputData.h"
#include "platform/UdpSocket.h"
#include "platform/Utf16.h"

namespace {

using menu::kButton1, menu::kButton2, menu::kButton4, menu::kDown, menu::kLeft, menu::kRight, menu::kUp;

struct AddressCase {
    const char* name;
    const char* text;  // UTF-8, as the clipboard gives it
    uint32_t ip;       // 0: refused
};

class PastedAddress : public ::testing::TestWithParam<AddressCase> {};

// Each text goes through the same UTF-16 form that the menu's clipboard hook returns, then
// straight to the parser, with no menu or session involved.
TEST_P(PastedAddress, IsADottedQuadOfDecimalGroups)
{
    const AddressCase& c = GetParam();
    std::optional<uint32_t> a = NetModeMenu::ParsePasted(utf16::FromUtf8(c.text));
    if (c.ip == 0) {
        EXPECT_FALSE(a.has_value());
    } else {
        // The assertion ends the case here when nothing was parsed, so the next line never reads
        // an empty optional.
        ASSERT_TRUE(a.has_value());
        EXPECT_EQ(*a, c.ip);
    }
}

// White space is dropped at the ends only, and U+3000 counts as white space, while full-width
// digits do not count as digits. A group has one to three digits and is decimal, so 010 is 10 and
// not octal 8. The literal with the ideographic space is split in two because a hex escape would
// otherwise swallow the digits 127 that follow it.
INSTANTIATE_TEST_SUITE_P(
    Table, PastedAddress,
    ::testing::Values(AddressCase{"Plain", "10.0.0.1", 0x0A000001}, AddressCase{"Loopback", "127.0.0.1", 0x7F000001},
                      AddressCase{"LeadingZerosAreDecimal", "010.000.000.010", 0x0A00000A},
                      AddressCase{"WhiteSpaceAround", "  192.168.1.10\r\n", 0xC0A8010A},
                      AddressCase{"IdeographicSpace", "\xE3\x80\x80" "127.0.0.1", 0x7F000001},
                      AddressCase{"Top", "255.255.255.254", 0xFFFFFFFE}, AddressCase{"Broadcast", "255.255.255.255", 0},
                      AddressCase{"FourDigitGroup", "1000.0.0.1", 0}, AddressCase{"GroupAbove255", "10.256.0.1", 0},
                      AddressCase{"LastGroupAbove255", "10.0.0.300", 0}, AddressCase{"AllZero", "0.0.0.0", 0},
                      AddressCase{"FiveGroups", "10.0.0.1.5", 0}, AddressCase{"ThreeGroups", "10.0.1", 0},
                      AddressCase{"TrailingText", "10.0.0.1x", 0}, AddressCase{"TextAfterSpace", "10.0.0.1 up", 0},
                      AddressCase{"Hex", "0x7f.0.0.1", 0}, AddressCase{"EmptyGroup", "10..0.1", 0},
                      AddressCase{"FullWidthDigits", "\xEF\xBC\x91\xEF\xBC\x90.0.0.1", 0},
                      AddressCase{"Empty", "", 0}, AddressCase{"Signed", "+1.2.3.4", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The expected port is an int so that it holds both 65535 and the refusal mark -1. Zero could not
// be the mark without hiding which value the parser gave.
struct PortCase {
    const char* name;
    const char16_t* digits;
    int port;  // -1: refused
};
class PortText : public ::testing::TestWithParam<PortCase> {};

TEST_P(PortText, IsOneTo65535)
{
    const PortCase& c = GetParam();
    std::optional<uint16_t> p = NetModeMenu::ParsePort(c.digits);
    if (c.port < 0) {
        EXPECT_FALSE(p.has_value());
    } else {
        ASSERT_TRUE(p.has_value());
        EXPECT_EQ(*p, c.port);
    }
}

// Leading zeros are accepted up to five digits, so 00080 is 80, but 010800 is refused for its six
// digits although its value would fit. 65536 has to be refused before it is narrowed, since as a
// uint16_t it would become 0.
INSTANTIATE_TEST_SUITE_P(Table, PortText,
                         ::testing::Values(PortCase{"Padded", u"00080", 80}, PortCase{"Default", u"10800", 10800},
                                           PortCase{"Lowest", u"00001", 1}, PortCase{"Highest", u"65535", 65535},
                                           PortCase{"Zero", u"00000", -1}, PortCase{"JustAbove", u"65536", -1},
                                           PortCase{"Top", u"99999", -1}, PortCase{"SixDigits", u"010800", -1},
                                           PortCase{"Letter", u"8a", -1}, PortCase{"Empty", u"", -1}),
                         [](const auto& info) { return std::string(info.param.name); });

struct TypedCase {
    const char* name;
    const char16_t* digits;  // the twelve digits as typed
    uint32_t ip;
};
class TypedAddress : public ::testing::TestWithParam<TypedCase> {};

// The twelve digits are four groups of three with no dots: 192168001010 reads as 192, 168, 1, 10
// and gives 0xC0A8010A. As with pasted text, an expected 0 means refused.
TEST_P(TypedAddress, GroupsAreDecimalUpTo255)
{
    const TypedCase& c = GetParam();
    std::array<char16_t, 12> d{};
    // Copies exactly twelve characters and leaves the terminator out, so a row of the table must
    // have at least twelve digits.
    for (int i = 0; i < 12; ++i) d[static_cast<size_t>(i)] = c.digits[i];
    std::optional<uint32_t> a = NetModeMenu::TypedAddress(d);
    if (c.ip == 0) {
        EXPECT_FALSE(a.has_value());
    } else {
        ASSERT_TRUE(a.has_value());
        EXPECT_EQ(*a, c.ip);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, TypedAddress,
                         ::testing::Values(TypedCase{"Private", u"192168001010", 0xC0A8010A},
                                           TypedCase{"Octal-looking", u"010000000010", 0x0A00000A},
                                           TypedCase{"Loopback", u"127000000001", 0x7F000001},
                                           TypedCase{"AllZero", u"000000000000", 0},
                                           TypedCase{"FirstAbove255", u"256000000001", 0},
                                           TypedCase{"LastAbove255", u"010000000999", 0},
                                           TypedCase{"Broadcast", u"255255255255", 0}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // hyphen in "Octal-looking" is replaced before the name is handed
                             // over.
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (ch == '-') ch = '_';
                             return n;
                         });

// A menu on settings of its own, in a folder of its own, past its fade-in.
class NetMenu : public ::testing::Test {
protected:
    // The session is one object shared by the whole process, so it is closed first in case
    // something before left it open. The folder and the defaults are set before Load, and the
    // thirty idle steps bring the menu to the point where it takes input.
    void SetUp() override
    {
        NetSession::GetInstance()->Close();
        gs.SetFolder(dir.path());
        gs.netMode = NetModeRecord::Defaults();
        menu.readClipboard = [this] { return clipboard; };
        menu.Load();
        for (int i = 0; i < 30; ++i) menu.Step(0);
    }
    // Both objects outlive the fixture. A socket or a text entry left open here would carry over
    // into the next test.
    void TearDown() override
    {
        NetSession::GetInstance()->Close();
        TextInputData::GetInstance()->Clear();
    }
    // Each press is one step with the buttons down and one with them up, because the menu acts
    // only on a new press. The release is skipped once a step returns a scene, so that the result
    // is not overwritten. With several presses the result is that of the last one.
    int Press(uint16_t bits, int times = 1)
    {
        int r = 0;
        for (int i = 0; i < times; ++i) {
            r = menu.Step(bits);
            if (r == 0) r = menu.Step(0);
        }
        return r;
    }
    // Goes down only and relies on the wrap from the last row to the first. It ends only in the
    // main menu and for a row that exists, 0 to 7. Moving also clears the spectator mark, so set
    // that after the row is reached.
    void ToRow(int row)
    {
        while (menu.row() != row) Press(kDown);
    }
    bool FileWritten() const { return std::filesystem::exists(dir.path() / "NetMode.dat"); }
    // Decodes the file from disk afresh, so a test can tell what was saved from what is only in
    // gs.netMode. Check FileWritten first where the file may be absent.
    NetModeRecord FileRecord() const
    {
        std::vector<uint8_t> bytes = ReadFileBytes(dir.file("NetMode.dat"));
        ByteReader in(bytes);
        return NetModeRecord::Read(in);
    }

    // The order matters: the menu is built on gs, so gs has to be declared before it, and the
    // folder comes first so that it is destroyed after both.
    TempDir dir;
    GameSetting gs;
    NetModeMenu menu{gs};
    std::optional<std::u16string> clipboard;
};

// Each rule starts at a value other than the one expected, so a rule the constructor left alone
// would show. The settings are separate because the fixture's own menu has already prepared gs.
TEST_F(NetMenu, ConstructionPreparesTheRulesOfANetworkGame)
{
    GameSetting g;
    g.rules.freePick = 0;
    g.rules.allowDuplicates = g.rules.memberSelectTimer = g.rules.shuffleSeats = g.rules.altMember0Params = 1;
    g.rules.handicap = 3;
    g.rules.reservedWord = 7;
    g.rules.bonusRound = {0, 0, 0, 0};
    NetModeMenu m(g);
    EXPECT_EQ(g.rules.freePick, 1);
    // The four flags were all 1, so one left untouched would make the sum differ from 0.
    EXPECT_EQ(g.rules.allowDuplicates + g.rules.memberSelectTimer + g.rules.shuffleSeats + g.rules.altMember0Params, 0);
    EXPECT_EQ(g.rules.handicap, 0);
    EXPECT_EQ(g.rules.reservedWord, 0);
    EXPECT_EQ(g.rules.bonusRound, (std::array<uint8_t, 4>{1, 1, 1, 1}));
}

// There are eight rows, so up from row 0 lands on row 7. The bar positions are not evenly spaced:
// row 0 is at 29, row 4 at 325 and row 7 at 411.
TEST_F(NetMenu, RowsWrapAndTheCursorBarFollows)
{
    Press(kUp);
    EXPECT_EQ(menu.row(), 7);
    EXPECT_EQ(menu.cursorTarget(), 411);
    Press(kDown);
    EXPECT_EQ(menu.row(), 0);
    EXPECT_EQ(menu.cursorTarget(), 29);
    Press(kDown, 4);
    EXPECT_EQ(menu.cursorTarget(), 325);
    // A held button acts once.
    menu.Step(kDown);
    // There is no step with the button up between the two, so the row goes from 4 to 5 and not on
    // to 6.
    menu.Step(kDown);
    EXPECT_EQ(menu.row(), 5);
}

TEST_F(NetMenu, NoInputBeforeTheFadeInHasReachedThirty)
{
    GameSetting g;
    g.SetFolder(dir.path());
    NetModeMenu m(g);
    m.Load();
    // Twenty-nine steps, with down pressed anew on every odd one. All fourteen presses are
    // ignored.
    for (int i = 0; i < 29; ++i) m.Step(i % 2 ? kDown : 0);
    EXPECT_EQ(m.row(), 0);
    // The thirtieth step completes the fade-in, with no button held, so that the down after it
    // counts as a new press.
    m.Step(0);
    m.Step(kDown);
    EXPECT_EQ(m.row(), 1);
}

TEST_F(NetMenu, TypedAddressIsEditedDigitByDigitAndLeadsToTheConnectState)
{
    ToRow(NetModeMenu::kTypedRow);
    Press(kButton1);
    ASSERT_EQ(menu.state(), NetModeMenu::kAddress);
    // 127.000.000.001: 1, 2, then 7 by going down from 0 three times; the last digit 1.
    Press(kUp);
    Press(kRight);
    Press(kUp, 2);
    Press(kRight);
    // Digits wrap as well: 0 goes to 9, 8 and then 7.
    Press(kDown, 3);
    Press(kLeft, 3);  // wraps to the last digit
    EXPECT_EQ(menu.typedCursor(), 11);
    Press(kUp);
    Press(kButton1);
    // Confirming the digits only leads to the connect state; logging in takes another press there.
    EXPECT_EQ(menu.state(), NetModeMenu::kConnect);
    EXPECT_EQ(menu.hostAddress(), 0x7F000001u);
    EXPECT_EQ(menu.shownMessage(), NetModeMenu::kConnectPrompt);
    // Back, and the digits stay for the next visit.
    Press(kButton2);
    EXPECT_EQ(menu.state(), NetModeMenu::kMenu);
    Press(kButton1);
    EXPECT_EQ(std::u16string(menu.typed().begin(), menu.typed().end()), u"127000000001");
}

TEST_F(NetMenu, BadTypedAddressIsRefusedOnScreenAndNothingIsSent)
{
    ToRow(NetModeMenu::kTypedRow);
    Press(kButton1);
    // Down from 0 makes the first digit 9, and a group of 900 is above 255.
    Press(kDown);  // 900.000.000.000
    Press(kButton1);
    EXPECT_EQ(menu.state(), NetModeMenu::kAddress);
    EXPECT_EQ(menu.shownMessage(), NetModeMenu::kBadAddress);
    EXPECT_EQ(NetSession::GetInstance()->endpoint(), nullptr);
    Press(kUp);  // 000.000.000.000: refused as well
    Press(kButton1);
    // A refusal leaves the menu in the digit editor, so the address can be corrected at once.
    EXPECT_EQ(menu.state(), NetModeMenu::kAddress);
    EXPECT_EQ(menu.shownMessage(), NetModeMenu::kBadAddress);
}

TEST_F(NetMenu, PastedTextIsTakenOrShownAsUnusable)
{
    clipboard = utf16::FromUtf8("10.0.0.1\n");
    ToRow(NetModeMenu::kPasteRow);
    Press(kButton1);
    EXPECT_EQ(menu.state(), NetModeMenu::kConnect);
    EXPECT_EQ(menu.connectState(), NetModeMenu::kReady);
    EXPECT_EQ(menu.hostAddress(), 0x0A000001u);
    // Returns to the menu with the cursor still on the paste row, which lets the loop below press
    // button 1 directly.
    Press(kButton2);

    // A group that is too long, a host name, which is not looked up, and a clipboard that holds no
    // text at all.
    for (std::optional<std::u16string> bad : {std::optional<std::u16string>(u"1000.0.0.1"),
                                              std::optional<std::u16string>(u"host.example"),
                                              std::optional<std::u16string>()}) {
        clipboard = bad;
        Press(kButton1);
        // Unlike a bad typed address, bad pasted text still enters the connect state, and there
        // kUnusable keeps button 1 from starting a login.
        EXPECT_EQ(menu.state(), NetModeMenu::kConnect);
        EXPECT_EQ(menu.connectState(), NetModeMenu::kUnusable);
        EXPECT_EQ(menu.shownMessage(), NetModeMenu::kBadPaste);
        Press(kButton1);  // does nothing
        EXPECT_EQ(NetSession::GetInstance()->endpoint(), nullptr);
        Press(kButton2);
        EXPECT_EQ(menu.state(), NetModeMenu::kMenu);
    }
}

TEST_F(NetMenu, PortIsPaddedOnEntryStoredAsANumberAndWritten)
{
    ToRow(NetModeMenu::kPortRow);
    Press(kButton1);
    EXPECT_EQ(menu.portText(), u"10800");
    // 10800 -> 00080: first digit down, then 8 -> 0 ... walk the digits.
    Press(kDown);          // 00800
    // The cursor goes from digit 0 to digit 2, the 8, and eight steps down bring that to 0.
    Press(kRight, 2);
    Press(kDown, 8);       // 00000
    Press(kRight);
    Press(kUp, 8);         // 00080
    EXPECT_EQ(menu.portText(), u"00080");
    Press(kButton1);
    EXPECT_EQ(menu.state(), NetModeMenu::kMenu);
    EXPECT_EQ(gs.netMode.port, 80);
    // The five-digit form is used only while editing; outside it the text is the plain number.
    EXPECT_EQ(menu.portText(), u"80");
    ASSERT_TRUE(FileWritten());
    EXPECT_EQ(FileRecord().port, 80);
    Press(kButton1);
    EXPECT_EQ(menu.portText(), u"00080");
}

TEST_F(NetMenu, PortOutsideOneTo65535IsRefusedAndNotWritten)
{
    gs.netMode.port = 65535;
    // SetUp loaded the menu with the default port, so it is loaded again to start from 65535. No
    // file exists yet in the folder, and the value set above stays.
    menu.Load();
    ToRow(NetModeMenu::kPortRow);
    Press(kButton1);
    Press(kRight, 4);
    // The cursor is on the last digit, so 5 becomes 6 and the whole reads 65536, one above the
    // highest port.
    Press(kUp);  // 65536
    Press(kButton1);
    EXPECT_EQ(menu.state(), NetModeMenu::kPort);
    EXPECT_EQ(menu.shownMessage(), NetModeMenu::kBadPort);
    EXPECT_EQ(gs.netMode.port, 65535);
    EXPECT_FALSE(FileWritten());
    // Cancelling brings back the text from before the edit and takes the message away.
    Press(kButton2);
    EXPECT_EQ(menu.portText(), u"65535");
    EXPECT_EQ(menu.shownMessage(), NetModeMenu::kNoMessage);
}

struct CountCase {
    const char* name;
    int row;
    uint32_t start;
    uint16_t key;
    uint32_t after;
};
// NetMenu is already a test class, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class NetMenuCounts : public NetMenu, public ::testing::WithParamInterface<CountCase> {};

TEST_P(NetMenuCounts, WrapWithinTheirRangeAndAreWrittenOnConfirm)
{
    const CountCase& c = GetParam();
    // Refers to the setting itself, so the check after the key press shows that the edit reaches
    // the setting before it is confirmed.
    uint32_t& field = c.row == NetModeMenu::kDelayRow ? gs.netMode.inputDelay : gs.netMode.maxSpectators;
    field = c.start;
    ToRow(c.row);
    Press(kButton1);
    Press(c.key);
    EXPECT_EQ(field, c.after);
    Press(kButton1);
    EXPECT_EQ(menu.state(), NetModeMenu::kMenu);
    ASSERT_TRUE(FileWritten());
    const NetModeRecord f = FileRecord();
    EXPECT_EQ(c.row == NetModeMenu::kDelayRow ? f.inputDelay : f.maxSpectators, c.after);
}

// The delay runs from 1 to 8 and the spectator limit from 0 to 9, so a limit of 0 is valid but a
// delay of 0 is not.
INSTANTIATE_TEST_SUITE_P(
    Table, NetMenuCounts,
    ::testing::Values(CountCase{"DelayUp", NetModeMenu::kDelayRow, 5, kUp, 6},
                      CountCase{"DelayTopWraps", NetModeMenu::kDelayRow, 8, kUp, 1},
                      CountCase{"DelayBottomWraps", NetModeMenu::kDelayRow, 1, kDown, 8},
                      CountCase{"LimitBottomWraps", NetModeMenu::kWatchRow, 0, kDown, 9},
                      CountCase{"LimitTopWraps", NetModeMenu::kWatchRow, 9, kUp, 0},
                      CountCase{"LimitDown", NetModeMenu::kWatchRow, 4, kDown, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NetMenu, CancellingTheDelayRestoresTheSettingToo)
{
    ToRow(NetModeMenu::kDelayRow);
    Press(kButton1);
    // The default delay of 5 becomes 7 in the setting at once, so cancelling has to put the old
    // value back and not merely leave the state.
    Press(kUp, 2);
    EXPECT_EQ(gs.netMode.inputDelay, 7u);
    Press(kButton2);
    EXPECT_EQ(gs.netMode.inputDelay, 5u);
    EXPECT_FALSE(FileWritten());
}

TEST_F(NetMenu, IconWrapsOverTheRosterAndCancelRestoresIt)
{
    // 44 is the last icon: right wraps to 0, and two steps left go through 44 to 43. Cancelling
    // restores the value from when the icon state was entered and returns to the card, not to the
    // menu.
    gs.netMode.icon = 44;
    ToRow(NetModeMenu::kCardRow);
    Press(kButton1);
    ASSERT_EQ(menu.state(), NetModeMenu::kCard);
    Press(kButton1);
    ASSERT_EQ(menu.state(), NetModeMenu::kIcon);
    Press(kRight);
    EXPECT_EQ(gs.netMode.icon, 0);
    Press(kLeft, 2);
    EXPECT_EQ(gs.netMode.icon, 43);
    Press(kButton2);
    EXPECT_EQ(gs.netMode.icon, 44);
    EXPECT_EQ(menu.state(), NetModeMenu::kCard);
    Press(kButton1);
    Press(kRight);
    Press(kButton1);
    EXPECT_EQ(FileRecord().icon, 0);
}

TEST_F(NetMenu, NameIsTypedThroughTheTextEntryAndWritten)
{
    ToRow(NetModeMenu::kCardRow);
    Press(kButton1);
    Press(kDown);
    EXPECT_EQ(menu.cardRow(), 1);
    Press(kButton1);
    ASSERT_EQ(menu.state(), NetModeMenu::kName);
    // While nothing has been typed, a prompt to use the keyboard stands in place of the name.
    EXPECT_EQ(menu.shownName(), u"キーボードで入力");
    TextInputData* t = TextInputData::GetInstance();
    EXPECT_TRUE(t->active());
    EXPECT_EQ(t->maxLength(), 12);
    // The text arrives as UTF-8 and is ten characters long, within the limit of twelve. The menu
    // picks it up on its next step, as it does the enter and escape keys below.
    t->OnTextInput("Tessaly 名前");
    menu.Step(0);
    EXPECT_EQ(menu.shownName(), u"Tessaly 名前");
    t->OnEnterKey();
    menu.Step(0);
    EXPECT_EQ(menu.state(), NetModeMenu::kCard);
    EXPECT_EQ(NetModeRecord::Text(gs.netMode.playerName), u"Tessaly 名前");
    EXPECT_EQ(NetModeRecord::Text(FileRecord().playerName), u"Tessaly 名前");

    // Cancelled: the name stays.
    Press(kButton1);
    t->OnTextInput("Other");
    menu.Step(0);
    t->OnEscapeKey();
    menu.Step(0);
    EXPECT_EQ(menu.state(), NetModeMenu::kCard);
    EXPECT_EQ(menu.shownName(), u"Tessaly 名前");
    EXPECT_EQ(NetModeRecord::Text(gs.netMode.playerName), u"Tessaly 名前");
}

TEST_F(NetMenu, DefaultsKeepTheSpectatorMarkAndReservedWordAndWriteNothing)
{
    gs.netMode.port = 999;
    gs.netMode.inputDelay = 2;
    gs.netMode.maxSpectators = 7;
    gs.netMode.icon = 12;
    gs.netMode.reserved = 0x1234;
    gs.netMode.joinAsSpectator = 1;
    NetModeRecord::SetText(gs.netMode.playerName, u"Someone");
    ToRow(NetModeMenu::kDefaultsRow);
    Press(kButton1);
    // The expected record is the defaults with the two kept fields put back, so comparing whole
    // records also catches any other field that was not reset.
    NetModeRecord want = NetModeRecord::Defaults();
    want.reserved = 0x1234;
    want.joinAsSpectator = 1;
    EXPECT_EQ(gs.netMode, want);
    EXPECT_EQ(menu.portText(), u"10800");
    EXPECT_EQ(menu.shownName(), u"Brackwen Quillmoor");
    EXPECT_FALSE(FileWritten());
}

// The mark is copied to the setting as soon as it flips, but it is not saved to the file. Moving
// from row 1 to row 2 clears it even though both take an address.
TEST_F(NetMenu, SpectatorMarkFlipsOnTheAddressRowsAndAMoveClearsIt)
{
    Press(kButton4);  // row 0: nothing
    EXPECT_EQ(menu.spectator(), 0);
    Press(kDown);
    Press(kButton4);
    EXPECT_EQ(menu.spectator(), 1);
    EXPECT_EQ(gs.netMode.joinAsSpectator, 1);
    EXPECT_FALSE(FileWritten());
    Press(kDown);
    EXPECT_EQ(menu.spectator(), 0);
}

TEST_F(NetMenu, Button2FadesBackToTheTitle)
{
    int r = 0;
    menu.Step(kButton2);
    // Button 2 stays held throughout the fade. The loop stops at the first result other than 0, so
    // the scene is not lost to a later step.
    for (int i = 0; i < 20 && r == 0; ++i) r = menu.Step(kButton2);
    EXPECT_EQ(r, NetModeMenu::kTitle);
}

TEST_F(NetMenu, HostingOnAPortInUseStaysInTheMenuWithTheReasonAndNoSocket)
{
    UdpSocket taken;
    ASSERT_TRUE(taken.Create(4096, 4096));
    // Port 0 lets the system pick a free port, which is then read back for the setting. The socket
    // stays open to the end of the test, so the menu's own bind must fail.
    ASSERT_TRUE(taken.Bind(NetAddress{0, 0}));
    gs.netMode.port = taken.LocalAddress().port;
    menu.Step(kButton1);
    // Twenty steps leave time for a fade-out that was wrongly started to show up as a scene.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(menu.Step(0), 0);
    EXPECT_EQ(menu.state(), NetModeMenu::kMenu);
    EXPECT_EQ(menu.fadeOut(), 0);
    EXPECT_EQ(menu.shownMessage(), NetModeMenu::kPortInUse);
    EXPECT_EQ(NetSession::GetInstance()->endpoint(), nullptr);
}

TEST_F(NetMenu, HostingOnAFreePortLeadsToTheHostLobby)
{
    gs.netMode.port = 0;  // refused: no port 0
    menu.Step(kButton1);
    EXPECT_EQ(menu.shownMessage(), NetModeMenu::kBadPort);
    EXPECT_EQ(NetSession::GetInstance()->endpoint(), nullptr);

    UdpSocket probe;
    ASSERT_TRUE(probe.Create(4096, 4096));
    ASSERT_TRUE(probe.Bind(NetAddress{0, 0}));
    gs.netMode.port = probe.LocalAddress().port;
    gs.netMode.maxSpectators = 2;
    // The probe only finds a free port number, and has to let go of it before the menu can host
    // there.
    probe.Close();
    // Button 1 is still down from the refused attempt. Without this step up, the next press would
    // not count as new.
    menu.Step(0);
    menu.Step(kButton1);
    int r = 0;
    for (int i = 0; i < 20 && r == 0; ++i) r = menu.Step(0);
    EXPECT_EQ(r, NetModeMenu::kHostLobby);
    ASSERT_NE(NetSession::GetInstance()->endpoint(), nullptr);
    EXPECT_TRUE(NetSession::GetInstance()->endpoint()->IsHost());
    // The limit is taken from the setting when hosting starts, as it was changed after the menu
    // was loaded.
    EXPECT_EQ(NetSession::GetInstance()->endpoint()->maxSpectators, 2);
}

// A host that answers logins, standing in for another machine.
struct FakeHost {
    WinSockUDPHost ep;
    FakeHost()
    {
        ep.port = 0;
        EXPECT_TRUE(ep.Open(1));
    }
    // Asks the socket for its port, since the endpoint was opened with 0 and the system chose the
    // number.
    uint16_t port() const { return const_cast<WinSockUDPHost&>(ep).sock()->LocalAddress().port; }
    // Reads what came in; the last login seen.
    std::optional<uint8_t> Pump(bool answer, uint16_t id)
    {
        std::optional<uint8_t> kind;
        // Takes in everything that has arrived before the queue is walked, stopping at the first
        // result other than 1.
        while (ep.Recv() == 1) {}
        while (auto p = ep.sock()->PopRecvPacket()) {
            uint8_t k = NetPacketMaker::GetKind(*p);
            if (k == PACKET_STYLE_LOGIN || k == PACKET_STYLE_LOGIN_WATCH) {
                kind = k;
                uint8_t buf[NetPacketMaker::kBufferSize] = {};
                if (answer) ep.SendTo(p->peer, buf, NetPacketMaker::MakeLoginOk(buf, id));
            }
            // Every packet taken from the queue is given back, logins or not, and only after the
            // answer has used its peer address.
            ep.ReleasePacket(p);
        }
        ep.Send();
        return kind;
    }
};

struct LoginCase {
    const char* name;
    bool spectator;
    uint16_t replyId;
    int scene;  // 0: the reply is not taken
};
class NetMenuLogin : public NetMenu, public ::testing::WithParamInterface<LoginCase> {};

TEST_P(NetMenuLogin, LogsInAndGoesOnByTheReply)
{
    const LoginCase& c = GetParam();
    FakeHost host;
    // The address names only the machine; the port for the login comes from the setting.
    gs.netMode.port = host.port();
    clipboard = u"127.0.0.1";
    Press(kDown);
    // Button 4 comes after the move to the paste row, because a move would clear the mark.
    if (c.spectator) Press(kButton4);
    Press(kButton1);
    ASSERT_EQ(menu.state(), NetModeMenu::kConnect);
    // A single step, not Press, so the state is seen right after the button goes down.
    menu.Step(kButton1);
    EXPECT_EQ(menu.connectState(), NetModeMenu::kLoggingInState);
    int r = 0;
    std::optional<uint8_t> seen;
    // A login sent by the menu's step is answered by Pump in this or a later round, and the reply
    // is read by Receive in a round after that. The short sleep gives the packets time to arrive,
    // and 400 rounds bound the wait.
    for (int i = 0; i < 400 && r == 0; ++i) {
        menu.Receive();
        r = menu.Step(0);
        // Most rounds see no login, so the kind is stored only when there is one, and an empty
        // round does not erase it.
        if (auto k = host.Pump(true, c.replyId)) seen = k;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // A reply that is not taken never gives a scene, so these cases stop after about a hundred
        // rounds with the result still 0.
        if (c.scene == 0 && i > 100) break;
    }
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(*seen, c.spectator ? PACKET_STYLE_LOGIN_WATCH : PACKET_STYLE_LOGIN);
    EXPECT_EQ(r, c.scene);
    if (c.scene != 0) {
        EXPECT_EQ(NetSession::GetInstance()->memberId, c.replyId);
    }
}

// The id in the reply has to suit the kind of login: a member needs one other than 0, a spectator
// needs 0. With 2 the member goes to scene 17 and with 0 the spectator goes to 50; the crossed
// replies lead nowhere.
INSTANTIATE_TEST_SUITE_P(Table, NetMenuLogin,
                         ::testing::Values(LoginCase{"Member", false, 2, 17}, LoginCase{"Spectator", true, 0, 50},
                                           LoginCase{"MemberGivenNoSeat", false, 0, 0},
                                           LoginCase{"SpectatorGivenASeat", true, 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
