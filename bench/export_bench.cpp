// Both exports of a generated 5000-sector universe: the text alone, the file, and the report
// through the Export Data File menu with its 5000 progress lines on the screen.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "console_harness.h"
#include "exchange/export_file.h"
#include "exchange/export_menu.h"
#include "generator/database_writer.h"
#include "generator/game_model.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

void FillGame(Universe& u) {
    static const generator::GameModel model = generator::GenerateGame(ClassicSectors, 2002);
    generator::FillUniverse(model, u, generator::BigPortView::Defined);
}

std::string ScratchFile(const char* name) {
    return (fs::temp_directory_path() / (std::string("corvane-bench-") + std::to_string(getpid()) + name)).string();
}

// The text alone, made in memory.
void BM_ExportText(benchmark::State& state) {
    auto u = std::make_unique<Universe>();
    FillGame(*u);
    const bool report = state.range(0) != 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string text = report ? VerboseReportText(*u) : CimExportText(*u);
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_ExportText)->ArgName("report")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The whole export into a file that is replaced each time.
void BM_ExportFile(benchmark::State& state) {
    auto u = std::make_unique<Universe>();
    FillGame(*u);
    const bool report = state.range(0) != 0;
    const std::string path = ScratchFile(report ? ".rpt" : ".cim");
    for (auto _ : state) {
        Status s = report ? WriteVerboseReport(*u, path, ExportMode::Replace) : WriteCimExport(*u, path, ExportMode::Replace);
        if (!s) state.SkipWithError(s.message().c_str());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fs::file_size(path)));
    fs::remove(path);
}
BENCHMARK(BM_ExportFile)->ArgName("report")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Keys in, as a player types them: E, the name, O for the file that exists, Q. The progress line
// is written 5000 times into the screen.
void BM_ReportThroughExportMenu(benchmark::State& state) {
    testing::TestApp t("", ClassicSectors);
    FillGame(t->u);
    t.console.KeepTranscript(false);
    t.console.SetWindow(1, 1, 80, 21);
    const std::string path = ScratchFile("-menu.rpt");
    std::ofstream(path) << "";
    for (auto _ : state) {
        t.console.Type("E" + path + "\rOQ");
        ExportMenu(*t);
    }
    fs::remove(path);
}
BENCHMARK(BM_ReportThroughExportMenu)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corvane
