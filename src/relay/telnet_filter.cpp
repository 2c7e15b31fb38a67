#include "relay/telnet_filter.h"

#include <cstring>

namespace corvane {

void TelnetFilter::Filter(std::string_view arrival, std::string& shown) {
    const char* at = arrival.data();
    const char* end = at + arrival.size();
    while (at < end) {
        if (state_ == State::Data) {
            // Plain text runs are copied whole: most arrivals hold no command at all.
            const void* iac = std::memchr(at, Iac, static_cast<std::size_t>(end - at));
            const char* stop = iac != nullptr ? static_cast<const char*>(iac) : end;
            shown.append(at, static_cast<std::size_t>(stop - at));
            if (stop == end) return;
            at = stop + 1;
            state_ = State::Command;
            continue;
        }
        const auto byte = static_cast<unsigned char>(*at++);
        switch (state_) {
            case State::Command:
                if (byte == Iac) {
                    shown.push_back(static_cast<char>(Iac));
                    state_ = State::Data;
                } else if (byte == Sb) {
                    state_ = State::Sub;
                } else if (byte >= Will && byte <= Dont) {
                    state_ = State::Option;
                } else {
                    state_ = State::Data;   // a two-byte command: GA, NOP, AYT, ...
                }
                break;
            case State::Option: state_ = State::Data; break;
            case State::Sub:
                if (byte == Iac) state_ = State::SubCommand;
                break;
            case State::SubCommand:
                // IAC SE ends it and IAC IAC is a data byte of the option. Any other command ends
                // it too, as receivers do, and is then taken as that command: a broken
                // subnegotiation cannot swallow the rest of the game.
                if (byte == Se) {
                    state_ = State::Data;
                } else if (byte == Iac) {
                    state_ = State::Sub;
                } else {
                    --at;
                    state_ = State::Command;
                }
                break;
            case State::Data: break;
        }
    }
}

}  // namespace corvane
