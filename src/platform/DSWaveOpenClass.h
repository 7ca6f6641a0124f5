// Reader of RIFF/WAVE members inside a pack file: the format, and the bytes of the "data" chunk.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/WaveFormat.h"

// Every read stays inside the member [member offset, member offset + member size) of the pack file and
// checks each chunk size against what is left of it. Each call opens its own file handle, so one reader
// can serve a refill thread while another reads on the game thread.
class DSWaveOpenClass {
public:
    virtual ~DSWaveOpenClass() = default;

    // Bytes of the data chunk from dataOffset, at most count of them (0 = the whole chunk), into out.
    // Returns the bytes delivered; 0 on any failure or when nothing is left from dataOffset (out empty).
    virtual uint32_t ReadData(std::u16string_view path, std::vector<uint8_t>& out, WaveFormat& format,
                              uint32_t count, uint32_t memberSize, uint32_t memberOffset, uint32_t dataOffset,
                              uint32_t* spare);
    // "RIFF", size, "WAVE", "fmt " (size at least 16): the 16 format bytes into format.
    virtual bool ReadFormat(std::u16string_view path, WaveFormat& format, uint32_t* spare, uint32_t memberSize,
                            uint32_t memberOffset);
    // Hooks for readers that decode: after a whole member was read, and when a stream moves its read
    // position. The plain PCM reader does nothing in them.
    virtual void OnDataRead(uint32_t* /*spare*/) {}
    virtual void OnPosition(uint32_t /*position*/, uint32_t* /*spare*/, const WaveFormat& /*format*/) {}

    // Size of the data chunk without reading it (0 on failure); also kept as dataSize().
    uint32_t ProbeDataSize(std::u16string_view path, uint32_t memberSize, uint32_t memberOffset);
    // Size in bytes of the data chunk found by the last successful read or probe.
    uint32_t dataSize() const { return dataSize_; }

private:
    uint32_t dataSize_ = 0;
};
