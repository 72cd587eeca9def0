// Standard output is closed before the log, so that a close that fails (EIO
// from a network file system) is logged as a lost output, and the program,
// closing it once more as it ends, ends with 255.
#include <gtest/gtest.h>

#include <cerrno>

#include "common/file_io.h"
#include "stiklist/print_list.h"
#include "stiklist/definition.h"
#include "tests/support/texts.h"
#include "tests/support/work_rig.h"

namespace {

long write_all(int /*fd*/, const char* /*data*/, std::size_t size) { return static_cast<long>(size); }
long read_none(int /*fd*/, char* /*data*/, std::size_t /*size*/) { return 0; }
int close_with_eio(int /*fd*/) {
  errno = EIO;
  return -1;
}
int no_wait(int /*fd*/) { return -1; }
int no_reader_wait(int /*fd*/, int /*microseconds*/) { return -1; }
long long none_unread(int /*fd*/, bool /*lost*/) { return 0; }
long long holds_nothing(int /*fd*/) { return 0; }
constexpr SystemCalls kCloseFails{write_all, read_none, close_with_eio, no_wait, none_unread, holds_nothing,
                                  no_reader_wait};

TEST(OutputCloseTest, AFailedCloseOfStandardOutputIsLoggedAsALostOutput) {
  auto rig = make_work_rig(stiklist::kProgram, stiklist::print_list);
  rig->files.files["list.lbl"] = "A\nB\nC\n";
  FileSink output(1, kCloseFails);
  rig->out.attach(output);
  EXPECT_EQ(rig->run({"-L1", "-C4", "-B0"}, {"list.lbl"}), 255);
  EXPECT_EQ(rig->files.log.bytes, parameters_entry(1, 4, 0) + kOutputLostEntry + printed_entry(3));
  // As the program ends: the exit status is 255.
  EXPECT_FALSE(rig->out.finish());
}

}  // namespace
