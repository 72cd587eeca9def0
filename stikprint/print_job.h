// stikprint's work: standard input copied to the printer, unchanged, a small
// block at a time, and a report of what the printer took when it did not
// take it all.
#ifndef STIKPRINT_PRINT_JOB_H
#define STIKPRINT_PRINT_JOB_H

#include <cstddef>
#include <cstdint>

#include "common/command_line.h"
#include "common/text_output.h"
#include "stikprint/printer_port.h"

namespace stikprint {

// The most read from standard input at a time.  The job is read no faster
// than the printer takes it, and what the printer has not taken stays in
// standard input (see JobInput), so that when the printer stops the writer
// before stikprint finds it unread and its output lost.
inline constexpr std::size_t kBlockSize = 4096;

// Sends standard input to the destination the command line names and
// returns the exit status: 0 when the printer took every byte, 1 when the
// job could not start (nothing is read then) or standard input could not be
// read, 255 when the printer did not take it all; messages says why, and how
// many bytes the printer took of those read.
int print_job(const CommandLine& command, TextOutput& messages, PrinterRoutes& routes);

// Writes value in decimal with a comma between each group of three digits.
void put_count(TextOutput& out, std::uint64_t value);

}  // namespace stikprint

#endif
