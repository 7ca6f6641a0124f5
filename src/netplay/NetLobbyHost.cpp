// The host's lobby without drawing.
#include "netplay/NetLobbyHost.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "net/NetPacketMaker.h"
#include "net/NetSession.h"
#include "net/WinSockUDP.h"
#include "platform/ErrorReport.h"
#include "platform/GameRandom.h"
#include "platform/GameSetting.h"

// Runs the host's side of the lobby: the rules are edited here, logins answered, and the state
// sent to members and spectators. Pass is the entry: it drains the received packets, then in a due
// frame recounts the seats, reads the input and sends. Both halves meet in the slots, where
// Receive stores ready and ack and Count derives who is present. Once all present are ready,
// StartGame fixes the seats and the seed, and the start is sent again each due frame until every
// present slot has acknowledged it.
void NetLobbyHost::SetNetworkSwitches(RuleBlock& r)
{
    r.freePick = 1;
    r.allowDuplicates = 0;
    r.memberSelectTimer = 0;
    r.shuffleSeats = 0;
    r.reservedWord = 0;
    r.handicap = 0;
    r.altMember0Params = 0;
    r.bonusRound = {1, 1, 1, 1};
}

void NetLobbyHost::SetNetworkDefaults(RuleBlock& r, uint16_t& humans, uint16_t& cpus)
{
    humans = 1;
    cpus = 3;
    r.eventOrder = {RuleBlock::kRace, RuleBlock::kTinkon, RuleBlock::kMelee, RuleBlock::kNoEvent};
    r.rounds = {2, 2, 4, 0};
    SetNetworkSwitches(r);
    r.timeLimit = {60, 90, 300, 0};
    r.roundVariant[0] = {0, 1, 0, 1, 0, 1, 0, 1, 0};
    r.roundVariant[1] = {1, 0, 1, 0, 1, 0, 1, 0, 1};
    r.roundVariant[2] = {1, 2, 0, 0, 1, 2, 0, 0, 1};
}

void NetLobbyHost::InitMember()
{
    const NetModeRecord& r = settings_.netMode;
    slots_[0].name = NetPacketMaker::MakeName(NetModeRecord::Text(r.playerName), net::kNameUnits);
    // The saved icon is clamped to the last character, so a number out of range is not sent on.
    slots_[0].icon = static_cast<uint8_t>(std::min<uint16_t>(r.icon, net::kCharaCount - 1));
    slots_[0].present = 1;
    // A start left from the last tournament would otherwise stay in the session until the next one
    // is sent.
    NetSession::GetInstance()->lobbyStart.reset();
    WinSockUDP* ep = Endpoint();
    if (!ep) return;
    // Back after a tournament: the members still in the table keep their slots.
    for (const NetMemberEntry& e : ep->members) {
        if (e.memberId < 1 || !IsSlot(e.memberId)) continue;
        Slot& s = slots_[e.memberId];
        s.name = e.name;
        s.icon = e.icon;
        s.anim = 0;
    }
}

int NetLobbyHost::Pass(bool due, const LobbyInput& in)
{
    for (Slot& s : slots_) s.sound = 0;
    sounds_.Clear();
    int result = RecvAll() ? 0 : -1;
    Receive();
    if (!due) return result;

    // EscPressed stands first so that it records the key in every due frame, even when a ready
    // host or a running fade makes the press count for nothing.
    if (EscPressed(in) && hostReady_ == -1 && fadeOut_ == 0) {
        nextScene_ = kNetMenu;
        fadeOut_ = 1;
        loginsOpen_ = 0;
        closeOnExit_ = 1;
    }
    // Counted before the input, which asks allReady_ whether the start question may be answered.
    Count();
    // Read even while input is ignored, so a key held through the fade-in does not fire once
    // fadeIn_ reaches 30.
    const uint16_t edge = Edges(in);
    if (fadeIn_ >= 30 && fadeOut_ == 0) Input(edge);
    Counters();

    if (fadeOut_ >= 255) {
        int acks = 0;
        for (const Slot& s : slots_)
            if (s.present && s.ack) ++acks;
        if (closeOnExit_) {
            Finish();
            return kNetMenu;
        }
        // A start goes on only when every present slot has acknowledged: the host and two members
        // need 3, the host's own being set from the beginning. If one of them falls silent it is
        // dropped, and 2 are enough.
        if (acks == present_) {
            result = nextScene_;
            Finish();
        }
    }
    Animate();
    SendFrame();
    return result;
}

