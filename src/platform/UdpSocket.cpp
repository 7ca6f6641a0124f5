// A non-blocking IPv4 UDP socket over the POSIX calls.
#include "platform/UdpSocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Wraps one socket descriptor and turns errno values into results a polling caller can act on.
// Create comes first and leaves the socket blocking, so SetNonBlocking(true) must follow before
// WouldBlock and Nothing can serve for polling. An fd_ of -1 means closed, and calls made in that
// state fail without touching lastError_. NetAddress values are in host byte order and are swapped
// by the two helpers on their way to and from the system.
sockaddr_in ToSockaddr(NetAddress a)
{
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(a.port);
    sa.sin_addr.s_addr = htonl(a.ip);
    return sa;
}

NetAddress FromSockaddr(const sockaddr_in& sa)
{
    return NetAddress{ntohl(sa.sin_addr.s_addr), ntohs(sa.sin_port)};
}

}  // namespace

UdpSocket::~UdpSocket() { Close(); }

// An open socket is closed first, so calling this again does not leak a descriptor. The buffer
// sizes are requests: the system may adjust them, and their outcome does not affect the result.
bool UdpSocket::Create(int sendBuffer, int recvBuffer)
{
    Close();
    fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) {
        lastError_ = errno;
        return false;
    }
    ::setsockopt(fd_, SOL_SOCKET, SO_SNDBUF, &sendBuffer, sizeof sendBuffer);
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &recvBuffer, sizeof recvBuffer);
    return true;
}

bool UdpSocket::SetNonBlocking(bool on)
{
    if (fd_ < 0) return false;
    int flags = ::fcntl(fd_, F_GETFL, 0);
    if (flags < 0) {
        lastError_ = errno;
        return false;
    }
    // The flags are read first and written back with one bit changed, so that other status flags
    // survive.
    flags = on ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
    if (::fcntl(fd_, F_SETFL, flags) < 0) {
        lastError_ = errno;
        return false;
    }
    return true;
}

bool UdpSocket::Bind(NetAddress local)
{
    if (fd_ < 0) return false;
    sockaddr_in sa = ToSockaddr(local);
    if (::bind(fd_, reinterpret_cast<const sockaddr*>(&sa), sizeof sa) != 0) {
        lastError_ = errno;
        return false;
    }
    return true;
}

// Resetting fd_ makes a second Close harmless; without it the destructor could close a descriptor
// number the system has since given to something else.
void UdpSocket::Close()
{
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

NetAddress UdpSocket::LocalAddress() const
{
    if (fd_ < 0) return {};
    sockaddr_in sa{};
    socklen_t len = sizeof sa;
    if (::getsockname(fd_, reinterpret_cast<sockaddr*>(&sa), &len) != 0) return {};
    return FromSockaddr(sa);
}

UdpSocket::SendResult UdpSocket::SendTo(const uint8_t* data, size_t n, NetAddress to)
{
    if (fd_ < 0) return SendResult::Failed;
    sockaddr_in sa = ToSockaddr(to);
    for (;;) {
        // MSG_NOSIGNAL makes a broken connection an error code instead of a SIGPIPE.
        ssize_t r = ::sendto(fd_, data, n, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&sa), sizeof sa);
        if (r >= 0) return SendResult::Sent;
        lastError_ = errno;
        if (errno == EINTR) continue;
        // ENOBUFS is a passing shortage too, so the caller is told to try later. lastError_ is set
        // in this case as well.
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == ENOBUFS) return SendResult::WouldBlock;
        return SendResult::Failed;
    }
}

UdpSocket::RecvResult UdpSocket::RecvFrom(uint8_t* buf, size_t capacity, size_t* size, NetAddress* from)
{
    if (fd_ < 0) return RecvResult::Failed;
    for (;;) {
        sockaddr_in sa{};
        socklen_t len = sizeof sa;
        // MSG_TRUNC makes the call return the datagram's real length: 700 bytes read into a
        // capacity of 512 give size 700 with 512 bytes stored, so callers must compare size with
        // capacity before reading buf. An empty datagram is Got with size 0.
        ssize_t r = ::recvfrom(fd_, buf, capacity, MSG_TRUNC, reinterpret_cast<sockaddr*>(&sa), &len);
        if (r >= 0) {
            *size = static_cast<size_t>(r);
            *from = FromSockaddr(sa);
            return RecvResult::Got;
        }
        lastError_ = errno;
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return RecvResult::Nothing;
        // An ICMP answer to an earlier send (port unreachable) is about that send, not this read.
        if (errno == ECONNREFUSED || errno == EHOSTUNREACH || errno == ENETUNREACH) continue;
        return RecvResult::Failed;
    }
}
