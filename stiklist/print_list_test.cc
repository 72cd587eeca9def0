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
  EXPECT_EQ(rig->files.log.bytes, parameters_entry(2, 5, 0) + lines_exceeded_entry({"Two\n", " b\n"}) +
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

}  // namespace
