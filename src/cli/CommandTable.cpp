/*
 * Holds the launcher's table of commands, each with its usage text and the runner program that
 * carries it out, and answers questions about it without Qt. findCommand looks an entry up by
 * name, runnerFile gives the program file of a runner, and printUsage writes the usage header and
 * then one line per entry in table order.
 */
#include "cli/CommandTable.h"

#include <cstring>

namespace kantorel::cli {

// The entry order is the order printUsage lists. The runner named for a command must be one whose
// main adds it: a runner that lacks it answers "unknown command".
const CommandEntry kCommandTable[] = {
    {"new", "FILE.krm [--replace]", Runner::Documents},
    {"info", "FILE.krm", Runner::Documents},
    {"export-text", "FILE.krm [OUT.txt]", Runner::Documents},
    {"import-text", "IN.txt FILE.krm [--replace]", Runner::Documents},
    {"convert", "FILE.krm", Runner::Import},
    {"make-blank", "data.dat", Runner::Documents},
    {"render", "FILE.krm [--page N] [--zoom Z] --out PAGE.png", Runner::Drawing},
    {"display-list", "FILE.krm [--page N]", Runner::Drawing},
    {"export",
     "FILE.krm --format pdf|svg|png|jpg|bmp|gif|emf [--pages 1,3-5] [--zoom Z] [--text-as-curves] "
     "--out NAME (NAME.pdf, or NAME-PAGE.EXT per page)",
     Runner::Export},
    {"font-chart", "FACE OUT.png", Runner::Drawing},
    {"export-midi", "FILE.krm OUT.mid [--selection BH,BH...]", Runner::Documents},
    {"import-midi",
     "IN.mid OUT.krm [--tracks 1,3] [--metre 3/4] [--transpose -7] [--bars-per-line 4]"
     " [--ignore-chords] [--ignore-rests] [--no-ties] [--flats] [--replace]",
     Runner::Import},
    {"transpose", "FILE.krm --semitones N [--flats]", Runner::Documents},
    {"play", "FILE.krm --wav OUT.wav", Runner::Playback},
    {"set-line-style", "FILE.krm --record BH --line N staff|jianpu", Runner::Drawing},
    {"export-musicxml", "FILE.krm OUT.musicxml [--selection BH,BH...]", Runner::Export},
    {"import-musicxml",
     "IN.musicxml|IN.mxl OUT.krm [--parts 1,3] [--voices 1,2] [--transpose N] [--bars-per-line N] [--replace]",
     Runner::Import},
};

// This is counted from the array's own size, so adding an entry to the table needs no change here.
const int kCommandCount = int(sizeof(kCommandTable) / sizeof(kCommandTable[0]));

// The name must not be null, since strcmp reads it.
const CommandEntry* findCommand(const char* name)
{
    for (const CommandEntry& c : kCommandTable) {
        // The comparison is exact and case-sensitive: "Export" or "export " matches no entry, and
        // the result is null.
        if (std::strcmp(c.name, name) == 0)
            return &c;
    }
    return nullptr;
}

const char* runnerFile(Runner runner)
{
    switch (runner) {
    case Runner::Documents:
        return "kantorel-cli-documents";
    case Runner::Drawing:
        return "kantorel-cli-drawing";
    case Runner::Export:
        return "kantorel-cli-export";
    case Runner::Import:
        return "kantorel-cli-import";
    case Runner::Playback:
        return "kantorel-cli-playback";
    }
    // This is reached only for a value outside the five enumerators; each named runner returns its
    // file above.
    return "";
}

void printUsage(std::FILE* to)
{
    // The header comes first, then one line per entry, e.g. "  kantorel-cli info FILE.krm".
    std::fputs("usage: kantorel-cli COMMAND ...\n", to);
    for (const CommandEntry& c : kCommandTable)
        std::fprintf(to, "  kantorel-cli %s %s\n", c.name, c.usage);
}

} // namespace kantorel::cli
