#pragma once
// The fixtures in tests/data/ (their sources and licences are in tests/data/README.md).

#include <filesystem>
#include <stdexcept>
#include <string>

namespace corvane::testing {

// The path of a fixture. A missing one stops the test with its path, before anything reads it.
inline std::string FixturePath(const std::string& name) {
    const std::string path = std::string(CORVANE_TEST_DATA) + "/" + name;
    if (!std::filesystem::is_regular_file(path)) throw std::runtime_error("missing test fixture: " + path);
    return path;
}

}  // namespace corvane::testing
