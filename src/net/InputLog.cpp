// The lockstep input log: four input lines with their recent history and every assembled frame.
#include "net/InputLog.h"

#include <algorithm>

InputLog::InputLog() = default;

bool InputLog::PushHistory(const InputRecord& record, int line)
{
    if (line < 0 || line >= kLines) return false;
    Line& l = lines_[line];
    if (record.frame != l.history[0].frame + 1 || record.frame == 0) return false;
    if (record.frame - lastAssembled_ > static_cast<uint32_t>(kHistory)) return false;
    std::copy_backward(l.history.begin(), l.history.end() - 1, l.history.end());
    l.history[0] = record;
    return true;
}

int InputLog::PushBlock(const InputRecord* newestFirst, int n, int line, uint32_t maxFrame)
{
    int taken = 0;
    for (int i = n - 1; i >= 0; --i) {
        const InputRecord& r = newestFirst[i];
        if (r.frame != 0 && r.frame <= maxFrame && PushHistory(r, line)) ++taken;
    }
    return taken;
}

int InputLog::FillNeutral(int line, uint32_t upTo)
{
    int taken = 0;
    while (NewestFrame(line) < upTo) {
        InputRecord neutral;
        neutral.frame = NewestFrame(line) + 1;
        if (!PushHistory(neutral, line)) break;
        ++taken;
    }
    return taken;
}

void InputLog::GetHistory(InputRecord* out, int n, int line) const
{
    if (line < 0 || line >= kLines || n <= 0) return;
    int count = std::min(n, kHistory);
    for (int i = 0; i < count; ++i) out[i] = lines_[line].history[i];
}

uint32_t InputLog::NewestFrame(int line) const
{
    return (line >= 0 && line < kLines) ? lines_[line].history[0].frame : 0;
}

void InputLog::Assemble()
{
    for (;;) {
        const uint32_t target = lastAssembled_ + 1;
        std::array<const InputRecord*, kLines> found{};
        for (int line = 0; line < kLines; ++line) {
            // The history holds consecutive frames, newest first: the target is at a known place
            // or not there at all (not yet arrived, or already shifted out of a line that ran
            // more than 15 frames ahead, which the lockstep never lets happen).
            const auto& h = lines_[line].history;
            if (h[0].frame < target) return;
            uint32_t back = h[0].frame - target;
            if (back >= static_cast<uint32_t>(kHistory) || h[back].frame != target) return;
            found[line] = &h[back];
        }
        for (int line = 0; line < kLines; ++line) lines_[line].assembled.push_back(*found[line]);
        lastAssembled_ = target;
    }
}

bool InputLog::GetInputs(InputRecord* out, int n, int seatOrLine, bool useSeatMap, uint32_t frame,
                         uint32_t delay) const
{
    int line = seatOrLine;
    if (useSeatMap) {
        if (seatOrLine < 0 || seatOrLine >= kLines) return false;
        line = seatMap_[seatOrLine];
    }
    if (line < 0 || line >= kLines) return false;
    for (int i = 0; i < n; ++i) out[i] = InputRecord{};
    const auto& list = lines_[line].assembled;
    size_t start;  // index of the first record to copy; copying goes towards older frames
    if (frame == 0) {
        if (list.empty()) return true;
        start = list.size() - 1;
    } else {
        if (frame <= delay) return false;
        uint32_t want = frame - delay;
        if (want > list.size()) return false;
        start = want - 1;
    }
    for (int i = 0; i < n && static_cast<size_t>(i) <= start; ++i) out[i] = list[start - i];
    return true;
}
