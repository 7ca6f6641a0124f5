// A non-blocking IPv4 UDP socket over the POSIX calls.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/NetAddress.h"

class UdpSocket {
public:
    enum class SendResult { Sent, WouldBlock, Failed };
    enum class RecvResult { Got, Nothing, Failed };

    UdpSocket() = default;
    ~UdpSocket();
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;

    // A datagram socket with the given send and receive buffer sizes.
    bool Create(int sendBuffer, int recvBuffer);
    bool SetNonBlocking(bool on);
    // Binds to the given address (ip 0 = every interface) and port (0 = any free one).
    bool Bind(NetAddress local);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }
    // The address the socket is bound to (after Bind or the first send), port 0 when none.
    NetAddress LocalAddress() const;

    // One datagram. A full socket buffer is WouldBlock; anything else that fails is Failed, with
    // the system's error code in lastError().
    SendResult SendTo(const uint8_t* data, size_t n, NetAddress to);
    // One datagram into buf. `size` is the datagram's whole size, which is larger than `capacity`
    // when it did not fit (the rest is lost). Nothing waiting is Nothing.
    RecvResult RecvFrom(uint8_t* buf, size_t capacity, size_t* size, NetAddress* from);

    int lastError() const { return lastError_; }

private:
    int fd_ = -1;
    int lastError_ = 0;
};
