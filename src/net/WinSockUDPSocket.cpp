// The socket of a network endpoint with its send and receive queues and the datagram splitter.
#include "net/WinSockUDPSocket.h"

#include "net/NetPacketMaker.h"

WinSockUDPSocket::WinSockUDPSocket(uint16_t port) : port_(port), recvBuffer_(kDatagramCapacity) {}

WinSockUDPSocket::~WinSockUDPSocket()
{
    recvQueue_.clear();
    sendQueue_.clear();
    socket_.Close();
}

bool WinSockUDPSocket::Create() { return socket_.Create(kSocketBuffer, kSocketBuffer); }

bool WinSockUDPSocket::Bind() { return BindTo(NetAddress{0, port_}); }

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

void WinSockUDPSocket::SendQueue()
{
    while (!sendQueue_.empty()) {
        const NetPacket& head = *sendQueue_.front();
        UdpSocket::SendResult r = socket_.SendTo(head.data.data(), head.data.size(), head.peer);
        if (r == UdpSocket::SendResult::WouldBlock) return;  // tried again at the next flush
        if (r == UdpSocket::SendResult::Failed) ++droppedSends_;
        sendQueue_.pop_front();
    }
}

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
        if (total < NetPacket::kMinTotal || total > NetPacket::kMaxTotal || total > size - pos) return false;
        if (!NetPacketMaker::IsWellFormed(datagram.subspan(pos + NetPacket::kHeader, total - NetPacket::kHeader)))
            return false;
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

int WinSockUDPSocket::RecvQueue(const NetAddress* onlyFrom)
{
    size_t size = 0;
    NetAddress from;
    UdpSocket::RecvResult r = socket_.RecvFrom(recvBuffer_.data(), recvBuffer_.size(), &size, &from);
    if (r == UdpSocket::RecvResult::Nothing) return 0;
    if (r == UdpSocket::RecvResult::Failed) return -1;

    std::vector<Piece> pieces;
    bool good = size <= recvBuffer_.size() && (!onlyFrom || *onlyFrom == from) &&
                SplitDatagram(std::span<const uint8_t>(recvBuffer_.data(), size), &pieces);
    if (good && recvQueue_.size() + pieces.size() > kMaxRecvQueue) good = false;
    if (!good) {
        ++droppedDatagrams_;
        return 1;
    }
    for (const Piece& piece : pieces) {
        auto packet = std::make_unique<NetPacket>(recvBuffer_.data() + piece.at, piece.length);
        packet->peer = from;
        recvQueue_.push_back(std::move(packet));
    }
    return 1;
}
