// A run of a built program written as one row of a table: the files its
// folder holds, its command line and where its standard streams go; and
// what it must leave behind: standard output, standard error, its run log,
// any other file it may touch, and its exit status, each byte for byte.
#ifndef STIK_TESTS_CASE_TABLE_H
#define STIK_TESTS_CASE_TABLE_H

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/run_program.h"
#include "tests/support/texts.h"

enum class Program { Stikrep, Stiklist, Stikmerge, Stikgrid };

// The program to run: the one the build made, or the one its environment
// variable names.
inline std::string path_of(Program program) {
  switch (program) {
    case Program::Stikrep:
      return program_path("STIKREP", STIKREP_BUILT);
    case Program::Stiklist:
      return program_path("STIKLIST", STIKLIST_BUILT);
    case Program::Stikmerge:
      return program_path("STIKMERGE", STIKMERGE_BUILT);
    case Program::Stikgrid:
      break;
  }
  return program_path("STIKGRID", STIKGRID_BUILT);
}

// The run log a program keeps in its folder; stikgrid keeps none.
inline std::string log_name_of(Program program) {
  switch (program) {
    case Program::Stikrep:
      return "stikrep.log";
    case Program::Stiklist:
      return "stiklist.log";
    case Program::Stikmerge:
      return "stikmerge.log";
    case Program::Stikgrid:
      break;
  }
  return "";
}

// The usage texts, as the man pages give their synopses, of the programs
// started by the path the tests run them by.
inline std::string stikrep_usage() { return printer_usage(path_of(Program::Stikrep), 10); }
inline std::string stiklist_usage() {
  return list_usage(" Syntax: " + path_of(Program::Stiklist) +
                    " [-L#] [-C#] [-B#] [-N#] [-F#] [-E#] [-I#] [-A#] [-G#] [-T#] [-K] [-P] filename.typ\n");
}
inline std::string stikmerge_usage() {
  return list_usage(" Syntax: " + path_of(Program::Stikmerge) +
                        " [-L#] [-C#] [-B#] [-N#] [-F#] [-E#] [-I#] [-A#] [-G#] [-T#] [-K] [-P] [-QName] template.lbl data.csv\n" +
                        "   Prints a label for each record of data.csv, the template's fields\n"
                        "   {Name} filled from the record's, by the names its first line gives.\n",
                    "     -QName is the field that gives each record's copies\n");
}
inline std::string stikgrid_usage() { return grid_usage(path_of(Program::Stikgrid)); }

// A list printer's heading of a label's entries: its number, and for
// stikmerge its record's line.
inline std::string label_heading(long long label) { return " Label " + std::to_string(label) + ":\r\n"; }
inline std::string label_heading(long long label, long long line) {
  return " Label " + std::to_string(label) + ", line " + std::to_string(line) + ":\r\n";
}
// The entry of a row with characters the code page lacks, the row given as
// the log shows it.
// The entry of a row with characters the page lacks: the row as read, and
// the row as it prints (in UTF-8).
inline std::string not_in_code_page_entry(int page, const std::string& row, const std::string& printed) {
  return " Not in code page " + std::to_string(page) + ":\r\n    " + row + "\r\n Printed as " + printed + "\r\n";
}
inline const std::string kLooksLikeUtf8Entry =
    " The label file looks like UTF-8: give -E# with the printer's code page\r\n";

using Files = std::vector<std::pair<std::string, std::string>>;

struct RunCase {
  std::string name;
  Program program;
  std::vector<std::string> args;
  Files files;  // what the folder holds before the run
  std::string out;
  std::string err;
  std::optional<std::string> log;  // nothing: the run leaves no log
  int status = 0;
  Files after = {};  // other files of the folder, as the run must leave them
  Output output = Output::Kept;
  // Output::File: standard output's file, one of the folder's or a path
  // from the root, and whether the run adds to it.
  std::string stdout_name = {};
  bool append = false;
  // Standard error to this path instead of being kept (POSIX only).
  std::string stderr_path = {};
  // Symbolic links the folder holds before the run, and what each leads to
  // (POSIX only).
  Files links = {};
};

// A case is shown, and named in the test's listing, by its name.
inline void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

inline std::string case_name(const ::testing::TestParamInfo<RunCase>& info) { return info.param.name; }

// Runs the case in a folder of its own and compares all it left.
inline void check_run(const RunCase& c) {
  Scratch scratch;
  for (const auto& [name, bytes] : c.files) scratch.write(name, bytes);
  for (const auto& [name, target] : c.links) std::filesystem::create_symlink(target, scratch.path(name));
  RunOptions options = with_output(c.output);
  if (c.output == Output::File) {
    options.stdout_path = c.stdout_name.starts_with("/") ? c.stdout_name : scratch.path(c.stdout_name);
    options.append = c.append;
  }
  options.stderr_path = c.stderr_path;
  RunResult result = run_program(path_of(c.program), c.args, scratch.dir(), options);
  EXPECT_EQ(result.out, c.out);
  std::string log_name = log_name_of(c.program);
  // A list printer ends with the summary of what its log holds about labels.
  bool summed = c.program == Program::Stiklist || c.program == Program::Stikmerge;
  EXPECT_EQ(result.err, c.err + (summed && c.log ? summary_of(*c.log, log_name) : ""));
  if (!log_name.empty()) {
    EXPECT_EQ(scratch.read(log_name), c.log);
  }
  for (const auto& [name, bytes] : c.after) EXPECT_EQ(scratch.read(name), bytes) << name;
  EXPECT_EQ(result.status, c.status);
}

class RunCaseTest : public ::testing::TestWithParam<RunCase> {};

#endif
