// The settings files' fields at their offsets: each field gets a value of its own, and the image
// must hold it at the offset and width the file layout gives (and read it back from there).
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "platform/KeyConfigRecord.h"
#include "platform/NetModeRecord.h"
#include "platform/Option2Record.h"
#include "platform/OptionRecord.h"

namespace {

// One row of an offset table. The same row can check a written image through At or build one
// through Put, so both directions are held to the same layout.
struct Field {
    const char* name;
    size_t offset;
    int width;       // bytes, little-endian
    uint32_t value;
};

// Joins the bytes low one first: 34 12 with width 2 gives 0x1234. The use of at() makes an image
// that is too short throw instead of reading past its end.
uint32_t At(const std::vector<uint8_t>& b, size_t offset, int width)
{
    uint32_t v = 0;
    for (int i = 0; i < width; ++i) v |= static_cast<uint32_t>(b.at(offset + static_cast<size_t>(i))) << (8 * i);
    return v;
}

// The reverse of At. Bits of v above the width are dropped, so 0xFFFE with width 2 is stored as FE
// FF.
void Put(std::vector<uint8_t>& b, size_t offset, int width, uint32_t v)
{
    for (int i = 0; i < width; ++i) b.at(offset + static_cast<size_t>(i)) = static_cast<uint8_t>(v >> (8 * i));
}

// Option.dat: f32 format version at 0, text at 4, then the u16 and u32 fields.
const Field kOption[] = {
    {"format version", 0, 4, 0x3F8CCCCDu},  // 1.1f
    {"full screen", 260, 2, 1},
    {"music volume", 262, 2, 7},
    {"effect volume", 264, 2, 3},
    {"padding", 266, 2, 0x1234},
    {"sequences", 268, 4, 123456789u},
    {"steps", 272, 2, 2},
    {"padding 2", 274, 2, 0x4321},
    {"best sequences", 276, 4, 98765u},
    {"best steps", 280, 2, 1},
    {"reserved", 282, 2, 0xBEEF},
};

TEST(SettingsOffsets, OptionFieldsSitWhereTheFileHasThem)
{
    OptionRecord r = OptionRecord::Defaults();
    r.formatVersion = 1.1f;
    r.fullScreen = 1;
    r.musicVolume = 7;
    r.effectsVolume = 3;
    // Padding gets a value too, so a writer that skips it or writes zeros there is caught.
    r.padding0 = 0x1234;
    r.voiceCount = 123456789u;
    r.voiceQuarters = 2;
    r.padding1 = 0x4321;
    r.voiceBest = 98765u;
    r.voiceBestQuarters = 1;
    r.reserved = 0xBEEF;
    ByteWriter w;
    r.Write(w);
    const std::vector<uint8_t>& b = w.bytes();
    ASSERT_EQ(b.size(), 284u);
    for (const Field& f : kOption) EXPECT_EQ(At(b, f.offset, f.width), f.value) << f.name;
    // 17 characters and the terminator make the 18 bytes compared.
    EXPECT_EQ(std::memcmp(b.data() + 4, "Halvenstrome 1.10", 18), 0) << "the text at 4, NUL-terminated";
    EXPECT_EQ(b[4 + 255], 0);

    // And read back from those offsets.
    std::vector<uint8_t> image(284, 0);
    // The image is built from the table and not from w, so an error made alike in Write and Read
    // cannot cancel itself out.
    for (const Field& f : kOption) Put(image, f.offset, f.width, f.value);
    ByteReader in(image);
    const OptionRecord back = OptionRecord::Read(in);
    EXPECT_EQ(back.fullScreen, 1);
    EXPECT_EQ(back.musicVolume, 7);
    EXPECT_EQ(back.effectsVolume, 3);
    EXPECT_EQ(back.voiceCount, 123456789u);
    EXPECT_EQ(back.voiceQuarters, 2);
    EXPECT_EQ(back.voiceBest, 98765u);
    EXPECT_EQ(back.voiceBestQuarters, 1);
    EXPECT_FLOAT_EQ(back.formatVersion, 1.1f);
}

TEST(SettingsOffsets, OptionDefaults)
{
    const OptionRecord r = OptionRecord::Defaults();
    EXPECT_FLOAT_EQ(r.formatVersion, 1.1f);
    EXPECT_EQ(r.fullScreen, 0);
    EXPECT_EQ(r.musicVolume, 5);
    EXPECT_EQ(r.effectsVolume, 5);
    EXPECT_EQ(r.voiceCount, 0u);
}

TEST(SettingsOffsets, OptionRangesOnLoad)
{
    // The first four values go in; those ending in 2 are what Sanitize must leave. Steps and count
    // each serve both the current and the best pair.
    struct Row {
        uint16_t music, effects, steps;
        uint32_t count;
        uint16_t music2, effects2, steps2;
        uint32_t count2;
    };
    // The first row sits on the upper limits and must pass unchanged, the second lies past each of
    // them, the third is all zero. Quarters are clamped and not carried: 4 becomes 3, and the
    // count gains nothing from it.
    const Row rows[] = {
        {10, 10, 3, 999999999u, 10, 10, 3, 999999999u},
        {11, 65535, 4, 1000000000u, 10, 10, 3, 999999999u},
        {0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const Row& r : rows) {
        OptionRecord o = OptionRecord::Defaults();
        o.musicVolume = r.music;
        o.effectsVolume = r.effects;
        o.voiceQuarters = r.steps;
        o.voiceBestQuarters = r.steps;
        o.voiceCount = r.count;
        o.voiceBest = r.count;
        o.Sanitize();
        EXPECT_EQ(o.musicVolume, r.music2);
        EXPECT_EQ(o.effectsVolume, r.effects2);
        EXPECT_EQ(o.voiceQuarters, r.steps2);
        EXPECT_EQ(o.voiceBestQuarters, r.steps2);
        EXPECT_EQ(o.voiceCount, r.count2);
        EXPECT_EQ(o.voiceBest, r.count2);
    }
}

TEST(SettingsOffsets, Option2KeepsItsReservedBytes)
{
    std::vector<uint8_t> image(22, 0);
    Put(image, 0, 2, 1);
    // Gives each reserved byte its own nonzero value, from 14 to 147, so a dropped or moved byte
    // shows up in the comparison.
    for (size_t i = 2; i < 22; ++i) image[i] = static_cast<uint8_t>(i * 7);
    ByteReader in(image);
    const Option2Record r = Option2Record::Read(in);
    EXPECT_EQ(r.altStagePicture, 1);
    ByteWriter w;
    r.Write(w);
    // Bytes this code has no meaning for must survive a load and save, or saving would wipe them
    // from the file.
    EXPECT_EQ(w.bytes(), image) << "written back as read";
}

// NetMode.dat: port 0, padding 2, delay 4, spectators 8, address 12 (32 units), icon 76,
// name 78 (32 units), spectator choice 142.
TEST(SettingsOffsets, NetModeFieldsSitWhereTheFileHasThem)
{
    NetModeRecord r = NetModeRecord::Defaults();
    r.port = 12345;
    r.reserved = 0x0102;
    r.inputDelay = 7;
    r.maxSpectators = 4;
    NetModeRecord::SetText(r.addressText, u"10.1.2.3");
    r.icon = 42;
    NetModeRecord::SetText(r.playerName, u"Ab");
    r.joinAsSpectator = 1;
    ByteWriter w;
    r.Write(w);
    const std::vector<uint8_t>& b = w.bytes();
    ASSERT_EQ(b.size(), 144u);
    // Text offsets count two bytes a unit: address[7] is at 12 + 2 * 7 = 26 and its terminator at
    // 28; the name's terminator is at 78 + 2 * 2 = 82.
    const Field fields[] = {{"port", 0, 2, 12345}, {"padding", 2, 2, 0x0102}, {"delay", 4, 4, 7},
                            {"spectators", 8, 4, 4},  {"address[0]", 12, 2, u'1'}, {"address[7]", 26, 2, u'3'},
                            {"address end", 28, 2, 0}, {"icon", 76, 2, 42}, {"name[0]", 78, 2, u'A'},
                            {"name[1]", 80, 2, u'b'}, {"name end", 82, 2, 0}, {"spectator", 142, 2, 1}};
    for (const Field& f : fields) EXPECT_EQ(At(b, f.offset, f.width), f.value) << f.name;

    ByteReader in(b);
    const NetModeRecord back = NetModeRecord::Read(in);
    // The offsets in b were checked above, so getting an equal record back shows that Read uses
    // the same ones. The padding takes part, as it was set to 0x0102.
    EXPECT_EQ(back, r);
}

TEST(SettingsOffsets, NetModeRangesOnLoad)
{
    struct Row {
        uint32_t delay, spectators;
        uint16_t icon;
        uint32_t delay2, spectators2;
        uint16_t icon2;
    };
    // Delay 1 to 8, spectators 0 to 9, icon one of the 45 characters.
    const Row rows[] = {{1, 0, 0, 1, 0, 0}, {8, 9, 44, 8, 9, 44}, {9, 9, 44, 8, 9, 44}, {10, 9, 44, 8, 9, 44}};
    for (const Row& r : rows) {
        NetModeRecord n = NetModeRecord::Defaults();
        n.inputDelay = r.delay;
        n.maxSpectators = r.spectators;
        n.icon = r.icon;
        n.Sanitize();
        EXPECT_EQ(n.inputDelay, r.delay2);
        EXPECT_EQ(n.maxSpectators, r.spectators2);
        EXPECT_EQ(n.icon, r.icon2);
    }
    NetModeRecord n = NetModeRecord::Defaults();
    n.inputDelay = 11;
    n.maxSpectators = 10;
    n.icon = 45;
    n.Sanitize();
    EXPECT_EQ(n.inputDelay, 8u);
    // Only the bounds are checked here for spectators and icon, whatever value replaces the bad
    // one; the delay must be exactly 8.
    EXPECT_LE(n.maxSpectators, 9u);
    EXPECT_LT(n.icon, 45);
}

// Key.dat records: device 0, reserved 1, joystick i16 at 2, the nine codes 4 to 12, reserved 13.
TEST(SettingsOffsets, KeyRecordFieldsSitWhereTheFileHasThem)
{
    // The 14 bytes are device, reserved, two for the joystick, nine codes and a last reserved one.
    std::vector<uint8_t> image(14, 0);
    image[0] = 1;
    Put(image, 2, 2, 0xFFFE);  // joystick -2 as stored
    // Codes 200 to 208 are above 127, so reading them as signed bytes would turn them negative and
    // fail.
    for (int i = 0; i < 9; ++i) image[4 + static_cast<size_t>(i)] = static_cast<uint8_t>(200 + i);
    ByteReader in(image);
    const KeyConfigRecord k = KeyConfigRecord::Read(in);
    EXPECT_EQ(k.device, 1);
    EXPECT_TRUE(k.IsJoystick());
    // Shows that the field is signed: the stored FE FF must be -2 and not 65534.
    EXPECT_EQ(k.joystick, -2);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(k.codes[static_cast<size_t>(i)], 200 + i) << i;
    ByteWriter w;
    k.Write(w);
    EXPECT_EQ(w.bytes(), image);
}

}  // namespace
