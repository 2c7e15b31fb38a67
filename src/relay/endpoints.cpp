/*
 * Turns the relay's two command-line addresses into endpoints. Both parsers split the text into
 * host and port, check the port's digits and range, and fill the output only when everything has
 * passed, so a refused text leaves the caller's endpoint as it was. The host stays text and is not
 * looked up.
 */
#include "relay/endpoints.h"

#include <algorithm>
#include <string>

namespace corvane {

namespace {

// all_of is true of an empty range, so the empty test is what keeps the missing port of "host:"
// from reaching stoi, which would throw.
bool AllDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool ParsePort(std::string_view text, int lowest, int& port) {
    // Five digits at most keep stoi from overflowing: "99999" converts and then fails the range,
    // while "000023" is refused for its length.
    if (!AllDigits(text) || text.size() > 5) return false;
    port = std::stoi(std::string(text));
    return port >= lowest && port <= 65535;
}

// Splits HOST, HOST:PORT, [V6] or [V6]:PORT; a bare IPv6 address (more than one colon) has no
// port. portText is empty when no port is given.
bool SplitHostPort(std::string_view text, std::string_view& host, std::string_view& portText, bool& hasPort) {
    hasPort = false;
    if (text.starts_with('[')) {
        const std::size_t close = text.find(']');
        if (close == std::string_view::npos) return false;
        host = text.substr(1, close - 1);
        std::string_view rest = text.substr(close + 1);
        if (rest.empty()) return true;
        if (!rest.starts_with(':')) return false;
        // For "[::1]:2002" close is 4, the host "::1" and this "2002"; "[::1]:" leaves it empty
        // with hasPort set, which ParsePort refuses.
        portText = rest.substr(1);
        hasPort = true;
        return true;
    }
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || text.find(':', colon + 1) != std::string_view::npos) {
        host = text;
        return true;
    }
    host = text.substr(0, colon);
    portText = text.substr(colon + 1);
    hasPort = true;
    return true;
}

Status Bad(std::string_view text, std::string_view why) {
    return Status::Invalid("'" + std::string(text) + "' is not " + std::string(why));
}

}  // namespace

Status ParseGameAddress(std::string_view text, Endpoint& game) {
    std::string_view host, portText;
    bool hasPort = false;
    constexpr std::string_view what = "a game address: give HOST or HOST:PORT, the port from 1 to 65535";
    if (!SplitHostPort(text, host, portText, hasPort) || host.empty()) return Bad(text, what);
    int port = DefaultGamePort;
    if (hasPort && !ParsePort(portText, 1, port)) return Bad(text, what);
    game = {std::string(host), port};
    return Status::Ok();
}

Status ParseListenAddress(std::string_view text, Endpoint& listen) {
    constexpr std::string_view what = "an address to listen on: give PORT or ADDRESS:PORT, the port from 0 to 65535";
    int port = 0;
    if (AllDigits(text)) {
        if (!ParsePort(text, 0, port)) return Bad(text, what);
        listen = {"127.0.0.1", port};
        return Status::Ok();
    }
    std::string_view host, portText;
    bool hasPort = false;
    // A host alone is refused here, unlike in a game address: "localhost" and "::1" both leave
    // hasPort false.
    if (!SplitHostPort(text, host, portText, hasPort) || host.empty() || !hasPort || !ParsePort(portText, 0, port))
        return Bad(text, what);
    listen = {std::string(host), port};
    return Status::Ok();
}

}  // namespace corvane
