/*
 * Converts between a port's class and the signs of its quantities, in either direction, changing
 * the record in place.
 */
#include "exchange/port_edit.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace corvane {

void SetPortClass(PortRecord& port, int portClass) {
    port.PortClass = static_cast<uint8_t>(portClass);
    const char* letters = PortClassNames[portClass];
    for (int k = 1; k <= ProductCount; ++k) {
        const int size = std::abs(int{port.Amount[k]});
        // -32768 has no positive twin in 16 bits; it sells its largest amount.
        const int amount = letters[k - 1] == 's' ? std::min(size, 32767) : -size;
        // A quantity of 0 stays 0 under a buying letter too, and ClassPattern then reads it as
        // "s".
        port.Amount[k] = static_cast<int16_t>(amount);
    }
}

std::string ClassPattern(const PortRecord& port) {
    std::string pattern;
    for (int k = 1; k <= ProductCount; ++k) pattern += port.Amount[k] < 0 ? 'b' : 's';
    return pattern;
}

void ClassFromQuantities(PortRecord& port) {
    const std::string pattern = ClassPattern(port);
    // Class 0 and classes above LastPortClass are not tried; without a match the port keeps its
    // old class.
    for (int c = 1; c <= LastPortClass; ++c)
        if (pattern == PortClassNames[c]) port.PortClass = static_cast<uint8_t>(c);
}

}  // namespace corvane
