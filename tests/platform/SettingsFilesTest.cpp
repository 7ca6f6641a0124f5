// Settings files: golden default bytes, round trips, short and damaged files, range checks.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "TestSupport.h"
#include "platform/GameSetting.h"
#include "platform/SettingsFiles.h"

namespace {
// Turns hex pairs separated by white space into bytes, so expected files can be written as
// readable dumps. A token that is not hex makes std::stoul throw, which fails the test; a token
// above FF would lose its high bits in the cast.
std::vector<uint8_t> Hex(const std::string& s)
{
    std::istringstream in(s);
    std::vector<uint8_t> out;
    std::string b;
    while (in >> b) out.push_back(static_cast<uint8_t>(std::stoul(b, nullptr, 16)));
    return out;
}

void Append(std::vector<uint8_t>& v, const std::vector<uint8_t>& w) { v.insert(v.end(), w.begin(), w.end()); }

std::vector<uint8_t> Utf16Field(const std::u16string& s, size_t units)
{
    std::vector<uint8_t> v;
    for (size_t i = 0; i < units; ++i) {
        char16_t c = i < s.size() ? s[i] : 0;
        v.push_back(static_cast<uint8_t>(c & 0xFF));
        v.push_back(static_cast<uint8_t>(c >> 8));
    }
    return v;
}

// One 14-byte Key.dat record for the keyboard. The trailing space matters because records are
// joined as strings: without it the last 00 and the next first 00 would be read as one token, and
// a byte would go missing.
const std::string kKeyboard = "00 00 00 00 C8 D0 CB CD 2C 2D 2E 2F 30 00 ";

// The full 284-byte default: 4 bytes of float (1.1f), 256 of zero-padded text, 8 bytes holding the
// full screen flag and both volumes of 5, then zeros for the counters and reserved fields.
std::vector<uint8_t> GoldenOption()
{
    std::vector<uint8_t> v = Hex("CD CC 8C 3F");
    std::string text = "Halvenstrome 1.10";
    v.insert(v.end(), text.begin(), text.end());
    v.resize(4 + 256, 0);
    Append(v, Hex("00 00 05 00 05 00 00 00"));
    v.resize(284, 0);
    return v;
}

// The full 144-byte default: 12 bytes of numbers, 64 of address, 2 of icon, 64 of name, 2 of
// spectator choice. The port is low byte first, so 30 2A is 0x2A30, or 10800; the delay at offset
// 4 is 5.
std::vector<uint8_t> GoldenNetMode()
{
    std::vector<uint8_t> v = Hex("30 2A 00 00 05 00 00 00 00 00 00 00");
    Append(v, Utf16Field(u"0.0.0.0", 32));
    Append(v, Hex("00 00"));
    Append(v, Utf16Field(u"Brackwen Quillmoor", 32));
    Append(v, Hex("00 00"));
    return v;
}

struct Loaded {
    GameSetting settings;
    SettingsFiles::LoadResult result;
    std::vector<std::u16string> reports;
};

// Sets the folder before loading, since LoadAll reads and creates its files there. The recorder
// lives only for this call, so its texts are copied out in the order they were reported, and later
// saves by the caller do not show up in them.
void LoadFrom(const TempDir& dir, int joysticks, Loaded& out)
{
    ErrorRecorder errors;
    out.settings.SetFolder(dir.path());
    out.result = SettingsFiles::LoadAll(out.settings, joysticks);
    out.reports = errors.texts;
}
}  // namespace

TEST(SettingsFiles, FirstStartWritesGoldenDefaults)
{
    // With two joysticks the first two records become joystick records with numbers 0 and 1, and
    // the other two stay on the keyboard. Without any, all four are the same keyboard record.
    struct Case { int joysticks; std::string keys; } cases[] = {
        {0, kKeyboard + kKeyboard + kKeyboard + kKeyboard},
        {2, "01 00 00 00 64 65 66 67 00 01 02 03 04 00 01 00 01 00 64 65 66 67 00 01 02 03 04 00 " + kKeyboard + kKeyboard},
    };
    for (const Case& c : cases) {
        TempDir dir;
        Loaded l;
        LoadFrom(dir, c.joysticks, l);
        EXPECT_TRUE(l.reports.empty()) << c.joysticks;
        EXPECT_FALSE(l.result.fullScreenRequested);
        EXPECT_EQ(ReadFileBytes(dir.file("Key.dat")), Hex(c.keys)) << c.joysticks;
        EXPECT_EQ(ReadFileBytes(dir.file("Option.dat")), GoldenOption());
        EXPECT_EQ(ReadFileBytes(dir.file("Option2.dat")), std::vector<uint8_t>(22, 0));
        EXPECT_EQ(ReadFileBytes(dir.file("NetMode.dat")), GoldenNetMode());
        // The records in memory must match what was just written, so a first start and the next
        // start play with the same keys.
        EXPECT_EQ(SettingsFiles::KeyBytes(l.settings.keyConfig), Hex(c.keys));
        EXPECT_EQ(NetModeRecord::Text(l.settings.netMode.playerName), u"Brackwen Quillmoor");
        EXPECT_EQ(l.settings.option.musicVolume, 5);
        // Writes go through a name such as Option.dat.tmp, whose extension is .tmp, so a leftover
        // would fail here.
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            EXPECT_EQ(e.path().extension(), ".dat") << "no temporary file left: " << e.path();
    }
}

