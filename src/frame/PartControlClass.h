// The base of every scene: what the scene machine hands it, what it asks of the main thread, Present.
#pragma once
#include <cstdint>

class StreamSData;  // a music stream (the sound code defines it)
class StageData;    // a stage's objects (the stage code defines it)
class TexData;      // a texture with its cells (the renderer defines it)

class PartControlClass {
public:
    PartControlClass() = default;
    // Frees what the scene owns: its stages, its textures, and its stream unless it is passed on.
    virtual ~PartControlClass();
    PartControlClass(const PartControlClass&) = delete;
    PartControlClass& operator=(const PartControlClass&) = delete;

    // One frame of the scene: the next scene's id, or 0 to stay.
    virtual int Run() { return 0; }
    // Shows the frame the scene drew; a lost device becomes a reset request for the main thread.
    virtual int Present();

    // Tests: what Present asks of the device (null restores the real device), and how a stream that
    // was not passed on is stopped and freed (null restores the real release).
    using PresentFn = int (*)();
    using StreamReleaseFn = void (*)(StreamSData*);
    static void SetPresentForTest(PresentFn fn);
    static void SetStreamReleaseForTest(StreamReleaseFn fn);

    // How a scene's quit reaches the main thread (the program sets it when it starts; until then a
    // quit asks nothing of anyone).
    using QuitFn = void (*)();
    static void SetQuitRequest(QuitFn fn);

protected:
    friend class PartManager;

    // Asks the main thread to end the program.
    static void RequestQuit();

    int32_t prevId = 0;               // the scene before this one; set before the first Run
    int32_t subState = 0;             // the scene's own phase number
    StageData* stages = nullptr;      // owned, made with new[]
    TexData* textures = nullptr;      // owned, made with new[]
    StreamSData* handOver = nullptr;  // owned unless passOn is set when the scene ends
    uint8_t passOn = 0;               // hand the stream to the next scene instead of stopping it
    uint8_t resetRequest = 0;         // set by Present when the device must be reset
    uint8_t stillLost = 0;            // set by Present when the device was still lost
    uint8_t fullScreenRequest = 0;    // set by the scene to ask for the other display mode
};
