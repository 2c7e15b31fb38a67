#pragma once
// Reads what a terminal answers to the graphics query: the kitty graphics reply, the window size in
// pixels and the primary device attributes, which come last and so end the exchange. Pure: the
// terminal backend feeds it the bytes it read.

#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// The bytes the terminal is asked, in this order: the kitty graphics query (a 1 x 1 RGB image that
// is only checked, never stored), the text area's size in pixels, and the device attributes, which
// every terminal answers, so their answer tells that no other one is still on its way.
constexpr std::string_view kGraphicsQuery = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\\x1b[14t\x1b[c";

struct GraphicsAnswer {
    bool kitty = false;              // "ESC _ G i=31;OK ESC \" came
    bool deviceAttributes = false;   // "ESC [ ? ... c" came: nothing more is to be expected
    bool sixel = false;              // 4 among the device attributes
    int windowWidth = 0;             // pixels, from "ESC [ 4 ; height ; width t", 0 if not told
    int windowHeight = 0;
};

class GraphicsAnswerReader {
public:
    // Takes the next bytes read from the terminal. Bytes that belong to no answer (keys typed
    // meanwhile) are appended to keys, in their order, to be read as keys later.
    void Feed(std::string_view bytes, std::string& keys);
    // The time is up: a sequence left unfinished is given back as keys if it cannot be an answer;
    // an answer cut short is dropped.
    void Finish(std::string& keys);

    const GraphicsAnswer& Answer() const { return answer_; }
    bool Done() const { return answer_.deviceAttributes; }
    // In the middle of an escape sequence, which may be an answer still arriving.
    bool Inside() const { return state_ != State::Ground; }

private:
    enum class State { Ground, Escape, Csi, String, StringEscape };
    void Take(char c, std::string& keys);
    void EndCsi(std::string& keys);
    void EndString();

    State state_ = State::Ground;
    std::string sequence_;  // the escape sequence so far, ESC included
    GraphicsAnswer answer_;
};

}  // namespace corvane
