// Pad bits from keyboard and joystick records, and the key code table both ways.
#include <gtest/gtest.h>

#include "platform/DikScancode.h"
#include "platform/PadBits.h"

namespace {
// Checks how held keys, joystick axes and buttons become pad bits, and how key codes translate to
// SDL scancodes and back. A pad case pairs a key configuration record with a function that fills
// an input snapshot; GetPadBits then combines the two and the result is compared as a whole, so a
// stray bit fails as surely as a missing one. The scancode tests first walk the entire code range
// for consistency, then pin individual keys.
KeyConfigRecord Joy(int index, std::array<uint8_t, 9> codes)
{
    KeyConfigRecord r;
    r.device = 1;
    r.joystick = static_cast<int16_t>(index);
    r.codes = codes;
    return r;
}

struct PadCase {
    const char* name;
    KeyConfigRecord record;
    // A plain function pointer, so the lambdas in the table cannot capture anything; whatever a
    // case needs is set through the snapshot.
    void (*setup)(InputSnapshot&);
    uint16_t expected;
};

// Slots 0 to 3 are up, down, left and right, slots 4 to 8 are buttons 1 to 5. Codes 0 to 31 name
// joystick buttons; 100 and 101 are the two ends of the Y axis, 102 and 103 those of X.
const std::array<uint8_t, 9> kJoyDefault = {100, 101, 102, 103, 0, 1, 2, 3, 4};
}  // namespace

TEST(PadBits, ReadsRecordsAsTheTableSays)
{
    const KeyConfigRecord kb = KeyConfigRecord::Default(3, 0);
    // An axis counts only at its very end, -32768 or +32768. A device reports at most 32767, which
    // AxisFromDevice turns into 32768; the raw value gives nothing. Axis codes work only in the
    // direction slots, while a button code works in either kind. For keys, 1 counts as held just
    // as 0x80 does.
    const PadCase cases[] = {
        {"nothing held", kb, [](InputSnapshot&) {}, 0},
        {"up arrow and Z", kb, [](InputSnapshot& s) { s.keys[200] = 0x80; s.keys[44] = 0x80; }, pad::kUp | pad::kButton1},
        {"left and right together", kb, [](InputSnapshot& s) { s.keys[203] = 0x80; s.keys[205] = 1; },
         pad::kLeft | pad::kRight},
        {"B is pause", kb, [](InputSnapshot& s) { s.keys[48] = 0x80; }, pad::kButton5},
        {"every key held gives nine bits only", kb, [](InputSnapshot& s) { s.keys.fill(0x80); }, 0x1FF},
        {"unbound code is never held", KeyConfigRecord{0, 0, 0, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 0},
         [](InputSnapshot& s) { s.keys.fill(0x80); }, 0},
        {"axis Y at -32768 is up", Joy(0, kJoyDefault), [](InputSnapshot& s) { s.joys[0].lY = -32768; }, pad::kUp},
        {"axis Y at +32768 is down", Joy(0, kJoyDefault), [](InputSnapshot& s) { s.joys[0].lY = 32768; }, pad::kDown},
        {"device's 32767 maps to the end", Joy(0, kJoyDefault),
         [](InputSnapshot& s) { s.joys[0].lX = JoyState::AxisFromDevice(32767); }, pad::kRight},
        {"raw 32767 is short of the end", Joy(0, kJoyDefault), [](InputSnapshot& s) { s.joys[0].lX = 32767; }, 0},
        {"axis X at -32768 on the second pad", Joy(1, kJoyDefault), [](InputSnapshot& s) { s.joys[1].lX = -32768; },
         pad::kLeft},
        {"90 % tilt gives nothing", Joy(0, kJoyDefault),
         [](InputSnapshot& s) { s.joys[0].lX = -29491; s.joys[0].lY = 29491; }, 0},
        {"buttons 0 and 4", Joy(0, kJoyDefault), [](InputSnapshot& s) { s.joys[0].rgbButtons[0] = 0x80; s.joys[0].rgbButtons[4] = 0x80; },
         pad::kButton1 | pad::kButton5},
        {"button 31 is the last button", Joy(0, {0xFF, 0xFF, 0xFF, 0xFF, 31, 0xFF, 0xFF, 0xFF, 0xFF}),
         [](InputSnapshot& s) { s.joys[0].rgbButtons[31] = 0x80; }, pad::kButton1},
        {"direction on a button", Joy(0, {7, 101, 102, 103, 0, 1, 2, 3, 4}),
         [](InputSnapshot& s) { s.joys[0].rgbButtons[7] = 0x80; }, pad::kUp},
        {"axis code on a button slot never fires", Joy(0, {0xFF, 0xFF, 0xFF, 0xFF, 100, 0xFF, 0xFF, 0xFF, 0xFF}),
         [](InputSnapshot& s) { s.joys[0].lY = -32768; }, 0},
        {"codes past button 31 never fire", Joy(0, {32, 99, 104, 0xFF, 40, 0xFF, 0xFF, 0xFF, 0xFF}),
         [](InputSnapshot& s) { s.joys[0].lY = 32768; s.joys[0].lX = 32768; std::fill(std::begin(s.joys[0].rgbButtons), std::end(s.joys[0].rgbButtons), 0x80); }, 0},
        {"a missing joystick reads 0", Joy(2, kJoyDefault),
         [](InputSnapshot& s) { for (auto& j : s.joys) { j.lY = -32768; j.rgbButtons[0] = 0x80; } }, 0},
        {"a negative joystick reads 0", Joy(-1, kJoyDefault),
         [](InputSnapshot& s) { for (auto& j : s.joys) { j.lY = -32768; } }, 0},
        {"any non-zero device is a joystick", KeyConfigRecord{7, 0, 0, kJoyDefault, 0},
         [](InputSnapshot& s) { s.keys.fill(0x80); s.joys[0].rgbButtons[1] = 0x80; }, pad::kButton2},
    };
    for (const PadCase& c : cases) {
        InputSnapshot s;
        // Set before the case runs, so indexes 0 and 1 exist while 2 and -1 must read as nothing,
        // even with the snapshot's sticks pushed.
        s.joyCount = 2;
        c.setup(s);
        EXPECT_EQ(GetPadBits(c.record, s), c.expected) << c.name;
    }
}