TEST(SettingsFiles, RecordsRoundTripThroughTheirFiles)
{
    TempDir dir;
    GameSetting gs;
    gs.SetFolder(dir.path());
    SettingsFiles::KeyRecords keys = SettingsFiles::DefaultKeys(1);
    keys[2].codes = {17, 31, 30, 32, 0xFF, 57, 29, 42, 1};
    keys[3].joystick = 5;
    OptionRecord opt = OptionRecord::Defaults();
    // Several values sit on the edge of what the load check lets through, such as volume 10, count
    // 999999999 and 3 quarters. One step further and loading would clamp them, and the comparison
    // below would fail.
    opt.musicVolume = 10;
    opt.effectsVolume = 0;
    opt.voiceCount = 999999999;
    opt.voiceQuarters = 3;
    opt.voiceBest = 12;
    opt.voiceBestQuarters = 2;
    Option2Record opt2;
    opt2.altStagePicture = 1;
    opt2.reserved[7] = 0x5A;  // kept as read
    NetModeRecord net = NetModeRecord::Defaults();
    net.port = 65535;
    net.inputDelay = 8;  // the largest delay kept
    net.maxSpectators = 9;
    net.icon = 44;
    net.joinAsSpectator = 1;
    // These characters need both bytes of each UTF-16 unit, so losing the high byte on either path
    // would show.
    NetModeRecord::SetText(net.playerName, u"名前テスト");
    NetModeRecord::SetText(net.addressText, u"192.168.1.10");
    // SaveKeys takes the records to write as an argument, while SaveNetMode and SaveOption write
    // the object's own members, which therefore have to be assigned first.
    ASSERT_TRUE(gs.SaveKeys(keys.data()));
    gs.netMode = net;
    ASSERT_TRUE(gs.SaveNetMode());
    gs.option = opt;
    gs.option2 = opt2;
    // One call writes both Option.dat and Option2.dat, so option and option2 must both be set by
    // now.
    ASSERT_TRUE(gs.SaveOption());

    Loaded l;
    // A fresh object does the loading, so nothing can be left over from gs. The joystick count of
    // 0 differs from the 1 used for the saved keys: it may shape defaults only, not records found
    // in the file.
    LoadFrom(dir, 0, l);
    EXPECT_TRUE(l.reports.empty());
    EXPECT_EQ(l.settings.keyConfig, keys);
    EXPECT_EQ(l.settings.option, opt);
    EXPECT_EQ(l.settings.option2, opt2);
    EXPECT_EQ(l.settings.netMode, net);
    // The reserved bytes follow the 2-byte flag, so reserved[7] is file byte 2 + 7 = 9.
    EXPECT_EQ(ReadFileBytes(dir.file("Option2.dat"))[9], 0x5A);
}

