// The effect list's window on the bodies in play, and the world installed in its place (by tests).
#pragma once

class EffectWorld {
public:
    virtual ~EffectWorld() = default;

    // Where main body `index` (0..3) stands, as x, y, z; false when there is no such body.
    virtual bool BodyPosition(int index, float out[3]) = 0;

    // The installed world, else the game's, else a world without bodies; never null.
    static EffectWorld& Get();
    // The game's world (the body table sets it up when it is made).
    static void SetGameWorld(EffectWorld* world);
    // Installs a world (a test's) over the game's; null restores the game's.
    static void Install(EffectWorld* world);
};
