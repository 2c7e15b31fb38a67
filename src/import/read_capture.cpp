#include "import/read_capture.h"

#include <algorithm>
#include <cstdlib>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "import/cim_lines.h"
#include "import/cim_shuffles.h"
#include "import/play_lines.h"
#include "import/sections.h"

namespace corvane {

namespace {

#if defined(CORVANE_CIM_SHUFFLES)
const bool shuffledLines = HasCimShuffles();
#endif

// ReadCimLine as it reads a line the fastest way, with the shuffled reading called here: a call
// less for each line of a capture.
CimLineKind ReadLine(Universe& u, std::string_view line, const ImportProgress& progress, SectorsOutside* outside) {
#if defined(CORVANE_CIM_SHUFFLES)
    if (shuffledLines) {
        const ShuffledLine read = ReadShuffledLine(u, line, progress, outside);
        if (read != ShuffledLine::LeftOver) return static_cast<CimLineKind>(read);
    }
#endif
    // What the shuffled reading leaves over (or what a processor without it reads) field by field.
    return ReadCimLine(u, line, progress, outside, CimConversion::FieldByField);
}

}  // namespace

void NegateStatus(Universe& u) {
    const int last = std::min<int>(u.SectorCount, MaxSectors);
    for (int s = 1; s <= last; ++s) {
        SectorStatus& status = u.SectorStatusTable[s];
        if (u.PortTable[s].PortClass != 0) status.EnemyFlag = 1;
        status.Fighters = static_cast<int16_t>(-std::abs(int{status.Fighters}));
        status.ArmidMines = static_cast<int16_t>(-std::abs(int{status.ArmidMines}));
        status.LimpetMines = static_cast<int16_t>(-std::abs(int{status.LimpetMines}));
    }
}

namespace {

// Whether the line holds a capital that starts one of the section markers (Planet Scan, Mine,
// Deployed, Fighter, Configuration): most lines, CIM lines all, hold none and skip the searches.
// Reads the line 16 bytes at a time, past its end, as a CaptureReader line allows.
bool MayHoldSectionMarker(std::string_view line) {
#if defined(__SSE2__)
    const __m128i p = _mm_set1_epi8('P'), m = _mm_set1_epi8('M'), d = _mm_set1_epi8('D');
    const __m128i f = _mm_set1_epi8('F'), c = _mm_set1_epi8('C');
    for (std::size_t i = 0; i < line.size(); i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line.data() + i));
        const __m128i any = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, p), _mm_cmpeq_epi8(bytes, m)),
                                         _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, d), _mm_cmpeq_epi8(bytes, f)),
                                                      _mm_cmpeq_epi8(bytes, c)));
        unsigned found = static_cast<unsigned>(_mm_movemask_epi8(any));
        if (line.size() - i < 16) found &= (1u << (line.size() - i)) - 1;
        if (found != 0) return true;
    }
    return false;
#else
    return line.find_first_of("PMDFC") != std::string_view::npos;
#endif
}

}  // namespace

ImportCounts ReadCapture(Universe& u, CaptureReader& lines, const ImportProgress& progress, const bool* stop,
                         ReadingNotes* given) {
    ImportCounts counts;
    ReadingNotes own;
    ReadingNotes& notes = given != nullptr ? *given : own;
    SectorsOutside& outside = notes.outside;
    PlayLines play(u, progress, &outside);
    // Looked at before each line is read, so it holds for every line read before the reader waits.
    const auto noteGameText = [&] {
        if (notes.gameText) return;
        ImportCounts so = counts;
        so.sectors += play.SectorsStored();
        so.ports += play.PortsStored();
        so.largestOutsideSector = outside.largest;
        notes.gameText = FoundGameText(so) || play.MetGameText();
    };
    const auto count = [&](CimLineKind kind) {
        if (kind == CimLineKind::Warps) ++counts.sectors;
        if (kind == CimLineKind::Port) ++counts.ports;
        // The line no CIM test took is ordinary play's, if anything.
        if (kind == CimLineKind::None) {
            play.Read(lines.Line());
        } else {
            play.OtherLine();
        }
    };
    // Each test sees the line the previous one left: a section returns on the line it ended with.
    // A CIM line is made of digits, blanks, "-" and "%" alone, so it holds no section marker: it is
    // read first, and the marker tests are made only on a line that is no CIM line.
    const bool neverStop = false;
    const bool& stopAsked = stop != nullptr ? *stop : neverStop;
    bool plainNext = false;   // the reader said the next line starts in plain text
    for (;;) {
        // A line in plain text needs no second look to know that the capture goes on.
        const bool plain = plainNext || lines.AtPlainText();
        if (!plain && lines.Ended()) break;
        if (!notes.gameText) [[unlikely]] noteGameText();
        if (stopAsked) [[unlikely]] {
            counts.cutShort = true;
            break;
        }
        if (plain) [[likely]] {
            plainNext = lines.NextInPlainText();
        } else {
            lines.Next();
            plainNext = false;
        }
        const CimLineKind kind = ReadLine(u, lines.Line(), progress, &outside);
        if (kind != CimLineKind::None || !MayHoldSectionMarker(lines.Line())) [[likely]] {
            count(kind);
            continue;
        }
        plainNext = false;   // a section reads on
        bool sectionRead = false;
        const auto section = [&] {
            if (!sectionRead) play.OtherLine();
            sectionRead = true;
            ++counts.sections;
            notes.gameText = true;   // before the section reads on, maybe waiting for the rest of it
        };
        if (Contains(lines.Line(), " Planet Scan ")) {
            section();
            counts.planets += PlanetScanSection(u, lines, progress, &outside);
        }
        if (Contains(lines.Line(), " Mine ")) {
            section();
            counts.deployments += DeployedSection(u, lines, DeployedKind::ArmidMines, &outside);
        }
        if (Contains(lines.Line(), "Deployed  Limpet ")) {
            section();
            counts.deployments += DeployedSection(u, lines, DeployedKind::LimpetMines, &outside);
        }
        if (Contains(lines.Line(), " Fighter ")) {
            section();
            counts.deployments += DeployedSection(u, lines, DeployedKind::Fighters, &outside);
        }
        if (Contains(lines.Line(), " Configuration ")) {
            section();
            StatusSection(u, lines, &outside);
        }
        // The line a section ended on may be a CIM line; the line that started none was read.
        count(sectionRead ? ReadLine(u, lines.Line(), progress, &outside) : CimLineKind::None);
    }
    play.Finish();
    counts.sectors += play.SectorsStored();
    counts.ports += play.PortsStored();
    counts.largestOutsideSector = outside.largest;
    notes.gameText = notes.gameText || FoundGameText(counts);
    return counts;
}

std::string NoGameTextLine(const std::string& captureName) {
    return "No game text was found in " + captureName + "; nothing was changed.";
}

std::string OutsideSectorsNote(const Universe& u, const ImportCounts& counts) {
    if (counts.largestOutsideSector == 0) return {};
    return "This capture names sectors up to " + std::to_string(counts.largestOutsideSector) + "; the universe has " +
           std::to_string(u.SectorCount) + ".";
}

}  // namespace corvane
