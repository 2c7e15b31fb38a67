/*
 * Parses the live-play commands and runs two of them, the relay and the import that follows a
 * growing capture. ParseLiveCommand recognises a command by its first words and hands the rest to
 * one of two helpers, which give back operands in a fixed order or a usage error; the Run
 * functions index those operands without checking their number. The following import holds and
 * opens the data file, then loops over one workspace: the follower brings news into it, and the
 * loop decides when to save and when to end. A stop request ends both commands in the normal way,
 * so the last news is still saved.
 */
#include "cli/live_commands.h"

#include <chrono>
#include <memory>

#include "core/data_file.h"
#include "follow/capture_follower.h"
#include "import/capture_bytes.h"
#include "platform/sockets.h"
#include "platform/stop_request.h"
#include "relay/endpoints.h"
#include "relay/relay.h"
#include "store/workspace.h"

namespace corvane {

namespace {

// proxy and --play: [--listen [ADDRESS:]PORT] HOST[:PORT] FILE, the file a capture or a data file.
std::optional<CommandLine> ParseRelayArguments(const std::vector<std::string>& args, CommandLine::Action action,
                                               const std::string& usage) {
    // args[0] is the command word: the loop skips it, and the message for an unknown option names
    // it.
    CommandLine line;
    line.action = action;
    // Goes through the same check below as an address given by the user. When --listen is given
    // more than once, the last one counts.
    std::string listen = "127.0.0.1:" + std::to_string(DefaultRelayPort);
    std::vector<std::string> rest;
    bool afterOptions = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!afterOptions && arg == "--") {
            afterOptions = true;
        } else if (!afterOptions && arg == "--listen") {
            // The next argument is taken as the value whatever it looks like, "--" included; only
            // the end of the list is refused.
            if (++i == args.size()) return UsageError("--listen needs [ADDRESS:]PORT");
            listen = args[i];
        } else if (!afterOptions && arg.starts_with("--listen=")) {
            // "--listen=" is 9 characters long, so "--listen=2002" leaves "2002".
            listen = arg.substr(9);
        } else if (!afterOptions && arg.size() > 1 && arg[0] == '-') {
            return UsageError("unknown option '" + arg + "' for " + args[0]);
        } else {
            rest.push_back(arg);
        }
    }
    if (rest.size() != 2) return UsageError(usage);
    // Only a place for the results: both addresses are parsed here to report mistakes early, while
    // the operands keep the text as typed and RunProxyCommand parses it again.
    Endpoint at;
    if (Status ok = ParseListenAddress(listen, at); !ok) return UsageError(ok.message());
    if (Status ok = ParseGameAddress(rest[0], at); !ok) return UsageError(ok.message());
    line.operands = {listen, rest[0], rest[1]};
    return line;
}

// Any -h or --help before "--" counts, even where a value is expected: "proxy --listen --help"
// asks for help.
bool AsksForHelp(const std::vector<std::string>& args) {
    for (const std::string& arg : args) {
        if (arg == "--") return false;
        if (arg == "-h" || arg == "--help") return true;
    }
    return false;
}

// The operands after the first count arguments, "--" taken out; an option among them is an error.
std::optional<CommandLine> Operands(const std::vector<std::string>& args, std::size_t skip, CommandLine::Action action,
                                    std::size_t least, std::size_t most, const std::string& usage) {
    // least and most bound the operands left after the options are read, both ends included;
    // --follow takes 1 or 2, import --follow exactly 2.
    CommandLine line;
    line.action = action;
    bool afterOptions = false;
    // skip steps over the command words: 1 for "--follow", 2 for "import --follow".
    for (std::size_t i = skip; i < args.size(); ++i) {
        if (!afterOptions && args[i] == "--") afterOptions = true;
        else if (!afterOptions && args[i].size() > 1 && args[i][0] == '-' && args[i].find('?') == std::string::npos)
            return UsageError("unknown option '" + args[i] + "'");
        else line.operands.push_back(args[i]);
    }
    if (line.operands.size() < least || line.operands.size() > most) return UsageError(usage);
    return line;
}

}  // namespace

