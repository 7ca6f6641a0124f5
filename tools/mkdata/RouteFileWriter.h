// Writes race route files (.rcd): the ASCII record count, then one typed record per route piece.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class RouteFileWriter {
public:
    // A rectangle from (x, z) to (x2, z2) at height y (1000 or more: any height).
    struct Rect {
        float x, y, z, x2, z2;
    };

    void Target(Rect r, int16_t threshold, int16_t chance, uint16_t node, uint16_t branch);
    void Area(Rect r, int16_t node, uint16_t branch);
    void Jump(Rect r, int16_t ratingLimit, int16_t chance, uint16_t command);
    void ValueZone(Rect r, uint16_t value);
    void WalkZone(Rect r);
    void NoAttackZone(Rect r);
    // A record with the words given, stored as they are (any type, also unknown ones).
    void Raw(int32_t type, float x, float y, float z, const std::vector<uint32_t>& words);

    size_t Count() const { return count_; }
    // The file image; the count field holds at most three digits.
    std::vector<uint8_t> Bytes() const;

private:
    std::vector<uint8_t> records_;
    size_t count_ = 0;
};
