// A list printer's run cut short, by each way a print route can go, and then
// taken up again from the label its log names: the two runs together print
// every label of the list, and repeat only the label the reader had begun to
// take (or, through a socket, what the network had not acknowledged), as the
// README says.  Then a run stopped by a signal, a run that waits for
// another's log, and a list printer piped into stikprint to a printer that
// stops part way.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

#include "tests/printer_listener.h"
#include "tests/run_program.h"
#include "tests/support/texts.h"

namespace {

std::string stiklist() { return program_path("STIKLIST", STIKLIST_BUILT); }
std::string stikmerge() { return program_path("STIKMERGE", STIKMERGE_BUILT); }
std::string stikprint() { return program_path("STIKPRINT", STIKPRINT_BUILT); }

constexpr int kLabels = 20000;
// Every label prints as four lines: three rows and a blank line.
const std::vector<std::string> kGeometry = {"-L3", "-C30", "-B1"};

// The rows of label number, the first row of every 1000th too wide for the
// label, so that the log has entries to lose.
std::vector<std::string> rows_of(int number) {
  std::string name = "Resident " + std::to_string(number);
  if (number % 1000 == 0) name += " whose name is far too long";
  return {name, std::to_string(number % 97) + " Harbour View", "Town " + std::to_string(number % 13)};
}

// The label to take a list up again from, as its log gives it, or 0.
long long resume_of(const std::string& log) {
  const std::string entry = " Resume from label ";
  std::size_t at = log.find(entry);
  if (at == std::string::npos) return 0;
  at += entry.size();
  std::size_t end = log.find("\r\n", at);
  if (end == std::string::npos || end == at ||
      log.find_first_not_of("0123456789", at) != end) {
    return 0;
  }
  return std::stoll(log.substr(at, end - at));
}

class ResumeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string list;
    std::string csv = "Name,Street,Town\n";
    for (int i = 1; i <= kLabels; ++i) {
      std::vector<std::string> rows = rows_of(i);
      list += rows[0] + "\n  " + rows[1] + "\n  " + rows[2] + "\n";
      csv += rows[0] + "," + rows[1] + "," + rows[2] + "\n";
    }
    scratch.write("list.lbl", list);
    scratch.write("template.lbl", "{Name}\n  {Street}\n  {Town}\n");
    scratch.write("list.csv", csv);
    RunResult whole_run = run_list({}, stdout_to(scratch.path("whole.prn")));
    ASSERT_EQ(whole_run.status, 0);
    whole = scratch.read("whole.prn").value_or("");
    whole_log = scratch.read("stiklist.log").value_or("");
    for (std::size_t at = 0; at < whole.size();) {
      starts.push_back(at);
      for (int line = 0; line < 4; ++line) at = whole.find("\r\n", at) + 2;
    }
    ASSERT_EQ(starts.size(), static_cast<std::size_t>(kLabels));
    starts.push_back(whole.size());
  }

  RunResult run_list(std::vector<std::string> more, const RunOptions& options) {
    std::vector<std::string> args = kGeometry;
    args.insert(args.end(), more.begin(), more.end());
    args.push_back("list.lbl");
    return run_program(stiklist(), args, scratch.dir(), options);
  }

  // Where label number begins in the whole output; one past the last is
  // its end.
  std::size_t start_of(long long label) const { return starts[static_cast<std::size_t>(label - 1)]; }
  // The first label that the first taken bytes do not hold whole.
  long long first_not_whole(std::size_t taken) const {
    long long label = 1;
    while (label <= kLabels && start_of(label + 1) <= taken) ++label;
    return label;
  }
  // The log entries of the labels before label, as the whole run logs them.
  static std::string entries_before(long long label) {
    std::string entries;
    for (long long i = 1000; i < label; i += 1000) {
      entries += " Label " + std::to_string(i) + ":\r\n" + truncation_entry(rows_of(static_cast<int>(i))[0] + "\n");
    }
    return entries;
  }

  // Takes the list up again from label, as the log says to, and checks that
  // it prints the rest of the list from there: with the bytes the reader
  // took, from no later than where they end, every label is printed.
  void expect_resumes_from(long long label, std::size_t taken, const std::string& route) {
    ASSERT_GE(label, 1) << route;
    EXPECT_LE(start_of(label), taken) << route << ": a label would be skipped";
    RunResult rest = run_list({"-F" + std::to_string(label)}, with_output(Output::Kept));
    EXPECT_EQ(rest.status, 0) << route;
    EXPECT_TRUE(rest.out == whole.substr(start_of(label))) << route;
  }

  // A lost output's log: its entries as far as the run got, then the loss,
  // the label to resume from and the labels before it printed once each.
  static void expect_lost_log(const std::string& log, long long label, const std::string& route) {
    std::string end = kOutputLostEntry + resume_entry(label) + printed_entry(label - 1);
    ASSERT_GE(log.size(), end.size()) << route;
    EXPECT_EQ(log.substr(log.size() - end.size()), end) << route;
    EXPECT_EQ(log.compare(0, parameters_entry(3, 30, 1).size(), parameters_entry(3, 30, 1)), 0) << route;
  }

  Scratch scratch;
  std::string whole;
  std::string whole_log;
  std::vector<std::size_t> starts;  // where each label begins in whole
};