// Looks only at the leading words. "import a.crv --follow b" is not claimed here, because --follow
// must come straight after import.
std::optional<CommandLine> ParseLiveCommand(const std::vector<std::string>& args) {
    const bool proxy = !args.empty() && args[0] == "proxy";
    const bool follow = !args.empty() && args[0] == "--follow";
    const bool importFollow = args.size() > 1 && args[0] == "import" && args[1] == "--follow";
    const bool play = !args.empty() && args[0] == "--play";
    if (!proxy && !follow && !importFollow && !play) return std::nullopt;
    // Asked before the operands are counted, so "proxy --help" works without a host or a capture.
    if (AsksForHelp(args)) {
        CommandLine help;
        help.action = CommandLine::Action::Help;
        return help;
    }
    if (proxy)
        return ParseRelayArguments(args, CommandLine::Action::Proxy, "proxy needs the game's HOST[:PORT] and a capture file");
    if (play)
        return ParseRelayArguments(args, CommandLine::Action::Play, "--play needs the game's HOST[:PORT] and a data file");
    if (follow)
        return Operands(args, 1, CommandLine::Action::Follow, 1, 2, "--follow needs a capture, and takes a data file");
    return Operands(args, 2, CommandLine::Action::ImportFollow, 2, 2, "import --follow needs a data file and a capture");
}

std::string LiveUsageLines() {
    return "       corvane --follow CAPTURE [DATAFILE]\n"
           "       corvane import --follow DATAFILE CAPTURE\n"
           "       corvane proxy [--listen [ADDRESS:]PORT] HOST[:PORT] CAPTURE\n"
           "       corvane --play [--listen [ADDRESS:]PORT] HOST[:PORT] DATAFILE\n";
}

std::string LiveUsageText() {
    return "  --follow CAPTURE the screens as ever, and while they wait for a key what CAPTURE gains\n"
           "                   from now on is imported; the game's command prompt in it sets the\n"
           "                   current sector.\n"
           "  import --follow  the same without a terminal: saves DATAFILE after news, at most once\n"
           "                   a second, until SIGINT or SIGTERM; a line per save.\n"
           "  proxy            relay a telnet client to the game at HOST (port 23 unless given)\n"
           "                   and append what the game shows to CAPTURE, telnet commands left\n"
           "                   out; one client at a time, until SIGINT or SIGTERM.\n"
           "  --play           the relay and --follow in one: the screens on DATAFILE, the relay\n"
           "                   writing the capture beside it (game.crv: game.cap) and followed.\n"
           "  --listen [ADDRESS:]PORT\n"
           "                   where the relay waits for the telnet client (default 127.0.0.1:2002);\n"
           "                   an address other than loopback lets anyone who reaches it play.\n";
}

int RunProxyCommand(const std::vector<std::string>& operands, std::ostream& out, std::ostream& err) {
    RelayOptions options;
    // Parses the texts ParseRelayArguments has already accepted, this time to fill the options.
    if (!ParseListenAddress(operands[0], options.listen) || !ParseGameAddress(operands[1], options.game)) return ExitUsage;
    options.capture = operands[2];
    std::unique_ptr<Relay> relay;
    if (Status started = Relay::Start(options, relay); !started) {
        err << "corvane: " << started.message() << "\n";
        return ExitFailure;
    }
    // Declared before signals, which is given a reference to it, so that it is destroyed after
    // signals.
    StopRequest stop;
    StopOnSignals signals(stop);
    // Each line is flushed, so that a reader of redirected output sees an event when it happens
    // and not when a buffer fills.
    RelayMessages messages{[&out](const std::string& line) { out << line << "\n" << std::flush; },
                           [&err](const std::string& line) { err << line << "\n" << std::flush; }};
    // Whatever ends Run after a successful start, the exit status is ExitOk; only a failed start
    // gives ExitFailure.
    relay->Run(stop.Fd(), messages);
    return ExitOk;
}

namespace {

// A followed import nobody watches.
class UnwatchedImportEvents final : public ImportEvents {
    // The empty bodies drop these events; what the user sees comes from the loop in
    // RunImportFollowCommand, which prints its own lines for saves and failures.
    void Step(ImportStep) override {}
    void NewInformation(const ImportItem&) override {}
    bool WatchesItems() const override { return false; }
    void LaneTraced(SpaceLane) override {}
    void ReadFailed(const Status&) override {}
};

// How often the capture is looked at: news is read within this time.
constexpr int LookInterval = 20;   // milliseconds

// Only 1 takes the singular, so nothing read gives "0 lines".
std::string LinesRead(std::uint64_t lines) { return std::to_string(lines) + (lines == 1 ? " line" : " lines"); }

}  // namespace

bool CanFollow(const std::string& capture, std::ostream& err) {
    if (!IsGzipFile(capture, SystemFiles())) return true;
    err << "corvane: " << capture << " is compressed with gzip; only a capture of plain text can be followed.\n";
    return false;
}