TEST(PadBits, KeyboardPlayersWithTheSameKeysAgree)
{
    InputSnapshot s;
    s.keys[208] = 0x80;
    s.keys[47] = 0x80;
    // Codes 208 and 47 are down and button 4 in the defaults of players 0 to 3 alike.
    for (int p = 0; p < 4; ++p) EXPECT_EQ(GetPadBits(KeyConfigRecord::Default(p, 0), s), pad::kDown | pad::kButton4);
}

TEST(DikScancode, EveryCodeRoundTrips)
{
    int mapped = 0;
    for (int code = 0; code < 256; ++code) {
        int sc = dik::ToScancode(code);
        // Zero means the code has no scancode, so there is nothing to translate back.
        if (sc == 0) continue;
        ++mapped;
        // Also catches two codes sharing a scancode, since only one of them could come back.
        EXPECT_EQ(dik::FromScancode(sc), code) << code;
    }
    // The 123 named codes less the eight national keys these keyboards lack, plus 86 and 115.
    EXPECT_EQ(mapped, 117);
    EXPECT_EQ(dik::MappedCount(), mapped);
    // Includes -1 and 256, just outside the table, which must give 0 like the gaps inside it.
    for (int code : {0, 84, 85, 144, 145, 151, 224, 255, -1, 256}) EXPECT_EQ(dik::ToScancode(code), 0) << code;
    for (int code = 1; code <= 83; ++code) EXPECT_NE(dik::ToScancode(code), 0) << code;
}

TEST(DikScancode, KnownKeys)
{
    // SDL scancodes are the USB usage numbers.
    struct { int scancode, code; } keys[] = {
        {82, 200}, {81, 208}, {80, 203}, {79, 205}, {29, 44}, {27, 45}, {6, 46}, {25, 47}, {5, 48},
        {41, 1}, {40, 28}, {88, 156}, {228, 157}, {229, 54}, {50, 43}, {0, 0}, {9999, 0}, {-5, 0},
    };
    for (auto k : keys) EXPECT_EQ(dik::FromScancode(k.scancode), k.code) << k.scancode;
}
