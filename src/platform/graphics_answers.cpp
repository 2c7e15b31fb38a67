/*
 * Sorts terminal replies into one GraphicsAnswer: CSI reports tell the device attributes or the
 * window size, APC strings the kitty reply. No flag is ever set back to false, so a single answer
 * can gather several replies in turn.
 */
#include "platform/graphics_answers.h"

#include <vector>

namespace corvane {

namespace {

// The parts are views into text, so they live no longer than it does. Empty parts are kept: "4;;6"
// gives "4", "" and "6".
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t from = 0;
    for (;;) {
        std::size_t at = text.find(separator, from);
        parts.push_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos) return parts;
        from = at + 1;
    }
}

int ToNumber(std::string_view text) {
    // Six digits at most keep the value far inside an int; anything refused gives 0, which also
    // stands for a size not told.
    if (text.empty() || text.size() > 6) return 0;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return 0;
        value = value * 10 + (c - '0');
    }
    return value;
}

void ReadReport(std::string_view body, GraphicsAnswer& answer) {
    if (body.empty()) return;
    const char final = body.back();
    body.remove_suffix(1);
    if (final == 'c' && body.starts_with('?')) {
        answer.deviceAttributes = true;
        // Whole parameters are compared, so "?62;4" tells sixel but "?64" does not.
        for (std::string_view p : Split(body.substr(1), ';'))
            if (p == "4") answer.sixel = true;
        return;
    }
    if (final == 't') {
        // Height comes before width: "4;600;800" gives height 600 and width 800.
        std::vector<std::string_view> p = Split(body, ';');
        if (p.size() == 3 && p[0] == "4") {
            answer.windowHeight = ToNumber(p[1]);
            answer.windowWidth = ToNumber(p[2]);
        }
    }
}

// "G" and the control keys (separated by commas), ";", then the message: only the reply to our
// image number counts.
void ReadKittyReply(std::string_view body, GraphicsAnswer& answer) {
    if (!body.starts_with('G')) return;
    body.remove_prefix(1);
    const std::size_t semi = body.find(';');
    if (semi == std::string_view::npos) return;
    bool ours = false;
    for (std::string_view control : Split(body.substr(0, semi), ','))
        if (control == "i=31") ours = true;
    if (ours && body.substr(semi + 1).starts_with("OK")) answer.kitty = true;
}

}  // namespace

void ReadGraphicsReply(const TerminalReply& reply, GraphicsAnswer& answer) {
    if (!reply.terminated) return;
    if (reply.kind == TerminalReply::Kind::Csi) ReadReport(reply.body, answer);
    else if (reply.kind == TerminalReply::Kind::Apc) ReadKittyReply(reply.body, answer);
}

}  // namespace corvane
