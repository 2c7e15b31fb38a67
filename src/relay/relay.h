#pragma once
// The telnet relay: one player's telnet client at a time, connected through to the game. Every
// byte passes both ways unchanged; what the game sends is also appended to the capture as the
// player's terminal shows it (telnet commands left out), each arrival at once, so a follower
// of the capture sees the game as it is played. Nothing either side sends is run or interpreted
// beyond the telnet commands.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/status.h"
#include "platform/append_file.h"
#include "platform/sockets.h"
#include "relay/endpoints.h"

namespace corvane {

struct RelayOptions {
    Endpoint listen{"127.0.0.1", DefaultRelayPort};
    Endpoint game;
    std::string capture;
    int connectTimeoutMs = 15000;
};

// Where the relay tells what happens, one line each (no line break): events, and failures.
struct RelayMessages {
    std::function<void(const std::string&)> say;
    std::function<void(const std::string&)> complain;
};

class Relay {
public:
    // Opens the capture for appending and starts listening: what fails here ends the relay before
    // it runs, with a message naming the capture or the address.
    static Status Start(const RelayOptions& options, std::unique_ptr<Relay>& relay);
    ~Relay();
    Relay(const Relay&) = delete;
    Relay& operator=(const Relay&) = delete;

    // The address listened on, with the port the system chose for port 0.
    const Endpoint& Listening() const { return listening_; }
    bool ListensOnLoopback() const { return loopback_; }

    // Passes the sessions, one after the other, until stopFd becomes readable; a session still
    // open then is closed as if a side had hung up. The capture is complete when it returns.
    void Run(int stopFd, const RelayMessages& messages);

private:
    struct Session;

    Relay() = default;
    void Announce(const RelayMessages& messages) const;
    void OpenSession(Socket client, const Endpoint& peer, int stopFd, const RelayMessages& messages);
    void Refuse(Socket client, const Endpoint& peer, const RelayMessages& messages);
    // Moves what has arrived on one side to the other; false once that side has closed or failed.
    bool PassFromClient(const RelayMessages& messages);
    bool PassFromGame(const RelayMessages& messages);
    // Notes why the session ends (a failure is told); always false.
    bool Ended(const Socket& side, const std::string& how, const Status& why, const RelayMessages& messages);
    void CloseSession(const std::string& how, const RelayMessages& messages);

    RelayOptions options_;
    int stopFd_ = -1;
    Endpoint listening_;
    bool loopback_ = true;
    Socket listener_;
    AppendFile capture_;
    std::unique_ptr<Session> session_;
};

}  // namespace corvane
