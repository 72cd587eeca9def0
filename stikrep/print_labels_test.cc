#include "stikrep/print_labels.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/command_line.h"
#include "stikrep/program.h"
#include "tests/support/memory_files.h"
#include "tests/support/memory_streams.h"
#include "tests/support/texts.h"

namespace {

// A whole run of stikrep's work over files in memory: the command line as
// scanned for the program, the label file, the run log and both streams.
struct Rig {
  explicit Rig(std::string label_file) { files.files["a.lbl"] = std::move(label_file); }
  int run(std::vector<const char*> args) {
    args.insert(args.begin(), "stikrep");
    CommandLine command = scan_command_line(static_cast<int>(args.size()), args.data(), stikrep::kProgram.command_line);
    EXPECT_TRUE(command.runnable);
    int status = stikrep::print_labels(*run_, command, Streams{out, out});
    out.flush();
    return status;
  }
  MemoryFiles files;
  MemorySink out_sink;
  TextOutput out{out_sink};
  std::unique_ptr<LabelRun> run_ = std::make_unique<LabelRun>(files);
};

TEST(PrintLabelsTest, PrintsCopiesOfTheFirstLabelAndLogsTheRun) {
  auto rig = std::make_unique<Rig>("; note\nAda\n  Quay Street\nBen\n");
  EXPECT_EQ(rig->run({"-L3", "-C15", "-B1", "-N2", "a.lbl"}), 0);
  // (columns - k - 2) / 2 spaces before a row of k characters.
  std::string copy = crlf("     Ada\n Quay Street\n\n\n");
  EXPECT_EQ(rig->out_sink.bytes, copy + copy);
  EXPECT_EQ(rig->files.log_name, "stikrep.log");
  EXPECT_EQ(rig->files.log.bytes, parameters_entry(3, 15, 1) + printed_entry(2));
  EXPECT_TRUE(rig->files.log.closed);
  EXPECT_EQ(rig->files.inputs_closed, 1);
}

TEST(PrintLabelsTest, FilesThatCannotBeOpenedAreReportedAndNothingIsPrinted) {
  auto missing = std::make_unique<Rig>("A\n");
  EXPECT_EQ(missing->run({"b.lbl"}), 1);
  EXPECT_EQ(missing->out_sink.bytes, " Cannot open b.lbl\r\n");
  EXPECT_EQ(missing->files.log_name, "");

  auto no_log = std::make_unique<Rig>("A\n");
  no_log->files.log_may_open = false;
  EXPECT_EQ(no_log->run({"a.lbl"}), 1);
  EXPECT_EQ(no_log->out_sink.bytes, " Cannot create log file stikrep.log\r\n");
}

TEST(PrintLabelsTest, ALogThatIsNotAllWrittenEndsWith255) {
  auto rig = std::make_unique<Rig>("A\n");
  rig->files.log.fail_after = 10;
  EXPECT_EQ(rig->run({"-N1", "-L1", "-B0", "a.lbl"}), 255);
  EXPECT_EQ(rig->out_sink.bytes, std::string(18, ' ') + "A\r\n");
}

}  // namespace
