// The game thread's loop: a pass of the scene machine, or a pause while the main thread works.
#include "app/GameThread.h"

#include "app/PartManager.h"
#include "frame/GameClock.h"
#include "platform/D3DDeviceData.h"
#include "platform/RenderClass.h"
#include "platform/TextTexture.h"

void GameThread()
{
    D3DDeviceData::GetInstance()->MakeCurrent();
    // The device's programs and buffers are made, and the text face looked up, before the first
    // scene's pass.
    TextTexture::FindFacesAhead();
    RenderClass::GetInstance()->PrepareDevice();
    PartManager* parts = PartManager::GetInstance();
    for (;;) {
        switch (parts->GameThreadPass()) {
        case PartManager::Pass::Held:
            // A mode switch or device reset is under way on the main thread (or the program ends).
            GameClock::SleepMs(200);
            break;
        case PartManager::Pass::NoScene:
            // Nothing to run for this id: wait a frame rather than spin.
            GameClock::SleepMs(16);
            break;
        case PartManager::Pass::Ran:
            break;  // scenes pace themselves with the frame timer
        }
    }
}