TEST(SettingsFiles, ShortAndDamagedFiles)
{
    {
        SCOPED_TRACE("a 100-byte NetMode.dat is replaced by the defaults");
        TempDir dir;
        WriteFileBytes(dir.file("NetMode.dat"), std::vector<uint8_t>(100, 0x77));
        Loaded l;
        LoadFrom(dir, 0, l);
        EXPECT_TRUE(l.reports.empty());
        // A file below 144 bytes is not used in part: none of the 0x77 bytes survive, and the
        // replacement happens without a report.
        EXPECT_EQ(ReadFileBytes(dir.file("NetMode.dat")), GoldenNetMode());
        EXPECT_EQ(l.settings.netMode, NetModeRecord::Defaults());
    }
    {
        SCOPED_TRACE("a 30-byte Key.dat gives one message and is kept");
        TempDir dir;
        // Two whole records of 14 bytes plus two stray bytes, where a complete file has four
        // records, or 56 bytes.
        std::vector<uint8_t> bytes = Hex("00 00 00 00 11 1F 1E 20 39 1D 2A 01 0F 00 "
                                         "01 00 03 00 64 65 66 67 05 06 07 08 09 00 AA BB");
        WriteFileBytes(dir.file("Key.dat"), bytes);
        Loaded l;
        LoadFrom(dir, 2, l);
        EXPECT_EQ(l.reports, std::vector<std::u16string>{u"キーデータ読み込み失敗。"});
        // Unlike the other settings files, a short Key.dat is not overwritten, so the player's
        // bindings stay on disk.
        EXPECT_EQ(ReadFileBytes(dir.file("Key.dat")), bytes);
        EXPECT_EQ(l.settings.keyConfig[0].codes[0], 0x11);
        // The stored joystick number is kept although only two joysticks are present; loading does
        // not check it against the count.
        EXPECT_EQ(l.settings.keyConfig[1].joystick, 3);
        EXPECT_EQ(l.settings.keyConfig[2], KeyConfigRecord::Default(2, 2)) << "records the file does not cover";
        EXPECT_EQ(l.settings.keyConfig[3], KeyConfigRecord::Default(3, 2));
    }
    {
        SCOPED_TRACE("short Option.dat and Option2.dat are replaced");
        TempDir dir;
        // One byte less than the 284 needed, so the length check is tested right at its edge; the
        // Option2.dat below is the empty extreme.
        WriteFileBytes(dir.file("Option.dat"), std::vector<uint8_t>(283, 1));
        WriteFileBytes(dir.file("Option2.dat"), {});
        Loaded l;
        LoadFrom(dir, 0, l);
        EXPECT_TRUE(l.reports.empty());
        EXPECT_EQ(ReadFileBytes(dir.file("Option.dat")), GoldenOption());
        EXPECT_EQ(ReadFileBytes(dir.file("Option2.dat")).size(), 22u);
    }
    {
        SCOPED_TRACE("files that can be neither read nor created: one report each, defaults, start-up goes on");
        TempDir dir;
        // A directory under the file's name can neither be read as a file nor replaced by one, so
        // the load fails and so does writing the defaults.
        for (const char* name : {"Key.dat", "Option.dat", "Option2.dat", "NetMode.dat"})
            std::filesystem::create_directory(dir.path() / name);
        Loaded l;
        LoadFrom(dir, 1, l);
        // The order of the texts is the load order: keys, net mode, option, option2. The last two
        // files share one text.
        EXPECT_EQ(l.reports, (std::vector<std::u16string>{u"キーデータ読み込み失敗。", u"ネットモードデータ書き込み失敗。",
                                                          u"オプションデータ書き込み失敗。", u"オプションデータ書き込み失敗。"}));
        EXPECT_EQ(l.settings.keyConfig, SettingsFiles::DefaultKeys(1));
        EXPECT_EQ(l.settings.netMode, NetModeRecord::Defaults());
        EXPECT_EQ(l.settings.option, OptionRecord::Defaults());
    }
    {
        SCOPED_TRACE("a folder that cannot be written to");
        TempDir dir;
        std::filesystem::path missing = dir.path() / "gone";
        GameSetting gs;
        gs.SetFolder(missing);
        ErrorRecorder errors;
        // Here the files are simply absent, which takes the first-start path with its own texts,
        // unlike the case above where something already has the name.
        SettingsFiles::LoadAll(gs, 0);
        EXPECT_EQ(errors.texts, (std::vector<std::u16string>{u"初回起動失敗。", u"ネットモードデータ初回起動失敗。",
                                                             u"初回起動失敗。", u"初回起動失敗。"}));
        size_t reports = errors.texts.size();
        EXPECT_FALSE(gs.SaveOption());
        // Compares only the texts added since LoadAll. Both are expected, so a failed Option.dat
        // does not stop the attempt on Option2.dat.
        EXPECT_EQ(std::vector<std::u16string>(errors.texts.begin() + static_cast<std::ptrdiff_t>(reports), errors.texts.end()),
                  (std::vector<std::u16string>{u"オプション情報書き込み失敗。", u"オプション情報２書き込み失敗。"}));
        EXPECT_FALSE(gs.SaveNetMode());
        // The return value is the only sign of failure for these two saves, so a caller that
        // ignores it loses the error.
        EXPECT_FALSE(gs.SaveKeys(gs.keyConfig.data()));
        EXPECT_EQ(errors.texts.size(), reports + 2) << "these two are not reported";
    }
}