#ifndef _WIN32

// A pipe whose reader takes some bytes and goes: the labels still unread in
// the pipe are taken back, and the list resumes at the label the reader had
// begun, or the next when it took a label's last byte.
TEST_F(ResumeTest, APipeWhoseReaderGoes) {
  for (std::size_t take : {std::size_t{0}, std::size_t{1}, starts[3], starts[3] + 5, std::size_t{100000},
                           std::size_t{1000000}}) {
    RunOptions reader = with_output(Output::Pipe);
    reader.take = take;
    RunResult first = run_list({}, reader);
    std::string route = "a pipe read for " + std::to_string(take) + " bytes";
    EXPECT_EQ(first.status, 255) << route;
    EXPECT_TRUE(first.out == whole.substr(0, take)) << route;
    std::string log = scratch.read("stiklist.log").value_or("");
    long long label = resume_of(log);
    EXPECT_EQ(label, first_not_whole(take)) << route;
    expect_lost_log(log, label, route);
    expect_resumes_from(label, take, route);
  }
}

// A list that fits the pipe whole is not counted printed until the reader
// has taken it: a reader that goes first leaves a lost output.
TEST_F(ResumeTest, AListThatFitsThePipeWaitsForItsReader) {
  std::string list;
  for (int i = 1; i <= 20000; ++i) list += "L" + std::string(6 - std::to_string(i).size(), '0') + std::to_string(i) + "\n";
  scratch.write("small.lbl", list);
  RunOptions reader = with_output(Output::Pipe);
  reader.take = 1000;
  RunResult first = run_program(stiklist(), {"-L1", "-B0", "-C10", "small.lbl"}, scratch.dir(), reader);
  EXPECT_EQ(first.status, 255);
  // Labels of nine bytes: the reader took 111 of them whole.
  EXPECT_EQ(scratch.read("stiklist.log"),
            parameters_entry(1, 10, 0) + kOutputLostEntry + resume_entry(112) + printed_entry(111));
  // A reader that takes it all lets the run end well, and no later than
  // the reader does.
  RunResult whole_run = run_program(stiklist(), {"-L1", "-B0", "-C10", "small.lbl"}, scratch.dir(),
                                    with_output(Output::Pipe));
  EXPECT_EQ(whole_run.status, 0);
  EXPECT_EQ(whole_run.out.size(), 20000U * 9);
  EXPECT_EQ(scratch.read("stiklist.log"), parameters_entry(1, 10, 0) + printed_entry(20000));
}

// A socket whose peer reads some bytes and closes: what the peer's side had
// not acknowledged is taken back.  What its kernel held for it counts as
// taken, as the printer's own buffer does.
TEST_F(ResumeTest, ASocketWhosePeerCloses) {
  for (std::size_t take : {std::size_t{1}, std::size_t{100000}, std::size_t{600000}}) {
    RunOptions peer = with_output(Output::Socket);
    peer.take = take;
    RunResult first = run_list({}, peer);
    std::string route = "a socket read for " + std::to_string(take) + " bytes";
    EXPECT_EQ(first.status, 255) << route;
    EXPECT_TRUE(first.out == whole.substr(0, first.out.size())) << route;
    std::string log = scratch.read("stiklist.log").value_or("");
    long long label = resume_of(log);
    // Only what the network had not yet acknowledged may be printed twice.
    EXPECT_LE(label, first_not_whole(first.out.size())) << route;
    EXPECT_GE(label, first_not_whole(first.out.size() > 65536 ? first.out.size() - 65536 : 0)) << route;
    expect_lost_log(log, label, route);
    expect_resumes_from(label, first.out.size(), route);
  }
}

