// Datagrams from the network: the splitter, then every reader on every message it lets through.
#include "FuzzSupport.h"
#include "net/NetPacketMaker.h"
#include "net/WinSockUDPSocket.h"

// Runs one input as a received datagram: it is split into pieces, each piece is wrapped as a
// packet, and its kind picks the one reader that must accept it. A refused datagram ends the run
// quietly, but once the split succeeds, a reader that returns false or yields an out-of-range
// field aborts through FUZZ_CHECK. The running end of the last piece links the passes of the loop,
// so pieces must come in datagram order.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Quiet();
    std::vector<WinSockUDPSocket::Piece> pieces;
    const bool good = WinSockUDPSocket::SplitDatagram(std::span<const uint8_t>(data, size), &pieces);
    if (!good) return 0;
    size_t covered = 0;
    for (const auto& piece : pieces) {
        // The pieces frame the datagram exactly, each inside the 2048-byte limit.
        FUZZ_CHECK(piece.at == covered + NetPacket::kHeader);
        FUZZ_CHECK(piece.length + NetPacket::kHeader <= NetPacket::kMaxTotal && piece.length >= 1);
        covered = piece.at + piece.length;
        NetPacket p(data + piece.at, piece.length);
        NetAddress from;
        const uint8_t kind = NetPacketMaker::GetKind(p);
        // The kind takes one byte of the piece, so a piece of length 1 must be a kind whose data
        // length is 0.
        FUZZ_CHECK(net::DataLength(kind) == static_cast<int>(piece.length) - 1);
        switch (kind) {
        case PACKET_STYLE_INPUT: {
            InputRecord r[10];
            FUZZ_CHECK(NetPacketMaker::ReadInput(p, &from, r, 10));
            for (const auto& x : r) FUZZ_CHECK(x.Word() <= 0x1FF);
            break;
        }
        case PACKET_STYLE_INPUT_ALL: {
            // Room for 4 lines of 10 records, matching the two counts passed to the reader.
            InputRecord r[40];
            FUZZ_CHECK(NetPacketMaker::ReadInputAll(p, &from, r, 4, 10));
            break;
        }
        case PACKET_STYLE_WATCH_SYNC: { net::WatchSync m; FUZZ_CHECK(NetPacketMaker::ReadWatchSync(p, &from, &m)); break; }
        case PACKET_STYLE_LOGIN:
        case PACKET_STYLE_LOGIN_WATCH: {
            net::Login m;
            FUZZ_CHECK(NetPacketMaker::ReadLogin(p, &from, &m));
            FUZZ_CHECK(m.icon < net::kCharaCount);
            break;
        }
        case PACKET_STYLE_LOGIN_OK: {
            // Starts outside 0..3, so a reader that returns true without storing an id fails the
            // check too.
            uint16_t id = 9;
            FUZZ_CHECK(NetPacketMaker::ReadLoginOk(p, &from, &id) && id <= 3);
            break;
        }
        case PACKET_STYLE_SCENE_START: { uint16_t seed; FUZZ_CHECK(NetPacketMaker::ReadSceneStart(p, &from, &seed)); break; }
        case PACKET_STYLE_LOBBY_START: {
            net::LobbyStart m;
            FUZZ_CHECK(NetPacketMaker::ReadLobbyStart(p, &from, &m));
            // The seats are signed, so both ends of the range need checking.
            for (int32_t seat : m.seatOrder) FUZZ_CHECK(seat >= 0 && seat <= 3);
            break;
        }
        case PACKET_STYLE_LOBBY_STATE: {
            net::LobbyState m;
            FUZZ_CHECK(NetPacketMaker::ReadLobbyState(p, &from, &m));
            FUZZ_CHECK(m.rules.IsValid());
            break;
        }
        case PACKET_STYLE_MEMBER_STATUS: { net::MemberStatus m; FUZZ_CHECK(NetPacketMaker::ReadMemberStatus(p, &from, &m)); break; }
        case PACKET_STYLE_SETUP: {
            net::Setup m;
            FUZZ_CHECK(NetPacketMaker::ReadSetup(p, &from, &m));
            for (const auto& t : m.teams) {
                FUZZ_CHECK(t.team <= 3 && t.memberInPlay <= 4);
                for (uint16_t c : t.charaId) FUZZ_CHECK(c < net::kCharaCount || c == net::kNoChara);
            }
            // A NaN is the one float value unequal to itself, so the self-comparison rejects it.
            FUZZ_CHECK(m.eventIndex < RuleBlock::kSlots && m.multiplier == m.multiplier);
            break;
        }
        default: break;  // kinds without data
        }
    }
    // Bytes left over after the last piece fail here, as does a nonempty datagram accepted with no
    // pieces.
    FUZZ_CHECK(covered == size);
    return 0;
}
