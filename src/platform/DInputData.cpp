// Input devices over SDL: key events into key codes, joysticks read after each pump.
#include "platform/DInputData.h"

#include <SDL.h>

#include <cstring>

#include "platform/DikScancode.h"
#include "platform/ErrorReport.h"

namespace {
// Turns SDL keyboard, focus and joystick events into input states that the game thread reads once
// a frame. On the main thread HandleEvent updates the live key arrays, and Snapshot reads the
// joysticks and copies the live state into published_ under mutex_. On the game thread Poll copies
// published_ into current_, which the getters read without a lock. Key presses travel beside the
// key states in two arrays, so a short tap outlives its release. acquired_ gates OnKey and
// Snapshot while the window is inactive. InitDInput must come before InitJoyDevice, which needs
// the joystick subsystem running.
uint32_t PovFromHat(Uint8 hat)
{
    // Angles run clockwise from up in hundredths of a degree, so right is 9000 and left 27000. A
    // centred hat falls to the default.
    switch (hat) {
    case SDL_HAT_UP: return 0;
    case SDL_HAT_RIGHTUP: return 4500;
    case SDL_HAT_RIGHT: return 9000;
    case SDL_HAT_RIGHTDOWN: return 13500;
    case SDL_HAT_DOWN: return 18000;
    case SDL_HAT_LEFTDOWN: return 22500;
    case SDL_HAT_LEFT: return 27000;
    case SDL_HAT_LEFTUP: return 31500;
    default: return JoyState::kPovCentred;
    }
}
}  // namespace

DInputData::DInputData() = default;

bool DInputData::InitDInput()
{
    if (subsystemUp_) {
        ErrorReport::Show(u"::InitDInput");
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) {
        ErrorReport::Show(u"DirectInputオブジェクト作成失敗。");
        return false;
    }
    // Set only after success, so a failed start can be tried again while a repeated one is
    // refused.
    subsystemUp_ = true;
    return true;
}

bool DInputData::InitKeyDevice(SDL_Window*)
{
    if (keyboardMade_) {
        ErrorReport::Show(u"::InitKeyDevice");
        return false;
    }
    keyboardMade_ = true;
    AcquireAll();
    return true;
}

bool DInputData::InitJoyDevice(SDL_Window*)
{
    if (joysticksCounted_) {
        ErrorReport::Show(u"::InitJoyDevice");
        return false;
    }
    int found = SDL_NumJoysticks();
    if (found < 0) {
        ErrorReport::Show(u"ジョイスティックの列挙失敗。");
        return false;
    }
    int count = 0;
    for (int i = 0; i < found && count < InputSnapshot::kMaxJoysticks; ++i) {
        SDL_Joystick* j = SDL_JoystickOpen(i);
        if (!j) break;  // a device that cannot be opened ends the enumeration uncounted
        joysticks_[static_cast<size_t>(count)] = j;
        SDL_JoystickGUID guid = SDL_JoystickGetGUID(j);
        // The GUID outlives the closed handle; SDL_JOYDEVICEADDED compares it to find the slot a
        // returning pad left.
        std::memcpy(joyGuids_[static_cast<size_t>(count)].data(), guid.data, 16);
        ++count;
    }
    joysticksCounted_ = true;
    liveJoys_.fill(JoyState{});
    joyCount_.store(count);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        published_.joyCount = count;
    }
    return true;
}

void DInputData::AcquireAll()
{
    // exchange returns the old value, so a repeated activation does not wipe presses still waiting
    // for Snapshot.
    if (acquired_.exchange(true)) return;
    // Keys released while the window was inactive are up again; SDL reports the held ones anew.
    ResyncKeyboard();
    pressedSincePublish_.fill(0);
}

void DInputData::UnacquireAll() { acquired_.store(false); }

void DInputData::ResyncKeyboard()
{
    int n = 0;
    const Uint8* state = SDL_GetKeyboardState(&n);
    for (int code = 0; code < 256; ++code) {
        int sc = dik::ToScancode(code);
        // Codes without a usable scancode read as released; the bound on sc keeps the index inside
        // SDL's array.
        liveKeys_[static_cast<size_t>(code)] = (sc > 0 && sc < n && state && state[sc]) ? 0x80 : 0;
    }
}

void DInputData::OnKey(int scancode, bool down)
{
    // Events dropped here are made good by ResyncKeyboard on the next activation.
    if (!acquired_.load()) return;
    int code = dik::FromScancode(scancode);
    if (code == 0) return;
    liveKeys_[static_cast<size_t>(code)] = down ? 0x80 : 0;
    // A release leaves this mark standing. Down and up before one Snapshot gives a live state of 0
    // but a mark of 0x80, which Poll still delivers.
    if (down) pressedSincePublish_[static_cast<size_t>(code)] = 0x80;
}

