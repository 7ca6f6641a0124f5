// The options screen: volumes and switches, defaults, and the keyboard and joystick key capture.
#include <gtest/gtest.h>

#include <array>

#include "TestSupport.h"
#include "platform/GameSetting.h"
#include "platform/SettingsFiles.h"
#include "scenes/OptionsMenu.h"

namespace {

using Menu = OptionsMenu;

// Drives an options menu one Step at a time and checks what it leaves in the volumes, the four key
// records and the saved files. The menu gets two views of a frame, a word of button bits and a raw
// snapshot of keys and joysticks, and the helpers keep the two in agreement. Navigation goes by
// the bits and key capture by the snapshot, so a test may set one without the other. Values and
// key records are changed in place, so each test reads its results from this struct. A tap ends
// with an empty frame, so the next press counts as new.
struct Options {
    Menu menu;
    OptionValues values;
    KeyConfigRecord seats[4];
    InputSnapshot input;
    // A reference into input, so a key set here is seen by the next Frame; pads has to be copied
    // over by Frame instead.
    std::array<uint8_t, 256>& keys = input.keys;
    std::vector<JoyState> pads;

    Options()
    {
        menu.Enter(0);
        for (int p = 0; p < 4; ++p) seats[p] = KeyConfigRecord::Default(p, 0);
    }
    Menu::Result Frame(uint16_t bits)
    {
        OptionsFrameInput in;
        in.bits = bits;
        input.joyCount = static_cast<int>(pads.size());
        for (size_t i = 0; i < pads.size(); ++i) input.joys[i] = pads[i];
        in.input = &input;
        return menu.Step(in, values, seats);
    }
    void Tap(uint16_t bits)
    {
        Frame(bits);
        Frame(0);
    }
    // A keyboard key held for one frame and released.
    void Key(int code)
    {
        keys[static_cast<size_t>(code)] = 1;
        // Enter and Esc are also buttons 1 and 2, so their bits go along with the raw key; other
        // codes reach the menu through the snapshot alone.
        Frame(code == 28 ? menu::kButton1 : code == 1 ? menu::kButton2 : 0);
        keys[static_cast<size_t>(code)] = 0;
        Frame(0);
    }
    // Column 0 is the back position and columns 1 to 4 are the players, so column 2 edits
    // seats[1].
    void OpenKeysOn(int column)
    {
        while (menu.row() != Menu::kKeysRow) Tap(menu::kDown);
        Tap(menu::kButton1);
        for (int i = 0; i < column; ++i) Tap(menu::kRight);
    }
};

}  // namespace

TEST(OptionsMenu, VolumesStopAtTheirEndsAndOtherRowsWrap)
{
    Options o;
    for (int i = 0; i < 8; ++i) o.Tap(menu::kRight);
    EXPECT_EQ(o.values.effectsVolume, 10);
    // Another press at the limit must not count as a change, so volumeChanged follows the value
    // and not the button.
    o.Frame(menu::kRight);
    EXPECT_FALSE(o.menu.volumeChanged());
    o.Frame(0);
    o.Tap(menu::kDown);
    for (int i = 0; i < 8; ++i) o.Tap(menu::kLeft);
    EXPECT_EQ(o.values.musicVolume, 0);
    o.Frame(menu::kLeft);
    EXPECT_FALSE(o.menu.volumeChanged());
    o.Frame(0);
    o.Tap(menu::kDown);
    o.Frame(menu::kRight);
    EXPECT_TRUE(o.menu.option2Changed());
    EXPECT_EQ(o.values.altStagePicture, 1);
    o.Frame(0);
    o.Tap(menu::kLeft);
    EXPECT_EQ(o.values.altStagePicture, 0);
    o.Tap(menu::kDown);
    o.Tap(menu::kDown);
    o.Tap(menu::kDown);
    EXPECT_EQ(o.menu.row(), 0);
    o.Tap(menu::kUp);
    EXPECT_EQ(o.menu.row(), 4);
}

