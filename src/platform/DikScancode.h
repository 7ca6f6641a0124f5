// The keyboard's DirectInput-style key codes (what Key.dat stores) and SDL scancodes, both ways.
#pragma once

namespace dik {
// The SDL scancode of a key code, or 0 (SDL_SCANCODE_UNKNOWN) when no key has that code.
int ToScancode(int code);
// The key code of an SDL scancode, or 0 when the key has none.
int FromScancode(int scancode);
// How many key codes have a key.
int MappedCount();
}
