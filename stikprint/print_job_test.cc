#include "stikprint/print_job.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/program.h"
#include "stikprint/definition.h"
#include "tests/support/memory_streams.h"
#include "tests/support/texts.h"

namespace {

using stikprint::Destination;
using stikprint::Fault;
using stikprint::PrinterPort;
using stikprint::PrinterRoutes;

// A printer that takes up to accept bytes, then stops with fault; and
// finishes with finish_fault, or well when that is None.  The last
// in_flight bytes it got are not known to be taken until it is waited for,
// as a socket's are until the printer acknowledges them; the wait fails
// with wait_fault, unless that is None.
class MemoryPort final : public PrinterPort {
 public:
  bool send(const char* data, std::size_t size) override {
    sizes.push_back(size);
    std::size_t room = bytes.size() < accept ? accept - bytes.size() : 0;
    std::size_t got = size < room ? size : room;
    bytes.append(data, got);
    pending = pending + got < in_flight ? pending + got : in_flight;
    if (size <= room) return true;
    fault_ = send_fault;
    return false;
  }
  bool wait_taken() override {
    ++waits;
    fault_ = wait_fault;
    if (wait_fault != Fault::None) return false;
    pending = 0;
    return true;
  }
  bool finish() override {
    finished = true;
    fault_ = finish_fault;
    return finish_fault == Fault::None;
  }
  void abandon() override { abandoned = true; }
  std::uint64_t taken() const override { return bytes.size() - pending; }
  Fault fault() const override { return fault_; }

  std::string bytes;
  std::size_t in_flight = 0;
  std::size_t pending = 0;
  std::vector<std::size_t> sizes;
  std::size_t accept = std::string::npos;
  Fault send_fault = Fault::Closed;
  Fault finish_fault = Fault::None;
  Fault wait_fault = Fault::None;
  int waits = 0;
  bool finished = false;
  bool abandoned = false;

 private:
  Fault fault_ = Fault::None;
};

class MemoryRoutes final : public PrinterRoutes {
 public:
  explicit MemoryRoutes(std::string job) : source(std::move(job), 65536) {}
  PrinterPort* open(const Destination& destination, int timeout_seconds, Fault& fault) override {
    opened = destination;
    timeout = timeout_seconds;
    fault = open_fault;
    return open_fault == Fault::None ? &port : nullptr;
  }
  stikprint::JobInput& input() override {
    if (held != nullptr) return *held;
    return stream;
  }

  MemoryPort port;
  MemorySource source;
  stikprint::StreamInput stream{source};
  stikprint::JobInput* held = nullptr;
  Fault open_fault = Fault::None;
  Destination opened{};
  int timeout = 0;
};

// A pipe that holds room bytes of the job unread at a time, and keeps each
// byte handed out until it is let go, as standard input on Linux does.
class HeldInput final : public stikprint::JobInput {
 public:
  HeldInput(std::string job, std::size_t room) : job_(std::move(job)), room_(room) {}
  long read(char* data, std::size_t size) override {
    std::size_t end = let_go_ + room_ < job_.size() ? let_go_ + room_ : job_.size();
    if (handed_ == job_.size() && let_go_ == handed_) return 0;
    if (handed_ == end) return stikprint::kHeldBack;
    std::size_t count = end - handed_ < size ? end - handed_ : size;
    job_.copy(data, count, handed_);
    handed_ += count;
    return static_cast<long>(count);
  }
  void let_go(std::uint64_t taken) override {
    EXPECT_LE(taken, handed_);
    if (taken > let_go_) let_go_ = static_cast<std::size_t>(taken);
  }
  // The bytes still in the pipe.
  std::size_t unread() const { return job_.size() - let_go_; }

