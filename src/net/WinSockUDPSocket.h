// The socket of a network endpoint with its send and receive queues and the datagram splitter.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "net/NetPacket.h"
#include "net/NetSendFaults.h"
#include "platform/UdpSocket.h"

class WinSockUDPSocket {
public:
    static constexpr int kSocketBuffer = 32768;
    static constexpr size_t kDatagramCapacity = 65536;
    // Messages waiting to leave; past this the newest are dropped (a peer that never drains them
    // must not grow the queue for ever).
    static constexpr size_t kMaxSendQueue = 512;
    // Received messages not yet handled; a datagram that would pass this is dropped.
    static constexpr size_t kMaxRecvQueue = 4096;
    // Messages one datagram may carry: peers send one, so a datagram packed with requests (each
    // costing the host a reply) is dropped whole.
    static constexpr size_t kMaxMessagesPerDatagram = 8;
    // Whether a received message (by its sender and kind) is taken; the others are dropped.
    using Admit = std::function<bool(const NetAddress& from, uint8_t kind)>;

    explicit WinSockUDPSocket(uint16_t port);
    ~WinSockUDPSocket();

    bool Create();
    // Binds every interface at `port`; closes the socket when that fails.
    bool Bind();
    // Binds one address (tests use 127.0.0.1 with port 0 for a free port).
    bool BindTo(NetAddress local);
    bool SetNonBlocking(bool on);
    bool IsOpen() const { return socket_.IsOpen(); }
    NetAddress LocalAddress() const { return socket_.LocalAddress(); }

    void PushSendPacket(std::unique_ptr<NetPacket> packet);
    // Sends the queue, one datagram a message, until it is empty or the socket is full. A message
    // that cannot be sent for any other reason is dropped: the layers above send again.
    void SendQueue();
    std::unique_ptr<NetPacket> PopRecvPacket();
    // Takes the oldest message waiting to leave (null when none): a simulated network carries it
    // instead of the socket.
    std::unique_ptr<NetPacket> PopSendPacket();
    // Reads one datagram: 1 one was taken (its messages queued, or the whole datagram dropped as
    // malformed or not from `onlyFrom`), 0 nothing waiting, -1 a socket error. A datagram is
    // split on its own: its messages must frame it exactly, each 5..2048 bytes and well formed,
    // at most kMaxMessagesPerDatagram of them, and nothing is carried over to the next one. With
    // `admit`, only the messages it admits are queued.
    int RecvQueue(const NetAddress* onlyFrom, const Admit* admit = nullptr);
    // Splits one datagram into its messages (offset and length of each payload); false when the
    // datagram is malformed, which drops it whole.
    struct Piece {
        size_t at, length;
    };
    static bool SplitDatagram(std::span<const uint8_t> datagram, std::vector<Piece>* pieces);

    void ClearSendQueue() { sendQueue_.clear(); }
    void ClearRecvQueue() { recvQueue_.clear(); }

    size_t sendQueueSize() const { return sendQueue_.size(); }
    size_t recvQueueSize() const { return recvQueue_.size(); }
    uint32_t droppedDatagrams() const { return droppedDatagrams_; }
    uint32_t droppedSends() const { return droppedSends_; }
    uint32_t droppedMessages() const { return droppedMessages_; }
    int lastError() const { return socket_.lastError(); }

    // Datagrams and bytes that every socket of this process has sent and received (sends a
    // test's fault dropped are not counted; a datagram it doubled counts twice).
    struct Traffic {
        uint64_t sentDatagrams = 0, sentBytes = 0, receivedDatagrams = 0, receivedBytes = 0;
    };
    static Traffic traffic();
    // What this socket sent to each address, for the first kMaxCountedPeers addresses it sent to
    // (the rest are counted in traffic() only).
    static constexpr size_t kMaxCountedPeers = 32;
    struct PeerTraffic {
        NetAddress peer;
        uint64_t datagrams = 0;
        uint64_t bytes = 0;
    };
    const std::vector<PeerTraffic>& trafficByPeer() const { return trafficByPeer_; }

private:
    // Sends one datagram and counts it when it left.
    UdpSocket::SendResult SendCounted(const NetPacket& packet);

    UdpSocket socket_;
    uint16_t port_;
    std::deque<std::unique_ptr<NetPacket>> sendQueue_;
    std::deque<std::unique_ptr<NetPacket>> recvQueue_;
    std::vector<uint8_t> recvBuffer_;
    uint32_t droppedDatagrams_ = 0;
    uint32_t droppedSends_ = 0;
    uint32_t droppedMessages_ = 0;
    std::vector<PeerTraffic> trafficByPeer_;
    // A test's send fault (NetSendFaults): what to do with the head, and a datagram held back.
    NetSendFaults::Action headAction_ = NetSendFaults::Action::None;
    bool headDecided_ = false;
    std::unique_ptr<NetPacket> held_;
};
