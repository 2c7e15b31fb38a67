// What reading ordinary play costs the import: 100 MB of captures read from memory by the import's
// reading step as it is, and beside it by the reading step as it stood before sector displays,
// commerce reports, probes and course plots were read (the CIM tests and the section markers
// alone), in the same run:
//   - a capture of CIM reports only (warp and port reports of a fully explored 5000-sector game):
//     the new readers must cost it nothing;
//   - a generated game's whole capture, with its prompts, sector displays, a commerce report and
//     a course plot among the reports.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "explored_game.h"
#include "generator/capture_lines.h"
#include "generator/capture_writer.h"
#include "generator/game_model.h"
#include "import/cim_lines.h"
#include "import/read_capture.h"
#include "import/sections.h"

namespace corvane {
namespace {

constexpr std::size_t CaptureSize = 100u << 20;

std::string Repeated(const std::string& dump) {
    std::string text;
    text.reserve(CaptureSize + dump.size());
    while (text.size() < CaptureSize) text += dump;
    return text;
}

const std::string& CimOnlyCapture() {
    static const std::string text = [] {
        const generator::GameModel& m = ExploredGame();
        const int width = generator::CimSectorWidth(m.sectorCount);
        std::string dump = ": \r\n";
        for (int s = 1; s <= m.sectorCount; ++s)
            if (m[s].explored && !m[s].warps.empty())
                dump += generator::PlainText(generator::CimWarpLine(s, m[s].warps, width)) + "\r\n";
        dump += "\r\n: \r\n";
        for (int s = 1; s <= m.sectorCount; ++s)
            if (m[s].explored && m[s].port.kind == generator::PortKind::Trade)
                dump += generator::PlainText(generator::CimPortLine(s, m[s].port, width)) + "\r\n";
        return Repeated(dump + "\r\n: ENDINTERROG\r\n");
    }();
    return text;
}

const std::string& WholeCapture() {
    static const std::string text = Repeated(generator::WriteCapture(ExploredGame()));
    return text;
}

// The reading step before ordinary play was read: the CIM tests, then the section markers.
void ReadCaptureBefore(Universe& u, CaptureReader& lines) {
    while (!lines.Ended()) {
        lines.Next();
        if (ReadCimLine(u, lines.Line(), nullptr) != CimLineKind::None ||
            lines.Line().find_first_of("PMDFC") == std::string_view::npos)
            continue;
        bool sectionRead = false;
        const auto section = [&](auto read) {
            read();
            sectionRead = true;
        };
        if (Contains(lines.Line(), " Planet Scan ")) section([&] { PlanetScanSection(u, lines, nullptr); });
        if (Contains(lines.Line(), " Mine ")) section([&] { DeployedSection(u, lines, DeployedKind::ArmidMines); });
        if (Contains(lines.Line(), "Deployed  Limpet "))
            section([&] { DeployedSection(u, lines, DeployedKind::LimpetMines); });
        if (Contains(lines.Line(), " Fighter ")) section([&] { DeployedSection(u, lines, DeployedKind::Fighters); });
        if (Contains(lines.Line(), " Configuration ")) section([&] { StatusSection(u, lines); });
        if (sectionRead) ReadCimLine(u, lines.Line(), nullptr);
    }
}

// Argument 0: the capture (0 CIM reports only, 1 the whole capture); 1: the reading step (0 as
// it is, 1 as it was before).
void BM_ReadPlayOrNot(benchmark::State& state) {
    const std::string& text = state.range(0) == 0 ? CimOnlyCapture() : WholeCapture();
    const bool before = state.range(1) != 0;
    auto u = std::make_unique<Universe>();
    u->SectorCount = ClassicSectors;
    for (auto _ : state) {
        CaptureReader lines(text);
        if (before) {
            ReadCaptureBefore(*u, lines);
        } else {
            ReadCapture(*u, lines, nullptr);
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ReadPlayOrNot)
    ->ArgNames({"whole", "before"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corvane