TEST(OptionsMenu, TheHighlightSettlesOnEachRowsHeight)
{
    // Rows 0-4 (effects, music, stage picture, keys, defaults) and their highlight heights;
    // down from row 4 wraps to row 0 and up from row 0 to row 4.
    struct Move {
        uint16_t key;
        int row;
        int16_t y;
    };
    const Move moves[] = {{menu::kDown, 1, 52}, {menu::kDown, 2, 74}, {menu::kDown, 3, 96}, {menu::kDown, 4, 400},
                          {menu::kDown, 0, 30}, {menu::kUp, 4, 400}, {menu::kUp, 3, 96},   {menu::kUp, 2, 74},
                          {menu::kUp, 1, 52},   {menu::kUp, 0, 30}};
    Options o;
    for (int i = 0; i < 60; ++i) o.Frame(0);
    EXPECT_EQ(o.menu.highlightY(), 30) << "row 0 at the start";
    // Each move starts from the row the last one reached, so the table's order matters. Sixty idle
    // frames let the highlight come to rest before its height is compared.
    for (const Move& m : moves) {
        o.Tap(m.key);
        ASSERT_EQ(o.menu.row(), m.row);
        for (int i = 0; i < 60; ++i) o.Frame(0);
        EXPECT_EQ(o.menu.highlightY(), m.y) << "row " << m.row;
        EXPECT_EQ(Menu::RowY(m.row), m.y) << "row " << m.row;
    }
}

TEST(OptionsMenu, DefaultsGiveJoysticksToTheFirstPlayers)
{
    Options o;
    o.pads.resize(2);
    // Values unlike the defaults, and a stray code 77 in each record, so that a reset which missed
    // one of them would show.
    o.values = {9, 2, 1};
    for (auto& s : o.seats) s.codes[0] = 77;
    o.Tap(menu::kUp);  // row 4
    o.Frame(menu::kButton1);
    // One bit for each player: 0xF raises the text for all four, where cancelling player 1's
    // capture gives 1.
    EXPECT_EQ(o.menu.fullTexts(), 0xFu);
    EXPECT_EQ(o.values.effectsVolume, 5);
    EXPECT_EQ(o.values.musicVolume, 5);
    EXPECT_EQ(o.values.altStagePicture, 0);
    for (int p = 0; p < 2; ++p) {
        EXPECT_EQ(o.seats[p].device, 1);
        EXPECT_EQ(o.seats[p].joystick, p);
        // Codes 100 to 103 are the stick's up, down, left and right; smaller numbers in a joystick
        // record are button indices, so codes[8] is button 4.
        EXPECT_EQ(o.seats[p].codes[0], 100);
        EXPECT_EQ(o.seats[p].codes[8], 4);
    }
    for (int p = 2; p < 4; ++p) {
        EXPECT_EQ(o.seats[p].device, 0);
        EXPECT_EQ(o.seats[p].joystick, 0);
        const uint8_t keys[9] = {200, 208, 203, 205, 44, 45, 46, 47, 48};
        for (int c = 0; c < 9; ++c) EXPECT_EQ(o.seats[p].codes[c], keys[c]);
    }
}

TEST(OptionsMenu, KeyboardCaptureSkipsReservedAndRepeatedKeys)
{
    Options o;
    o.OpenKeysOn(2);
    o.Key(28);  // Enter starts a keyboard capture for player 2
    ASSERT_EQ(o.menu.captureStep(), 1);
    EXPECT_EQ(o.seats[1].device, 0);
    // Starting a capture empties the record to 0xFF. Step n then waits for codes[n - 1], and step
    // 0 means no capture is running.
    for (uint8_t c : o.seats[1].codes) EXPECT_EQ(c, 0xFF);

    // Enter, the function keys and the unnamed keys between F11 and F15 are refused.
    for (int code : {28, 59, 64, 68, 87, 95, 102}) o.Key(code);
    EXPECT_EQ(o.menu.captureStep(), 1);
    o.Key(17);  // W
    o.Key(17);  // the same key again is refused
    EXPECT_EQ(o.menu.captureStep(), 2);
    // Two keys down: the lowest code is taken.
    o.keys[31] = o.keys[30] = 1;
    o.Frame(0);
    o.keys[31] = o.keys[30] = 0;
    o.Frame(0);
    // W and the lower of the two held keys (30) have filled codes[0] and codes[1]; these seven
    // fill the rest, and the ninth code ends the capture.
    for (int code : {32, 57, 44, 45, 46, 47, 48}) o.Key(code);
    EXPECT_EQ(o.menu.captureStep(), 0);
    const uint8_t expected[9] = {17, 30, 32, 57, 44, 45, 46, 47, 48};
    for (int c = 0; c < 9; ++c) EXPECT_EQ(o.seats[1].codes[c], expected[c]) << c;
    EXPECT_EQ(o.seats[0], KeyConfigRecord::Default(0, 0));  // other players untouched
}

