// What the three roles of the lobby share without drawing.
#include "netplay/NetLobbyFlow.h"

#include <algorithm>

#include "frame/GameClock.h"
#include "net/NetSession.h"
#include "net/WinSockUDP.h"
#include "platform/GameSetting.h"

// Holds the lobby state the roles share and the steps their passes are built from: key edges,
// counters, sending and emptying a slot. Load resets the tournament progress and lets the role
// fill its slots through InitMember, which is virtual and so can't be called from this
// constructor. A fade-out started by a role grows in Animate, and Finish hands the names to the
// session once the role finds the fade complete.
NetLobbyFlow::NetLobbyFlow(GameSetting& settings) : settings_(settings)
{
    for (int s = 0; s < kSlots; ++s) slots_[s].order = static_cast<uint8_t>(s);
    // The host never acknowledges its own start, so its slot counts as acknowledged from the
    // beginning.
    slots_[0].ack = 1;
}

void NetLobbyFlow::Load()
{
    AthleticProgress& p = settings_.progress;
    p.eventIndex = 0;
    p.round = 0;
    p.teamTotal.fill(0);
    p.inputDelay = settings_.netMode.inputDelay;
    p.prevSeed = static_cast<uint16_t>(GameClock::NowMs() & 0xFFFF);
    p.seed = static_cast<uint16_t>(GameClock::NowMs() & 0xFFFF);
    InitMember();
    settings_.ShuffleOrder(false, kSlots);
    questionAnim_ = -1;
}

WinSockUDP* NetLobbyFlow::Endpoint() const { return NetSession::GetInstance()->endpoint(); }

bool NetLobbyFlow::RecvAll() { return NetSession::GetInstance()->RecvAll() != -1; }

bool NetLobbyFlow::EscPressed(const LobbyInput& in)
{
    // escPrev_ starts non-zero, so an Esc still held from the scene before is no press until it
    // has been released.
    const bool pressed = in.esc && escPrev_ == 0;
    escPrev_ = in.esc ? 1 : 0;
    return pressed;
}

uint16_t NetLobbyFlow::Edges(const LobbyInput& in)
{
    const uint16_t edge = static_cast<uint16_t>(in.bits & ~prevBits_);
    prevBits_ = in.bits;
    return edge;
}

void NetLobbyFlow::Counters()
{
    if (fadeIn_ < 60) ++fadeIn_;
    for (Slot& s : slots_)
        if (s.anim >= 0 && s.anim < 20) ++s.anim;
    if (questionAnim_ >= 0 && questionAnim_ < 10) ++questionAnim_;
}

void NetLobbyFlow::Animate()
{
    // From 1 a fade reaches 276, its first value past 255, after eleven calls; the cap lets it
    // wait at 512 for late acknowledgements.
    if (fadeOut_ != 0) fadeOut_ = std::min(fadeOut_ + 25, 512);
    scroll_ = static_cast<int16_t>((scroll_ + 1) % 852);
    cursorY_ = menu::EaseToward(cursorY_, cursorTargetY_, 4, 4);
    if (blink_ != 0) {
        blink_ += 13;
        if (blink_ > 255) blink_ = 0;
    }
}

bool NetLobbyFlow::Finish()
{
    NetSession* s = NetSession::GetInstance();
    for (int i = 0; i < kSlots; ++i) s->names[i] = slots_[i].name;
    if (closeOnExit_) s->Close();
    return true;
}

void NetLobbyFlow::Send(const uint8_t* payload, int n, bool spectatorsToo)
{
    WinSockUDP* ep = Endpoint();
    if (!ep) return;
    // Only a host skips quiet members; the other roles send on however long the silence.
    for (const NetMemberEntry& e : ep->members)
        if (e.silence < kQuietLimit || !ep->IsHost()) ep->SendTo(e.address, payload, n);
    if (!spectatorsToo) return;
    for (const NetMemberEntry& e : ep->spectators)
        if (e.silence < kQuietLimit) ep->SendTo(e.address, payload, n);
}

void NetLobbyFlow::LeaveSlot(int slot, bool keepName)
{
    // A negative slot turns into a huge unsigned number and is refused too; slot 0 is the host's
    // and is not emptied here.
    if (!IsSlot(static_cast<uint32_t>(slot)) || slot == 0) return;
    Slot& s = slots_[slot];
    s.anim = -1;
    s.ack = 0;
    s.ready = 0;
    s.present = 0;
    if (!keepName) s.name = {};
}

net::LobbyState NetLobbyFlow::Mirror() const
{
    net::LobbyState m;
    m.cursorRow = static_cast<uint8_t>(cursorRow_);
    m.editorOpen = editorOpen_;
    m.editorEvent = editorEvent_;
    m.editorRow = editorRow_;
    m.cursorTargetY = static_cast<uint16_t>(cursorTargetY_);
    for (int i = 0; i < kSlots; ++i) {
        const Slot& s = slots_[i];
        m.slotOrder[i] = s.order;
        m.slotName[i] = s.present ? s.name : net::Name{};
        m.slotIcon[i] = s.icon;
        m.slotPresent[i] = s.present;
        m.slotReady[i] = s.ready;
        m.slotSound[i] = s.sound;
    }
    m.startYes = startYes_;
    m.rules = settings_.rules;
    return m;
}
