#include "stiklist/definition.h"

#include "label/list_options.h"

namespace stiklist {

namespace {

constexpr const char* kSynopsis[] = {
    " Syntax: %s [-L#] [-C#] [-B#] [-N#] [-F#] [-E#] [-I#] [-A#] [-G#] [-T#] [-K] [-P] filename.typ"};

}  // namespace

// Its messages go to standard error, so that standard output carries labels
// alone, as a pipe to the printer must.
constinit const ProgramDefinition kProgram{"stiklist",
                                           {kListOptions, 1, kListStart, check_list_options},
                                           {kSynopsis, kListUsage, kListUsageNumbers},
                                           MessageStream::StandardError};

}  // namespace stiklist