TEST(OptionsMenu, EscDuringACaptureRestoresTheRecordExactly)
{
    Options o;
    // Not the default keys, so putting back the defaults instead of the old record would fail the
    // comparison.
    o.seats[0].codes = {16, 17, 18, 19, 20, 21, 22, 23, 24};
    KeyConfigRecord before = o.seats[0];
    o.OpenKeysOn(1);
    o.Key(28);
    o.Key(40);
    ASSERT_EQ(o.menu.captureStep(), 2);
    o.keys[1] = 1;
    // Frame is called directly, not through Key, so the sound and the text flag are read before a
    // release pass runs another Step.
    o.Frame(menu::kButton2);
    EXPECT_EQ(o.menu.captureStep(), 0);
    EXPECT_EQ(o.menu.fullTexts(), 1u);
    EXPECT_EQ(o.seats[0], before);
    EXPECT_EQ(o.menu.sounds().slots(), std::vector<int>{menu::kSeCancel});
    EXPECT_TRUE(o.menu.keyPage());  // still on the page
}

TEST(OptionsMenu, JoystickCaptureTakesEachButtonOnceAndNeedsARelease)
{
    Options o;
    o.pads.resize(2);
    o.OpenKeysOn(3);
    // A button on the second pad starts its capture.
    o.pads[1].rgbButtons[5] = 1;
    o.Frame(0);
    ASSERT_EQ(o.menu.captureStep(), 1);
    EXPECT_EQ(o.seats[2].device, 1);
    // The pad that was pressed decides the joystick number, not the player's column: player 3 gets
    // pad 1.
    EXPECT_EQ(o.seats[2].joystick, 1);
    // Still held from the start: its frame's input word is all ones, so nothing is taken yet.
    o.Frame(0);
    EXPECT_EQ(o.menu.captureStep(), 1);
    o.pads[1].rgbButtons[5] = 0;
    o.Frame(0);
    // Up on the stick: the axis code. Held for many frames it binds once.
    o.pads[1].lY = -32768;
    for (int i = 0; i < 5; ++i) o.Frame(0);
    EXPECT_EQ(o.menu.captureStep(), 2);
    EXPECT_EQ(o.seats[2].codes[0], 100);
    // The stick goes from one direction to the next without a centred frame. Each new direction
    // still counts as a press, so three frames take the step from 2 to 5.
    o.pads[1].lY = JoyState::kAxisMax;
    o.Frame(0);
    o.pads[1].lY = 0;
    o.pads[1].lX = -32768;
    o.Frame(0);
    o.pads[1].lX = JoyState::kAxisMax;
    o.Frame(0);
    o.pads[1].lX = 0;
    EXPECT_EQ(o.menu.captureStep(), 5);
    // Buttons: press 3, release, press 3 again (refused), press 4.
    auto press = [&](int b) {
        o.pads[1].rgbButtons[b] = 1;
        o.Frame(0);
        o.pads[1].rgbButtons[b] = 0;
        o.Frame(0);
    };
    press(3);
    // The repeat leaves codes[5] open, so the step stands at 6 and the four buttons that follow
    // complete the record.
    press(3);
    EXPECT_EQ(o.menu.captureStep(), 6);
    for (int b : {4, 7, 0, 1}) press(b);
    EXPECT_EQ(o.menu.captureStep(), 0);
    const uint8_t expected[9] = {100, 101, 102, 103, 3, 4, 7, 0, 1};
    for (int c = 0; c < 9; ++c) EXPECT_EQ(o.seats[2].codes[c], expected[c]) << c;
    // The cool-down keeps a held button from starting a new capture at once.
    o.pads[0].rgbButtons[2] = 1;
    o.Frame(0);
    EXPECT_EQ(o.menu.captureStep(), 0);
}

TEST(OptionsMenu, AButtonBoundToADirectionEndsTheSearch)
{
    Options o;
    o.pads.resize(1);
    o.OpenKeysOn(1);
    o.pads[0].rgbButtons[0] = 1;
    o.Frame(0);
    o.pads[0].rgbButtons[0] = 0;
    o.Frame(0);
    // Bind button 2 to up, then hold buttons 2 and 6 together for down: nothing is taken.
    o.pads[0].rgbButtons[2] = 1;
    o.Frame(0);
    o.pads[0].rgbButtons[2] = 0;
    o.Frame(0);
    ASSERT_EQ(o.seats[0].codes[0], 2);
    // The search meets button 2 first, which is already up, and stops there instead of going on to
    // the free button 6. The second frame shows that waiting does not change this.
    o.pads[0].rgbButtons[2] = o.pads[0].rgbButtons[6] = 1;
    o.Frame(0);
    o.Frame(0);
    EXPECT_EQ(o.menu.captureStep(), 2);
    EXPECT_EQ(o.seats[0].codes[1], 0xFF);
}

