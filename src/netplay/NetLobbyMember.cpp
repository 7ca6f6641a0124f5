// A remote player's lobby without drawing.
#include "netplay/NetLobbyMember.h"

#include <algorithm>

#include "net/NetPacketMaker.h"
#include "net/NetSession.h"
#include "net/WinSockUDP.h"
#include "netplay/NetLobbyHost.h"
#include "platform/GameRandom.h"
#include "platform/GameSetting.h"

bool NetLobbyMember::FromHost(const NetPacket& p) const
{
    WinSockUDP* ep = Endpoint();
    return ep && !ep->members.empty() && p.peer == ep->members.front().address;
}

bool NetLobbyMember::HostSilent() const
{
    WinSockUDP* ep = Endpoint();
    return !ep || ep->members.empty() || WinSockUDP::IsSilent(ep->members.front());
}

void NetLobbyMember::OnStart(const NetPacket& p)
{
    uint8_t buf[NetPacketMaker::kBufferSize] = {};
    net::LobbyStart m;
    if (!NetPacketMaker::ReadLobbyStart(p, nullptr, &m)) return;
    // Every start is acknowledged: the host sends it until each player has answered.
    Endpoint()->SendTo(p.peer, buf, NetPacketMaker::MakeKind(buf, PACKET_STYLE_START_ACK));
    if (fadeOut_ != 0) return;
    nextScene_ = kMemberTeamSelect;
    fadeOut_ = 1;
    const uint16_t players = static_cast<uint16_t>(m.players & 0xFF);
    settings_.humanPlayers = players;
    settings_.cpuPlayers = static_cast<uint16_t>(4 - players);
    for (int s = 0; s < kSlots; ++s) settings_.seatOrder[s] = static_cast<uint16_t>(m.seatOrder[s]);
    GameRandom::Seed(m.seed);
    settings_.progress.inputDelay = m.inputDelay;
}

void NetLobbyMember::Receive()
{
    WinSockUDP* ep = Endpoint();
    if (!ep || !ep->sock()) return;
    while (auto p = ep->sock()->PopRecvPacket()) {
        if (!FromHost(*p)) {
            NetPacket::Delete(p);
            continue;
        }
        const uint8_t kind = NetPacketMaker::GetKind(*p);
        // Twice in a row: nothing else of the lobby's from the host between the two. A host whose
        // scene has begun answers a player still in its lobby with the start between the scene's
        // own messages, which do not break the run.
        const bool lobbyKind =
            kind == PACKET_STYLE_DISBAND || kind == PACKET_STYLE_LOBBY_START || kind == PACKET_STYLE_LOBBY_STATE;
        if (lobbyKind && kind != PACKET_STYLE_DISBAND) disbands_ = 0;
        if (lobbyKind && kind != PACKET_STYLE_LOBBY_START) lastStart_.reset();
        if (lobbyKind && kind != PACKET_STYLE_LOBBY_STATE) lastState_.reset();
        switch (kind) {
        case PACKET_STYLE_DISBAND:
            if (++disbands_ < 2) break;
            if (fadeOut_ == 0) {
                nextScene_ = kNetMenu;
                fadeOut_ = 1;
                closeOnExit_ = 1;
                leaveReason_ = kHostClosed;
            }
            break;
        case PACKET_STYLE_LOBBY_START: {
            net::LobbyStart m;
            if (!NetPacketMaker::ReadLobbyStart(*p, nullptr, &m)) break;
            const bool repeated = lastStart_ && *lastStart_ == m;
            lastStart_ = m;
            if (repeated) {
                OnStart(*p);
            } else if (!Spectating()) {
                // Answered all the same: the host counts the answers, not what they answer.
                uint8_t buf[NetPacketMaker::kBufferSize] = {};
                Endpoint()->SendTo(p->peer, buf, NetPacketMaker::MakeKind(buf, PACKET_STYLE_START_ACK));
            }
            break;
        }
        case PACKET_STYLE_LOBBY_STATE: {
            net::LobbyState m;
            if (!NetPacketMaker::ReadLobbyState(*p, nullptr, &m)) break;
            net::LobbyState quiet = m;
            quiet.slotSound = {};
            const bool repeated = lastState_ && *lastState_ == quiet;
            lastState_ = quiet;
            if (!repeated) break;
            cursorRow_ = m.cursorRow;
            editorOpen_ = m.editorOpen;
            editorEvent_ = m.editorEvent;
            editorRow_ = m.editorRow;
            cursorTargetY_ = static_cast<int16_t>(m.cursorTargetY);
            startYes_ = m.startYes;
            settings_.rules = m.rules;
            for (int i = 0; i < kSlots; ++i) {
                Slot& s = slots_[i];
                s.order = m.slotOrder[i];
                if (m.slotPresent[i] && !s.present) {
                    s.anim = 0;
                    s.name = m.slotName[i];
                    s.icon = m.slotIcon[i];
                } else if (!m.slotPresent[i] && s.present) {
                    s.anim = -1;
                }
                if (m.slotPresent[i]) s.name = m.slotName[i];
                s.present = m.slotPresent[i];
                s.ready = m.slotReady[i];
                if (m.slotSound[i] == 1) sounds_.Play(menu::kSeDecide);
                if (m.slotSound[i] == 255) sounds_.Play(menu::kSeCancel);
            }
            // The host's own card shows on the host's screen only while its cursor is on the
            // ready row: the mirror shows it as the host does.
            if (cursorRow_ != NetLobbyHost::kReadyRow) {
                slots_[0].anim = -1;
            } else if (slots_[0].present && slots_[0].anim < 0) {
                slots_[0].anim = 0;
            }
            // The host's question shows once every player present is ready, the host too.
            bool all = slots_[0].present && slots_[0].ready;
            for (const Slot& s : slots_)
                if (s.present && !s.ready) all = false;
            if (!all) questionAnim_ = -1;
            else if (questionAnim_ < 0) questionAnim_ = 0;
            break;
        }
        default: break;
        }
        ep->ReleasePacket(p);
    }
    ep->TickSilence();
}

