// The network menu without drawing.
#include "netplay/NetModeMenu.h"

#include <cerrno>
#include <memory>

#include "net/NetPacketMaker.h"
#include "net/NetSession.h"
#include "net/WinSockUDP.h"
#include "netplay/NetLobbyHost.h"
#include "platform/Clipboard.h"
#include "platform/ErrorReport.h"
#include "platform/GameSetting.h"
#include "platform/InputDelay.h"
#include "platform/TextInputData.h"

namespace {

// Turns each frame's button bits into changes of menu state, settings and network session, and
// reports the next scene once a fade has run out. Step finds the newly pressed buttons, hands them
// to the handler of the current state, then advances the animations and fades. Receive runs beside
// it and acts only while connecting: an accepted login answer starts the connect fade, which Step
// then carries to its end. Settings are edited in place, so handlers that change a value directly
// keep a saved copy for button 2 to put back. Load has to run first, as Step does nothing before
// it.
constexpr int kFadeStep = 25;

// 0x3000 is the full-width space of Japanese text, which can come along with a copied address.
bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == 0x3000; }

}  // namespace

NetModeMenu::NetModeMenu(GameSetting& settings, Message message) : settings_(settings), message_(message)
{
    typed_.fill(u'0');
    readClipboard = [] { return Clipboard::GetText(); };
    NetLobbyHost::SetNetworkSwitches(settings_.rules);
}

void NetModeMenu::Load()
{
    SetPortText();
    SetShownName(NetModeRecord::Text(settings_.netMode.playerName));
    state_ = kMenu;
}

std::optional<uint32_t> NetModeMenu::ParseAddress(std::u16string_view text)
{
    // Only the ip of the result is used, so the port given here is a filler; StartLogin pairs the
    // address with the port from the settings.
    auto a = NetAddress::Parse(text, 0);
    // 0.0.0.0 and the broadcast address name no host.
    if (!a || a->ip == 0 || a->ip == 0xFFFFFFFFu) return std::nullopt;
    return a->ip;
}

std::optional<uint32_t> NetModeMenu::ParsePasted(std::u16string_view text)
{
    size_t b = 0, e = text.size();
    while (b < e && IsSpace(text[b])) ++b;
    while (e > b && IsSpace(text[e - 1])) --e;
    return ParseAddress(text.substr(b, e - b));
}

std::optional<uint16_t> NetModeMenu::ParsePort(std::u16string_view digits)
{
    // The length limit also keeps v at 99999 or less, so the sum below cannot overflow. Leading
    // zeros are accepted because the port editor works on padded text: "08080" gives 8080, while
    // "70000" and "00000" fail the range check.
    if (digits.empty() || digits.size() > static_cast<size_t>(kPortDigits)) return std::nullopt;
    uint32_t v = 0;
    for (char16_t c : digits) {
        if (c < u'0' || c > u'9') return std::nullopt;
        v = v * 10 + static_cast<uint32_t>(c - u'0');
    }
    if (v < 1 || v > 65535) return std::nullopt;
    return static_cast<uint16_t>(v);
}

std::optional<uint32_t> NetModeMenu::TypedAddress(const std::array<char16_t, kTypedDigits>& digits)
{
    std::u16string text;
    for (int g = 0; g < 4; ++g) {
        uint32_t v = 0;
        for (int i = 0; i < 3; ++i) {
            char16_t c = digits[static_cast<size_t>(3 * g + i)];
            if (c < u'0' || c > u'9') return std::nullopt;
            v = v * 10 + static_cast<uint32_t>(c - u'0');
        }
        if (g > 0) text.push_back(u'.');
        for (char ch : std::to_string(v)) text.push_back(static_cast<char16_t>(ch));
    }
    return ParseAddress(text);
}

