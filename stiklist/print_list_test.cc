#include "stiklist/print_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/command_line.h"
#include "stiklist/definition.h"
#include "tests/support/texts.h"
#include "tests/support/work_rig.h"

namespace {

// A whole run of stiklist's work over files in memory, of the list list.lbl.
std::unique_ptr<WorkRig> rig_with(const std::string& list) {
  auto rig = make_work_rig(stiklist::kProgram, stiklist::print_list);
  rig->files.files["list.lbl"] = list;
  return rig;
}

int run(WorkRig& rig, const std::vector<const char*>& args) { return rig.run(args, {"list.lbl"}); }

TEST(PrintListTest, PrintsEveryLabelInTurnAndCountsThemAll) {
  auto rig = rig_with("One\n  a\n; between\nTwo\n  b\n  c\n  d\nThree\n");
  EXPECT_EQ(run(*rig, {"-L2", "-C5", "-B0", "-N2"}), 0);
  std::string one = crlf("One\n a\n");
  std::string two = crlf("Two\n b\n");
  std::string three = crlf("Three\n\n");
  EXPECT_EQ(rig->out_sink.bytes, one + one + two + two + three + three);
  EXPECT_EQ(rig->files.log.bytes, parameters_entry(2, 5, 0) + " Label 2:\r\n" +
                                      lines_exceeded_entry({"Two\n", " b\n"}) + " Label 3:\r\n" +
                                      truncation_entry("Three\n") + printed_entry(6));
  EXPECT_EQ(rig->message_sink.bytes, " 1 row cut, 1 label over 2 lines: see stiklist.log\r\n");
}

TEST(PrintListTest, AMissingListIsReportedOnTheMessagesStream) {
  auto rig = rig_with("A\n");
  rig->files.files.clear();
  EXPECT_EQ(run(*rig, {}), 1);
  EXPECT_EQ(rig->out_sink.bytes, "");
  EXPECT_EQ(rig->message_sink.bytes, " Cannot open list.lbl: No such file or directory\r\n");
}

// A list that cannot be read to its end stops at the label it was reading:
// that label is not printed, the run says why and ends with 1, and the log
// says where to take the list up again.
TEST(PrintListTest, AReadErrorStopsTheListAtTheLabelItWasReading) {
  const std::string list = "L1\n a\nL2\n b\nL3\n c\nL4\n";
  for (std::size_t read_size : {std::size_t{1}, std::size_t{4096}}) {
    auto rig = rig_with(list);
    rig->files.read_size = read_size;
    rig->files.fail_at = 15;  // within the third label
    EXPECT_EQ(run(*rig, {"-L2", "-C4", "-B0"}), 1);
    EXPECT_EQ(rig->out_sink.bytes, crlf("L1\na\nL2\nb\n")) << read_size;
    EXPECT_EQ(rig->message_sink.bytes, " Cannot read list.lbl\r\n");
    EXPECT_EQ(rig->files.log.bytes,
              parameters_entry(2, 4, 0) + read_error_entry("list.lbl") + resume_entry(3) + printed_entry(2));
  }
}

// A list is read no further than its last label needs: the start line of
// the label after it, which ends it.  Reading beyond would fail here, in
// reads of a byte or of whole blocks.
TEST(PrintListTest, TheLastLabelIsTheLastRead) {
  const std::string list = "L1\n a\nL2\n b\nL3\n c\nL4\n";
  for (std::size_t read_size : {std::size_t{1}, std::size_t{4096}}) {
    auto rig = rig_with(list);
    rig->files.read_size = read_size;
    rig->files.fail_at = 15;  // just after the start line of the third label
    EXPECT_EQ(run(*rig, {"-L2", "-C4", "-B0", "-F2", "-T2"}), 0) << read_size;
    EXPECT_EQ(rig->out_sink.bytes, crlf("L2\nb\n")) << read_size;
    EXPECT_EQ(rig->message_sink.bytes, "") << read_size;
    EXPECT_EQ(rig->files.log.bytes,
              parameters_entry(2, 4, 0) + " First label 2\r\n Last label 2\r\n" + printed_entry(1));
  }
}

// Once the output is lost the list stops, and the log counts the copies of
// the labels that went out whole and names the first that may not have.
TEST(PrintListTest, ALostOutputCountsTheLabelsThatWentOutWhole) {
  auto rig = rig_with("L1\nL2\nL3\nL4\n");
  rig->out_sink.fail_after = 2 * 8 + 5;  // two labels of two copies of 4 bytes, and a part of the third
  EXPECT_EQ(run(*rig, {"-L1", "-C4", "-B0", "-N2"}), 255);
  EXPECT_EQ(rig->files.log.bytes, parameters_entry(1, 4, 0) + kOutputLostEntry + resume_entry(3) + printed_entry(4));
}

}  // namespace