TEST(SettingsFiles, ValuesOutOfRangeAreCheckedOnLoad)
{
    TempDir dir;
    // Starting from a valid image keeps the length right, so the file is accepted and only the
    // checks on single fields come into play.
    std::vector<uint8_t> net = GoldenNetMode();
    net[4] = 0;      // input delay 0
    net[8] = 200;    // spectators 200
    net[76] = 45;    // icon past the last character
    for (size_t i = 12; i < 76; ++i) net[i] = 'A';   // address without its terminator
    for (size_t i = 78; i < 142; ++i) net[i] = 'B';  // name likewise
    WriteFileBytes(dir.file("NetMode.dat"), net);
    std::vector<uint8_t> opt = GoldenOption();
    for (size_t i = 4; i < 260; ++i) opt[i] = 'x';  // version text without its terminator
    opt[260] = 0xFF;                                // full screen 0xFFFF: not 1, so off
    opt[261] = 0xFF;
    opt[262] = 99;                                  // music volume
    WriteFileBytes(dir.file("Option.dat"), opt);
    std::vector<uint8_t> opt2(Option2Record::kSize, 0);
    opt2[0] = 0xFF;  // the alternate picture flag 0xFFFF: off
    opt2[1] = 0xFF;
    opt2[5] = 0x77;  // reserved bytes stay as read
    WriteFileBytes(dir.file("Option2.dat"), opt2);
    Loaded l;
    LoadFrom(dir, 0, l);
    EXPECT_TRUE(l.reports.empty());
    EXPECT_EQ(l.settings.netMode.inputDelay, 1u);
    EXPECT_EQ(l.settings.netMode.maxSpectators, 9u);
    // A bad icon falls back to 0 and is not clamped to 44, unlike the spectators, which go from
    // 200 to the limit of 9.
    EXPECT_EQ(l.settings.netMode.icon, 0);
    // All 32 units were filled, so the load must force the last one to zero, leaving 31 characters
    // of text.
    EXPECT_EQ(NetModeRecord::Text(l.settings.netMode.addressText).size(), 31u);
    EXPECT_EQ(NetModeRecord::Text(l.settings.netMode.playerName).size(), 31u);
    EXPECT_EQ(l.settings.option.versionText.back(), 0);
    EXPECT_EQ(l.settings.option.musicVolume, 10);
    EXPECT_EQ(l.settings.option.fullScreen, 0);
    EXPECT_EQ(l.settings.fullScreen(), 0);
    EXPECT_FALSE(l.result.fullScreenRequested);
    EXPECT_EQ(l.settings.option2.altStagePicture, 0);
    // File byte 5 is reserved[3], after the 2-byte flag.
    EXPECT_EQ(l.settings.option2.reserved[3], 0x77);

    net = GoldenNetMode();
    // Above 8 a burst of loss can stall the lockstep for good: 9, 10 and 11 load as 8.
    for (uint8_t stored : {9, 10, 11}) {
        net = GoldenNetMode();
        net[4] = stored;
        WriteFileBytes(dir.file("NetMode.dat"), net);
        Loaded again;
        LoadFrom(dir, 0, again);
        // The cast makes the failure message print a number; a uint8_t would be streamed as a
        // character.
        EXPECT_EQ(again.settings.netMode.inputDelay, 8u) << int(stored);
    }
}

TEST(SettingsFiles, FullScreenSettingAsksForTheSwitch)
{
    TempDir dir;
    std::vector<uint8_t> opt = GoldenOption();
    opt[260] = 1;
    WriteFileBytes(dir.file("Option.dat"), opt);
    Loaded l;
    LoadFrom(dir, 0, l);
    // A stored 1 comes back as a request while the flag itself loads as 0. The flag tells the
    // current state, and the display switch toggles it: had it stayed 1, the toggle would turn it
    // to 0 just as full screen begins.
    EXPECT_TRUE(l.result.fullScreenRequested);
    EXPECT_EQ(l.settings.option.fullScreen, 0);
    EXPECT_EQ(l.settings.fullScreen(), 0);
    l.settings.ToggleFullScreenFlag();  // what the display switch does
    EXPECT_EQ(l.settings.fullScreen(), 1);
    EXPECT_TRUE(l.settings.SaveOption());
    EXPECT_EQ(ReadFileBytes(dir.file("Option.dat"))[260], 1);
    l.settings.ToggleFullScreenFlag();
    EXPECT_EQ(l.settings.fullScreen(), 0);
}

TEST(SettingsFiles, AFailedWriteLeavesTheOldFileWhole)
{
    TempDir dir;
    std::vector<uint8_t> old = GoldenOption();
    WriteFileBytes(dir.file("Option.dat"), old);
    std::filesystem::create_directory(dir.path() / "Option.dat.tmp");  // the temporary cannot be made
    // The failure happens while making the temporary, before Option.dat is touched, which is why
    // the old bytes must still be there.
    EXPECT_EQ(SettingsFiles::WriteAtomically(dir.path() / "Option.dat", std::vector<uint8_t>(284, 9)),
              SettingsFiles::WriteResult::kCannotCreate);
    EXPECT_EQ(ReadFileBytes(dir.file("Option.dat")), old);
    std::filesystem::remove(dir.path() / "Option.dat.tmp");
    EXPECT_EQ(SettingsFiles::WriteAtomically(dir.path() / "Option.dat", std::vector<uint8_t>(284, 9)),
              SettingsFiles::WriteResult::kOk);
    EXPECT_EQ(ReadFileBytes(dir.file("Option.dat")), std::vector<uint8_t>(284, 9));
    // After success the temporary has taken the place of the real file, so its name must be free
    // again.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "Option.dat.tmp"));
}