int NetLobbyMember::Pass(bool due, const LobbyInput& in)
{
    sounds_.Clear();
    int result = RecvAll() ? 0 : -1;
    Receive();
    if (!due) return result;

    if (EscPressed(in) && !slots_[0].ready && fadeOut_ == 0) {
        nextScene_ = kNetMenu;
        fadeOut_ = 1;
        closeOnExit_ = 1;
    }
    ownSound_ = 0;
    const uint16_t edge = Edges(in);
    if (fadeIn_ >= 30 && fadeOut_ == 0) {
        if (edge & menu::kButton1) {
            ownReady_ = 1;
            ownSound_ = 1;
            sounds_.Play(menu::kSeDecide);
        } else if (edge & menu::kButton2) {
            ownReady_ = 0;
            ownSound_ = 255;
            sounds_.Play(menu::kSeCancel);
        }
    }
    Counters();
    if (fadeOut_ >= 255) {
        result = nextScene_;
        if (closeOnExit_) {
            // Kind 9 goes out before the session closes, so that the host frees the seat at once.
            uint8_t buf[NetPacketMaker::kBufferSize] = {};
            Send(buf, NetPacketMaker::MakeKind(buf, PACKET_STYLE_DISBAND), false);
            NetSession::GetInstance()->Send();
        }
        Finish();
        return result;
    }
    Animate();
    if (WinSockUDP* ep = Endpoint()) ep->TickSilence();
    if (HostSilent()) {
        leaveReason_ = kHostSilent;
        return kNetMenu;
    }
    uint8_t buf[NetPacketMaker::kBufferSize] = {};
    if (fadeOut_ == 0) {
        net::MemberStatus m;
        m.ready = ownReady_;
        m.sound = ownSound_;
        Send(buf, NetPacketMaker::MakeMemberStatus(buf, m), false);
    }
    if (closeOnExit_) Send(buf, NetPacketMaker::MakeKind(buf, PACKET_STYLE_DISBAND), false);
    NetSession::GetInstance()->Send();
    return result;
}
