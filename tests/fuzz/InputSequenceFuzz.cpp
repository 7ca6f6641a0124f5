// Sequences of received input records fed into the lockstep input log: kinds 1 and 2 through the
// codec, the own line, neutral fills, assembly and reads, in any order and with any frames. Holds
// the log's promises after every step: no line ends more than 15 frames past the assembled frame
// (so the next frame to assemble never leaves a history), histories hold consecutive frames, and
// every assembled frame reads back as itself.
#include <algorithm>

#include "FuzzSupport.h"
#include "net/InputLog.h"
#include "net/NetPacketMaker.h"

namespace {

class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool empty() const { return pos_ >= size_; }
    uint8_t U8() { return pos_ < size_ ? data_[pos_++] : 0; }
    uint32_t U32()
    {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= uint32_t{U8()} << (8 * i);
        return v;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

NetPacket Received(const uint8_t* payload, int n)
{
    NetPacket p(payload, static_cast<size_t>(n));
    p.peer = NetAddress::Loopback(10800);
    return p;
}

// Ten records, newest first: consecutive frames from `newest` down, or raw frames from the input.
void Block(Bytes& in, InputRecord* out, bool raw, uint32_t newest)
{
    for (int i = 0; i < net::kRecordsPerLine; ++i) {
        const uint32_t frame = raw ? in.U32() : newest - static_cast<uint32_t>(i);
        out[i] = InputRecord::FromWord(frame, static_cast<uint16_t>(in.U8() | (in.U8() << 8)));
    }
}

void Check(const InputLog& log)
{
    const uint32_t a = log.lastAssembled();
    for (int line = 0; line < InputLog::kLines; ++line) {
        FUZZ_CHECK(log.NewestFrame(line) <= a + InputLog::kHistory);
        FUZZ_CHECK(log.NewestFrame(line) >= a);
        InputRecord h[InputLog::kHistory];
        log.GetHistory(h, InputLog::kHistory, line);
        for (int i = 1; i < InputLog::kHistory; ++i)
            FUZZ_CHECK(h[i].frame == 0 ? h[i - 1].frame <= 1 : h[i].frame + 1 == h[i - 1].frame);
        if (a > 0) {
            InputRecord r;
            FUZZ_CHECK(log.GetInputs(&r, 1, line, false, a, 0) && r.frame == a);
            FUZZ_CHECK(log.GetInputs(&r, 1, line, false, 1, 0) && r.frame == 1);
            FUZZ_CHECK(!log.GetInputs(&r, 1, line, false, a + 1, 0));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Quiet();
    Bytes in(data, size);
    InputLog log;
    const uint32_t delay = 1 + in.U8() % 8;
    uint8_t buf[NetPacketMaker::kBufferSize];
    for (int step = 0; step < 4096 && !in.empty(); ++step) {
        const uint8_t op = in.U8();
        const int line = (op >> 4) & 3;
        const bool raw = (op & 0x40) != 0;
        // Relative frames reach the interesting places: around the line's newest frame.
        const uint32_t newest = log.NewestFrame(line) + static_cast<uint32_t>(static_cast<int8_t>(in.U8()));
        switch (op & 7) {
        case 0: {  // kind 1 from the member of this line; the host takes nothing past its own frame + D + 2
            InputRecord recs[net::kRecordsPerLine];
            Block(in, recs, raw, newest);
            std::fill(std::begin(buf), std::end(buf), uint8_t{0});
            NetPacket p = Received(buf, NetPacketMaker::MakeInput(buf, recs, net::kRecordsPerLine));
            InputRecord got[net::kRecordsPerLine];
            FUZZ_CHECK(NetPacketMaker::ReadInput(p, nullptr, got, net::kRecordsPerLine));
            log.PushBlock(got, net::kRecordsPerLine, line == 0 ? 1 : line, log.NewestFrame(0) + delay + 2);
            break;
        }
        case 1: {  // kind 2 from the host: every line but the own one (line 0 here is the member's own)
            InputRecord recs[net::kLines * net::kRecordsPerLine];
            for (int l = 0; l < net::kLines; ++l)
                Block(in, recs + l * net::kRecordsPerLine, raw, log.NewestFrame(l) + (newest - log.NewestFrame(line)));
            std::fill(std::begin(buf), std::end(buf), uint8_t{0});
            NetPacket p = Received(buf, NetPacketMaker::MakeInputAll(buf, recs, net::kLines, net::kRecordsPerLine));
            InputRecord got[net::kLines * net::kRecordsPerLine];
            FUZZ_CHECK(NetPacketMaker::ReadInputAll(p, nullptr, got, net::kLines, net::kRecordsPerLine));
            for (int l = 1; l < net::kLines; ++l) log.PushBlock(got + l * net::kRecordsPerLine, net::kRecordsPerLine, l);
            break;
        }
        case 2:  // the own input, up to delay + 1 frames past the assembled frame
            if (log.NewestFrame(0) < log.lastAssembled() + delay + 1)
                log.PushHistory(InputRecord::FromWord(log.NewestFrame(0) + 1, in.U8()), 0);
            break;
        case 3:  // one record as it comes, any frame
            log.PushHistory(InputRecord::FromWord(raw ? in.U32() : newest, in.U8()), line);
            break;
        case 4:  // a member who left: its line filled up to a frame
            log.FillNeutral(line, raw ? in.U32() : newest);
            break;
        case 5:
            log.Assemble();
            break;
        default: {  // reads by seat through any seat map, and by line at any frame
            std::array<int32_t, 4> map{};
            for (auto& m : map) m = static_cast<int8_t>(in.U8()) % 6;
            log.SetSeatMap(map);
            InputRecord out[12];
            const int n = in.U8() % 13;
            log.GetInputs(out, n, line, (op & 8) != 0, raw ? in.U32() : newest, in.U8() % 12);
            break;
        }
        }
        Check(log);
    }
    return 0;
}
