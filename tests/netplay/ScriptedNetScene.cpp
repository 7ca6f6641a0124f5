// A networked scene for the lockstep tests: it has the real start handshake, step, sending and
// receiving, and as its simulation one generator draw a step mixed with the step's four inputs.
#include "netplay/ScriptedNetScene.h"

#include "net/NetSession.h"
#include "platform/GameRandom.h"

ScriptedNetScene::ScriptedNetScene(const NetLockstep::Options& options) : net_(options) {}

uint16_t ScriptedNetScene::WordOf(uint32_t member, uint32_t frame)
{
    return static_cast<uint16_t>((frame * 7u + member * 13u + (frame >> 3) * 5u) & 0x1FF);
}

void ScriptedNetScene::Poll()
{
    if (!loaded_ || !NetLockstep::RecvAll()) return;
    net_.Receive();
}

ScriptedNetScene::Pass ScriptedNetScene::RunPass()
{
    if (!loaded_) {
        net_.Load();
        loaded_ = true;
        return Pass::Waiting;
    }
    if (!NetLockstep::RecvAll()) return Pass::Failed;
    net_.Receive();
    if (net_.exitScene() != 0) return Pass::Left;
    if (net_.waiting()) {
        net_.WaitTick();
        return net_.exitScene() != 0 ? Pass::Left : Pass::Waiting;
    }
    // A spectator that lags takes up to five steps in the pass, as the looping scenes do.
    const int passes = net_.TakeCatchUp() ? 5 : 1;
    const uint32_t member = NetSession::GetInstance()->memberId;
    bool stepped = false;
    for (int n = 0; n < passes; ++n) {
        std::array<uint16_t, 4> words{};
        if (!net_.Step(WordOf(member, net_.inputFrame()), words)) break;
        stepped = true;
        const uint64_t draw = static_cast<uint64_t>(GameRandom::Next());
        uint64_t h = (state_ ^ draw) * 1099511628211ull;
        for (uint16_t w : words) h = (h ^ w) * 1099511628211ull;
        state_ = h;
        hashes_.push_back(h);
    }
    net_.SendFrame();
    if (net_.exitScene() != 0) return Pass::Left;
    return stepped ? Pass::Stepped : Pass::Stalled;
}
