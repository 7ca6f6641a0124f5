// The socket of a network endpoint with its send and receive queues and the datagram splitter.
#include "net/WinSockUDPSocket.h"

#include <algorithm>
#include <atomic>

#include "net/NetPacketMaker.h"
#include "net/NetSendFaults.h"

namespace {

// Carries an endpoint's messages through two queues: a pushed packet leaves as its own datagram at
// a flush, and a received datagram is checked as a whole before its messages join the receive
// queue. The socket must be created before it is bound. The traffic totals are shared by the whole
// process and so are atomic, while the queues and the per-peer table belong to one socket and have
// no lock.
std::atomic<uint64_t> g_sentDatagrams{0}, g_sentBytes{0}, g_receivedDatagrams{0}, g_receivedBytes{0};

}  // namespace

// The four loads are separate, so while another thread sends or receives, the totals can come from
// slightly different moments.
WinSockUDPSocket::Traffic WinSockUDPSocket::traffic()
{
    Traffic t;
    t.sentDatagrams = g_sentDatagrams.load(std::memory_order_relaxed);
    t.sentBytes = g_sentBytes.load(std::memory_order_relaxed);
    t.receivedDatagrams = g_receivedDatagrams.load(std::memory_order_relaxed);
    t.receivedBytes = g_receivedBytes.load(std::memory_order_relaxed);
    return t;
}

UdpSocket::SendResult WinSockUDPSocket::SendCounted(const NetPacket& packet)
{
    UdpSocket::SendResult r = socket_.SendTo(packet.data.data(), packet.data.size(), packet.peer);
    if (r == UdpSocket::SendResult::Sent) {
        g_sentDatagrams.fetch_add(1, std::memory_order_relaxed);
        g_sentBytes.fetch_add(packet.data.size(), std::memory_order_relaxed);
        auto it = std::find_if(trafficByPeer_.begin(), trafficByPeer_.end(),
                               [&](const PeerTraffic& t) { return t.peer == packet.peer; });
        // Growing the vector can invalidate the old iterator, so the one insert returns is used.
        // With the table full, a new peer stays at end() and is skipped below.
        if (it == trafficByPeer_.end() && trafficByPeer_.size() < kMaxCountedPeers)
            it = trafficByPeer_.insert(trafficByPeer_.end(), PeerTraffic{packet.peer, 0, 0});
        if (it != trafficByPeer_.end()) {
            ++it->datagrams;
            it->bytes += packet.data.size();
        }
    }
    return r;
}

WinSockUDPSocket::WinSockUDPSocket(uint16_t port) : port_(port), recvBuffer_(kDatagramCapacity) {}

WinSockUDPSocket::~WinSockUDPSocket()
{
    // Packets still waiting are discarded here, not flushed.
    recvQueue_.clear();
    sendQueue_.clear();
    socket_.Close();
}

bool WinSockUDPSocket::Create() { return socket_.Create(kSocketBuffer, kSocketBuffer); }

bool WinSockUDPSocket::Bind() { return BindTo(NetAddress{0, port_}); }

// After a failed bind, a retry must start again with Create, since an unopened socket is refused
// at once.
bool WinSockUDPSocket::BindTo(NetAddress local)
{
    if (!socket_.IsOpen()) return false;
    if (socket_.Bind(local)) return true;
    socket_.Close();
    return false;
}

bool WinSockUDPSocket::SetNonBlocking(bool on) { return socket_.SetNonBlocking(on); }

void WinSockUDPSocket::PushSendPacket(std::unique_ptr<NetPacket> packet)
{
    if (!packet) return;
    if (sendQueue_.size() >= kMaxSendQueue) {
        ++droppedSends_;
        return;
    }
    sendQueue_.push_back(std::move(packet));
}

