// A whole run of a label printer's work over files in memory: the command
// line scanned as the program scans it, the files it reads, the run log and
// both streams kept as bytes.
#ifndef STIK_TESTS_SUPPORT_WORK_RIG_H
#define STIK_TESTS_SUPPORT_WORK_RIG_H

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/command_line.h"
#include "common/program.h"
#include "label/label_main.h"
#include "label/label_run.h"
#include "tests/support/memory_files.h"
#include "tests/support/memory_streams.h"

struct WorkRig {
  WorkRig(const ProgramDefinition& definition, LabelWork work) : program(&definition), work_(work) {}
  // Runs the work with the options args and then the file names, as
  // argument zero the program's name; messages go where the program sends
  // them.
  int run(std::vector<const char*> args, const std::vector<const char*>& names) {
    args.insert(args.begin(), program->name);
    args.insert(args.end(), names.begin(), names.end());
    CommandLine command = scan_command_line(static_cast<int>(args.size()), args.data(), program->command_line);
    EXPECT_TRUE(command.runnable);
    bool apart = program->messages == MessageStream::StandardError;
    int status = work_(*label_run, command, Streams{out, apart ? messages : out});
    out.flush();
    messages.flush();
    return status;
  }

  const ProgramDefinition* program;
  MemoryFiles files;
  MemorySink out_sink;
  MemorySink message_sink;
  TextOutput out{out_sink};
  TextOutput messages{message_sink};
  std::unique_ptr<LabelRun> label_run = std::make_unique<LabelRun>(files);

 private:
  LabelWork work_;
};

inline std::unique_ptr<WorkRig> make_work_rig(const ProgramDefinition& definition, LabelWork work) {
  return std::make_unique<WorkRig>(definition, work);
}

#endif
