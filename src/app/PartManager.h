// The scene machine of the game thread, and the requests it passes to the main thread.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>

#include "platform/Singleton.h"

class PartControlClass;
class StreamSData;

class PartManager : public Singleton<PartManager> {
public:
    using SceneFactory = std::function<PartControlClass*(int id)>;
    using SwitchRelease = std::function<void()>;

    // What one pass of the game thread did.
    enum class Pass { Ran, NoScene, Held };

    // Public so that tests can run machines of their own; the game uses GetInstance().
    PartManager();
    ~PartManager();

    // No scene, the start-up scene next, previous id 0, no requests, no stream. Before the game thread.
    void Init();
    // One pass: makes the current id's scene if there is none, runs it once, passes its requests on,
    // and at its end frees it and releases the scene data. A negative id (a network failure) closes
    // the network session and leads to the network menu. True when a scene ran. Game thread only.
    bool Frame();
    // One pass of the game thread: held (no scene runs) while a mode switch, reset or quit is asked for.
    Pass GameThreadPass();
    // Main thread: waits until the game thread is between passes and holds (true), or gives up.
    bool WaitUntilHeld(uint32_t timeoutMs);
    // Main thread, at exit: asks the game thread to stop and closes the network session once it
    // holds; false (the session left alone) when it did not hold in time.
    bool CloseNetworkOnExit(uint32_t timeoutMs);

    // Frees what a finished scene loaded that outlives scene objects; runs at every scene switch.
    static void ReleaseSceneData();
    // Once a scene's pictures are made (after its first pass, its load, and the passes whose draws
    // or spare time make what it loaded late): when the texture storage is then at least
    // kLargeLoadBytes (the title, team select, the events and the results hold 45-76 MB, the scenes
    // between the rounds 10-28 MB), the heap's free pages go back to the system, once a scene.
    static constexpr uint64_t kLargeLoadBytes = uint64_t{40} << 20;
    void GiveBackOnceLoaded(bool fresh);

    // Tests: other scenes, and a release that counts.
    void SetSceneFactory(SceneFactory factory);
    void SetSwitchRelease(SwitchRelease release);

    int nextId() const { return nextId_; }
    int previousId() const { return prevId_; }
    bool running() const { return running_ != 0; }
    PartControlClass* scene() const { return scene_; }
    StreamSData* handOver() const { return handOver_; }

    // Raised by the game thread at the end of a pass, cleared by the main thread when served.
    std::atomic<uint8_t> resetRequest{0};       // the device must be reset
    std::atomic<uint8_t> stillLost{0};          // ... and was still lost when asked
    std::atomic<uint8_t> modeSwitchRequest{0};  // switch between windowed and full screen
    // Raised by the main thread when the program ends: no scene runs again.
    std::atomic<uint8_t> quitRequest{0};

private:
    SceneFactory factory_;
    SwitchRelease release_;
    PartControlClass* scene_ = nullptr;  // owned; null between scenes
    int32_t nextId_ = 1;                 // the scene to make, or running
    int32_t prevId_ = 0;                 // the id of the scene made last
    uint8_t running_ = 0;                // a scene exists for nextId_
    StreamSData* handOver_ = nullptr;    // passed on by the last scene, for the next one
    std::atomic<bool> held_{true};       // the game thread is between passes and runs none
    bool giveBackDue_ = false;           // the scene's load is not yet looked at for a give-back
};
