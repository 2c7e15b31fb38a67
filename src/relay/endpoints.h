#pragma once
// The addresses of the relay's command line: HOST[:PORT] for the game and [ADDRESS:]PORT to
// listen on. An IPv6 address with a port goes in brackets ("[::1]:2002").

#include <string_view>

#include "core/status.h"
#include "platform/sockets.h"

namespace corvane {

// The port the relay listens on when none is given, and the game's when none is given.
inline constexpr int DefaultRelayPort = 2002;
inline constexpr int DefaultGamePort = 23;

// HOST[:PORT]; defaultPort when no port is given. Invalid, with a message naming the text, for
// an empty host or a port outside 1..65535.
Status ParseGameAddress(std::string_view text, Endpoint& game);
// [ADDRESS:]PORT, the address 127.0.0.1 when only a port is given. Port 0 lets the system
// choose one.
Status ParseListenAddress(std::string_view text, Endpoint& listen);

}  // namespace corvane
