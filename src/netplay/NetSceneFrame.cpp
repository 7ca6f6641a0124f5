// The passes every networked scene shares around its local scene: the start handshake's pass with
// its blank frame, the opening of a run-state pass, the own pad word, and the scene ids by role.
#include "netplay/NetSceneFrame.h"

#include <algorithm>

#include "frame/FrameTimer.h"
#include "net/NetPacketMaker.h"
#include "frame/PartControlClass.h"
#include "platform/DInputData.h"
#include "platform/GameSetting.h"
#include "platform/PadBits.h"
#include "scenes/SelectDraw.h"

namespace net_scene {

int SceneId(Family family, NetLockstep::Role role)
{
    struct Ids {
        int host, client, watch;
    };
    static constexpr Ids kIds[] = {
        {18, 19, 56},    // team select
        {20, 21, 57},    // between-events screen
        {22, 23, 59},    // member select
        {106, 206, 80},  // race
        {107, 207, 82},  // Tinkon
        {108, 208, 84},  // melee
        {24, 25, 61},    // interim results
        {26, 27, 86},    // final results
    };
    const Ids& ids = kIds[static_cast<int>(family)];
    switch (role) {
    case NetLockstep::Role::Host: return ids.host;
    case NetLockstep::Role::Client: return ids.client;
    case NetLockstep::Role::Watch: return ids.watch;
    }
    return ids.host;
}

int NextScene(Family next, NetLockstep::Role role)
{
    return role == NetLockstep::Role::Watch ? kWatchJunction : SceneId(next, role);
}

int WaitPass(NetLockstep& net, PartControlClass& scene, const std::function<void()>& receive,
             const std::function<void()>& start)
{
    if (!NetLockstep::RecvAll()) return NetLockstep::kNetFailed;
    receive();
    if (net.exitScene() != 0) return net.exitScene();
    // The wait is paced like any frame: a peer that is late costs no busy loop.
    if (!FrameTimer::GetInstance()->Wait()) return 0;
    if (net.WaitTick()) start();
    if (net.exitScene() != 0) return net.exitScene();
    select_draw::BeginFrame(0x00FFFFFF);
    select_draw::EndFrame();
    scene.Present();
    return 0;
}

int OpenPass(NetLockstep& net, const std::function<void()>& receive)
{
    if (!NetLockstep::RecvAll()) return NetLockstep::kNetFailed;
    receive();
    return net.exitScene();
}

namespace {
std::function<uint16_t()>& OwnPadSource()
{
    static std::function<uint16_t()> source;
    return source;
}
}  // namespace

void SetOwnPadForTest(std::function<uint16_t()> source) { OwnPadSource() = std::move(source); }

int MakeWatchLogin(uint8_t* buf, const NetModeRecord& r)
{
    const net::Name name = NetPacketMaker::MakeName(NetModeRecord::Text(r.playerName), net::kLoginNameUnits);
    const uint8_t icon = static_cast<uint8_t>(std::min<uint16_t>(r.icon, net::kCharaCount - 1));
    return NetPacketMaker::MakeLogin(buf, name, icon, PACKET_STYLE_LOGIN_WATCH, net::kProtocolVersion);
}

uint16_t OwnPadWord()
{
    if (OwnPadSource()) return OwnPadSource()();
    DInputData::GetInstance()->Poll();
    return GetPadBits(&GameSetting::GetInstance()->GetPlayerKeys()[0]);
}

}  // namespace net_scene