void NetModeMenu::Receive()
{
    // Outside the connect state nothing is read from the socket here.
    if (state_ != kConnect) return;
    NetSession* s = NetSession::GetInstance();
    WinSockUDP* ep = s->endpoint();
    if (!ep || !ep->sock()) return;
    if (s->RecvAll() == -1) ErrorReport::Show(u"受信エラー NetModeClass::Connect");
    while (auto p = ep->sock()->PopRecvPacket()) {
        const uint8_t kind = NetPacketMaker::GetKind(*p);
        // Worked out anew for each packet: once an answer has set connectFade_, later packets of
        // the same pass no longer count, so the id and the next scene are settled once.
        const bool waiting = connectState_ == kLoggingInState && !cancelled_ && connectFade_ == 0;
        // The answer must come from the address of the first member, the host that StartLogin
        // added.
        if (kind == PACKET_STYLE_LOGIN_OK && waiting && !ep->members.empty() && p->peer == ep->members.front().address) {
            uint16_t id = 0;
            // A member is given a seat 1..3, a spectator 0; any other answer is not ours.
            // The host answers every login again: an id is taken once two answers in a row give
            // it (anyone can send from the host's address).
            const bool read = NetPacketMaker::ReadLoginOk(*p, nullptr, &id);
            const bool repeated = read && static_cast<int>(id) == loginIdSeen_;
            // An answer that cannot be read sets -1, which no id equals, and so breaks the run.
            // Ids 2, 3, 3 are accepted at the third answer with id 3; 3, unreadable, 3 is not
            // accepted yet.
            loginIdSeen_ = read ? static_cast<int>(id) : -1;
            if (repeated && (spectator_ ? id == 0 : (id >= 1 && id <= 3))) {
                ep->members.front().joined = 1;
                s->memberId = id;
                nextScene_ = spectator_ ? kJunction : kMemberLobby;
                connectFade_ = 1;
            }
        } else if (kind == PACKET_STYLE_LOGIN_CLOSED && waiting) {
            // Only the message changes. connectState_ stays at logging in, so logins keep going
            // out and a later acceptance still counts.
            ShowMessage(kLoginsClosed);
        }
        // Reached by every popped packet, used or ignored, so each one is given back to the
        // endpoint.
        ep->ReleasePacket(p);
    }
}

int NetModeMenu::Step(uint16_t bits)
{
    // Requests last for one frame; the caller has to read sounds() before the next Step.
    sounds_.Clear();
    // Bits that are down now and were not in the last frame. With 0110 now and 0010 before, only
    // 0100 remains, so a held button acts once.
    const uint16_t edge = static_cast<uint16_t>(bits & ~prevBits_);
    switch (state_) {
    case kMenu: MenuInput(edge); break;
    case kAddress: AddressInput(edge); break;
    case kConnect: ConnectInput(edge); break;
    case kPort: PortInput(edge); break;
    case kDelay: CountInput(edge, settings_.netMode.inputDelay, InputDelay::kMin, InputDelay::kMax); break;
    case kWatchMax: CountInput(edge, settings_.netMode.maxSpectators, 0, NetModeRecord::kMaxSpectators); break;
    case kCard: CardInput(edge); break;
    case kIcon: IconInput(edge); break;
    case kName: NameInput(); break;
    // Before Load this returns without touching prevBits_ or the counters, so the fade-in starts
    // with the first menu frame.
    default: return 0;
    }
    prevBits_ = bits;
    Tick();
    int result = 0;
    // The value is tested before it is raised. A fade set to 1 is seen as 1, 26, 51 and so on up
    // to 251, then 276, so the scene id comes back on the twelfth Step. The counter is not reset,
    // so further calls keep returning it.
    if (fadeOut_ >= 255) result = nextScene_;
    if (fadeOut_ != 0) fadeOut_ += kFadeStep;
    if (connectFade_ >= 255 && result == 0) result = nextScene_;
    if (connectFade_ != 0) connectFade_ += kFadeStep;
    // state_ is read again after the handler, so a frame that leaves the connect state no longer
    // sends.
    if (state_ == kConnect) NetSession::GetInstance()->Send();
    return result;
}