// A full disk, and a file size limit: the file holds what it took, all of
// which counts.
TEST_F(ResumeTest, AFullDiskAndAFileSizeLimit) {
  for (std::string first_label : {"", "-F7"}) {
    std::vector<std::string> more;
    if (!first_label.empty()) more.push_back(first_label);
    RunResult first = run_list(more, stdout_to("/dev/full"));
    EXPECT_EQ(first.status, 255);
    long long from = first_label.empty() ? 1 : 7;
    std::string log = scratch.read("stiklist.log").value_or("");
    EXPECT_EQ(resume_of(log), from) << first_label;
    EXPECT_EQ(log.substr(log.size() - (kOutputLostEntry + resume_entry(from) + printed_entry(0)).size()),
              kOutputLostEntry + resume_entry(from) + printed_entry(0));
  }
  // The limit holds for the log as well: each is larger than the log.
  for (std::size_t limit : {starts[80], starts[80] + 7, std::size_t{50000}, std::size_t{300001}}) {
    RunOptions limited = stdout_to(scratch.path("job.prn"));
    limited.file_size_limit = static_cast<long long>(limit);
    RunResult first = run_list({}, limited);
    std::string route = "a file of at most " + std::to_string(limit) + " bytes";
    EXPECT_EQ(first.status, 255) << route;
    std::string taken = scratch.read("job.prn").value_or("");
    EXPECT_TRUE(taken == whole.substr(0, limit)) << route;
    std::string log = scratch.read("stiklist.log").value_or("");
    long long label = resume_of(log);
    EXPECT_EQ(label, first_not_whole(limit)) << route;
    expect_lost_log(log, label, route);
    expect_resumes_from(label, limit, route);
  }
}

// A run stopped by a signal finishes the label at hand, writes out all it
// printed, logs its entries and where it stopped (and no count), and then
// ends as killed by the signal.  Both list printers stop so.
TEST_F(ResumeTest, ASignalStopsTheRunInOrder) {
  struct Stop {
    bool merge;
    int signal;
    std::size_t take;
  };
  std::vector<Stop> stops;
  for (int signal : stop_signals()) stops.push_back({false, signal, 200000});
  stops.push_back({false, SIGTERM, 1000});
  stops.push_back({true, SIGINT, 200000});
  for (const Stop& stop : stops) {
    RunOptions reader = with_output(Output::Pipe);
    reader.take = stop.take;
    reader.signal_after_take = stop.signal;
    std::vector<std::string> args = kGeometry;
    args.insert(args.end(), {stop.merge ? "template.lbl" : "list.lbl"});
    if (stop.merge) args.push_back("list.csv");
    RunResult first = run_program(stop.merge ? stikmerge() : stiklist(), args, scratch.dir(), reader);
    std::string route = std::string(stop.merge ? "stikmerge" : "stiklist") + " stopped by signal " +
                        std::to_string(stop.signal) + " after " + std::to_string(stop.take) + " bytes";
    EXPECT_EQ(first.signal, stop.signal) << route;
    EXPECT_EQ(first.status, -1) << route;
    std::string log = scratch.read(stop.merge ? "stikmerge.log" : "stiklist.log").value_or("");
    long long label = resume_of(log);
    // It stops part way, after the labels the reader was sent for, and
    // everything it printed before that label went out.
    ASSERT_GT(label, 1) << route;
    EXPECT_LT(label, kLabels) << route;
    EXPECT_GE(start_of(label), stop.take) << route;
    EXPECT_TRUE(first.out == whole.substr(0, start_of(label))) << route;
    if (stop.merge) {
      // stikmerge heads each label's entries with its record's line too.
      EXPECT_NE(log.find(" Label 1000, line 1001:\r\n"), std::string::npos) << route;
      EXPECT_EQ(log.substr(log.size() - resume_entry(label).size()), resume_entry(label)) << route;
      continue;
    }
    EXPECT_EQ(log, parameters_entry(3, 30, 1) + entries_before(label) + " Stopped by signal " +
                       std::to_string(stop.signal) + "\r\n" + resume_entry(label))
        << route;
    expect_resumes_from(label, first.out.size(), route);
  }
}

// A run that waits more than a second for another run's log says so, once,
// on standard error, and goes on when the log is let go.
TEST_F(ResumeTest, ARunThatWaitsForTheLogSaysSo) {
  RunOptions stalled = with_output(Output::Stalled);
  Running holder(stiklist(), {"list.lbl"}, scratch.dir(), stalled);
  // The holder has taken the log once it has emptied it.
  for (int wait = 0; wait < 200 && scratch.read("stiklist.log").value_or("") == whole_log; ++wait) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  Running waiter(stiklist(), {"-L3", "-C30", "-B1", "-F19999", "list.lbl"}, scratch.dir(), with_output(Output::Kept));
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  holder.stop(SIGTERM);
  holder.wait();
  RunResult waited = waiter.wait();
  EXPECT_EQ(waited.err, " Waiting for stiklist.log, held by another run\r\n" +
                            summary_of(scratch.read("stiklist.log").value_or(""), "stiklist.log"));
  EXPECT_EQ(waited.status, 0);
  EXPECT_TRUE(waited.out == whole.substr(start_of(19999)));
}

#endif

// stiklist piped into stikprint, to a network printer that takes part of the
// job and closes: stikprint ends with 255, and stiklist logs its output lost
// and where to resume as for any lost pipe, since what stikprint had read
// and the printer had not taken is left unread in the pipe.  The labels are
// one line each, so that a resume point a few bytes late shows as a label
// left out, and the list fills a pipe several times over.
class PrinterPipelineTest : public ::testing::Test {
 protected:
  static constexpr int kPipelineLabels = 200000;

