// The telnet relay between a client and a small game server of the test's own, on 127.0.0.1:
// every byte passes both ways, the capture is the game's text without the telnet commands, and
// bad input, a client that leaves and a game that cannot be reached leave the relay going.

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "cli/command_line.h"
#include "core/data_file.h"
#include "import/read_capture.h"
#include "loopback_peers.h"
#include "platform/stop_request.h"
#include "program_runner.h"
#include "relay/endpoints.h"
#include "relay/relay.h"
#include "relay/relay_thread.h"
#include "relay/telnet_filter.h"
#include "scratch_directory.h"
#include "test_data.h"

namespace corvane {
namespace {

using namespace testing;

// The byte 255 opens a telnet command; sent twice in a row it stands for one 255 byte of text.
const std::string IAC = "\xff";
// Nine bytes that reach the client but must be absent from the capture. That is why the tests
// count NEGOTIATION.size() in the bytes from the game, yet compare the capture with the screen
// alone.
const std::string NEGOTIATION = "\xff\xfb\x01\xff\xfb\x03\xff\xfd\x18";   // WILL ECHO, WILL SGA, DO TTYPE

// Reads in binary, so CR LF and 255 bytes come back untouched. A file that cannot be opened gives
// "", the same as an empty one.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The game text the tests send: a session with sector displays, CIM warps, a fighter scan and
// the configuration screen.
std::string GameText() {
    // The fixtures hold no telnet commands, so this text must come out of the capture byte for
    // byte as it went in.
    return ReadFile(FixturePath("session-twist-sector_and_port-decoded-ansi.txt")) +
           ReadFile(FixturePath("cim-warps-twist.txt")) + ReadFile(FixturePath("fighters-ansi.txt")) +
           ReadFile(FixturePath("config-twist-ansi.txt"));
}

// Cuts text into pieces of 1 to 997 bytes, the same every run.
std::vector<std::string> Pieces(const std::string& text) {
    std::vector<std::string> pieces;
    unsigned seed = 12345;
    for (std::size_t at = 0; at < text.size();) {
        // Unsigned overflow wraps by definition, so the sequence is repeatable. The shift drops
        // the low bits, which vary least in such a generator. With a 32-bit unsigned the first
        // seed becomes 3554416254; shifted that is 13884438, which leaves 216 modulo 997, so the
        // first piece has 217 bytes.
        seed = seed * 1103515245u + 12345u;
        const std::size_t size = 1 + (seed >> 8) % 997;
        // substr stops at the end of the text, so the last piece may be shorter than size; at then
        // passes text.size() and ends the loop. Empty text gives no pieces.
        pieces.push_back(text.substr(at, size));
        at += size;
    }
    return pieces;
}

// Imports the capture into a cleared universe and returns the encoded data file, so that two
// captures can be compared by everything the encoding holds rather than field by field.
std::vector<uint8_t> ImportedDatabase(const std::string& capture) {
    auto u = std::make_unique<Universe>();
    u->SectorCount = 20000;
    ClearUniverseTables(*u);
    CaptureReader lines(capture);
    const ImportCounts counts = ReadCapture(*u, lines, [](const ImportItem&) {});
    // Without this check two captures that import nothing would compare equal and the test would
    // pass for no reason. It has to be an EXPECT: the fatal ASSERT macros return without a value
    // and do not compile in a function that returns one.
    EXPECT_GT(counts.sectors + counts.deployments, 0) << "the capture gave nothing to compare";
    return EncodeDataFile(*u);
}

// Gives the stream the client should receive: the relay may cut it into other blocks than the
// server did, so only the joined bytes can be compared.
std::string Joined(const std::vector<std::string>& pieces) {
    std::string all;
    for (const std::string& p : pieces) all += p;
    return all;
}

// A relay on a port the system chose, running on a thread of its own until Stop() or the end of
// the scope; what it says is kept.
class RunningRelay {
public:
    // Relay::Start runs here, before the thread exists, so a failure is known and the port can be
    // asked for as soon as the constructor returns. After a failure no thread runs, and a test
    // must check Started() before it calls Port().
    RunningRelay(int gamePort, const std::string& capture) {
        RelayOptions options;
        options.listen = {"127.0.0.1", 0};
        options.game = {"127.0.0.1", gamePort};
        options.capture = capture;
        started_ = Relay::Start(options, relay_);
        if (!started_) return;
        // Both callbacks hold this, so the object has to stay in place while the relay runs; its
        // mutex already rules out copying and moving.
        RelayMessages messages{[this](const std::string& line) { Note(said_, line); },
                               [this](const std::string& line) { Note(complained_, line); }};
        // The thread takes its own copy of messages, because the local one ends with the
        // constructor.
        thread_ = std::thread([this, messages] { relay_->Run(stop_.Fd(), messages); });
    }
    // The join must happen before any member is destroyed: the thread uses relay_, stop_ and the
    // message lists, and destroying a std::thread that is still joinable terminates the program.
    ~RunningRelay() { Stop(); }

