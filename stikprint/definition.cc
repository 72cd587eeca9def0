#include "stikprint/definition.h"

#include "stikprint/destination.h"

namespace stikprint {

namespace {

// A timeout is a positive number of seconds; one that wraps to 0 or below
// in 16 bits is refused too.
bool is_positive(std::int32_t value) { return value > 0; }

constexpr OptionRule kOptions[] = {
    {'T', OptionField::LabelCount, is_positive, "Timeout must be 1 to 32767 seconds"},
};

constexpr const char* kSynopsis[] = {" Syntax: %s [-T#] destination"};
constexpr const char* kUsage[] = {
    "   Copies standard input to the printer, unchanged.  The destination is:",
    "     socket://host[:port]  a network printer's raw port (def %d)",
    "     cups:queue            a print queue, through lp -o raw (Linux)",
    "     a device              such as /dev/usb/lp0, /dev/lp0, LPT1 or COM1",
    "     a printer's name      as Windows lists it (Windows)",
    "   Where:",
    "     -T# is the seconds to wait for the printer (def %d)",
};
constexpr long long kUsageNumbers[] = {kDefaultPort, kDefaultTimeout};

}  // namespace

// The one name given is the destination; its messages go to standard error,
// as standard output carries nothing.
constinit const ProgramDefinition kProgram{"stikprint",
                                           {kOptions, 1, starting_options(LabelSettings{0, 0, 0, kDefaultTimeout}), nullptr},
                                           {kSynopsis, kUsage, kUsageNumbers},
                                           MessageStream::StandardError};

}  // namespace stikprint
