#pragma once
// What a terminal answers to the graphics query: the kitty graphics reply, the window size in
// pixels and the primary device attributes, which come last and so end the exchange. The key
// decoder reads the answers off the input with the terminal's other strings; this reads what they
// say. Pure.

#include <string_view>

#include "platform/key_decoder.h"

namespace corvane {

// The bytes the terminal is asked, in this order: the kitty graphics query (a 1 x 1 RGB image that
// is only checked, never stored), the text area's size in pixels, and the device attributes, which
// every terminal answers, so their answer tells that no other one is still on its way.
constexpr std::string_view GraphicsQuery = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\\x1b[14t\x1b[c";

struct GraphicsAnswer {
    bool kitty = false;              // "ESC _ G i=31;OK ESC \" came
    bool deviceAttributes = false;   // "ESC [ ? ... c" came: nothing more is to be expected
    bool sixel = false;              // 4 among the device attributes
    int windowWidth = 0;             // pixels, from "ESC [ 4 ; height ; width t", 0 if not told
    int windowHeight = 0;

    bool Done() const { return deviceAttributes; }
};

// Takes one reply of the terminal into the answer; a reply that is no part of it changes nothing,
// and neither does a string that the next sequence cut short.
void ReadGraphicsReply(const TerminalReply& reply, GraphicsAnswer& answer);

}  // namespace corvane
