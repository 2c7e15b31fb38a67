#pragma once
// What a player's terminal shows of a telnet stream: the bytes of the game with the telnet
// commands taken out. IAC followed by a command byte, IAC WILL/WONT/DO/DONT with their option,
// and subnegotiations (IAC SB ... IAC SE) are left out; IAC IAC is one data byte 255. A command
// cut between two arrivals is finished with the next one, so the cut never shows. Nothing is
// buffered but the state: a subnegotiation of any length costs nothing.

#include <string>
#include <string_view>

namespace corvane {

class TelnetFilter {
public:
    static constexpr unsigned char Iac = 255;
    static constexpr unsigned char Dont = 254;
    static constexpr unsigned char Do = 253;
    static constexpr unsigned char Wont = 252;
    static constexpr unsigned char Will = 251;
    static constexpr unsigned char Sb = 250;
    static constexpr unsigned char Se = 240;

    // Appends to shown the data bytes of the next arrival.
    void Filter(std::string_view arrival, std::string& shown);
    // True when the bytes so far end inside a command (a cut the next arrival completes).
    bool InCommand() const { return state_ != State::Data; }

private:
    enum class State {
        Data,
        Command,       // after IAC
        Option,        // after IAC WILL/WONT/DO/DONT: the option byte comes
        Sub,           // inside IAC SB ...
        SubCommand,    // after IAC inside a subnegotiation
    };
    State state_ = State::Data;
};

}  // namespace corvane