void DInputData::HandleEvent(const SDL_Event& e)
{
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        OnKey(e.key.keysym.scancode, e.type == SDL_KEYDOWN);
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) AcquireAll();
        else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) UnacquireAll();
        break;
    case SDL_JOYDEVICEREMOVED:
        // A pad pulled out reads as released; its slot waits for the same pad to come back.
        for (size_t s = 0; s < joysticks_.size(); ++s) {
            // For a removal, which is an instance id; for SDL_JOYDEVICEADDED it is a device index,
            // so the two cases look it up differently.
            if (joysticks_[s] && SDL_JoystickInstanceID(joysticks_[s]) == e.jdevice.which) {
                SDL_JoystickClose(joysticks_[s]);
                joysticks_[s] = nullptr;
                liveJoys_[s] = JoyState{};
            }
        }
        break;
    case SDL_JOYDEVICEADDED: {
        // No new slots after start-up; a pad that left one takes it again.
        int count = joyCount_.load();
        SDL_JoystickGUID guid = SDL_JoystickGetDeviceGUID(e.jdevice.which);
        for (int s = 0; s < count; ++s) {
            size_t k = static_cast<size_t>(s);
            // Pads of the same model can share a GUID, so the first empty slot that matches is
            // taken.
            if (joysticks_[k] || std::memcmp(joyGuids_[k].data(), guid.data, 16) != 0) continue;
            bool inUse = false;
            SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(e.jdevice.which);
            for (int t = 0; t < count; ++t)
                if (joysticks_[static_cast<size_t>(t)] &&
                    SDL_JoystickInstanceID(joysticks_[static_cast<size_t>(t)]) == id)
                    inUse = true;
            // Without the inUse check, a pad already open in one slot could fill a second. If
            // opening fails the slot stays null and can be taken by a later arrival.
            if (!inUse) joysticks_[k] = SDL_JoystickOpen(e.jdevice.which);
            break;
        }
        break;
    }
    default:
        break;
    }
}

void DInputData::ReadJoystick(int slot)
{
    size_t k = static_cast<size_t>(slot);
    SDL_Joystick* j = joysticks_[k];
    JoyState s;
    if (!j) {
        liveJoys_[k] = s;
        return;
    }
    int32_t* axes[8] = {&s.lX, &s.lY, &s.lZ, &s.lRx, &s.lRy, &s.lRz, &s.rglSlider[0], &s.rglSlider[1]};
    int nAxes = SDL_JoystickNumAxes(j);
    // Axes the device lacks keep their JoyState defaults; those past the eighth are ignored.
    for (int a = 0; a < nAxes && a < 8; ++a) *axes[a] = JoyState::AxisFromDevice(SDL_JoystickGetAxis(j, a));
    int nButtons = SDL_JoystickNumButtons(j);
    for (int b = 0; b < nButtons && b < 32; ++b) s.rgbButtons[b] = SDL_JoystickGetButton(j, b) ? 0x80 : 0;
    int nHats = SDL_JoystickNumHats(j);
    for (int h = 0; h < nHats && h < 4; ++h) s.rgdwPOV[h] = PovFromHat(SDL_JoystickGetHat(j, h));
    // Most pads report their cross as hat 0: it drives the stick's ends, where directions count.
    if (nHats > 0) {
        Uint8 hat = SDL_JoystickGetHat(j, 0);
        // Each bit is tested alone, so a diagonal moves both axes: right-up sets lY to kAxisMin
        // and lX to kAxisMax. A centred hat leaves the stick's values.
        if (hat & SDL_HAT_UP) s.lY = JoyState::kAxisMin;
        if (hat & SDL_HAT_DOWN) s.lY = JoyState::kAxisMax;
        if (hat & SDL_HAT_LEFT) s.lX = JoyState::kAxisMin;
        if (hat & SDL_HAT_RIGHT) s.lX = JoyState::kAxisMax;
    }
    liveJoys_[k] = s;
}

void DInputData::Snapshot()
{
    if (!acquired_.load()) return;  // frozen while inactive
    int count = joyCount_.load();
    // Devices are read before the lock is taken, so Poll waits only for the copying.
    for (int s = 0; s < count; ++s) ReadJoystick(s);
    std::lock_guard<std::mutex> lock(mutex_);
    published_.keys = liveKeys_;
    // Merged with OR because several snapshots may pass before one Poll; assigning would lose the
    // earlier taps.
    for (size_t i = 0; i < 256; ++i) pressedSincePoll_[i] |= pressedSincePublish_[i];
    published_.joys = liveJoys_;
    published_.joyCount = count;
    pressedSincePublish_.fill(0);
}

bool DInputData::Poll()
{
    std::lock_guard<std::mutex> lock(mutex_);
    current_ = published_;
    // A tap that went down and up between two polls still reads as down for one frame.
    for (size_t i = 0; i < 256; ++i) current_.keys[i] |= pressedSincePoll_[i];
    // Cleared under the same lock that Snapshot merges under, so each press is delivered by one
    // Poll only.
    pressedSincePoll_.fill(0);
    return acquired_.load();
}

bool DInputData::GetKeyState(uint8_t out[256]) const
{
    std::memcpy(out, current_.keys.data(), 256);
    return true;
}

bool DInputData::GetJoyState(JoyState* out, int index) const
{
    // The range check uses the count copied with these states, so both belong to the same Poll.
    if (!out || index < 0 || index >= current_.joyCount) return false;
    *out = current_.joys[static_cast<size_t>(index)];
    return true;
}