void NetLobbyHost::Count()
{
    // The host counts as one without a table entry; the others are rebuilt from the table each
    // time, so a removed member can't stay present.
    present_ = 1;
    for (int i = 1; i < kSlots; ++i) slots_[i].present = 0;
    if (WinSockUDP* ep = Endpoint()) {
        int looked = 0;
        for (const NetMemberEntry& e : ep->members) {
            if (looked++ >= 3) break;
            if (e.joined && e.memberId >= 1 && IsSlot(e.memberId)) {
                slots_[e.memberId].present = 1;
                ++present_;
            }
        }
    }
    readyCount_ = 0;
    for (const Slot& s : slots_)
        if (s.present && s.ready) ++readyCount_;
    // A host alone that is ready makes 1 of 1, so a game against three computer players can start.
    // The question's animation restarts only on the change to all ready; while that does not hold,
    // the answer is put back to yes.
    if (readyCount_ == present_) {
        if (!allReady_) questionAnim_ = 0;
        allReady_ = 1;
    } else {
        allReady_ = 0;
        questionAnim_ = -1;
        startYes_ = 1;
    }
}

void NetLobbyHost::Input(uint16_t edge)
{
    // The rules are edited in a copy written back at the end; a change made straight to
    // settings_.rules in between would be lost.
    RuleBlock r = settings_.rules;
    // While the host is ready, neither the list nor the editor gets the keys, so the rules stand
    // still until the ready is taken back.
    if (hostReady_ != -1) {
        if (allReady_ && (edge & menu::kLeft)) { startYes_ = 1; sounds_.Play(menu::kSeMove); }
        if (allReady_ && (edge & menu::kRight)) { startYes_ = 0; sounds_.Play(menu::kSeMove); }
        if (allReady_ && (edge & menu::kButton1)) {
            if (startYes_) {
                StartGame();
            } else {
                hostReady_ = -1;
                slots_[0].ready = 0;
                sounds_.Play(menu::kSeCancel);
            }
        } else if (edge & menu::kButton2) {
            hostReady_ = -1;
            slots_[0].ready = 0;
            slots_[0].sound = 255;
            sounds_.Play(menu::kSeCancel);
        }
    } else if (editor_.open()) {
        editor_.Handle(edge, r, sounds_);
    } else {
        ListInput(edge, r);
    }
    editorOpen_ = editor_.open() ? 1 : 0;
    editorEvent_ = static_cast<uint8_t>(editor_.open() ? editor_.column() : 0);
    editorRow_ = static_cast<uint8_t>(editor_.open() ? editor_.row() : 0);
    settings_.rules = r;
}

void NetLobbyHost::ListInput(uint16_t edge, RuleBlock& r)
{
    if (edge & menu::kUp) {
        cursorRow_ = cursorRow_ == 0 ? kRows - 1 : cursorRow_ - 1;
        // Rows 9, 10 and 12 are stepped over: up from 11 lands on 10 and moves to 8, up from 13
        // lands on 12 and moves to 11.
        if (cursorRow_ == 10) cursorRow_ = 8;
        if (cursorRow_ == 12) cursorRow_ = 11;
        cursorTargetY_ = RowY(cursorRow_);
        sounds_.Play(menu::kSeMove);
    }
    if (edge & menu::kDown) {
        cursorRow_ = cursorRow_ == kRows - 1 ? 0 : cursorRow_ + 1;
        if (cursorRow_ == 9) cursorRow_ = 11;
        if (cursorRow_ == 12) cursorRow_ = 13;
        cursorTargetY_ = RowY(cursorRow_);
        sounds_.Play(menu::kSeMove);
    }
    const int delta = (edge & menu::kRight) ? 1 : (edge & menu::kLeft) ? -1 : 0;
    if (delta != 0) {
        bool changed = true;
        switch (cursorRow_) {
        case 2: r.handicap = static_cast<uint16_t>(menu::Wrap(r.handicap, delta, 0, 5)); break;
        case 3: r.freePick = r.freePick ? 0 : 1; break;
        case 4: r.allowDuplicates = r.allowDuplicates ? 0 : 1; break;
        case 5: r.memberSelectTimer = r.memberSelectTimer ? 0 : 1; break;
        case 6: r.altMember0Params = r.altMember0Params ? 0 : 1; break;
        case 7: r.shuffleSeats = r.shuffleSeats ? 0 : 1; break;
        default: changed = false; break;
        }
        if (changed) sounds_.Play(menu::kSeMove);
    }
    if ((edge & menu::kButton1) &&
        (cursorRow_ == kEditRow || cursorRow_ == kDefaultsRow || cursorRow_ == kReadyRow)) {
        sounds_.Play(menu::kSeDecide);
        blink_ = 1;
        slots_[0].sound = 1;
        if (cursorRow_ == kEditRow) {
            editor_.Open();
        } else if (cursorRow_ == kDefaultsRow) {
            SetNetworkDefaults(r, settings_.humanPlayers, settings_.cpuPlayers);
        } else {
            hostReady_ = slots_[0].order;
            slots_[0].ready = 1;
        }
    }
    // On the ready row the host's slot pops in, going on from where its count stands; leaving the
    // row empties it again.
    slots_[0].anim = cursorRow_ == kReadyRow ? std::max(slots_[0].anim, 0) : -1;
}