void NetModeMenu::MenuInput(uint16_t edge)
{
    // Input is ignored for the first 30 frames and during a fade-out. prevBits_ is still updated
    // meanwhile, so a button held through that time does not fire when input opens.
    if (fadeIn_ < 30 || fadeOut_ != 0) return;
    NetModeRecord& r = settings_.netMode;
    int move = (edge & menu::kUp) ? -1 : (edge & menu::kDown) ? 1 : 0;
    // There is no return after a move: a direction and button 1 in one frame decide on the new
    // row.
    if (move != 0) {
        row_ = menu::Wrap(row_, move, 0, kRows - 1);
        sounds_.Play(menu::kSeMove);
        // The spectator choice belongs to the row it was made on and is dropped by a move.
        spectator_ = 0;
        cursorTarget_ = RowY(row_);
        ShowMessage(kNoMessage);
    }
    if (edge & menu::kButton1) {
        sounds_.Play(menu::kSeDecide);
        blink_ = 1;
        // Cleared before the row acts, so a message that Host sets stays, and the same error pops
        // up afresh on another try.
        ShowMessage(kNoMessage);
        switch (row_) {
        case kHostRow: Host(); break;
        case kPasteRow: {
            std::optional<std::u16string> text = readClipboard ? readClipboard() : std::nullopt;
            std::optional<uint32_t> a;
            // At most 64 units of the clipboard are looked at. The view points into text, which
            // must outlive the call.
            if (text) a = ParsePasted(std::u16string_view(*text).substr(0, 64));
            // An unusable paste also enters the connect state, where kUnusable shows the error and
            // keeps button 1 from logging in. hostAddress_ then keeps its old value.
            connectState_ = a ? kReady : kUnusable;
            if (a) hostAddress_ = *a;
            cancelled_ = false;
            // Reset by hand because the connect prompt comes from shownMessage() and not from
            // message_, so ShowMessage would not restart the pop.
            messagePop_ = 0;
            state_ = kConnect;
            break;
        }
        case kTypedRow: typedCursor_ = 0; state_ = kAddress; break;
        case kCardRow: cardRow_ = 0; state_ = kCard; break;
        case kPortRow:
            portCursor_ = 0;
            // Pads on the left to five digits, so 7500 is edited as "07500". The min keeps the
            // unsigned subtraction from wrapping if the text is longer, and the resize then cuts
            // it.
            portText_ = std::u16string(static_cast<size_t>(kPortDigits) - std::min<size_t>(portText_.size(), kPortDigits), u'0') + portText_;
            portText_.resize(kPortDigits, u'0');
            state_ = kPort;
            break;
        // The handler changes the setting directly; this copy is what button 2 restores.
        case kDelayRow: savedDelay_ = r.inputDelay; state_ = kDelay; break;
        case kWatchRow: savedLimit_ = r.maxSpectators; state_ = kWatchMax; break;
        case kDefaultsRow: {
            NetModeRecord d = NetModeRecord::Defaults();
            // These two fields survive a reset to defaults; the rest of the record is replaced.
            d.reserved = r.reserved;
            d.joinAsSpectator = r.joinAsSpectator;
            r = d;
            // The shown port and name are separate copies of the record's values and have to be
            // made again after it is replaced.
            SetPortText();
            SetShownName(NetModeRecord::Text(r.playerName));
            break;
        }
        default: break;
        }
        return;
    }
    if (edge & menu::kButton2) {
        sounds_.Play(menu::kSeCancel);
        nextScene_ = kTitle;
        fadeOut_ = 1;
        return;
    }
    if ((edge & menu::kButton4) && (row_ == kPasteRow || row_ == kTypedRow)) {
        spectator_ = spectator_ ? 0 : 1;
        sounds_.Play(menu::kSeDecide);
        r.joinAsSpectator = spectator_;
    }
}

