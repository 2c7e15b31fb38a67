// corvane-generate: makes a game universe from a sector count and a seed and writes it as capture
// text, as a Corvane data file, or both.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "generator/capture_writer.h"
#include "generator/database_writer.h"
#include "generator/demo.h"
#include "generator/game_model.h"

namespace {

using namespace corvane::generator;

const char* const Usage =
    "usage: corvane-generate --sectors N --seed S [--capture FILE [--ansi] [--lf] [--quiet]] "
    "[--data FILE [--title TEXT]] [--explored PERCENT] | --demo DIR  (N 20..20000, S 0..4294967295, PERCENT 0..100)";

// Accepts a number only when it fills the whole text and lies within low..high. A null pointer
// gives nullopt, so callers may pass the next argument without checking that there is one.
std::optional<long> WholeNumber(const char* text, long low, long high) {
    if (text == nullptr || *text == '\0') return std::nullopt;
    char* end = nullptr;
    errno = 0;
    long value = std::strtol(text, &end, 10);
    // strtol reports overflow through errno alone, which is why it is cleared first. For "12x" end
    // stops at the x, and for "abc" it stays at the a, so both are refused.
    if (errno != 0 || *end != '\0' || value < low || value > high) return std::nullopt;
    return value;
}

bool WriteFile(const std::string& path, const char* data, std::size_t size) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file) file.write(data, static_cast<std::streamsize>(size));
    // Closing flushes what is still buffered, so the stream is tested only after it; a full disk
    // may not show until then. A file that failed to open ends in the same error branch.
    file.close();
    if (file) return true;
    std::cerr << "corvane-generate: cannot write " << path << ": " << std::strerror(errno) << "\n";
    return false;
}

int Fail() {
    std::cerr << Usage << "\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<long> sectors, seed;
    std::string capturePath, dataPath, title = "Generated universe";
    bool demo = false;
    CaptureOptions capture;
    GenerateOptions generate;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // The number options may pass a null value on to WholeNumber. The text options test it in
        // their condition instead, so "--data" as the last argument falls through to the usage
        // message.
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (arg == "--help" && argc == 2) {
            std::cout << Usage << "\n";
            return 0;
        } else if (arg == "--sectors") {
            if (!(sectors = WholeNumber(value, MinGameSectors, MaxGameSectors))) return Fail();
            ++i;
        } else if (arg == "--seed") {
            if (!(seed = WholeNumber(value, 0, 4294967295L))) return Fail();
            ++i;
        } else if (arg == "--explored") {
            std::optional<long> percent = WholeNumber(value, 0, 100);
            if (!percent) return Fail();
            // The option is a percentage and the generator wants a share: 35 becomes 0.35.
            generate.exploredShare = static_cast<double>(*percent) / 100.0;
            ++i;
        } else if (arg == "--demo" && value != nullptr) {
            // The demo's own numbers, so the example can always be made again exactly.
            std::string dir = argv[++i];
            demo = true;
            sectors = DemoSectors;
            seed = DemoSeed;
            title = DemoTitle;
            capturePath = dir + "/demo.cap";
            dataPath = dir + "/demo.crv";
        } else if (arg == "--capture" && value != nullptr) {
            capturePath = argv[++i];
        } else if (arg == "--data" && value != nullptr) {
            dataPath = argv[++i];
        } else if (arg == "--title" && value != nullptr) {
            title = argv[++i];
        } else if (arg == "--ansi") {
            capture.ansi = true;
        } else if (arg == "--lf") {
            capture.lineEnd = LineEnd::Lf;
        } else if (arg == "--quiet") {
            capture.noise = false;
        } else {
            return Fail();
        }
    }
    if (!sectors || !seed || (capturePath.empty() && dataPath.empty())) return Fail();
    // Exactly three arguments means the program name, --demo and the directory, so no other option
    // can alter the demo's settings.
    if (demo && (argc != 3)) return Fail();

    GameModel model = GenerateGame(static_cast<int>(*sectors), static_cast<uint32_t>(*seed), generate);
    if (!capturePath.empty()) {
        std::string text = WriteCapture(model, capture);
        // The capture is on disk before the data file is begun, so a later failure returns 1 but
        // leaves the capture behind. Wrong arguments return 2 before anything is written.
        if (!WriteFile(capturePath, text.data(), text.size())) return 1;
    }
    if (!dataPath.empty()) {
        std::vector<uint8_t> bytes = DataFileBytes(model, title);
        if (bytes.empty()) {
            std::cerr << "corvane-generate: this build cannot write data files yet\n";
            return 1;
        }
        if (!WriteFile(dataPath, reinterpret_cast<const char*>(bytes.data()), bytes.size())) return 1;
    }
    return 0;
}