void NetLobbyHost::StartGame()
{
    fadeOut_ = 1;
    nextScene_ = kHostTeamSelect;
    const int n = std::max(readyCount_, 1);
    settings_.humanPlayers = static_cast<uint16_t>(n);
    settings_.cpuPlayers = static_cast<uint16_t>(4 - n);
    // The seats go to the players present, host first, then by member id (a member that left
    // leaves no hole); shuffled among them when the rules ask for it.
    std::array<uint16_t, kSlots> ids{};
    // With slots 0 and 2 ready, ids becomes 0, 2, 1, 3 and n is 2.
    int k = 0;
    for (int i = 0; i < kSlots; ++i)
        if (slots_[i].present && slots_[i].ready) ids[static_cast<size_t>(k++)] = static_cast<uint16_t>(i);
    for (int i = 0; i < kSlots; ++i)
        if (!(slots_[i].present && slots_[i].ready)) ids[static_cast<size_t>(k++)] = static_cast<uint16_t>(i);
    settings_.ShuffleOrder(settings_.rules.shuffleSeats != 0, n);
    // A copy, since the loop writes over seatOrder while it reads the shuffled places. Places 1, 0
    // for those two players give seats 2, 0, and the rest stay 1, 3.
    std::array<uint16_t, kSlots> seats = settings_.seatOrder;
    for (int s = 0; s < kSlots; ++s) settings_.seatOrder[s] = ids[s < n ? seats[s] : s];
    // Seeded after the shuffle with the number SendFrame sends out, so earlier draws leave no
    // trace in the generator.
    GameRandom::Seed(settings_.progress.prevSeed);
    sounds_.Play(menu::kSeDecide);
}

void NetLobbyHost::SendFrame()
{
    uint8_t buf[NetPacketMaker::kBufferSize] = {};
    int n = 0;
    if (fadeOut_ == 0) {
        n = NetPacketMaker::MakeLobbyState(buf, Mirror());
    } else if (closeOnExit_) {
        n = NetPacketMaker::MakeKind(buf, PACKET_STYLE_DISBAND);
    } else {
        // Sent again in every due frame of the fade and of the wait after it, so a lost copy is
        // made good by the next one.
        net::LobbyStart m;
        m.inputDelay = settings_.progress.inputDelay;
        m.seed = settings_.progress.prevSeed;
        m.players = settings_.humanPlayers;
        for (int s = 0; s < kSlots; ++s) m.seatOrder[s] = settings_.seatOrder[s];
        n = NetPacketMaker::MakeLobbyStart(buf, m);
        NetSession::GetInstance()->lobbyStart = m;
    }
    Send(buf, n, true);
    NetSession::GetInstance()->Send();
}

// Answers the packet's sender directly, whether or not it has a table entry: a refused login may
// have none.
void NetLobbyHost::Reply(const NetPacket& to, const uint8_t* payload, int n)
{
    if (WinSockUDP* ep = Endpoint()) ep->SendTo(to.peer, payload, n);
}

