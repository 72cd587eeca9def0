#include "stikmerge/program.h"

#include "label/list_options.h"

namespace stikmerge {

namespace {

constexpr const char* kSynopsis[] = {
    " Syntax: %s [-L#] [-C#] [-B#] [-N#] [-F#] [-E#] [-I#] [-A#] [-G#] template.lbl data.csv",
    "   Prints a label for each record of data.csv, the template's fields",
    "   {Name} filled from the record's, by the names its first line gives.",
};

}  // namespace

// It takes the list printers' options, and two files: the template and the
// data, which may be "-" for standard input.  Its messages go to standard error, so that standard output carries
// labels alone.
constinit const ProgramDefinition kProgram{"stikmerge",
                                           {kListOptions, 2, kListStart, fits_labels_across, true},
                                           {kSynopsis, kListUsage, kListUsageNumbers},
                                           MessageStream::StandardError};

}  // namespace stikmerge