void NetModeMenu::Host()
{
    const NetModeRecord& r = settings_.netMode;
    if (r.port == 0) {
        ShowMessage(kBadPort);
        return;
    }
    NetSession* s = NetSession::GetInstance();
    // The old session is closed before a new endpoint is attached, and the port is set before
    // Start, which opens the socket.
    s->Close();
    s->Attach(std::make_unique<WinSockUDPHost>());
    s->endpoint()->port = r.port;
    // Cleared so that an old error is not taken for the cause of this failure.
    errno = 0;
    if (s->Start() != 0) {
        // The port cannot be had: no lobby without a socket; the reason stays on the screen.
        const int e = errno;
        s->Close();
        ShowMessage(e == EADDRINUSE ? kPortInUse : (e == EACCES || e == EPERM) ? kPortNotAllowed : kCannotOpen);
        return;
    }
    s->endpoint()->maxSpectators = static_cast<int32_t>(r.maxSpectators);
    nextScene_ = kHostLobby;
    fadeOut_ = 1;
}

void NetModeMenu::Digit(char16_t& c, int delta)
{
    // Anything that is not a digit counts as 0. The step stays within 0..9 and carries nothing to
    // the neighbouring digit.
    int d = (c >= u'0' && c <= u'9') ? c - u'0' : 0;
    c = static_cast<char16_t>(u'0' + menu::Wrap(d, delta, 0, 9));
}

void NetModeMenu::AddressInput(uint16_t edge)
{
    // The cursor moves first, so left or right together with up or down changes the digit at the
    // new place.
    if (edge & menu::kLeft) { typedCursor_ = menu::Wrap(typedCursor_, -1, 0, kTypedDigits - 1); sounds_.Play(menu::kSeMove); }
    if (edge & menu::kRight) { typedCursor_ = menu::Wrap(typedCursor_, 1, 0, kTypedDigits - 1); sounds_.Play(menu::kSeMove); }
    if (edge & menu::kUp) Digit(typed_[static_cast<size_t>(typedCursor_)], 1);
    if (edge & menu::kDown) Digit(typed_[static_cast<size_t>(typedCursor_)], -1);
    if (edge & menu::kButton1) {
        if (std::optional<uint32_t> a = TypedAddress(typed_)) {
            hostAddress_ = *a;
            // Confirming does not log in yet: the connect state waits for a second button 1.
            // typed_ is kept, so the address is still there on the next visit.
            connectState_ = kReady;
            cancelled_ = false;
            messagePop_ = 0;
            ShowMessage(kNoMessage);
            state_ = kConnect;
            sounds_.Play(menu::kSeDecide);
        } else {
            ShowMessage(kBadAddress);
            sounds_.Play(menu::kSeCancel);
        }
        return;
    }
    if (edge & menu::kButton2) {
        ShowMessage(kNoMessage);
        state_ = kMenu;
        sounds_.Play(menu::kSeCancel);
    }
}

void NetModeMenu::ConnectInput(uint16_t edge)
{
    // During connectFade_ both buttons are dead, as the login is already accepted.
    if ((edge & menu::kButton1) && connectState_ == kReady && connectFade_ == 0) StartLogin();
    if ((edge & menu::kButton2) && connectFade_ == 0) {
        cancelled_ = true;
        ShowMessage(kNoMessage);
        state_ = kMenu;
        sounds_.Play(menu::kSeCancel);
        return;
    }
    // Runs in the frame of StartLogin and in each one after it. The repeats make up for lost
    // datagrams and bring the second answer that Receive needs. If StartLogin failed, the state is
    // still kReady and button 1 can try again.
    if (connectState_ == kLoggingInState && !cancelled_) SendLogin();
}

void NetModeMenu::StartLogin()
{
    const NetModeRecord& r = settings_.netMode;
    if (r.port == 0) {
        ShowMessage(kBadPort);
        sounds_.Play(menu::kSeCancel);
        return;
    }
    NetSession* s = NetSession::GetInstance();
    s->Close();
    s->Attach(std::make_unique<WinSockUDP>());
    // One port setting serves both ends: the local socket here and the host's address below.
    s->endpoint()->port = r.port;
    if (s->Start() != 0) {
        s->Close();
        ShowMessage(kCannotOpen);
        sounds_.Play(menu::kSeCancel);
        return;
    }
    const net::Name name = NetPacketMaker::MakeName(NetModeRecord::Text(r.playerName), net::kLoginNameUnits);
    s->endpoint()->AddHost(NetAddress{hostAddress_, r.port}, name, static_cast<uint8_t>(r.icon));
    connectState_ = kLoggingInState;
    cancelled_ = false;
    ShowMessage(kNoMessage);
    sounds_.Play(menu::kSeDecide);
}