int RunImportFollowCommand(const std::vector<std::string>& operands, std::ostream& out, std::ostream& err) {
    // Refused before the data file is held or opened, so a compressed capture leaves it alone.
    if (!CanFollow(operands[1], err)) return ExitFailure;
    auto ws = std::make_unique<Workspace>();
    ws->SetProgramName("corvane import --follow");
    const std::string dataFile = WithDefaultExtension(operands[0]);
    // The hold comes before the reading, so a data file that cannot be held is never loaded, and
    // the same name, extension included, serves both calls.
    if (Status held = ws->Hold(dataFile); !held) {
        err << "corvane: " << held.message() << "\n";
        return ExitFailure;
    }
    if (Status opened = ws->Open(dataFile); !opened) {
        // The file name is put in front only when the status names no subject of its own;
        // otherwise the message would show it twice.
        err << "corvane: " << (opened.subject().empty() ? dataFile + ": " : "") << opened.message() << "\n";
        return ExitFailure;
    }
    // Going on would build on a data file that lacks the changes in its recovery file, so the
    // command stops before following anything and leaves the choice to the screens.
    if (ws->RecoveryFileIsNewer()) {
        err << "corvane: " << ws->RecoveryFile() << " holds changes to " << dataFile
            << " that were not saved; open " << dataFile << " in Corvane first.\n";
        return ExitFailure;
    }
    StopRequest stop;
    StopOnSignals signals(stop);
    UnwatchedImportEvents events;
    // Declared after the workspace and the events it is given, so it is destroyed before them.
    CaptureFollower follower(*ws, operands[1], events);
    // Has to precede the first Poll: what the capture already holds is not imported, only what is
    // added later.
    follower.StartAtEnd();
    out << "Following " << operands[1] << " into " << dataFile << " from its end; SIGINT or SIGTERM ends.\n" << std::flush;

    using Clock = std::chrono::steady_clock;
    // One second in the past, so that the first news is saved at once instead of waiting out the
    // interval.
    auto lastSave = Clock::now() - std::chrono::seconds(1);
    std::string lastFailure;
    // failed tells how the last save went, so a later success clears it. replaced records that the
    // data file was changed by someone else, and ends the loop.
    bool failed = false, replaced = false, outsideUntold = true;
    const auto save = [&] {
        const Status saved = ws->Save();
        failed = !saved;
        replaced = saved.IsChanged();
        if (saved) {
            out << "Saved " << dataFile << ": " << LinesRead(follower.LinesRead()) << " read from " << operands[1] << ".\n"
                << std::flush;
        } else {
            err << "corvane: " << saved.message() << "\n" << std::flush;
        }
        // Set after a failed save too: with work still unsaved, the next try comes a second later
        // and not at the next look, 20 milliseconds on.
        lastSave = Clock::now();
    };
    std::vector<bool> ready;
    for (;;) {
        // The list of ready descriptors is not read: the wait only paces the loop, and
        // stop.Requested() below decides whether to end.
        WaitReadable({stop.Fd()}, LookInterval, ready);
        // Comes before the stop check, so a stop request still gets one last look at the capture.
        const CaptureFollower::Look look = follower.Poll();
        // A capture that cannot be read is told once, and followed on: it may come back.
        const std::string failure = look.status ? "" : look.status.message();
        // Only a change of text is told: the same failure on a hundred looks in a row gives one
        // line. A good look resets the text to empty, so the failure is told again if it returns.
        if (failure != lastFailure && !failure.empty()) err << "corvane: " << operands[1] << ": " << failure << "\n" << std::flush;
        lastFailure = failure;
        // A larger game's capture is told once, as an import tells it.
        if (const std::string note = follower.OutsideSectorsNote(); !note.empty() && outsideUntold) {
            err << "corvane: " << operands[1] << ": " << note << "\n" << std::flush;
            outsideUntold = false;
        }
        // Tested before saving: after a replaced data file no further save may run, and after a
        // stop request the save below the loop does the work.
        if (stop.Requested() || replaced) break;
        if (ws->HasUnsavedWork() && Clock::now() - lastSave >= std::chrono::seconds(1)) save();
    }
    // Called before the last test for unsaved work, so that whatever it still adds is saved or
    // kept as well.
    follower.Finish();
    // Someone else wrote the data file: following on would save over it, so it ends here, and what
    // was followed since the last save waits in the recovery file.
    if (replaced) {
        std::string keptIn;
        // An empty result prints nothing. Otherwise the status chooses the text: on success the
        // file named in keptIn, on failure its message.
        if (const std::optional<Status> kept = ws->KeepUnsavedWork(&keptIn); kept)
            err << "corvane: " << (*kept ? "what was read since the last save is kept in " + keptIn + "." : kept->message())
                << "\n";
        return ExitFailure;
    }
    // The last save does not wait for the one-second interval.
    if (ws->HasUnsavedWork()) save();
    // Judges the last save alone: an earlier failure made good by a later save still exits with
    // ExitOk.
    return failed ? ExitFailure : ExitOk;
}

}  // namespace corvane
