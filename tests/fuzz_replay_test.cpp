// The fuzz targets over their saved corpora and crash reproducers: every input that ever found a
// fault, and the seeds, must pass the targets' invariants in every build.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "fuzz_targets.h"

namespace corvane::fuzz {

// Replays saved inputs through each of the four targets as ordinary tests. Each test gives Replay
// a directory name and a target; Inputs gathers the files, and the bytes of each go to the target
// in one call. Fail throws std::logic_error, which Replay turns into a failure naming the file, so
// the remaining files still run.
void Fail(const char* what) { throw std::logic_error(what); }

namespace {

namespace fs = std::filesystem;

using Target = void (*)(const uint8_t*, std::size_t);

std::vector<fs::path> Inputs(const std::string& target) {
    std::vector<fs::path> inputs;
    for (const char* kind : {"corpus", "regressions"}) {
        fs::path dir = fs::path(CORVANE_SOURCE_DIR) / "fuzz" / kind / target;
        // Either directory may be missing; Replay objects only when both together give no file.
        if (!fs::is_directory(dir)) continue;
        for (const fs::directory_entry& entry : fs::directory_iterator(dir))
            if (entry.is_regular_file() && entry.path().filename() != "README.md") inputs.push_back(entry.path());
    }
    // The directory iterator has no specified order, so sorting keeps runs and their reports
    // repeatable.
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

void Replay(const std::string& target, Target run) {
    std::vector<fs::path> inputs = Inputs(target);
    ASSERT_FALSE(inputs.empty()) << "no seed corpus in " << (fs::path(CORVANE_SOURCE_DIR) / "fuzz/corpus" / target);
    for (const fs::path& path : inputs) {
        std::ifstream file(path, std::ios::binary);
        ASSERT_TRUE(file) << "cannot read " << path;
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        try {
            // The catch also takes std::invalid_argument and std::out_of_range, which derive from
            // std::logic_error. Other exceptions leave Replay and end the test.
            run(bytes.data(), bytes.size());
        } catch (const std::logic_error& broken) {
            ADD_FAILURE() << path << ": " << broken.what();
        }
    }
}

TEST(FuzzReplay, CaptureImport) { Replay("capture_import", CaptureImport); }
TEST(FuzzReplay, DataFile) { Replay("data_file", DataFile); }
TEST(FuzzReplay, KeyInput) { Replay("key_input", KeyInput); }
TEST(FuzzReplay, Analyses) { Replay("analyses", Analyses); }

}  // namespace
}  // namespace corvane::fuzz
