#pragma once
// Stream sockets for the relay: a listener, connections through the resolver, and the reads and
// writes between them. Failures are a Status whose message is the system's or the resolver's
// reason alone ("Connection refused"); the caller names the address.

#include <string>
#include <string_view>
#include <vector>

#include "core/status.h"

namespace corvane {

// A host (a name, or a numeric IPv4 or IPv6 address) and a port.
struct Endpoint {
    std::string host;
    int port = 0;
};

// "host:port", with an IPv6 address in brackets: "[::1]:23".
std::string EndpointName(const Endpoint& at);

// An open socket's descriptor, closed when the Socket goes.
class Socket {
public:
    Socket() = default;
    explicit Socket(int fd) : fd_(fd) {}
    ~Socket() { Close(); }
    Socket(Socket&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    Socket& operator=(Socket&& other) noexcept;
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    int Fd() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }
    void Close();

private:
    int fd_ = -1;
};

// Resolves the address, binds and listens (port 0: the system chooses one). loopback tells
// whether the address bound is a loopback one (127.0.0.0/8 or ::1).
Status ListenOn(const Endpoint& at, Socket& listener, bool& loopback);
// The numeric address and port a socket is bound to.
Endpoint LocalEndpoint(const Socket& socket);
// Takes the next waiting connection; peer gets its numeric address.
Status AcceptClient(const Socket& listener, Socket& client, Endpoint& peer);
// Connects to the first address of the name that answers, waiting at most timeoutMs for each,
// and giving up at once (Cancelled) when stopFd becomes readable.
Status ConnectTo(const Endpoint& to, int timeoutMs, int stopFd, Socket& connection);

// Reads what has arrived, up to size bytes: the count, 0 when the peer has closed (or reset the
// connection), -1 on a failure that status then tells. An interrupted read gives -1 with status
// Ok: try again.
long ReceiveSome(const Socket& socket, char* buffer, std::size_t size, Status& status);
// Writes all the bytes (never raising SIGPIPE). NotFound when the peer has gone (closed or reset
// the connection). An interruption gives up only when stopFd (where not -1) is readable: then
// Cancelled.
Status SendAll(const Socket& socket, std::string_view bytes, int stopFd = -1);

// Waits until one of fds can be read (or has hung up), or timeoutMs pass (-1: no limit). ready
// gets one flag per descriptor; the result is false when interrupted by a signal.
bool WaitReadable(const std::vector<int>& fds, int timeoutMs, std::vector<bool>& ready);

}  // namespace corvane
