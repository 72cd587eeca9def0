/*
 * Runs print_labels from its options to its exit status over files held in memory. rig_with stores
 * the label text as a.lbl; each test then runs the rig and checks the printed bytes, the log and
 * the status.
 */
#include "stikrep/print_labels.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/command_line.h"
#include "stikrep/definition.h"
#include "tests/support/texts.h"
#include "tests/support/work_rig.h"

namespace {

// A whole run of stikrep's work over files in memory.
std::unique_ptr<WorkRig> rig_with(const std::string& label_file) {
  auto rig = make_work_rig(stikrep::kProgram, stikrep::print_labels);
  rig->files.files["a.lbl"] = label_file;
  return rig;
}

TEST(PrintLabelsTest, PrintsCopiesOfTheFirstLabelAndLogsTheRun) {
  auto rig = rig_with("; note\nAda\n  Quay Street\nBen\n");
  // Ben is a start line, so it ends the label and must not print. At 15 columns Ada gets (15 - 3 -
  // 2) / 2 = 5 spaces.
  EXPECT_EQ(rig->run({"-L3", "-C15", "-B1", "-N2"}, {"a.lbl"}), 0);
  // (columns - k - 2) / 2 spaces before a row of k characters.
  std::string copy = crlf("     Ada\n Quay Street\n\n\n");
  EXPECT_EQ(rig->out_sink.bytes, copy + copy);
  EXPECT_EQ(rig->files.log_name, "stikrep.log");
  EXPECT_EQ(rig->files.log.bytes, parameters_entry(3, 15, 1) + printed_entry(2));
  EXPECT_TRUE(rig->files.log.closed);
  EXPECT_EQ(rig->files.inputs_closed, 1);
}

TEST(PrintLabelsTest, FilesThatCannotBeOpenedAreReportedAndNothingIsPrinted) {
  auto missing = rig_with("A\n");
  EXPECT_EQ(missing->run({}, {"b.lbl"}), 1);
  EXPECT_EQ(missing->out_sink.bytes, " Cannot open b.lbl\r\n");
  // An empty name shows that no log is created when the label file cannot be opened.
  EXPECT_EQ(missing->files.log_name, "");

  auto no_log = rig_with("A\n");
  no_log->files.log_may_open = false;
  EXPECT_EQ(no_log->run({}, {"a.lbl"}), 1);
  EXPECT_EQ(no_log->out_sink.bytes, " Cannot create log file stikrep.log\r\n");
}

TEST(PrintLabelsTest, ALogThatIsNotAllWrittenEndsWith255) {
  auto rig = rig_with("A\n");
  rig->files.log.fail_after = 10;
  EXPECT_EQ(rig->run({"-N1", "-L1", "-B0"}, {"a.lbl"}), 255);
  // A failing log does not hold back the label, only changes the status.
  EXPECT_EQ(rig->out_sink.bytes, std::string(18, ' ') + "A\r\n");
}

}  // namespace