  void SetUp() override {
    std::string list;
    for (int i = 1; i <= kPipelineLabels; ++i) list += "Resident " + std::to_string(i) + "\n";
    scratch.write("list.lbl", list);
    RunResult whole_run = run_program(stiklist(), list_args({}), scratch.dir(), stdout_to(scratch.path("whole.prn")));
    ASSERT_EQ(whole_run.status, 0);
    whole = scratch.read("whole.prn").value_or("");
    for (std::size_t at = 0; at < whole.size(); at = whole.find("\r\n", at) + 2) starts.push_back(at);
    ASSERT_EQ(starts.size(), static_cast<std::size_t>(kPipelineLabels));
    starts.push_back(whole.size());
  }

  // stiklist's arguments for the list, one line a label and no blank
  // line between, with more options before the file's name.
  static std::vector<std::string> list_args(std::vector<std::string> more) {
    std::vector<std::string> args = {"-L1", "-C20", "-B0"};
    args.insert(args.end(), more.begin(), more.end());
    args.push_back("list.lbl");
    return args;
  }
  // Where label number begins in the whole output; one past the last is
  // its end.
  std::size_t start_of(long long label) const { return starts[static_cast<std::size_t>(label - 1)]; }
  // The first label that the first taken bytes do not hold whole.
  long long first_not_whole(std::size_t taken) const {
    long long label = 1;
    while (label <= kPipelineLabels && start_of(label + 1) <= taken) ++label;
    return label;
  }

  Scratch scratch;
  std::string whole;
  std::vector<std::size_t> starts;  // where each label begins in whole
};

#ifndef _WIN32

// A count as stikprint reports it, thousands separated by commas.
std::string grouped(std::size_t count) {
  std::string digits = std::to_string(count);
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return digits;
}

TEST_F(PrinterPipelineTest, ResumesWithoutAGap) {
  // Nothing but what the printer's buffer holds, a byte, a block and a bit,
  // less than a pipe holds, more than that, and most of the list.
  for (std::size_t take : {std::size_t{0}, std::size_t{1}, std::size_t{4101}, std::size_t{100000},
                           std::size_t{1048583}, std::size_t{3000000}}) {
    std::string route = "a printer that takes " + std::to_string(take) + " bytes";
    PrinterListener printer(PrinterListener::Manner::TakeHeldThenClose, take);
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    RunOptions into_pipe = with_output(Output::Descriptor);
    into_pipe.stdout_fd = ends[1];
    RunOptions from_pipe;
    from_pipe.stdin_fd = ends[0];
    Running list(stiklist(), list_args({}), scratch.dir(), into_pipe);
    Running print(stikprint(), {"-T5", printer.destination()}, scratch.dir(), from_pipe);
    ::close(ends[0]);
    ::close(ends[1]);
    RunResult printed = print.wait();
    RunResult listed = list.wait();
    std::string received = printer.received();

    // The printer got the job unchanged as far as it took it, and stikprint
    // says how far that was.
    ASSERT_LT(received.size(), whole.size()) << route;
    EXPECT_TRUE(received == whole.substr(0, received.size())) << route;
    EXPECT_EQ(printed.status, 255) << route;
    const std::string report = " Printer closed the connection\r\n Printer took " + grouped(received.size()) + " of ";
    EXPECT_TRUE(printed.err.starts_with(report) && printed.err.ends_with(" bytes\r\n")) << route << ": " << printed.err;
    // stiklist lost its output, as it does when any pipe's reader goes.
    EXPECT_EQ(listed.status, 255) << route;
    EXPECT_EQ(listed.signal, 0) << route;
    EXPECT_EQ(listed.err, "") << route;
    std::string log = scratch.read("stiklist.log").value_or("");
    long long label = resume_of(log);
    EXPECT_EQ(log, parameters_entry(1, 20, 0) + kOutputLostEntry + resume_entry(label) + printed_entry(label - 1))
        << route;
    // Every label before the resume point is whole on the printer, and only
    // the one it took part of is printed again.
    ASSERT_GE(label, 1) << route;
    EXPECT_LE(start_of(label), received.size()) << route << ": labels left out";
    EXPECT_EQ(label, first_not_whole(received.size())) << route;
    RunResult rest = run_program(stiklist(), list_args({"-F" + std::to_string(label)}), scratch.dir(),
                                 stdout_to(scratch.path("rest.prn")));
    EXPECT_EQ(rest.status, 0) << route;
    EXPECT_TRUE(received.substr(0, start_of(label)) + scratch.read("rest.prn").value_or("") == whole) << route;
  }
}

#endif

}  // namespace
