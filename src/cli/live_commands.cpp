#include "cli/live_commands.h"

#include <memory>

#include "platform/stop_request.h"
#include "relay/endpoints.h"
#include "relay/relay.h"

namespace corvane {

namespace {

CommandLine UsageError(const std::string& message) {
    CommandLine line;
    line.action = CommandLine::Action::Error;
    line.error = "corvane: " + message + "\nTry 'corvane --help' for more information.";
    return line;
}

std::optional<CommandLine> ParseProxy(const std::vector<std::string>& args) {
    CommandLine line;
    line.action = CommandLine::Action::Proxy;
    std::string listen = "127.0.0.1:" + std::to_string(DefaultRelayPort);
    std::vector<std::string> rest;
    bool afterOptions = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!afterOptions && arg == "--") {
            afterOptions = true;
        } else if (!afterOptions && arg == "--listen") {
            if (++i == args.size()) return UsageError("--listen needs [ADDRESS:]PORT");
            listen = args[i];
        } else if (!afterOptions && arg.starts_with("--listen=")) {
            listen = arg.substr(9);
        } else if (!afterOptions && arg.size() > 1 && arg[0] == '-') {
            return UsageError("unknown option '" + arg + "' for proxy");
        } else {
            rest.push_back(arg);
        }
    }
    if (rest.size() != 2) return UsageError("proxy needs the game's HOST[:PORT] and a capture file");
    Endpoint at;
    if (Status ok = ParseListenAddress(listen, at); !ok) return UsageError(ok.message());
    if (Status ok = ParseGameAddress(rest[0], at); !ok) return UsageError(ok.message());
    line.operands = {listen, rest[0], rest[1]};
    return line;
}

bool AsksForHelp(const std::vector<std::string>& args) {
    for (const std::string& arg : args) {
        if (arg == "--") return false;
        if (arg == "-h" || arg == "--help") return true;
    }
    return false;
}

}  // namespace

std::optional<CommandLine> ParseLiveCommand(const std::vector<std::string>& args) {
    if (args.empty() || args[0] != "proxy") return std::nullopt;
    if (AsksForHelp(args)) {
        CommandLine help;
        help.action = CommandLine::Action::Help;
        return help;
    }
    return ParseProxy(args);
}

std::string LiveUsageLines() { return "       corvane proxy [--listen [ADDRESS:]PORT] HOST[:PORT] CAPTURE\n"; }

std::string LiveUsageText() {
    return "  proxy            relay a telnet client to the game at HOST (port 23 unless given)\n"
           "                   and append what the game shows to CAPTURE, telnet commands left\n"
           "                   out; one client at a time, until SIGINT or SIGTERM.\n"
           "  --listen [ADDRESS:]PORT\n"
           "                   where proxy waits for the telnet client (default 127.0.0.1:2002);\n"
           "                   an address other than loopback lets anyone who reaches it play.\n";
}

int RunProxyCommand(const std::vector<std::string>& operands, std::ostream& out, std::ostream& err) {
    RelayOptions options;
    if (!ParseListenAddress(operands[0], options.listen) || !ParseGameAddress(operands[1], options.game)) return ExitUsage;
    options.capture = operands[2];
    std::unique_ptr<Relay> relay;
    if (Status started = Relay::Start(options, relay); !started) {
        err << "corvane: " << started.message() << "\n";
        return ExitFailure;
    }
    StopRequest stop;
    StopOnSignals signals(stop);
    RelayMessages messages{[&out](const std::string& line) { out << line << "\n" << std::flush; },
                           [&err](const std::string& line) { err << line << "\n" << std::flush; }};
    relay->Run(stop.Fd(), messages);
    return ExitOk;
}

}  // namespace corvane
