#include "terminal/terminal_pictures.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "platform/console.h"
#include "platform/picture_encoders.h"

namespace corvane {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The first answer must come this soon; one that has begun may take a little longer to finish.
constexpr auto FirstAnswer = 200ms;
constexpr auto WholeAnswer = 1000ms;
// A terminal that missed the wait may still answer later, typically over a slow link.
constexpr auto LateAnswer = 5000ms;

TerminalArea CurrentArea(int fd) {
    TerminalArea area;
    struct winsize size {};
    if (ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
        area.columns = size.ws_col;
        area.rows = size.ws_row;
        area.pixelWidth = size.ws_xpixel;
        area.pixelHeight = size.ws_ypixel;
    }
    return area;
}

}  // namespace

int TerminalPictures::Detect(TerminalInput& input) {
    const char* setting = std::getenv("CORVANE_GRAPHICS");
    const std::string_view wanted = setting == nullptr ? "" : setting;
    if (wanted == "none" || !isatty(output_)) return GraphicsAdapter::NotFound;

    WriteAll(std::string(GraphicsQuery));
    input.CollectReplies(true);
    const Clock::time_point start = Clock::now();
    bool answered = ReadAnswer(input, start + FirstAnswer);
    // An answer that has begun is read to its end.
    if (!answered && (input.InsideSequence() || answer_.kitty || answer_.windowWidth > 0))
        answered = ReadAnswer(input, start + WholeAnswer);
    input.CollectReplies(false);
    if (!answered) {
        input.ExpectLateAnswer(Clock::now() + LateAnswer);
        return GraphicsAdapter::NotFound;
    }
    if (answer_.windowWidth > 0) {
        TerminalArea area = CurrentArea(output_);
        answeredColumns_ = area.columns;
        answeredRows_ = area.rows;
    }
    // Kitty's own protocol first: it needs no palette and scales without loss.
    protocol_ = answer_.kitty ? Protocol::Kitty : answer_.sixel ? Protocol::Sixel : Protocol::None;
    if (protocol_ == Protocol::None) return GraphicsAdapter::NotFound;
    return wanted == "ega" ? GraphicsAdapter::Ega : GraphicsAdapter::Vga;
}

bool TerminalPictures::ReadAnswer(TerminalInput& input, Clock::time_point deadline) {
    while (!answer_.Done()) {
        std::optional<TerminalReply> reply = input.NextReply(deadline);
        if (!reply) return false;
        ReadGraphicsReply(*reply, answer_);
    }
    return true;
}

void TerminalPictures::Show(const Surface& surface) {
    TerminalArea area = CurrentArea(output_);
    if ((area.pixelWidth == 0 || area.pixelHeight == 0) && answer_.windowWidth > 0 && answeredColumns_ > 0) {
        // The cells keep their size when the window changes: scale the answer to today's area.
        area.pixelWidth = answer_.windowWidth / answeredColumns_ * area.columns;
        area.pixelHeight = answer_.windowHeight / answeredRows_ * area.rows;
    }
    if (protocol_ == Protocol::Sixel) area.maxPictureWidth = area.maxPictureHeight = SixelMaxSide;
    const PictureLayout layout = FitPicture(surface.Width(), surface.Height(), area);
    // Shown again after the window changed: the old picture goes first.
    std::string bytes = showing_ && protocol_ == Protocol::Kitty ? std::string(KittyDeleteAll) : std::string();
    bytes += "\x1b[?25l\x1b[H\x1b[2J\x1b[" + std::to_string(layout.row) + ";" +
                        std::to_string(layout.column) + "H";
    bytes += protocol_ == Protocol::Kitty ? EncodeKitty(surface, layout) : EncodeSixel(surface, layout);
    WriteAll(bytes);
    showing_ = true;
}

void TerminalPictures::Remove() {
    if (!showing_) return;
    showing_ = false;
    std::string bytes;
    if (protocol_ == Protocol::Kitty) bytes += KittyDeleteAll;
    bytes += "\x1b[H\x1b[2J\x1b[?25h";
    WriteAll(bytes);
}

void WriteToTerminal(int output, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(output, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) {
            struct pollfd ready {output, POLLOUT, 0};
            poll(&ready, 1, 100);
            continue;
        }
        if (n <= 0) return;  // the terminal is gone; nothing more can be shown
        done += static_cast<std::size_t>(n);
    }
}

}  // namespace corvane
