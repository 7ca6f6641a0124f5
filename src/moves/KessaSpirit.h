// The spirit companion that floats behind character 12 in every event: its bobbing follow, its glow
// and the wisps it sheds (three draws on every even frame).
#pragma once

class CharaData;

struct KessaSpirit {
    static constexpr float kUnplaced = -1000.0f;

    // One frame after the body acted: the follow step (at `follow` of the distance a frame), then
    // the glow and a wisp as effects of the body's effect set.
    void Step(const CharaData& record, float follow);
    // Puts the companion behind the body (40 back, 40 up).
    void PlaceBehind(const CharaData& record);
    void Forget() { x = y = z = kUnplaced; }
    bool Placed() const { return !(x == kUnplaced && y == kUnplaced && z == kUnplaced); }

    float x = kUnplaced, y = kUnplaced, z = kUnplaced;
    float phaseA = 0.0f;  // degrees, the sideways bob
    float phaseB = 0.0f;  // degrees, the vertical bob
};
