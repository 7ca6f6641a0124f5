// The scene machine: one scene at a time, created, run once per pass, and freed when it names the next.
#include "app/PartManager.h"

#include "app/SceneFactory.h"
#include "cpu/RaceCPUData.h"
#include "frame/GameClock.h"
#include "frame/PartControlClass.h"
#include "net/NetSession.h"
#include "platform/DeviceTexture.h"
#include "platform/HeapPages.h"
#include "scenes/TeamSelectCharaGraphic.h"
#include "world/StageHolder.h"

#include <new>
#include <utility>

PartManager::PartManager() : factory_(&CreateScene), release_(&PartManager::ReleaseSceneData) {}

PartManager::~PartManager() { delete scene_; }

void PartManager::Init()
{
    delete scene_;
    scene_ = nullptr;
    nextId_ = SceneId::kSetup;
    prevId_ = 0;
    running_ = 0;
    resetRequest = 0;
    stillLost = 0;
    modeSwitchRequest = 0;
    handOver_ = nullptr;
}

bool PartManager::Frame()
{
    bool fresh = false;
    if (!running_) {
        try {
            scene_ = factory_ ? factory_(nextId_) : nullptr;
        } catch (const std::bad_alloc&) {
            scene_ = nullptr;  // a scene that cannot be allocated is not made
        }
        if (scene_) {
            scene_->prevId = prevId_;
            prevId_ = nextId_;
            running_ = 1;
            fresh = true;
            if (handOver_) {
                // The stream now belongs to the new scene alone.
                scene_->handOver = handOver_;
                handOver_ = nullptr;
            }
        }
    }
    if (!scene_) {
        // No scene for this id (none built, an unknown id, or a failed network scene's -1): nothing
        // is made or run, and the game goes back to the title, which waits until it exists.
        running_ = 0;
        nextId_ = SceneId::kTitle;
        return false;
    }

    int next = scene_->Run();
    GiveBackOnceLoaded(fresh);

    // Served even in the pass that ends the scene.
    if (scene_->fullScreenRequest) {
        modeSwitchRequest = 1;
        scene_->fullScreenRequest = 0;
    }
    if (scene_->resetRequest) {
        stillLost = scene_->stillLost;
        resetRequest = 1;
        scene_->resetRequest = 0;
    }

    if (next < 0) {
        // A network failure (SceneId::kNetFailed): the socket closes now, not with the program.
        NetSession::GetInstance()->Close();
        next = SceneId::kNetMenu;
    }
    if (next != SceneId::kStay) {
        handOver_ = scene_->passOn ? scene_->handOver : nullptr;
        delete scene_;  // stops and frees a stream that was not passed on
        scene_ = nullptr;
        running_ = 0;
        nextId_ = next;
        if (release_) release_();
    }
    return true;
}

PartManager::Pass PartManager::GameThreadPass()
{
    // Cleared before the requests are read, so that a request raised meanwhile is never missed by
    // the main thread's wait: either this pass sees it, or the main thread sees this pass running.
    held_ = false;
    if (modeSwitchRequest || resetRequest || quitRequest) {
        held_ = true;
        return Pass::Held;
    }
    return Frame() ? Pass::Ran : Pass::NoScene;
}

bool PartManager::WaitUntilHeld(uint32_t timeoutMs)
{
    uint32_t start = GameClock::NowMs();
    while (!held_) {
        if (GameClock::NowMs() - start >= timeoutMs) return false;
        GameClock::SleepMs(1);
    }
    return true;
}

bool PartManager::CloseNetworkOnExit(uint32_t timeoutMs)
{
    quitRequest = 1;
    // A game thread that is not held may be inside a receive or a send of the endpoint.
    if (!WaitUntilHeld(timeoutMs)) return false;
    NetSession::GetInstance()->Close();
    return true;
}

void PartManager::GiveBackOnceLoaded(bool fresh)
{
    // A scene that holds many pictures has made them by the time none waits to be made, into the
    // storage the last scene freed wherever they fitted; what stays free goes back to the system
    // then. The scenes between the rounds hold few pictures: after them the free storage stays
    // for the next round.
    if (fresh) giveBackDue_ = true;
    if (!giveBackDue_ || DeviceTexture::lateCount() != 0) return;
    giveBackDue_ = false;
    if (DeviceTexture::LiveBytes() >= kLargeLoadBytes) HeapPages::GiveBack();
}

void PartManager::ReleaseSceneData()
{
    // Each owner adds its line here, in this order:
    StageHolder::GetInstance()->Release();
    RaceCPUData::GetInstance()->Release();
    TeamSelectCharaGraphic::GetInstance()->FinishDeferredRelease();
}

void PartManager::SetSceneFactory(SceneFactory factory) { factory_ = std::move(factory); }

void PartManager::SetSwitchRelease(SwitchRelease release) { release_ = std::move(release); }