TEST(OptionsMenu, TheBackPositionClosesThePageAndLeavingTakesElevenFrames)
{
    Options o;
    o.OpenKeysOn(0);
    ASSERT_TRUE(o.menu.keyPage());
    o.Tap(menu::kButton2);
    EXPECT_FALSE(o.menu.keyPage());
    EXPECT_EQ(o.menu.leaveCounter(), 0);
    // The first button 2 only closed the key page. This one starts the leaving, and the eleven
    // frames are counted from the next frame on.
    o.Frame(menu::kButton2);
    int frames = 0;
    Menu::Result r = Menu::Result::Stay;
    while (r == Menu::Result::Stay && frames < 100) {
        r = o.Frame(0);
        ++frames;
    }
    EXPECT_EQ(r, Menu::Result::Leave);
    EXPECT_EQ(frames, 11);
}

TEST(OptionsMenu, LeavingWritesTheCapturedKeysAndTheOptionsAndTheySurviveAReload)
{
    TempDir dir;
    GameSetting gs;
    gs.SetFolder(dir.path());
    for (int p = 0; p < 4; ++p) gs.keyConfig[static_cast<size_t>(p)] = KeyConfigRecord::Default(p, 0);
    gs.AssignPads(false);

    Options o;
    for (int p = 0; p < 4; ++p) o.seats[p] = gs.seatKeys[static_cast<size_t>(p)];
    o.values = {gs.option.effectsVolume, gs.option.musicVolume, gs.option2.altStagePicture};
    o.Tap(menu::kLeft);  // effects 4
    o.Tap(menu::kDown);
    o.Tap(menu::kRight);  // music 6
    o.Tap(menu::kDown);
    o.Tap(menu::kRight);  // alternate stage picture
    o.OpenKeysOn(4);
    o.Key(28);
    for (int code : {17, 31, 30, 32, 36, 37, 38, 57, 25}) o.Key(code);
    ASSERT_EQ(o.menu.captureStep(), 0);
    // The menu worked on the test's own copies, so they must go back into gs before SaveSettings,
    // which also carries seatKeys over into keyConfig.
    for (int p = 0; p < 4; ++p) gs.seatKeys[static_cast<size_t>(p)] = o.seats[p];
    gs.option.effectsVolume = o.values.effectsVolume;
    gs.option.musicVolume = o.values.musicVolume;
    gs.option2.altStagePicture = o.values.altStagePicture;

    OptionsMenu::SaveSettings(gs);
    EXPECT_EQ(gs.keyConfig[3], o.seats[3]);

    std::vector<uint8_t> key = ReadFileBytes(dir.file("Key.dat"));
    ASSERT_EQ(key.size(), 56u);
    // Each player takes 14 bytes with the nine codes from offset 4, so player 4 starts at 3 * 14 =
    // 42 and its first code is byte 46.
    const uint8_t player4[14] = {0, 0, 0, 0, 17, 31, 30, 32, 36, 37, 38, 57, 25, 0};
    for (int i = 0; i < 14; ++i) EXPECT_EQ(key[static_cast<size_t>(42 + i)], player4[i]) << i;
    EXPECT_EQ(key[4], 200);  // player 1 keeps the arrows
    std::vector<uint8_t> opt = ReadFileBytes(dir.file("Option.dat"));
    ASSERT_EQ(opt.size(), 284u);
    // The file holds music before effects, the reverse of the screen's rows; the differing values
    // 6 and 4 would expose a swap.
    EXPECT_EQ(opt[262], 6);  // music
    EXPECT_EQ(opt[264], 4);  // effects
    std::vector<uint8_t> opt2 = ReadFileBytes(dir.file("Option2.dat"));
    ASSERT_EQ(opt2.size(), 22u);
    EXPECT_EQ(opt2[0], 1);

    // A fresh object, so the values compared below can only have come from the files.
    GameSetting reloaded;
    reloaded.SetFolder(dir.path());
    SettingsFiles::LoadAll(reloaded, 0);
    EXPECT_EQ(reloaded.keyConfig[3], o.seats[3]);
    EXPECT_EQ(reloaded.option.musicVolume, 6);
    EXPECT_EQ(reloaded.option2.altStagePicture, 1);
}
