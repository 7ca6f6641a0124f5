// Writes stage files: the ASCII record count, then one typed record per object.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct StagePoint {
    float x, y, z;
};

class StageFileWriter {
public:
    // A record with its parameter words, stored as given.
    void Record(int32_t type, StagePoint o, const std::vector<uint32_t>& words);

    void Background(int16_t texture, int16_t cell);
    // A box floor of type 2, 8, 10 or 11 at height o.y, from (o.x, o.z) to (xEnd, zEnd).
    void Box(int32_t type, StagePoint o, float xEnd, float zEnd);
    // A flat triangle floor (type 3 or 9) o, b, a.
    void Triangle(int32_t type, StagePoint o, StagePoint a, StagePoint b);
    // A straight wall; faceZ 0 stands in the plane x = o.x (z from o.z to end), else in z = o.z.
    void Wall(StagePoint o, float end, float top, uint32_t faceZ);
    // A polygon wall; c = (-1000, -1000, -1000) makes it a triangle.
    void PolygonWall(StagePoint o, StagePoint a, StagePoint b, StagePoint c);
    // A quadrilateral floor (type 7 or 12) o, a, b, c.
    void Quad(int32_t type, StagePoint o, StagePoint a, StagePoint b, StagePoint c);

    size_t Count() const { return count_; }
    // The file image; counts above 9999 do not fit the count field.
    std::vector<uint8_t> Bytes() const;

private:
    std::vector<uint8_t> records_;
    size_t count_ = 0;
};