void NetModeMenu::SendLogin()
{
    WinSockUDP* ep = NetSession::GetInstance()->endpoint();
    if (!ep) return;
    const NetModeRecord& r = settings_.netMode;
    uint8_t buf[NetPacketMaker::kBufferSize] = {};
    // Name and icon are read from the record for every packet; spectator_ changes only the
    // packet's kind.
    const net::Name name = NetPacketMaker::MakeName(NetModeRecord::Text(r.playerName), net::kLoginNameUnits);
    int n = NetPacketMaker::MakeLogin(buf, name, static_cast<uint8_t>(r.icon),
                                      spectator_ ? PACKET_STYLE_LOGIN_WATCH : PACKET_STYLE_LOGIN, net::kProtocolVersion);
    ep->SendToMembers(buf, n);
}

void NetModeMenu::PortInput(uint16_t edge)
{
    // Keeps the cursor, which runs over 0..4, inside the text.
    if (portText_.size() != static_cast<size_t>(kPortDigits)) portText_.resize(kPortDigits, u'0');
    if (edge & menu::kLeft) { portCursor_ = menu::Wrap(portCursor_, -1, 0, kPortDigits - 1); sounds_.Play(menu::kSeMove); }
    if (edge & menu::kRight) { portCursor_ = menu::Wrap(portCursor_, 1, 0, kPortDigits - 1); sounds_.Play(menu::kSeMove); }
    if (edge & menu::kUp) Digit(portText_[static_cast<size_t>(portCursor_)], 1);
    if (edge & menu::kDown) Digit(portText_[static_cast<size_t>(portCursor_)], -1);
    if (edge & menu::kButton1) {
        if (std::optional<uint16_t> p = ParsePort(portText_)) {
            settings_.netMode.port = *p;
            // Writes the number back without padding: "07500" is shown as "7500".
            SetPortText();
            ShowMessage(kNoMessage);
            state_ = kMenu;
            sounds_.Play(menu::kSeDecide);
            Save();
        } else {
            ShowMessage(kBadPort);
            sounds_.Play(menu::kSeCancel);
        }
        return;
    }
    if (edge & menu::kButton2) {
        // Edits were made only in portText_, so building it again from the record undoes them.
        SetPortText();
        ShowMessage(kNoMessage);
        state_ = kMenu;
        sounds_.Play(menu::kSeCancel);
    }
}

void NetModeMenu::CountInput(uint16_t edge, uint32_t& field, uint32_t lo, uint32_t hi)
{
    int delta = (edge & menu::kUp) ? 1 : (edge & menu::kDown) ? -1 : 0;
    if (delta != 0) {
        // A value from outside the range (a damaged file) starts from the nearest end.
        int v = static_cast<int>(std::clamp(field, lo, hi));
        field = static_cast<uint32_t>(menu::Wrap(v, delta, static_cast<int>(lo), static_cast<int>(hi)));
        sounds_.Play(menu::kSeMove);
    }
    if (edge & menu::kButton1) {
        state_ = kMenu;
        sounds_.Play(menu::kSeDecide);
        Save();
    } else if (edge & menu::kButton2) {
        // state_ tells which of the two settings is being edited, so it has to be read before it
        // changes.
        field = state_ == kDelay ? savedDelay_ : savedLimit_;
        state_ = kMenu;
        sounds_.Play(menu::kSeCancel);
    }
}

