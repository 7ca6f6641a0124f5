// The network menu without drawing: hosting, the host address typed or pasted, the port, the input
// delay, the spectator limit, the player card, the login and the settings it writes.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/NetAddress.h"
#include "platform/NetModeRecord.h"
#include "scenes/MenuInput.h"

class GameSetting;

class NetModeMenu {
public:
    enum State { kLoad = 0, kMenu = 1, kAddress = 2, kConnect = 3, kPort = 4, kDelay = 5, kWatchMax = 6,
                 kCard = 7, kIcon = 8, kName = 9 };
    enum Row { kHostRow = 0, kPasteRow, kTypedRow, kCardRow, kPortRow, kDelayRow, kWatchRow, kDefaultsRow };
    static constexpr int kRows = 8;
    // Lines of the message strip; kNoMessage shows no panel.
    enum Message { kNoMessage = -1, kConnectPrompt = 0, kBadPaste, kLoggingIn, kBadAddress, kBadPort,
                   kPortInUse, kPortNotAllowed, kCannotOpen, kHostSilent, kHostClosed, kLoginsClosed };
    // Connect states: ready to log in, logging in, an unusable pasted address.
    static constexpr uint16_t kReady = 0, kLoggingInState = 1, kUnusable = 0xFFFF;
    static constexpr int kNameLimit = 12;
    static constexpr int kTypedDigits = 12, kPortDigits = 5;
    static constexpr int kLastIcon = NetModeRecord::kIconCount - 1;
    // Scene ids the menu leads to.
    static constexpr int kTitle = 2, kHostLobby = 16, kMemberLobby = 17, kJunction = 50;

    static int16_t RowY(int row)
    {
        static constexpr int16_t y[kRows] = {29, 51, 73, 115, 325, 347, 369, 411};
        return y[row];
    }

    // The menu on the settings it edits (their network record and rules); `message` is shown
    // on entry (the reason the lobby sent the player back).
    NetModeMenu(GameSetting& settings, Message message = kNoMessage);

    // Readies the menu after its pictures: the port text from the record; goes to the menu.
    void Load();
    // The receive pass of the connect state, run on every pass before the frame is asked for.
    void Receive();
    // One due frame with the OR of player 1's pad and the menu's own keys: the next scene or 0.
    int Step(uint16_t bits);

    // The clipboard's text (the window's); tests put their own.
    std::function<std::optional<std::u16string>()> readClipboard;

    // Strict parsing of what the player gives: a dotted quad of decimal groups 0..255 (not
    // 0.0.0.0 nor 255.255.255.255), a port 1..65535. Pasted text may carry white space around it.
    static std::optional<uint32_t> ParseAddress(std::u16string_view text);
    static std::optional<uint32_t> ParsePasted(std::u16string_view text);
    static std::optional<uint16_t> ParsePort(std::u16string_view digits);
    // The typed digit groups as an address: nothing when a group passes 255 or all are 0.
    static std::optional<uint32_t> TypedAddress(const std::array<char16_t, kTypedDigits>& digits);

    int state() const { return state_; }
    int row() const { return row_; }
    int cardRow() const { return cardRow_; }
    uint8_t spectator() const { return spectator_; }
    uint16_t connectState() const { return connectState_; }
    uint32_t hostAddress() const { return hostAddress_; }
    const std::array<char16_t, kTypedDigits>& typed() const { return typed_; }
    int typedCursor() const { return typedCursor_; }
    const std::u16string& portText() const { return portText_; }
    int portCursor() const { return portCursor_; }
    int nextScene() const { return nextScene_; }
    int fadeIn() const { return fadeIn_; }
    int fadeOut() const { return fadeOut_; }
    int connectFade() const { return connectFade_; }
    int16_t scroll() const { return scroll_; }
    int16_t cursorY() const { return cursorY_; }
    int16_t cursorTarget() const { return cursorTarget_; }
    int blink() const { return blink_; }
    int messagePop() const { return messagePop_; }
    // The message panel's line, kNoMessage when no panel shows.
    Message shownMessage() const;
    // The text the name texture shows (the prompt while the name is typed).
    const std::u16string& shownName() const { return shownName_; }
    // Set by every frame that changed shownName(); the scene rebuilds the texture and clears it.
    bool nameDirty = true;
    const menu::SoundRequests& sounds() const { return sounds_; }

private:
    void MenuInput(uint16_t edge);
    void AddressInput(uint16_t edge);
    void ConnectInput(uint16_t edge);
    void PortInput(uint16_t edge);
    void CountInput(uint16_t edge, uint32_t& field, uint32_t lo, uint32_t hi);
    void CardInput(uint16_t edge);
    void IconInput(uint16_t edge);
    void NameInput();
    void Host();
    void StartLogin();
    void SendLogin();
    void Tick();
    void Save();
    void SetPortText();
    void SetShownName(const std::u16string& text);
    void ShowMessage(Message m);
    static void Digit(char16_t& c, int delta);

    GameSetting& settings_;
    int state_ = kLoad;
    uint16_t prevBits_ = 144;
    int fadeIn_ = 0;
    int fadeOut_ = 0;
    int connectFade_ = 0;
    int nextScene_ = 0;
    int row_ = 0;
    uint8_t spectator_ = 0;
    uint16_t connectState_ = kReady;
    int loginIdSeen_ = -1;  // the member id of the last login answer
    bool cancelled_ = false;
    uint32_t hostAddress_ = 0;
    std::array<char16_t, kTypedDigits> typed_;
    int typedCursor_ = 0;
    std::u16string portText_;
    int portCursor_ = 0;
    uint32_t savedDelay_ = 0, savedLimit_ = 0;
    uint16_t savedIcon_ = 0;
    int cardRow_ = 0;
    int16_t scroll_ = 0;
    int16_t cursorY_ = 29, cursorTarget_ = 29;
    int blink_ = 0;
    Message message_ = kNoMessage;
    int messagePop_ = 0;
    std::u16string shownName_;
    menu::SoundRequests sounds_;
};