    bool Started() const { return started_.ok(); }
    int Port() const { return relay_->Listening().port; }
    // Returns only when Run() has ended, so afterwards the messages are complete and the capture
    // can be read whole. A second call, such as the destructor's after a test's own Stop(), finds
    // nothing left to join.
    void Stop() {
        stop_.Request();
        if (thread_.joinable()) thread_.join();
    }

    // Waits until the relay has said (or complained, with complaints) the count-th line that
    // starts with prefix, at most 10 seconds; the line, or "" when it never came.
    std::string Await(const std::string& prefix, int count = 1, bool complaints = false) {
        // Polls every 5 milliseconds and counts from the start of the list each time, so a line
        // said before the call is found too. Await("Closed", 2) therefore gives the closing line
        // of the second session, however early the first one ended.
        const Deadline deadline = SecondsFromNow(10);
        while (MillisecondsLeft(deadline) > 0) {
            {
                // The lock covers one scan and is released before the sleep; held any longer, it
                // would block Note() and the awaited line could not arrive.
                std::lock_guard<std::mutex> hold(mutex_);
                int seen = 0;
                for (const std::string& line : complaints ? complained_ : said_)
                    if (line.starts_with(prefix) && ++seen == count) return line;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return "";
    }
    // Returns a copy made under the lock, so the caller can go through it while the relay adds
    // lines.
    std::vector<std::string> Said() {
        std::lock_guard<std::mutex> hold(mutex_);
        return said_;
    }
    std::vector<std::string> Complaints() {
        std::lock_guard<std::mutex> hold(mutex_);
        return complained_;
    }

private:
    // Called from the relay's callbacks while the test's thread may be reading; one mutex guards
    // both lists.
    void Note(std::vector<std::string>& lines, const std::string& line) {
        std::lock_guard<std::mutex> hold(mutex_);
        lines.push_back(line);
    }

    Status started_ = Status::Ok();
    StopRequest stop_;
    std::unique_ptr<Relay> relay_;
    std::thread thread_;
    std::mutex mutex_;
    std::vector<std::string> said_, complained_;
};

class RelayTest : public ::testing::Test {
protected:
    // The test framework builds a new fixture object for each test, so captures do not carry over
    // from one test to another. Relays started within one test share this path.
    std::string CapturePath() const { return (scratch_.Path() / "game.cap").string(); }
    ScratchDirectory scratch_;
};

TEST_F(RelayTest, PassesEveryByteBothWaysAndCapturesWhatTheGameShows) {
    const std::string game = GameText();
    // The game negotiates, greets with a 255 byte in its text, then sends its screens in pieces
    // with a go-ahead between some of them.
    std::vector<std::string> pieces = {NEGOTIATION, "Welcome" + IAC + IAC + "\r\n"};
    // What the capture must hold: the doubled 255 of the greeting shrinks to one, and the
    // negotiation and go-aheads never enter this string, while pieces keeps them all for the
    // comparison with the client's bytes.
    std::string shown = "Welcome\xff\r\n";
    int n = 0;
    for (const std::string& piece : Pieces(game)) {
        pieces.push_back(piece);
        // A go-ahead, the two bytes 255 249, after the 5th, 10th, 15th piece and so on, which puts
        // commands in the middle of lines and of colour sequences.
        if (++n % 5 == 0) pieces.push_back(IAC + "\xf9");
        shown += piece;
    }
    // Two telnet answers (DO ECHO, WONT TTYPE), a typed line, then every byte value once: 6 + 7 +
    // 256 = 269 bytes. The lone 255 among the last 256 must reach the game as it is, neither
    // doubled nor dropped.
    std::string fromClient = "\xff\xfd\x01\xff\xfc\x18" "mrdon\r\n";
    for (int b = 0; b < 256; ++b) fromClient.push_back(static_cast<char>(b));

    LoopbackGameServer server(pieces, fromClient.size());
    RunningRelay relay(server.Port(), CapturePath());
    ASSERT_TRUE(relay.Started());
    Socket client = ConnectToLoopback(relay.Port());
    ASSERT_TRUE(client.IsOpen());
    ASSERT_TRUE(SendAll(client, fromClient));
    const std::string got = ReadUntilClosed(client, SecondsFromNow(20));
    server.Join();

    EXPECT_EQ(got, Joined(pieces));
    ASSERT_EQ(server.Received().size(), 1u);
    EXPECT_EQ(server.Received()[0], fromClient);
    // Awaited before Stop(), since a stop that came first would end the session as "Closed on
    // stop" instead.
    const std::string closed = relay.Await("Closed");
    EXPECT_EQ(closed, "Closed by the game: " + std::to_string(got.size()) + " bytes from the game, " +
                          std::to_string(fromClient.size()) + " bytes from the client.");
    relay.Stop();

    const std::string capture = ReadFile(CapturePath());
    EXPECT_EQ(capture, shown);
    // The greeting in front of the game's text must not change what is imported.
    EXPECT_EQ(ImportedDatabase(capture), ImportedDatabase(game));
    const std::vector<std::string> said = relay.Said();
    // Listening, client connected, connected to the game, closed, stopped. The fourth is the
    // closing line already compared above, so it is not checked again below.
    ASSERT_EQ(said.size(), 5u);
    EXPECT_EQ(said[0], "Listening on 127.0.0.1:" + std::to_string(relay.Port()) + " for a telnet client; the game is at 127.0.0.1:" +
                           std::to_string(server.Port()) + ", the capture goes to " + CapturePath() + ".");
    EXPECT_TRUE(said[1].starts_with("Client connected from 127.0.0.1:")) << said[1];
    EXPECT_EQ(said[2], "Connected to the game at 127.0.0.1:" + std::to_string(server.Port()) + ".");
    EXPECT_EQ(said[4], "Stopped.");
    EXPECT_EQ(relay.Complaints(), std::vector<std::string>{});
}

TEST_F(RelayTest, BadInputFromTheGamePassesAndTheCaptureStaysReadable) {
    std::string junk;
    unsigned seed = 7;
    // 65536 bytes from the same kind of generator as in Pieces(), with a fixed seed so that a
    // failure can be repeated. Byte 255 turns up at arbitrary places, followed by bytes that need
    // not form a proper command.
    for (int i = 0; i < 1 << 16; ++i) {
        seed = seed * 1103515245u + 12345u;
        junk.push_back(static_cast<char>(seed >> 16));
    }
    const std::string warps = ReadFile(FixturePath("cim-warps-twist.txt"));
    // 3145728 bytes without a line break, to show that neither the relay nor the import depends on
    // lines of a modest length.
    const std::string megabytes(3 << 20, 'A');
    struct Case {
        const char* what;
        std::vector<std::string> pieces;
        std::string capture;       // what the capture must hold
        std::string importsLike;   // a capture that imports to the same database ("" none)
    } cases[] = {
        {"binary junk", {junk.substr(0, 30000), junk.substr(30000)}, "", ""},
        {"a line of megabytes", {megabytes, "\r\n" + warps}, megabytes + "\r\n" + warps, warps},
        {"a lone IAC at the end", {warps + "Sector", IAC}, warps + "Sector", warps},
    };
    // The junk's capture is the filter's reading of the whole stream at once.
    TelnetFilter whole;
    // The relay sees the junk in whatever blocks the sockets deliver, perhaps cut inside a
    // command. Comparing with one pass over the whole shows that the cuts do not change the
    // result.
    whole.Filter(junk, cases[0].capture);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The relay appends to a capture that is already there, so the previous case's text would
        // otherwise come first.
        std::filesystem::remove(CapturePath());
        LoopbackGameServer server(c.pieces, 0);
        RunningRelay relay(server.Port(), CapturePath());
        ASSERT_TRUE(relay.Started());
        Socket client = ConnectToLoopback(relay.Port());
        const std::string got = ReadUntilClosed(client, SecondsFromNow(20));
        server.Join();
        EXPECT_EQ(got.size(), Joined(c.pieces).size());
        // Compared inside EXPECT_TRUE so that a failure does not print megabytes; the sizes are
        // compared separately to give a hint.
        EXPECT_TRUE(got == Joined(c.pieces));
        EXPECT_EQ(relay.Await("Closed"), "Closed by the game: " + std::to_string(got.size()) +
                                             " bytes from the game, 0 bytes from the client.");
        relay.Stop();
        const std::string capture = ReadFile(CapturePath());
        EXPECT_TRUE(capture == c.capture) << capture.size() << " bytes, " << c.capture.size() << " expected";
        // Junk has no capture to be compared with, and ImportedDatabase() would fail its own check
        // if nothing was imported from it.
        if (!c.importsLike.empty()) {
            EXPECT_EQ(ImportedDatabase(capture), ImportedDatabase(c.importsLike));
        }
        EXPECT_EQ(relay.Complaints(), std::vector<std::string>{});
    }
}

TEST_F(RelayTest, AClientLeavingMidScreenEndsOnlyItsSession) {
    const std::string game = GameText();
    // The 2 is for the two sessions: the relay connects to the game anew for each client.
    LoopbackGameServer server(Pieces(game), 0, 2);
    RunningRelay relay(server.Port(), CapturePath());
    ASSERT_TRUE(relay.Started());
    {
        // Reads exactly 1000 bytes and then closes the socket by leaving the block, while the
        // server still has text to send.
        Socket leaving = ConnectToLoopback(relay.Port());
        EXPECT_EQ(ReadUntilClosed(leaving, SecondsFromNow(20), 1000), game.substr(0, 1000));
    }   // gone in the middle of the session's screens
    EXPECT_TRUE(relay.Await("Closed").starts_with("Closed by the client: ")) << relay.Await("Closed");
    const std::string first = ReadFile(CapturePath());
    // The relay may have read further ahead than the client did, so the length is not fixed: the
    // capture must be at least what the client saw, and a true beginning of the game's text.
    EXPECT_GE(first.size(), 1000u);
    EXPECT_EQ(first, game.substr(0, first.size()));

    // The relay goes on listening: the next player gets the whole game.
    Socket next = ConnectToLoopback(relay.Port());
    EXPECT_EQ(ReadUntilClosed(next, SecondsFromNow(20)), game);
    EXPECT_EQ(relay.Await("Closed", 2), "Closed by the game: " + std::to_string(game.size()) +
                                             " bytes from the game, 0 bytes from the client.");
    relay.Stop();
    // The second session is added after the first one's cut-off text, with nothing between them.
    EXPECT_EQ(ReadFile(CapturePath()), first + game);
    EXPECT_EQ(relay.Complaints(), std::vector<std::string>{});
}

TEST_F(RelayTest, AGameThatCannotBeReachedIsToldToTheClientAndTheRelayGoesOn) {
    const int nobody = UnusedLoopbackPort();
    RunningRelay relay(nobody, CapturePath());
    ASSERT_TRUE(relay.Started());
    // One wording serves twice: the client gets it with "Corvane: " in front and CR LF behind, and
    // the relay's complaints hold it bare.
    const std::string line = "Could not reach the game at 127.0.0.1:" + std::to_string(nobody) + ": Connection refused.";
    // The second attempt shows that a failed connection does not end the listening. Await() is
    // given attempt as its count, so the first complaint cannot pass for the second.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        Socket client = ConnectToLoopback(relay.Port());
        EXPECT_EQ(ReadUntilClosed(client, SecondsFromNow(20)), "Corvane: " + line + "\r\n") << attempt;
        EXPECT_EQ(relay.Await("Could not", attempt, true), line) << attempt;
    }
    relay.Stop();
    EXPECT_EQ(relay.Said().back(), "Stopped.");
    // The message to the client is the relay's own and must not get into the capture.
    EXPECT_EQ(ReadFile(CapturePath()), "");
}

TEST_F(RelayTest, ASecondClientIsRefusedAndStopClosesTheSessionWithTheCaptureWhole) {
    const std::string screen = ReadFile(FixturePath("fighters-ansi.txt"));
    LoopbackGameServer server({NEGOTIATION + screen}, 5);
    RunningRelay relay(server.Port(), CapturePath());
    ASSERT_TRUE(relay.Started());
    Socket player = ConnectToLoopback(relay.Port());
    // Reading exactly this many bytes returns while the session is still open, and proves it is
    // under way before the second client tries.
    EXPECT_EQ(ReadUntilClosed(player, SecondsFromNow(20), NEGOTIATION.size() + screen.size()), NEGOTIATION + screen);

    Socket second = ConnectToLoopback(relay.Port());
    EXPECT_EQ(ReadUntilClosed(second, SecondsFromNow(20)), "Corvane: another player is using this relay; try again later.\r\n");
    // The first 39 characters end at the colon; the client's port after it differs from run to
    // run.
    EXPECT_EQ(relay.Await("Refused", 1, true).substr(0, 39), "Refused a second client from 127.0.0.1:");

    relay.Stop();
    // The relay has closed the player's connection, so the read ends at once with no notice or
    // leftover bytes.
    EXPECT_EQ(ReadUntilClosed(player, SecondsFromNow(20)), "");   // closed, nothing more
    const std::vector<std::string> said = relay.Said();
    ASSERT_GE(said.size(), 2u);
    // Counted from the end, as the session's closing line must come right before "Stopped.". "on
    // stop" shows that neither the game nor the player had closed first.
    EXPECT_EQ(said[said.size() - 2], "Closed on stop: " + std::to_string(NEGOTIATION.size() + screen.size()) +
                                         " bytes from the game, 0 bytes from the client.");
    EXPECT_EQ(said.back(), "Stopped.");
    EXPECT_EQ(ReadFile(CapturePath()), screen);
}

TEST(RelayAddresses, GameAndListenAddressesAsTyped) {
    struct Case {
        const char* text;
        bool listen;
        bool ok;
        const char* host;
        int port;
    } cases[] = {
        {"game.example.org", false, true, "game.example.org", 23},
        {"game.example.org:2002", false, true, "game.example.org", 2002},
        {"127.0.0.1:23", false, true, "127.0.0.1", 23},
        {"[::1]:2323", false, true, "::1", 2323},
        {"::1", false, true, "::1", 23},
        {"[::1]", false, true, "::1", 23},
        {"host:0", false, false, "", 0},
        {"host:65536", false, false, "", 0},
        {"host:x", false, false, "", 0},
        {":23", false, false, "", 0},
        {"", false, false, "", 0},
        {"[::1", false, false, "", 0},
        {"2002", true, true, "127.0.0.1", 2002},
        {"0", true, true, "127.0.0.1", 0},
        {"0.0.0.0:2002", true, true, "0.0.0.0", 2002},
        {"[::1]:2002", true, true, "::1", 2002},
        {"localhost", true, false, "", 0},
        {"99999", true, false, "", 0},
        {"127.0.0.1:", true, false, "", 0},
    };
    for (const Case& c : cases) {
        Endpoint at;
        const Status parsed = c.listen ? ParseListenAddress(c.text, at) : ParseGameAddress(c.text, at);
        EXPECT_EQ(parsed.ok(), c.ok) << c.text;
        if (!c.ok) {
            // The message must quote the text exactly as typed, even when it is empty.
            EXPECT_TRUE(parsed.message().starts_with("'" + std::string(c.text) + "' is not ")) << parsed.message();
            continue;
        }
        EXPECT_EQ(at.host, c.host) << c.text;
        EXPECT_EQ(at.port, c.port) << c.text;
    }
    // An IPv6 host gets its brackets back, as its own colons would otherwise run into the one
    // before the port.
    EXPECT_EQ(EndpointName({"::1", 23}), "[::1]:23");
    EXPECT_EQ(EndpointName({"game.example.org", 2002}), "game.example.org:2002");
}

TEST_F(RelayTest, BesideTheScreensTheRelayRunsOnItsOwnAndKeepsItsLastNews) {
    const std::string screen = ReadFile(FixturePath("fighters-ansi.txt"));
    LoopbackGameServer server({NEGOTIATION + screen}, 0);
    RelayOptions options;
    options.listen = {"127.0.0.1", 0};
    options.game = {"127.0.0.1", server.Port()};
    options.capture = CapturePath();
    std::unique_ptr<RelayThread> relay;
    ASSERT_TRUE(RelayThread::Start(options, relay));
    const Deadline listening = SecondsFromNow(10);
    // The news comes from the relay's own thread, so it may not be there yet when Start() returns.
    while (!relay->LastNews().starts_with("Listening on 127.0.0.1:") && MillisecondsLeft(listening) > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const std::string news = relay->LastNews();
    ASSERT_TRUE(news.starts_with("Listening on 127.0.0.1:")) << news;
    Socket client = ConnectToLoopback(std::atoi(news.c_str() + 23));
    EXPECT_EQ(ReadUntilClosed(client, SecondsFromNow(20)), NEGOTIATION + screen);
    const std::string closed = "Closed by the game: " + std::to_string(NEGOTIATION.size() + screen.size()) +
                               " bytes from the game, 0 bytes from the client.";
    // Only the latest news is kept, so the loop waits for the exact closing line and passes over
    // the ones that come before it.
    for (const Deadline deadline = SecondsFromNow(10); relay->LastNews() != closed && MillisecondsLeft(deadline) > 0;)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(relay->LastNews(), closed);
    // Ends the relay before the capture is read, so nothing can still be on its way to the file.
    relay.reset();   // stops it
    EXPECT_EQ(ReadFile(CapturePath()), screen);

    // The ending .crv is replaced by .cap, while any other name keeps its ending and gets .cap
    // added. A file called just ".crv" counts as a name without an ending, hence ".crv.cap".
    for (const auto& [dataFile, capture] : std::vector<std::pair<std::string, std::string>>{
             {"game.crv", "game.cap"}, {"dir/game.crv", "dir/game.cap"}, {"game.dat", "game.dat.cap"}, {".crv", ".crv.cap"}})
        EXPECT_EQ(CaptureBeside(dataFile), capture) << dataFile;
}

TEST(RelayCommandLine, ProxyOperandsAndHelp) {
    using A = CommandLine::Action;
    struct Case {
        std::vector<std::string> args;
        A action;
        std::vector<std::string> operands;
    } cases[] = {
        {{"proxy", "game.example.org", "game.cap"}, A::Proxy, {"127.0.0.1:2002", "game.example.org", "game.cap"}},
        {{"proxy", "--listen", "2323", "h:2002", "c"}, A::Proxy, {"2323", "h:2002", "c"}},
        {{"proxy", "--listen=[::1]:2323", "h", "c"}, A::Proxy, {"[::1]:2323", "h", "c"}},
        {{"proxy", "h", "--", "-odd.cap"}, A::Proxy, {"127.0.0.1:2002", "h", "-odd.cap"}},
        {{"proxy", "--help"}, A::Help, {}},
        {{"proxy", "--listen"}, A::Error, {}},
        {{"proxy", "h", "c", "extra"}, A::Error, {}},
        {{"--", "proxy", "h", "c"}, A::Run, {"proxy", "h", "c"}},   // a data file named proxy
        {{"--play", "h:2002", "game"}, A::Play, {"127.0.0.1:2002", "h:2002", "game"}},
        {{"--play", "--listen", "2323", "h", "game"}, A::Play, {"2323", "h", "game"}},
        {{"--play", "h"}, A::Error, {}},
        {{"--follow", "game.cap"}, A::Follow, {"game.cap"}},
        {{"--follow", "game.cap", "game"}, A::Follow, {"game.cap", "game"}},
        {{"--follow"}, A::Error, {}},
        {{"import", "--follow", "game", "game.cap"}, A::ImportFollow, {"game", "game.cap"}},
        {{"import", "--follow", "game"}, A::Error, {}},
    };
    for (const Case& c : cases) {
        const CommandLine line = ParseCommandLine(c.args);
        EXPECT_EQ(line.action, c.action) << c.args[0] << " " << c.args[1];
        // For an error only the action is fixed; what the operands hold then is left open.
        if (c.action != A::Error) {
            EXPECT_EQ(line.operands, c.operands) << c.args[0] << " " << c.args[1];
        }
    }
    EXPECT_NE(UsageText().find("corvane proxy [--listen [ADDRESS:]PORT] HOST[:PORT] CAPTURE\n"), std::string::npos);
}

TEST_F(RelayTest, TheCommandEndsAtStartWhenItCannotListenOrWriteTheCapture) {
    // Stays open to the end of the test, which keeps its port in use while the command tries to
    // listen on it.
    Socket taken;
    bool loopback = false;
    ASSERT_TRUE(ListenOn({"127.0.0.1", 0}, taken, loopback));
    const std::string busy = "127.0.0.1:" + std::to_string(LocalEndpoint(taken).port);
    // A directory in the capture's place makes opening it for writing fail for any user, which a
    // file without write permission would not do for root.
    std::filesystem::create_directory(scratch_.Path() / "folder");
    // Exit code 1 is for a command that was understood but could not start, 2 for one typed
    // wrongly; only the latter points to --help.
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string err;
    } cases[] = {
        {{"proxy", "--listen", busy, "127.0.0.1", "game.cap"}, 1,
         "corvane: Cannot listen on " + busy + ": Address already in use.\n"},
        {{"proxy", "--listen", "0", "127.0.0.1", "folder"}, 1, "corvane: Cannot write the capture folder: Is a directory.\n"},
        {{"proxy", "127.0.0.1"}, 2,
         "corvane: proxy needs the game's HOST[:PORT] and a capture file\nTry 'corvane --help' for more information.\n"},
        {{"proxy", "--listen", "here", "127.0.0.1", "game.cap"}, 2,
         "corvane: 'here' is not an address to listen on: give PORT or ADDRESS:PORT, the port from 0 to 65535\n"
         "Try 'corvane --help' for more information.\n"},
        {{"proxy", "127.0.0.1:99999", "game.cap"}, 2,
         "corvane: '127.0.0.1:99999' is not a game address: give HOST or HOST:PORT, the port from 1 to 65535\n"
         "Try 'corvane --help' for more information.\n"},
        {{"proxy", "-x", "127.0.0.1", "game.cap"}, 2,
         "corvane: unknown option '-x' for proxy\nTry 'corvane --help' for more information.\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> command = {CORVANE_BINARY};
        command.insert(command.end(), c.args.begin(), c.args.end());
        // Run in the scratch directory, so the relative names "folder" and "game.cap" are looked
        // up there.
        const ProgramResult r = RunProgram(command, scratch_.Path().string());
        EXPECT_EQ(r.exitCode, c.exitCode) << c.err;
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "") << c.err;
    }
    // None of the failed starts may leave a capture behind, not even the one where only the
    // listening failed.
    EXPECT_FALSE(std::filesystem::exists(scratch_.Path() / "game.cap"));
}

TEST_F(RelayTest, TheCommandSaysWhatHappensAndEndsCleanlyOnASignal) {
    const std::string screen = ReadFile(FixturePath("fighters-ansi.txt"));
    // Both signals must end the command in the same way. The rounds share one scratch directory
    // and so one capture path.
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        LoopbackGameServer server({NEGOTIATION + screen}, 0);
        const std::string out = (scratch_.Path() / "out").string(), err = (scratch_.Path() / "err").string();
        const pid_t pid = SpawnProgram({CORVANE_BINARY, "proxy", "--listen", "127.0.0.1:0", "127.0.0.1:" + std::to_string(server.Port()),
                                 CapturePath()}, out, err);
        // Also guards the kill() below, which given 0 or -1 would signal a whole group of
        // processes instead of one.
        ASSERT_GT(pid, 0);
        // The port the system chose is in the first line.
        int port = 0;
        for (const Deadline deadline = SecondsFromNow(10); port == 0 && MillisecondsLeft(deadline) > 0;) {
            const std::string said = ReadFile(out);
            // Waits for the line break as well, since a line read half written could give a port
            // with digits missing. 23 is again the length of the text before the port.
            if (std::size_t at = said.find("Listening on 127.0.0.1:"); at != std::string::npos && said.find('\n') != std::string::npos)
                port = std::atoi(said.c_str() + at + 23);
            else std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_GT(port, 0);
        Socket client = ConnectToLoopback(port);
        EXPECT_EQ(ReadUntilClosed(client, SecondsFromNow(20)), NEGOTIATION + screen);
        server.Join();
        // The signal may go out only after the session has closed by itself; sooner, the fourth
        // line could read "Closed on stop".
        for (const Deadline deadline = SecondsFromNow(10);
             ReadFile(out).find("Closed") == std::string::npos && MillisecondsLeft(deadline) > 0;)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ::kill(pid, signal);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // WIFEXITED is false for a process killed by the signal, so this demands that the command
        // caught it and returned 0 of its own accord.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

        std::vector<std::string> lines;
        std::istringstream said(ReadFile(out));
        for (std::string line; std::getline(said, line);) lines.push_back(line);
        ASSERT_EQ(lines.size(), 5u) << ReadFile(out);
        EXPECT_EQ(lines[0], "Listening on 127.0.0.1:" + std::to_string(port) + " for a telnet client; the game is at 127.0.0.1:" +
                                std::to_string(server.Port()) + ", the capture goes to " + CapturePath() + ".");
        EXPECT_TRUE(lines[1].starts_with("Client connected from 127.0.0.1:")) << lines[1];
        EXPECT_EQ(lines[2], "Connected to the game at 127.0.0.1:" + std::to_string(server.Port()) + ".");
        EXPECT_EQ(lines[3], "Closed by the game: " + std::to_string(NEGOTIATION.size() + screen.size()) +
                                " bytes from the game, 0 bytes from the client.");
        EXPECT_EQ(lines[4], "Stopped.");
        EXPECT_EQ(ReadFile(err), "");
        // SIGTERM comes first and leaves one screen. The SIGINT round is a new process that
        // appends to the same file, so the capture then holds the screen twice.
        EXPECT_EQ(ReadFile(CapturePath()), signal == SIGTERM ? screen : screen + screen);
    }
}

}  // namespace
}  // namespace corvane
