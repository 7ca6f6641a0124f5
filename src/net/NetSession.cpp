// The network session: the one point of access to network play, owning the current endpoint.
#include "net/NetSession.h"

// Owns at most one endpoint and forwards to it: Attach comes first, Start opens its socket,
// RecvAll and Send then use it, and Close destroys it and resets the session's fields.
bool NetSession::Attach(std::unique_ptr<WinSockUDP> endpoint)
{
    if (endpoint_ || !endpoint) return false;
    endpoint_ = std::move(endpoint);
    return true;
}

int32_t NetSession::Start()
{
    if (!endpoint_) return -2;
    if (!endpoint_->Startup()) return -1;
    return endpoint_->Open(1) ? 0 : -2;
}

int32_t NetSession::RecvAll()
{
    if (!endpoint_) return -2;
    endpoint_->BeginReceivePass();
    for (int i = 0; i < kMaxDatagramsPerPass; ++i) {
        // A positive result means a datagram was taken, so the loop asks again.
        int r = endpoint_->Recv();
        if (r == 0) return 0;
        if (r < 0) return r;
    }
    return 0;
}

void NetSession::Send()
{
    if (endpoint_) endpoint_->Send();
}

void NetSession::Close()
{
    if (endpoint_) {
        endpoint_->ClearMembers();
        endpoint_.reset();
    }
    memberId = 0;
    names = {};
    lobbyStart.reset();
    watchedScene = 0;
    watchedSeed = 0;
}
