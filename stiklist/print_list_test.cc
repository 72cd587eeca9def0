#include "stiklist/print_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/command_line.h"
#include "stiklist/program.h"
#include "tests/support/memory_files.h"
#include "tests/support/memory_streams.h"
#include "tests/support/texts.h"

namespace {

// A whole run of stiklist's work over files in memory.
struct Rig {
  explicit Rig(std::string list) { files.files["list.lbl"] = std::move(list); }
  int run(std::vector<const char*> args) {
    args.insert(args.begin(), "stiklist");
    args.push_back("list.lbl");
    CommandLine command =
        scan_command_line(static_cast<int>(args.size()), args.data(), stiklist::kProgram.command_line);
    EXPECT_TRUE(command.runnable);
    int status = stiklist::print_list(*run_, command, Streams{out, messages});
    out.flush();
    messages.flush();
    return status;
  }
  MemoryFiles files;
  MemorySink out_sink;
  MemorySink message_sink;
  TextOutput out{out_sink};
  TextOutput messages{message_sink};
  std::unique_ptr<LabelRun> run_ = std::make_unique<LabelRun>(files);
};

TEST(PrintListTest, PrintsEveryLabelInTurnAndCountsThemAll) {
  auto rig = std::make_unique<Rig>("One\n  a\n; between\nTwo\n  b\n  c\n  d\nThree\n");
  EXPECT_EQ(rig->run({"-L2", "-C5", "-B0", "-N2"}), 0);
  std::string one = crlf("One\n a\n");
  std::string two = crlf("Two\n b\n");
  std::string three = crlf("Three\n\n");
  EXPECT_EQ(rig->out_sink.bytes, one + one + two + two + three + three);
  EXPECT_EQ(rig->files.log.bytes, parameters_entry(2, 5, 0) + " Label 2:\r\n" +
                                      lines_exceeded_entry({"Two\n", " b\n"}) + " Label 3:\r\n" +
                                      truncation_entry("Three\n") + printed_entry(6));
  EXPECT_EQ(rig->message_sink.bytes, "");
}

TEST(PrintListTest, AMissingListIsReportedOnTheMessagesStream) {
  auto rig = std::make_unique<Rig>("A\n");
  rig->files.files.clear();
  EXPECT_EQ(rig->run({}), 1);
  EXPECT_EQ(rig->out_sink.bytes, "");
  EXPECT_EQ(rig->message_sink.bytes, " Cannot open list.lbl\r\n");
}

// A list that cannot be read to its end stops at the label it was reading:
// that label is not printed, the run says why and ends with 1, and the log
// says where to take the list up again.
TEST(PrintListTest, AReadErrorStopsTheListAtTheLabelItWasReading) {
  const std::string list = "L1\n a\nL2\n b\nL3\n c\nL4\n";
  for (std::size_t read_size : {std::size_t{1}, std::size_t{4096}}) {
    auto rig = std::make_unique<Rig>(list);
    rig->files.read_size = read_size;
    rig->files.fail_at = 15;  // within the third label
    EXPECT_EQ(rig->run({"-L2", "-C4", "-B0"}), 1);
    EXPECT_EQ(rig->out_sink.bytes, crlf("L1\na\nL2\nb\n")) << read_size;
    EXPECT_EQ(rig->message_sink.bytes, " Cannot read list.lbl\r\n");
    EXPECT_EQ(rig->files.log.bytes,
              parameters_entry(2, 4, 0) + read_error_entry("list.lbl") + resume_entry(3) + printed_entry(2));
  }
}

// Once the output is lost the list stops, and the log counts the copies of
// the labels that went out whole and names the first that may not have.
TEST(PrintListTest, ALostOutputCountsTheLabelsThatWentOutWhole) {
  auto rig = std::make_unique<Rig>("L1\nL2\nL3\nL4\n");
  rig->out_sink.fail_after = 2 * 8 + 5;  // two labels of two copies of 4 bytes, and a part of the third
  EXPECT_EQ(rig->run({"-L1", "-C4", "-B0", "-N2"}), 0);
  EXPECT_EQ(rig->files.log.bytes, parameters_entry(1, 4, 0) + kOutputLostEntry + resume_entry(3) + printed_entry(4));
}

}  // namespace
