/*
 * Opens, accepts and uses stream sockets, turning failures of the system and the resolver into
 * Status values. ListenOn and ConnectTo both get a list of addresses from Resolve and try them in
 * order until one works, keeping the last failure to return if none does. An open descriptor is
 * held by a Socket, so an early return closes it. Connecting and interrupted sends look at stopFd,
 * which is polled but not read here, so one stop request stays visible to later calls.
 */
#include "platform/sockets.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "platform/files.h"

namespace corvane {

namespace {

// Must be called before anything else can change errno, such as the close in a Socket's
// destructor.
Status SystemError() { return SystemStatus(errno); }

struct AddressListDeleter {
    void operator()(addrinfo* list) const { freeaddrinfo(list); }
};
using AddressList = std::unique_ptr<addrinfo, AddressListDeleter>;

// With no host, getaddrinfo gets a null name: with passive set that resolves to the wildcard
// address, otherwise to loopback. AF_UNSPEC lets IPv4 and IPv6 results both appear. list is filled
// only on success.
Status Resolve(const Endpoint& at, bool passive, AddressList& list) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = passive ? AI_PASSIVE : AI_ADDRCONFIG;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(at.port);
    const int error = getaddrinfo(at.host.empty() ? nullptr : at.host.c_str(), port.c_str(), &hints, &found);
    if (error != 0) {
        if (error == EAI_SYSTEM) return SystemError();
        return Status::NotFound(gai_strerror(error));
    }
    list.reset(found);
    return Status::Ok();
}

Endpoint NumericEndpoint(const sockaddr* address, socklen_t length) {
    char host[NI_MAXHOST] = "";
    char port[NI_MAXSERV] = "";
    Endpoint at;
    if (getnameinfo(address, length, host, sizeof host, port, sizeof port, NI_NUMERICHOST | NI_NUMERICSERV) == 0) {
        at.host = host;
        at.port = std::atoi(port);
    }
    return at;
}

bool IsLoopback(const sockaddr* address) {
    if (address->sa_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
        return (ntohl(v4->sin_addr.s_addr) >> 24) == 127;
    }
    if (address->sa_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
        return IN6_IS_ADDR_LOOPBACK(&v6->sin6_addr);
    }
    return false;
}

int OpenSocket(const addrinfo* address) {
    return ::socket(address->ai_family, address->ai_socktype | SOCK_CLOEXEC, address->ai_protocol);
}

// Polls with a timeout of 0, so it does not wait; a hang-up or error counts too. A negative fd
// means there is nothing to watch.
bool IsReadable(int fd) {
    if (fd < 0) return false;
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0;
}

// Connects one socket without blocking for longer than timeoutMs.
Status ConnectOne(const addrinfo* address, int timeoutMs, int stopFd, Socket& connection) {
    Socket attempt(OpenSocket(address));
    if (!attempt.IsOpen()) return SystemError();
    // The flags are kept so that the connected socket goes back to blocking, which SendAll relies
    // on: it treats EAGAIN as a failure.
    const int flags = ::fcntl(attempt.Fd(), F_GETFL);
    ::fcntl(attempt.Fd(), F_SETFL, flags | O_NONBLOCK);
    if (::connect(attempt.Fd(), address->ai_addr, address->ai_addrlen) != 0) {
        if (errno != EINPROGRESS && errno != EINTR) return SystemError();
        // A connect under way makes the socket writable when it ends, well or badly. stopFd takes
        // part only when it is given, and is looked at first, so a stop wins over a connection
        // finished at the same moment.
        pollfd waits[2] = {{attempt.Fd(), POLLOUT, 0}, {stopFd, POLLIN, 0}};
        const int ready = ::poll(waits, stopFd >= 0 ? 2 : 1, timeoutMs);
        if (stopFd >= 0 && waits[1].revents != 0) return Status::Cancelled();
        if (ready == 0) return Status::IoError("Connection timed out");
        if (ready < 0) return errno == EINTR && IsReadable(stopFd) ? Status::Cancelled() : SystemError();
        // Writable does not mean connected: SO_ERROR holds the outcome, for example ECONNREFUSED.
        int error = 0;
        socklen_t length = sizeof error;
        ::getsockopt(attempt.Fd(), SOL_SOCKET, SO_ERROR, &error, &length);
        if (error != 0) return SystemStatus(error);
    }
    ::fcntl(attempt.Fd(), F_SETFL, flags);
    connection = std::move(attempt);
    return Status::Ok();
}

}  // namespace

