// The lockstep input log: four input lines with their recent history and every assembled frame.
#pragma once
#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include "net/InputRecord.h"

class InputLog {
public:
    static constexpr int kLines = 4;
    static constexpr int kHistory = 15;

    InputLog();

    // Takes the record only when its frame is exactly the line's newest frame + 1 and no more
    // than the history's length past lastAssembled, so that the frame to assemble next never
    // leaves a line's history (a line that ran further could never be assembled again).
    bool PushHistory(const InputRecord& record, int line);
    // A received block of records, newest first as kinds 1 and 2 carry them, pushed oldest first;
    // records of frame 0 and records past maxFrame are refused. Returns how many were taken.
    int PushBlock(const InputRecord* newestFirst, int n, int line, uint32_t maxFrame = std::numeric_limits<uint32_t>::max());
    // Neutral records (no bits) for every frame after the line's newest up to upTo: the line of a
    // member who left, however far it stopped behind. Returns how many were taken.
    int FillNeutral(int line, uint32_t upTo);
    // The first min(n, 15) history entries of the line, newest first.
    void GetHistory(InputRecord* out, int n, int line) const;
    // Moves every frame that all four lines now hold into the assembled lists.
    void Assemble();
    // Up to n assembled records of a line (or of the line of a seat through the seat map), newest
    // first: from the newest record when frame is 0, else from the record of frame - delay.
    bool GetInputs(InputRecord* out, int n, int seatOrLine, bool useSeatMap, uint32_t frame,
                   uint32_t delay) const;

    uint32_t lastAssembled() const { return lastAssembled_; }
    // Seat to input line; a value outside 0..3 makes that seat unreadable.
    void SetSeatMap(const std::array<int32_t, kLines>& map) { seatMap_ = map; }
    const std::array<int32_t, kLines>& seatMap() const { return seatMap_; }
    uint32_t NewestFrame(int line) const;

private:
    struct Line {
        std::array<InputRecord, kHistory> history{};
        std::vector<InputRecord> assembled;  // oldest first: frame f sits at index f - 1
    };
    std::array<Line, kLines> lines_;
    uint32_t lastAssembled_ = 0;
    std::array<int32_t, kLines> seatMap_{0, 1, 2, 3};
};