 private:
  std::string job_;
  std::size_t room_;
  std::size_t handed_ = 0;
  std::size_t let_go_ = 0;
};

struct JobRun {
  int status;
  std::string messages;
};

JobRun run(MemoryRoutes& routes, std::vector<const char*> args) {
  args.insert(args.begin(), "stikprint");
  CommandLine command = scan_command_line(static_cast<int>(args.size()), args.data(), stikprint::kProgram.command_line);
  EXPECT_TRUE(command.runnable);
  MemorySink sink;
  auto messages = std::make_unique<TextOutput>(sink);
  int status = stikprint::print_job(command, *messages, routes);
  messages->finish();
  return JobRun{status, sink.bytes};
}

std::string job_of(std::size_t size) {
  std::string job(size, '\0');
  for (std::size_t i = 0; i < size; ++i) job[i] = static_cast<char>(i * 7 % 251);
  return job;
}

TEST(PrintJobTest, EveryByteTakenInSmallBlocks) {
  for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{4096}, std::size_t{100'001}}) {
    MemoryRoutes routes(job_of(size));
    JobRun result = run(routes, {"-T7", "socket://printer.example"});
    EXPECT_EQ(result.status, 0) << size;
    EXPECT_EQ(result.messages, "") << size;
    EXPECT_TRUE(routes.port.bytes == job_of(size)) << size;
    EXPECT_TRUE(routes.port.finished);
    EXPECT_EQ(routes.timeout, 7);
    EXPECT_STREQ(routes.opened.host, "printer.example");
    for (std::size_t block : routes.port.sizes) EXPECT_LE(block, stikprint::kBlockSize);
  }
}

TEST(PrintJobTest, TheDefaultTimeout) {
  MemoryRoutes routes("x");
  EXPECT_EQ(run(routes, {"/dev/usb/lp0"}).status, 0);
  EXPECT_EQ(routes.timeout, 30);
  EXPECT_EQ(routes.opened.route, stikprint::Route::Device);
}

// A printer that stops: nothing more is read than the block it stopped in,
// the job is abandoned, and the report says how far it got.
TEST(PrintJobTest, APrinterThatStopsIsALostJob) {
  struct Case {
    Fault fault;
    std::string says;
  };
  const Case cases[] = {
      {Fault::Closed, " Printer closed the connection\n"},
      {Fault::Stalled, " Printer took no data for 3 s\n"},
      {Fault::WriteFailed, " Cannot write to socket://printer.example:9100\n"},
      {Fault::QueueRefused, " lp did not take the job\n"},
  };
  for (const Case& c : cases) {
    MemoryRoutes routes(job_of(218'033));
    routes.port.accept = 104'960;
    routes.port.send_fault = c.fault;
    JobRun result = run(routes, {"-T3", "socket://printer.example:9100"});
    EXPECT_EQ(result.status, 255);
    EXPECT_EQ(result.messages, crlf(c.says + " Printer took 104,960 of 106,496 bytes\n"));
    EXPECT_EQ(routes.source.offset(), 106'496U);
    EXPECT_TRUE(routes.port.abandoned);
    EXPECT_FALSE(routes.port.finished);
  }
}

// Standard input that keeps each byte until the printer has it: a job much
// larger than the pipe goes out whole, the printer waited for whenever the
// pipe holds nothing new; a printer that stops, as it is sent more or as it
// is waited for, leaves in the pipe exactly the bytes it did not take.
TEST(PrintJobTest, WhatThePrinterDidNotTakeStaysInStandardInput) {
  struct Case {
    std::size_t room;       // what the pipe holds
    std::size_t in_flight;  // what the printer has not acknowledged
    std::size_t accept;
    Fault wait_fault;
    std::string says;
  };
  const Case cases[] = {
      {5000, 3000, std::string::npos, Fault::None, ""},
      {5000, 8000, std::string::npos, Fault::None, ""},
      {65536, 20000, 50'000, Fault::None, " Printer closed the connection\n Printer took 30,000 of 53,248 bytes\n"},
      {5000, 8000, std::string::npos, Fault::Stalled, " Printer took no data for 30 s\n Printer took 0 of 5,000 bytes\n"},
  };
  for (const Case& c : cases) {
    HeldInput pipe(job_of(100'001), c.room);
    MemoryRoutes routes("");
    routes.held = &pipe;
    routes.port.in_flight = c.in_flight;
    routes.port.accept = c.accept;
    routes.port.wait_fault = c.wait_fault;
    JobRun result = run(routes, {"socket://h"});
    EXPECT_EQ(result.messages, crlf(c.says)) << c.room << " " << c.in_flight;
    EXPECT_EQ(result.status, c.says.empty() ? 0 : 255);
    EXPECT_EQ(pipe.unread(), 100'001 - routes.port.taken());
    if (c.says.empty()) {
      EXPECT_TRUE(routes.port.bytes == job_of(100'001));
    }
    // The printer is waited for when the pipe holds nothing new, not before
    // each send.
    EXPECT_EQ(routes.port.waits > 0, c.accept == std::string::npos);
  }
}

TEST(PrintJobTest, AJobThatDoesNotEndWellIsLost) {
  for (Fault fault : {Fault::NotClosed, Fault::Closed}) {
    MemoryRoutes routes(job_of(5000));
    routes.port.finish_fault = fault;
    JobRun result = run(routes, {"-T2", "socket://[::1]"});
    EXPECT_EQ(result.status, 255);
    std::string why = fault == Fault::NotClosed ? " Printer did not close the connection within 2 s\n"
                                                : " Printer closed the connection\n";
    EXPECT_EQ(result.messages, crlf(why + " Printer took 5,000 of 5,000 bytes\n"));
  }
}

// A job that cannot start reads nothing.
TEST(PrintJobTest, AJobThatCannotStartReadsNothing) {
  struct Case {
    const char* destination;
    Fault fault;
    std::string says;
  };
  std::vector<Case> cases = {
      {"socket://printer.example", Fault::NoSuchHost, " Cannot find host printer.example\n"},
      {"socket://127.0.0.1:9", Fault::NoConnection, " Cannot connect to socket://127.0.0.1:9\n"},
      {"socket://192.0.2.10", Fault::NoAnswer, " No answer from socket://192.0.2.10 within 30 s\n"},
      {"/dev/usb/lp0", Fault::CannotOpen, " Cannot open /dev/usb/lp0\n"},
  };
  if (stikprint::kThisPlatform == stikprint::Platform::Posix) {
    cases.push_back({"cups:labels", Fault::NoSuchQueue, " No print queue labels\n"});
    cases.push_back({"cups:labels", Fault::CannotRunLp, " Cannot run lp\n"});
  }
  for (const Case& c : cases) {
    MemoryRoutes routes("label");
    routes.open_fault = c.fault;
    JobRun result = run(routes, {c.destination});
    EXPECT_EQ(result.status, 1) << c.destination;
    EXPECT_EQ(result.messages, crlf(c.says));
    EXPECT_EQ(routes.source.reads, 0);
  }
}

TEST(PrintJobTest, ABadDestinationOpensNothing) {
  for (const char* destination : {"socket://", "socket://host:0", "cups:", "cups:-x"}) {
    MemoryRoutes routes("label");
    JobRun result = run(routes, {destination});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.messages, crlf(std::string(" Bad destination ") + destination + "\n"));
    EXPECT_EQ(routes.source.reads, 0);
  }
}

// What was read before the fault is delivered and ended as it is; the run
// did not do its work, and a printer that did not take even that is a lost
// job as well.
TEST(PrintJobTest, AnUnreadableInput) {
  MemoryRoutes routes(job_of(10'000));
  routes.source.fail_at = 6000;
  JobRun result = run(routes, {"socket://h"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.messages, crlf(" Cannot read standard input\n Printer took 6,000 of 6,000 bytes\n"));
  EXPECT_TRUE(routes.port.finished);

  MemoryRoutes lost(job_of(10'000));
  lost.source.fail_at = 6000;
  lost.port.finish_fault = Fault::Closed;
  result = run(lost, {"socket://h"});
  EXPECT_EQ(result.status, 255);
  EXPECT_EQ(result.messages,
            crlf(" Cannot read standard input\n Printer closed the connection\n Printer took 6,000 of 6,000 bytes\n"));
}

TEST(PutCountTest, ThousandsSeparated) {
  const std::pair<std::uint64_t, const char*> cases[] = {
      {0, "0"},           {999, "999"},           {1000, "1,000"},
      {104'960, "104,960"}, {1'234'567, "1,234,567"}, {UINT64_MAX, "18,446,744,073,709,551,615"},
  };
  for (const auto& [value, text] : cases) {
    MemorySink sink;
    auto out = std::make_unique<TextOutput>(sink);
    stikprint::put_count(*out, value);
    out->finish();
    EXPECT_EQ(sink.bytes, text);
  }
}

}  // namespace