std::string EndpointName(const Endpoint& at) {
    const bool v6 = at.host.find(':') != std::string::npos;
    return (v6 ? "[" + at.host + "]" : at.host) + ":" + std::to_string(at.port);
}

Socket& Socket::operator=(Socket&& other) noexcept {
    if (this != &other) {
        Close();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

void Socket::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

Status ListenOn(const Endpoint& at, Socket& listener, bool& loopback) {
    AddressList list;
    if (Status resolved = Resolve(at, true, list); !resolved) return resolved;
    Status failure = Status::IoError("no address to listen on");
    for (const addrinfo* a = list.get(); a != nullptr; a = a->ai_next) {
        Socket candidate(OpenSocket(a));
        if (!candidate.IsOpen()) {
            failure = SystemError();
            continue;
        }
        const int on = 1;
        ::setsockopt(candidate.Fd(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        if (::bind(candidate.Fd(), a->ai_addr, a->ai_addrlen) != 0 || ::listen(candidate.Fd(), 8) != 0) {
            failure = SystemError();
            continue;
        }
        loopback = IsLoopback(a->ai_addr);
        listener = std::move(candidate);
        return Status::Ok();
    }
    return failure;
}

Endpoint LocalEndpoint(const Socket& socket) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getsockname(socket.Fd(), reinterpret_cast<sockaddr*>(&address), &length) != 0) return {};
    return NumericEndpoint(reinterpret_cast<sockaddr*>(&address), length);
}

Status AcceptClient(const Socket& listener, Socket& client, Endpoint& peer) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    const int fd = ::accept4(listener.Fd(), reinterpret_cast<sockaddr*>(&address), &length, SOCK_CLOEXEC);
    if (fd < 0) return SystemError();
    client = Socket(fd);
    peer = NumericEndpoint(reinterpret_cast<sockaddr*>(&address), length);
    return Status::Ok();
}

Status ConnectTo(const Endpoint& to, int timeoutMs, int stopFd, Socket& connection) {
    AddressList list;
    if (Status resolved = Resolve(to, false, list); !resolved) return resolved;
    Status failure = Status::IoError("no address to connect to");
    for (const addrinfo* a = list.get(); a != nullptr; a = a->ai_next) {
        failure = ConnectOne(a, timeoutMs, stopFd, connection);
        // A Status that is Ok converts to true, so this returns on success as well as on a stop;
        // other failures go on to the next address.
        if (failure || failure.IsCancelled()) return failure;
    }
    return failure;
}

long ReceiveSome(const Socket& socket, char* buffer, std::size_t size, Status& status) {
    // size must be above 0, as recv also gives 0 for an empty buffer, which would read as a closed
    // peer.
    const ssize_t n = ::recv(socket.Fd(), buffer, size, 0);
    if (n >= 0) return static_cast<long>(n);
    if (errno == ECONNRESET) return 0;
    status = errno == EINTR || errno == EAGAIN ? Status::Ok() : SystemError();
    return -1;
}

Status SendAll(const Socket& socket, std::string_view bytes, int stopFd) {
    while (!bytes.empty()) {
        const ssize_t n = ::send(socket.Fd(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n > 0) {
            // send may take only part: of 10 bytes, if 4 go, the remaining 6 are sent on the next
            // pass.
            bytes.remove_prefix(static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            if (IsReadable(stopFd)) return Status::Cancelled();
        } else {
            if (n < 0 && (errno == EPIPE || errno == ECONNRESET)) return Status::NotFound("the connection was closed");
            return n < 0 ? SystemError() : Status::IoError("nothing written");
        }
    }
    return Status::Ok();
}

bool WaitReadable(const std::vector<int>& fds, int timeoutMs, std::vector<bool>& ready) {
    std::vector<pollfd> waits;
    for (int fd : fds) waits.push_back({fd, POLLIN, 0});
    const int n = ::poll(waits.data(), waits.size(), timeoutMs);
    // Set before the failure check, so ready has one false flag per descriptor even when poll
    // fails. A timeout returns true with all flags false.
    ready.assign(fds.size(), false);
    if (n < 0) return false;
    for (std::size_t i = 0; i < waits.size(); ++i) ready[i] = waits[i].revents != 0;
    return true;
}

}  // namespace corvane