// With A, B and C queued and A marked Delay, A moves to held_, B is sent, A follows it, then C. If
// nothing follows A, it stays held until a later flush.
void WinSockUDPSocket::SendQueue()
{
    while (!sendQueue_.empty()) {
        const NetPacket& head = *sendQueue_.front();
        // A test's fault is decided once per datagram, even when a full socket makes it wait.
        if (!headDecided_) {
            // The fault is chosen by the message's kind, the first byte after the header; the size
            // check skips packets that have no such byte.
            headAction_ = NetSendFaults::Any() && head.data.size() > NetPacket::kHeader
                              ? NetSendFaults::Decide(head.data[NetPacket::kHeader])
                              : NetSendFaults::Action::None;
            headDecided_ = true;
        }
        // Only one datagram is held at a time: a second Delay meanwhile falls through and is sent
        // normally.
        if (headAction_ == NetSendFaults::Action::Drop ||
            (headAction_ == NetSendFaults::Action::Delay && !held_)) {
            if (headAction_ == NetSendFaults::Action::Delay) held_ = std::move(sendQueue_.front());
            sendQueue_.pop_front();
            headDecided_ = false;
            continue;
        }
        // Only a full socket leaves the head and its decision in place. A failed send is counted
        // and removed, so it cannot block the packets behind it.
        UdpSocket::SendResult r = SendCounted(head);
        if (r == UdpSocket::SendResult::WouldBlock) return;  // tried again at the next flush
        if (r == UdpSocket::SendResult::Failed) ++droppedSends_;
        if (r == UdpSocket::SendResult::Sent && headAction_ == NetSendFaults::Action::Duplicate)
            SendCounted(head);
        sendQueue_.pop_front();
        headDecided_ = false;
        if (held_) {
            // The held datagram leaves right behind the one that overtook it.
            SendCounted(*held_);
            held_.reset();
        }
    }
}

// Each message starts with its total length, header included, high byte first. Totals of 5 and 10
// fill a 15-byte datagram exactly; a 16th byte would fail it, being shorter than any message. On
// false, pieces may still hold the messages before the bad one, so it must not be used.
bool WinSockUDPSocket::SplitDatagram(std::span<const uint8_t> datagram, std::vector<Piece>* pieces)
{
    pieces->clear();
    const size_t size = datagram.size();
    if (size == 0) return false;
    size_t pos = 0;
    while (pos < size) {
        if (size - pos < NetPacket::kMinTotal) return false;
        const uint8_t* p = datagram.data() + pos;
        const size_t total = (size_t{p[0]} << 24) | (size_t{p[1]} << 16) | (size_t{p[2]} << 8) | p[3];
        // Comparing with the bytes left, rather than adding total to pos, keeps the bound free of
        // overflow.
        if (total < NetPacket::kMinTotal || total > NetPacket::kMaxTotal || total > size - pos) return false;
        if (!NetPacketMaker::IsWellFormed(datagram.subspan(pos + NetPacket::kHeader, total - NetPacket::kHeader)))
            return false;
        if (pieces->size() >= kMaxMessagesPerDatagram) return false;
        pieces->push_back({pos + NetPacket::kHeader, total - NetPacket::kHeader});
        pos += total;
    }
    return true;
}

std::unique_ptr<NetPacket> WinSockUDPSocket::PopRecvPacket()
{
    if (recvQueue_.empty()) return nullptr;
    std::unique_ptr<NetPacket> p = std::move(recvQueue_.front());
    recvQueue_.pop_front();
    return p;
}

std::unique_ptr<NetPacket> WinSockUDPSocket::PopSendPacket()
{
    if (sendQueue_.empty()) return nullptr;
    std::unique_ptr<NetPacket> p = std::move(sendQueue_.front());
    sendQueue_.pop_front();
    return p;
}

int WinSockUDPSocket::RecvQueue(const NetAddress* onlyFrom, const Admit* admit)
{
    size_t size = 0;
    NetAddress from;
    UdpSocket::RecvResult r = socket_.RecvFrom(recvBuffer_.data(), recvBuffer_.size(), &size, &from);
    if (r == UdpSocket::RecvResult::Nothing) return 0;
    if (r == UdpSocket::RecvResult::Failed) return -1;
    // Counted before any check, so the received totals include datagrams dropped below.
    g_receivedDatagrams.fetch_add(1, std::memory_order_relaxed);
    g_receivedBytes.fetch_add(size, std::memory_order_relaxed);

    std::vector<Piece> pieces;
    // The size is tested first because the span built for the splitter must stay inside the
    // buffer.
    bool good = size <= recvBuffer_.size() && (!onlyFrom || *onlyFrom == from) &&
                SplitDatagram(std::span<const uint8_t>(recvBuffer_.data(), size), &pieces);
    // Room is needed for every message, even ones admit would refuse: with 4094 queued, a datagram
    // of three is dropped whole, while with 4093 it fits.
    if (good && recvQueue_.size() + pieces.size() > kMaxRecvQueue) good = false;
    if (!good) {
        ++droppedDatagrams_;
        return 1;
    }
    for (const Piece& piece : pieces) {
        // A refused message is skipped alone; the others from its datagram are still queued.
        if (admit && !(*admit)(from, recvBuffer_[piece.at])) {
            ++droppedMessages_;
            continue;
        }
        auto packet = std::make_unique<NetPacket>(recvBuffer_.data() + piece.at, piece.length);
        packet->peer = from;
        recvQueue_.push_back(std::move(packet));
    }
    return 1;
}
