#pragma once
// The peers of the relay in tests: a small game server and a telnet client, both on 127.0.0.1
// at ports the system chose. Every wait is bounded by a deadline, so a fault fails the test
// instead of hanging it.

#include <chrono>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/sockets.h"

namespace corvane::testing {

using Deadline = std::chrono::steady_clock::time_point;

inline Deadline SecondsFromNow(int seconds) { return std::chrono::steady_clock::now() + std::chrono::seconds(seconds); }

inline int MillisecondsLeft(Deadline deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Reads until the peer closes, limit bytes have come, or the deadline passes.
inline std::string ReadUntilClosed(const Socket& socket, Deadline deadline, std::size_t limit = std::string::npos) {
    std::string got;
    std::vector<bool> ready;
    char buffer[1 << 16];
    while (got.size() < limit && MillisecondsLeft(deadline) > 0) {
        if (!WaitReadable({socket.Fd()}, MillisecondsLeft(deadline), ready) || !ready[0]) continue;
        Status status = Status::Ok();
        const long n = ReceiveSome(socket, buffer, std::min(sizeof buffer, limit - got.size()), status);
        if (n == 0 || (n < 0 && !status)) break;
        if (n > 0) got.append(buffer, static_cast<std::size_t>(n));
    }
    return got;
}

inline Socket ConnectToLoopback(int port) {
    Socket connection;
    (void)ConnectTo({"127.0.0.1", port}, 5000, -1, connection);
    return connection;
}

// A port nobody listens on: one the system gave and that was closed again.
inline int UnusedLoopbackPort() {
    Socket probe;
    bool loopback = false;
    (void)ListenOn({"127.0.0.1", 0}, probe, loopback);
    return LocalEndpoint(probe).port;
}

// A game server for one connection at a time: sends its pieces, a short pause after each so
// that they arrive apart, then reads what the client sent (up to expectFromClient bytes) and
// closes. Each connection taken runs the same script.
class LoopbackGameServer {
public:
    LoopbackGameServer(std::vector<std::string> pieces, std::size_t expectFromClient, int connections = 1)
        : pieces_(std::move(pieces)) {
        bool loopback = false;
        (void)ListenOn({"127.0.0.1", 0}, listener_, loopback);
        port_ = LocalEndpoint(listener_).port;
        thread_ = std::thread([this, expectFromClient, connections] { Serve(expectFromClient, connections); });
    }
    ~LoopbackGameServer() { Join(); }

    int Port() const { return port_; }
    // What the clients sent, one entry per connection; read once the server is done (Join()).
    void Join() {
        if (thread_.joinable()) thread_.join();
    }
    const std::vector<std::string>& Received() const { return received_; }

private:
    void Serve(std::size_t expectFromClient, int connections) {
        const Deadline deadline = SecondsFromNow(20);
        std::vector<bool> ready;
        for (int c = 0; c < connections && MillisecondsLeft(deadline) > 0; ++c) {
            if (!WaitReadable({listener_.Fd()}, MillisecondsLeft(deadline), ready) || !ready[0]) break;
            Socket client;
            Endpoint peer;
            if (!AcceptClient(listener_, client, peer)) break;
            for (const std::string& piece : pieces_) {
                if (!SendAll(client, piece)) break;
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            received_.push_back(ReadUntilClosed(client, deadline, expectFromClient));
        }
    }

    std::vector<std::string> pieces_;
    Socket listener_;
    int port_ = 0;
    std::vector<std::string> received_;
    std::thread thread_;
};

}  // namespace corvane::testing
