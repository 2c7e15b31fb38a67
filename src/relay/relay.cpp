/*
 * Carries one client's connection to the game and back in a single loop that sleeps until a
 * descriptor is readable. Run watches the stop descriptor, the listener and, while a session is
 * open, its two sockets. Each readable side is read once per round and sent on to the other, and
 * the game's bytes also go through the filter into the capture. A pass that returns false has
 * already noted the cause through Ended, and Run then closes the session with it. Start has to
 * succeed first, since it makes the listener and the capture.
 */
#include "relay/relay.h"

#include <array>
#include <vector>

#include "relay/telnet_filter.h"

namespace corvane {

namespace {

constexpr std::size_t ArrivalSize = 1 << 16;

std::string Bytes(std::uint64_t n) { return std::to_string(n) + (n == 1 ? " byte" : " bytes"); }

}  // namespace

// The state of one client's connection, dropped whole at its end. The filter belongs here so that
// a telnet command cut off by a hang-up cannot swallow the start of the next session.
struct Relay::Session {
    Socket client, game;
    Endpoint peer;
    TelnetFilter filter;
    std::uint64_t fromGame = 0, fromClient = 0;
    bool captureFailed = false;   // told once a session
    std::string closedBy;         // which side ended it, once one has
    std::string shown;
};

// Defined here because destroying the unique_ptr needs Session to be a complete type, which the
// header only declares.
Relay::~Relay() = default;

Status Relay::Start(const RelayOptions& options, std::unique_ptr<Relay>& relay) {
    std::unique_ptr<Relay> made(new Relay());
    made->options_ = options;
    // Listening first: a relay that cannot start leaves no empty capture behind.
    if (Status listening = ListenOn(options.listen, made->listener_, made->loopback_); !listening)
        return listening.About("Cannot listen on " + EndpointName(options.listen));
    if (Status opened = made->capture_.Open(options.capture); !opened)
        return opened.About("Cannot write the capture " + options.capture);
    made->listening_ = LocalEndpoint(made->listener_);
    relay = std::move(made);
    return Status::Ok();
}

void Relay::Announce(const RelayMessages& messages) const {
    messages.say("Listening on " + EndpointName(listening_) + " for a telnet client; the game is at " +
                 EndpointName(options_.game) + ", the capture goes to " + options_.capture + ".");
    if (!loopback_)
        messages.complain("Warning: " + EndpointName(listening_) +
                          " is not a loopback address: anyone who can reach it can play through this relay.");
}

void Relay::Run(int stopFd, const RelayMessages& messages) {
    stopFd_ = stopFd;
    Announce(messages);
    std::vector<bool> ready;
    for (;;) {
        // The order fixes the indexes read below: 0 stop, 1 listener, 2 client, 3 game. The list
        // is rebuilt each round because sessions come and go.
        std::vector<int> fds = {stopFd, listener_.Fd()};
        if (session_) {
            fds.push_back(session_->client.Fd());
            fds.push_back(session_->game.Fd());
        }
        if (!WaitReadable(fds, -1, ready)) continue;   // a signal: the stop descriptor tells
        if (ready[0]) {
            if (session_) CloseSession("Closed on stop", messages);
            messages.say("Stopped.");
            return;
        }
        if (ready[1]) {
            Socket client;
            Endpoint peer;
            if (Status accepted = AcceptClient(listener_, client, peer); !accepted) {
                messages.complain("Could not take a client: " + accepted.message() + ".");
                // Only the stop descriptor is watched, so a stop cuts the pause short. ready is
                // reused for this wait and no longer matches fds, so the round has to end here.
                WaitReadable({stopFd}, 100, ready);   // a lasting failure must not spin
                continue;
            }
            if (session_) Refuse(std::move(client), peer, messages);
            else OpenSession(std::move(client), peer, stopFd, messages);
            // When a session has just opened, ready still answers for the two descriptors waited
            // on before it; going on to ready[2] would read past its end.
            continue;
        }
        if (!session_) continue;
        // The short circuit keeps the game from being read once the client's pass has failed, so a
        // session ends once and closedBy keeps the first cause.
        if ((ready[2] && !PassFromClient(messages)) || (ready[3] && !PassFromGame(messages)))
            CloseSession(session_->closedBy, messages);
    }
}

// Runs inside Run's loop, so other clients wait while it connects; the timeout and stopFd bound
// that wait. session_ is set only once the game has answered, so a session has both its sockets or
// does not exist.
void Relay::OpenSession(Socket client, const Endpoint& peer, int stopFd, const RelayMessages& messages) {
    messages.say("Client connected from " + EndpointName(peer) + ".");
    Socket game;
    const Status connected = ConnectTo(options_.game, options_.connectTimeoutMs, stopFd, game);
    if (!connected) {
        if (connected.IsCancelled()) return;   // stopped while connecting: Run ends next
        const std::string line = "Could not reach the game at " + EndpointName(options_.game) + ": " +
                                 connected.message() + ".";
        messages.complain(line);
        (void)SendAll(client, "Corvane: " + line + "\r\n");
        return;
    }
    messages.say("Connected to the game at " + EndpointName(options_.game) + ".");
    session_ = std::make_unique<Session>();
    session_->client = std::move(client);
    session_->game = std::move(game);
    session_->peer = peer;
}

void Relay::Refuse(Socket client, const Endpoint& peer, const RelayMessages& messages) {
    messages.complain("Refused a second client from " + EndpointName(peer) + ": one player at a time.");
    (void)SendAll(client, "Corvane: another player is using this relay; try again later.\r\n");
}

bool Relay::PassFromClient(const RelayMessages& messages) {
    std::array<char, ArrivalSize> buffer;
    Status status = Status::Ok();
    const long n = ReceiveSome(session_->client, buffer.data(), buffer.size(), status);
    if (n < 0 && status.ok()) return true;   // interrupted: the next wait tells
    if (n <= 0) return Ended(session_->client, "Closed by the client", status, messages);
    // Counted on receipt, so the closing total includes bytes whose send to the game then fails.
    session_->fromClient += static_cast<std::uint64_t>(n);
    const Status sent = SendAll(session_->game, {buffer.data(), static_cast<std::size_t>(n)}, stopFd_);
    // A failed send is laid to the side that was to receive, here the game, not to the client the
    // bytes came from.
    return sent || Ended(session_->game, "Closed by the game", sent, messages);
}

bool Relay::PassFromGame(const RelayMessages& messages) {
    std::array<char, ArrivalSize> buffer;
    Status status = Status::Ok();
    const long n = ReceiveSome(session_->game, buffer.data(), buffer.size(), status);
    if (n < 0 && status.ok()) return true;   // interrupted: the next wait tells
    if (n <= 0) return Ended(session_->game, "Closed by the game", status, messages);
    const std::string_view arrival(buffer.data(), static_cast<std::size_t>(n));
    session_->fromGame += static_cast<std::uint64_t>(n);
    const Status sent = SendAll(session_->client, arrival, stopFd_);
    // What arrived is in the capture even when the client has gone meanwhile.
    session_->shown.clear();
    // The filter has to see each arrival in order, as its state carries over. If "Hi" comes with
    // IAC, WILL and an option byte, the client is sent 5 bytes and fromGame grows by 5, but the
    // capture gets 2.
    session_->filter.Filter(arrival, session_->shown);
    // captureFailed silences only the message: later arrivals are still appended, so a capture
    // that recovers goes on with a gap.
    if (Status written = capture_.Append(session_->shown); !written && !session_->captureFailed) {
        session_->captureFailed = true;
        messages.complain("Could not write the capture " + options_.capture + ": " + written.message() +
                          "; the game goes on without it.");
    }
    return sent || Ended(session_->client, "Closed by the client", sent, messages);
}

// The side is told by its address, so callers must pass the session's own socket and not another
// Socket object.
bool Relay::Ended(const Socket& side, const std::string& how, const Status& why, const RelayMessages& messages) {
    // A hang-up is the ordinary end; another failure is told, and an interruption by stop is not.
    if (!why && !why.IsNotFound() && !why.IsCancelled())
        messages.complain(std::string(&side == &session_->game ? "The game's" : "The client's") +
                          " connection failed: " + why.message() + ".");
    // After a cancelled send neither side has hung up, so the stop is named instead. Run closes
    // the session at once and finds session_ empty when it then sees the stop, so the closing line
    // is said once.
    session_->closedBy = why.IsCancelled() ? "Closed on stop" : how;
    return false;
}

// how may refer to closedBy inside the session, as it does when a pass fails, so it must not be
// used after the reset.
void Relay::CloseSession(const std::string& how, const RelayMessages& messages) {
    messages.say(how + ": " + Bytes(session_->fromGame) + " from the game, " + Bytes(session_->fromClient) +
                 " from the client.");
    session_.reset();
}

}  // namespace corvane