void NetLobbyHost::Receive()
{
    WinSockUDP* ep = Endpoint();
    if (!ep || !ep->sock()) return;
    uint8_t buf[NetPacketMaker::kBufferSize] = {};
    // The cases leave by break, not by return, so that each packet reaches ReleasePacket below.
    while (auto p = ep->sock()->PopRecvPacket()) {
        NetMemberEntry* member = ep->FindMember(p->peer);
        // Only a joined member with a slot of 1 to 3 may set ready or ack; the same test keeps the
        // index into slots_ and leaving_ in range.
        const bool known = member && member->joined && member->memberId >= 1 && IsSlot(member->memberId);
        const bool watcher = ep->FindSpectator(p->peer) != nullptr;
        const uint8_t kind = NetPacketMaker::GetKind(*p);
        if (known && kind == PACKET_STYLE_MEMBER_STATUS) leaving_[member->memberId] = 0;
        switch (kind) {
        case PACKET_STYLE_WATCH_SYNC: {
            net::WatchSync w;
            if (watcher && NetPacketMaker::ReadWatchSync(*p, nullptr, &w) && w.sceneId != 16)
                Reply(*p, buf, NetPacketMaker::MakeKind(buf, PACKET_STYLE_SCENE_MISMATCH));
            break;
        }
        case PACKET_STYLE_LOGIN: OnLogin(*p, false); break;
        case PACKET_STYLE_LOGIN_WATCH: OnLogin(*p, true); break;
        case PACKET_STYLE_DISBAND:
            // A member in the lobby sends its status every frame; one that leaves stops it and
            // says so on every frame of its fade instead. Anyone can send a closing from its
            // address, so it is taken on the second since the member's last status. Once the
            // start is out the seats are given: a member that has gone falls silent in the scene.
            if (fadeOut_ != 0 && !closeOnExit_) break;
            if (known && ++leaving_[member->memberId] < kLeaveCopies) break;
            if (member) DropMember(member->memberId, false);
            break;
        case PACKET_STYLE_START_ACK:
            if (known) slots_[member->memberId].ack = 1;
            break;
        case PACKET_STYLE_MEMBER_STATUS: {
            net::MemberStatus m;
            if (known && NetPacketMaker::ReadMemberStatus(*p, nullptr, &m)) {
                Slot& s = slots_[member->memberId];
                s.ready = m.ready;
                s.sound = m.sound;
                if (m.sound == 1) sounds_.Play(menu::kSeDecide);
                if (m.sound == 255) sounds_.Play(menu::kSeCancel);
            }
            break;
        }
        case PACKET_STYLE_SETUP_REQUEST:
            if (watcher) {
                net::Setup s;
                s.rules = settings_.rules;
                s.sceneId = 16;
                s.seed = settings_.progress.prevSeed;
                for (int i = 0; i < kSlots; ++i) s.names[i] = slots_[i].present ? slots_[i].name : net::Name{};
                s.inputDelay = settings_.progress.inputDelay;
                s.players = static_cast<uint8_t>(settings_.humanPlayers);
                for (int i = 0; i < kSlots; ++i) s.seatOrder[i] = settings_.seatOrder[i];
                s.eventIndex = settings_.progress.eventIndex;
                s.round = settings_.progress.round;
                s.multiplier = 1.0f;
                s.teamTotal = settings_.progress.teamTotal;
                Reply(*p, buf, NetPacketMaker::MakeSetup(buf, s));
            }
            break;
        default: break;
        }
        ep->ReleasePacket(p);
    }
    CheckTimeOut();
}

void NetLobbyHost::OnLogin(const NetPacket& p, bool spectator)
{
    WinSockUDP* ep = Endpoint();
    uint8_t buf[NetPacketMaker::kBufferSize] = {};
    // Once logins are closed a player is told so, while a spectator gets no answer.
    if (!loginsOpen_) {
        if (!spectator) Reply(p, buf, NetPacketMaker::MakeKind(buf, PACKET_STYLE_LOGIN_CLOSED));
        return;
    }
    const int r = spectator ? ep->AddSpectator(p) : ep->AddMember(p);
    if (r < 0) return;
    NetMemberEntry* e = spectator ? ep->FindSpectator(p.peer) : ep->FindMember(p.peer);
    if (!e) {
        ErrorReport::Show(u"メンバーログインエラー　PACKET_STYLE_LOGIN(0)");
        return;
    }
    // Only a result of 0 sets the slot up afresh; a higher one just gets the reply, so a member's
    // ready is not reset.
    if (r == 0) {
        e->joined = 1;
        if (!spectator && e->memberId >= 1 && IsSlot(e->memberId)) {
            Slot& s = slots_[e->memberId];
            s.anim = 0;
            s.name = e->name;
            s.icon = e->icon;
            s.ready = 0;
            s.ack = 0;
        }
    }
    const uint16_t id = spectator ? 0 : static_cast<uint16_t>(e->memberId);
    Reply(p, buf, NetPacketMaker::MakeLoginOk(buf, id));
}

void NetLobbyHost::DropMember(uint32_t id, bool keepName)
{
    if (WinSockUDP* ep = Endpoint()) {
        std::optional<NetAddress> at;
        for (const NetMemberEntry& e : ep->members)
            if (e.memberId == id) at = e.address;
        if (at) ep->RemoveMember(*at);
    }
    if (id >= 1) LeaveSlot(static_cast<int>(id), keepName);
    // The next member given this slot must start its count of closings from zero.
    if (IsSlot(id)) leaving_[id] = 0;
    Count();
}

void NetLobbyHost::CheckTimeOut()
{
    WinSockUDP* ep = Endpoint();
    if (!ep) return;
    // Silent spectators leave the table by themselves; silent members leave their seats here.
    ep->TickSilence();
    // The ids are gathered first because DropMember takes entries out of the table this loop
    // walks. The name is kept, so Finish still hands it to the session, though Mirror shows the
    // slot blank.
    std::vector<uint32_t> silent;
    for (const NetMemberEntry& e : ep->members)
        if (WinSockUDP::IsSilent(e)) silent.push_back(e.memberId);
    for (uint32_t id : silent) DropMember(id, true);
}