void NetModeMenu::CardInput(uint16_t edge)
{
    if (edge & (menu::kUp | menu::kDown)) {
        // Two rows, so up and down both mean the other one; pressed together they still switch
        // once.
        cardRow_ ^= 1;
        sounds_.Play(menu::kSeMove);
    }
    if (edge & menu::kButton1) {
        sounds_.Play(menu::kSeDecide);
        if (cardRow_ == 0) {
            savedIcon_ = settings_.netMode.icon;
            state_ = kIcon;
        } else {
            TextInputData* t = TextInputData::GetInstance();
            t->Clear();
            t->SetMaxLength(kNameLimit);
            t->Open();
            SetShownName(u"キーボードで入力");
            state_ = kName;
        }
        return;
    }
    if (edge & menu::kButton2) {
        state_ = kMenu;
        sounds_.Play(menu::kSeCancel);
    }
}

void NetModeMenu::IconInput(uint16_t edge)
{
    uint16_t& icon = settings_.netMode.icon;
    int delta = (edge & menu::kRight) ? 1 : (edge & menu::kLeft) ? -1 : 0;
    if (delta != 0) {
        // The min brings an icon beyond the last one to kLastIcon before the step.
        icon = static_cast<uint16_t>(menu::Wrap(std::min<int>(icon, kLastIcon), delta, 0, kLastIcon));
        sounds_.Play(menu::kSeMove);
    }
    if (edge & menu::kButton1) {
        state_ = kCard;
        sounds_.Play(menu::kSeDecide);
        Save();
    } else if (edge & menu::kButton2) {
        icon = savedIcon_;
        state_ = kCard;
        sounds_.Play(menu::kSeCancel);
    }
}

void NetModeMenu::NameInput()
{
    // Typing is read from TextInputData and not from the button bits. Step still records those
    // bits, so an Enter held since the last typing frame is not a new button 1 on the card.
    TextInputData* t = TextInputData::GetInstance();
    NetModeRecord& r = settings_.netMode;
    if (t->enter()) {
        // The text is copied out before Clear empties the input.
        std::u16string text = t->GetText();
        t->Clear();
        NetModeRecord::SetText(r.playerName, std::u16string_view(text).substr(0, NetModeRecord::kTextUnits));
        // Read back from the record, so the name shown is the one stored, after any cut to
        // kTextUnits.
        SetShownName(NetModeRecord::Text(r.playerName));
        sounds_.Play(menu::kSeDecide);
        state_ = kCard;
        Save();
        return;
    }
    if (t->esc()) {
        t->Clear();
        SetShownName(NetModeRecord::Text(r.playerName));
        sounds_.Play(menu::kSeCancel);
        state_ = kCard;
        return;
    }
    if (t->changed()) SetShownName(t->GetText());
}

void NetModeMenu::Tick()
{
    if (fadeIn_ < 60) ++fadeIn_;
    scroll_ = static_cast<int16_t>((scroll_ + 1) % 852);
    cursorY_ = menu::EaseToward(cursorY_, cursorTarget_, 4, 4);
    if (blink_ != 0) {
        // Starts at 1 and passes 248 after 19 ticks; the twentieth gives 261 and ends the blink at
        // 0.
        blink_ += 13;
        if (blink_ > 255) blink_ = 0;
    }
    if (messagePop_ < 10) ++messagePop_;
}

void NetModeMenu::Save() { settings_.SaveNetMode(); }

void NetModeMenu::SetPortText()
{
    portText_.clear();
    for (char c : std::to_string(settings_.netMode.port)) portText_.push_back(static_cast<char16_t>(c));
}

void NetModeMenu::SetShownName(const std::u16string& text)
{
    shownName_ = text;
    // Set even if the text is unchanged, so each call asks for a new texture.
    nameDirty = true;
}

void NetModeMenu::ShowMessage(Message m)
{
    // Repeating the message already shown does not restart its pop.
    if (m != message_) messagePop_ = 0;
    message_ = m;
}

NetModeMenu::Message NetModeMenu::shownMessage() const
{
    // A message set by an action wins over the line the connect state implies, so kLoginsClosed
    // covers kLoggingIn while logins go on.
    if (message_ != kNoMessage) return message_;
    if (state_ != kConnect) return kNoMessage;
    if (connectState_ == kUnusable) return kBadPaste;
    return connectState_ == kLoggingInState ? kLoggingIn : kConnectPrompt;
}
