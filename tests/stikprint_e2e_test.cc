// The built stikprint: what a printer on 127.0.0.1, a device and a file get
// of a job, and what the program says and ends with, byte for byte.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <thread>
#endif

#include "tests/printer_listener.h"
#include "tests/run_program.h"
#include "tests/support/texts.h"

namespace {

using Manner = PrinterListener::Manner;

// How far what stikprint read may run ahead of what the printer is known to
// have taken: the block in hand, the send buffer and what the printer's
// system holds unacknowledged.
constexpr std::size_t kNear = std::size_t{64} * 1024;

std::string stikprint() { return program_path("STIKPRINT", STIKPRINT_BUILT); }

std::string usage(const std::string& name) {
  return crlf(" Syntax: " + name + " [-T#] destination\n" +
              "   Copies standard input to the printer, unchanged.  The destination is:\n"
              "     socket://host[:port]  a network printer's raw port (def 9100)\n"
              "     cups:queue            a print queue, through lp -o raw (Linux)\n"
              "     a device              such as /dev/usb/lp0, /dev/lp0, LPT1 or COM1\n"
              "     a printer's name      as Windows lists it (Windows)\n"
              "   Where:\n"
              "     -T# is the seconds to wait for the printer (def 30)\n");
}

// A job of size bytes that holds every byte value, CR, LF and Ctrl-Z
// among them, so that any change on the way shows.
std::string job_of(std::size_t size) {
  std::string job(size, '\0');
  for (std::size_t i = 0; i < size; ++i) job[i] = static_cast<char>((i * 131 + i / 256) % 256);
  return job;
}

// Runs stikprint with args and the job on standard input.
RunResult print(const Scratch& scratch, const std::vector<std::string>& args, const std::string& job) {
  scratch.write("job.prn", job);
  RunOptions options;
  options.stdin_path = scratch.path("job.prn");
  return run_program(stikprint(), args, scratch.dir(), options);
}

// A lost job's report: the reason, then " Printer took N of M bytes"; N and
// M are read back, to be checked against what the printer got.
struct Report {
  bool matched;
  unsigned long long taken;
  unsigned long long read;
};

// A number as the report writes it, thousands separated by commas; false
// for anything else.
bool read_grouped(const std::string& text, unsigned long long& value) {
  if (text.empty() || text.size() % 4 == 0) return false;
  value = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    bool comma_place = (text.size() - i) % 4 == 0;
    if (comma_place != (text[i] == ',')) return false;
    if (comma_place) continue;
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + static_cast<unsigned long long>(text[i] - '0');
  }
  return true;
}

Report lost_job_report(const std::string& err, const std::string& reason) {
  const std::string head = reason + "\r\n Printer took ";
  const std::string tail = " bytes\r\n";
  if (!err.starts_with(head) || !err.ends_with(tail) || err.size() < head.size() + tail.size()) {
    return Report{false, 0, 0};
  }
  std::string numbers = err.substr(head.size(), err.size() - head.size() - tail.size());
  std::size_t of = numbers.find(" of ");
  Report report{of != std::string::npos, 0, 0};
  report.matched = report.matched && read_grouped(numbers.substr(0, of), report.taken) &&
                   read_grouped(numbers.substr(of + 4), report.read);
  return report;
}

TEST(StikprintTest, UsageAndCommandLines) {
  Scratch scratch;
  RunResult alone = run_program(stikprint(), {}, scratch.dir());
  EXPECT_EQ(alone.status, 0);
  EXPECT_EQ(alone.err, usage(stikprint()));
  EXPECT_EQ(alone.out, "");
  struct Case {
    std::vector<std::string> args;
    std::string after;
  };
  const Case cases[] = {
      {{"-X", "socket://127.0.0.1"}, ""},
      {{"-T", "socket://127.0.0.1"}, "Timeout must be 1 to 32767 seconds\r\n"},
      {{"-T0", "socket://127.0.0.1"}, "Timeout must be 1 to 32767 seconds\r\n"},
      {{"-T40000", "socket://127.0.0.1"}, "Timeout must be 1 to 32767 seconds\r\n"},
  };
  for (const Case& c : cases) {
    RunResult result = run_program(stikprint(), c.args, scratch.dir());
    EXPECT_EQ(result.status, 1) << c.args[0];
    EXPECT_EQ(result.err, usage(stikprint()) + c.after) << c.args[0];
    EXPECT_EQ(result.out, "");
  }
}

// Nothing reaches a printer from a destination that names none, or one that
// cannot be reached; the run ends with 1 at once.
TEST(StikprintTest, AJobThatCannotStart) {
  Scratch scratch;
  PrinterListener refusing(Manner::Refuse);
  struct Case {
    std::string destination;
    std::string says;
  };
  std::vector<Case> cases = {
      {"socket://127.0.0.1:0", " Bad destination socket://127.0.0.1:0\r\n"},
      {"socket://", " Bad destination socket://\r\n"},
      {"cups:a b", " Bad destination cups:a b\r\n"},
      {refusing.destination(), " Cannot connect to " + refusing.destination() + "\r\n"},
      {scratch.path("no-such-device"), " Cannot open " + scratch.path("no-such-device") + "\r\n"},
  };
#ifdef _WIN32
  // Through wine's own spooler, which knows no such printer.
  cases.push_back({"cups:labels", " Bad destination cups:labels\r\n"});
  cases.push_back({"No such printer", " Cannot open No such printer\r\n"});
#endif
  for (const Case& c : cases) {
    RunResult result = print(scratch, {c.destination}, "label\r\n");
    EXPECT_EQ(result.status, 1) << c.destination;
    EXPECT_EQ(result.err, c.says);
    EXPECT_EQ(result.out, "");
  }
}

// The printer does not answer at all: the wait for the connection ends at
// the timeout.
TEST(StikprintTest, APrinterThatNeverAnswers) {
  Scratch scratch;
  PrinterListener silent(Manner::NeverAnswer);
  auto start = std::chrono::steady_clock::now();
  RunResult result = print(scratch, {"-T1", silent.destination()}, job_of(1000));
  auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, " No answer from " + silent.destination() + " within 1 s\r\n");
  EXPECT_GE(waited, std::chrono::milliseconds(900));
}

TEST(StikprintTest, APrinterThatTakesAll) {
  for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{300'000}}) {
    Scratch scratch;
    PrinterListener printer(Manner::TakeAll);
    RunResult result = print(scratch, {printer.destination()}, job_of(size));
    EXPECT_EQ(result.status, 0) << size;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, "");
    EXPECT_TRUE(printer.received() == job_of(size)) << size << " bytes sent, " << printer.received().size() << " got";
  }
}

// A printer that takes part of a large job and closes: a lost job.  What the
// printer is known to have taken (on Linux, what it acknowledged, which may
// fall short of what it read by what it had not acknowledged yet) is close
// to what it read, and stikprint read no more of its input than a few blocks
// past that.
TEST(StikprintTest, APrinterThatClosesEarly) {
  Scratch scratch;
  const std::size_t kTake = 200'000;
  const std::size_t kJob = 4 << 20;
  PrinterListener printer(Manner::TakeThenClose, kTake);
  RunResult result = print(scratch, {"-T5", printer.destination()}, job_of(kJob));
  EXPECT_EQ(result.status, 255);
  Report report = lost_job_report(result.err, " Printer closed the connection");
  ASSERT_TRUE(report.matched) << result.err;
  EXPECT_TRUE(printer.received() == job_of(kTake));
  EXPECT_GE(report.read, kTake);
  EXPECT_GE(report.taken + kNear, kTake);
  EXPECT_LE(report.taken, report.read);
  EXPECT_LE(report.read, report.taken + kNear);
}

// A printer that stops reading, and one that takes the job but never closes:
// each wait ends at the timeout, and the job is lost.
TEST(StikprintTest, APrinterThatStops) {
  Scratch scratch;
  {
    PrinterListener printer(Manner::NeverRead);
    RunResult result = print(scratch, {"-T1", printer.destination()}, job_of(4 << 20));
    EXPECT_EQ(result.status, 255);
    Report report = lost_job_report(result.err, " Printer took no data for 1 s");
    ASSERT_TRUE(report.matched) << result.err;
    EXPECT_LE(report.taken, report.read);
    EXPECT_LE(report.read, report.taken + kNear);
  }
  {
    PrinterListener printer(Manner::NeverClose);
    RunResult result = print(scratch, {"-T1", printer.destination()}, job_of(1500));
    EXPECT_EQ(result.status, 255);
    EXPECT_EQ(result.err, " Printer did not close the connection within 1 s\r\n Printer took 1,500 of 1,500 bytes\r\n");
  }
}

// A file named as the device is written from its start, as a redirection
// would write it.
TEST(StikprintTest, AFileAsTheDevice) {
  Scratch scratch;
  scratch.write("device", std::string(100'000, 'x'));
  RunResult result = print(scratch, {scratch.path("device")}, job_of(70'000));
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  EXPECT_TRUE(scratch.read("device") == job_of(70'000));
}

#ifndef _WIN32
// A pseudo-terminal stands in for a printer's device, with its output
// processing off so that its bytes are a file's.
class PseudoTerminal {
 public:
  PseudoTerminal() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) throw std::runtime_error("no pty");
    name_ = ::ptsname(master_);
    // The test holds the device open itself, so that stikprint's close is
    // not the last and no hang-up drops what is still to be read.
    device_ = ::open(name_.c_str(), O_RDWR | O_NOCTTY);
    termios raw{};
    if (device_ < 0 || ::tcgetattr(device_, &raw) != 0) throw std::runtime_error("no pty device");
    ::cfmakeraw(&raw);
    ::tcsetattr(device_, TCSANOW, &raw);
  }
  ~PseudoTerminal() {
    ::close(device_);
    ::close(master_);
  }
  const std::string& name() const { return name_; }
  // Reads what the device was sent, up to size bytes, until nothing more
  // comes for a while.
  std::string drain(int quiet_ms, std::size_t size = std::string::npos) const {
    std::string got;
    char block[4096];
    pollfd readable{master_, POLLIN, 0};
    while (got.size() < size && ::poll(&readable, 1, quiet_ms) > 0) {
      long n = ::read(master_, block, sizeof block);
      if (n <= 0) break;
      got.append(block, static_cast<std::size_t>(n));
    }
    return got;
  }

 private:
  int master_ = -1;
  int device_ = -1;
  std::string name_;
};

TEST(StikprintDeviceTest, APrinterThatTakesAll) {
  Scratch scratch;
  PseudoTerminal printer;
  std::string got;
  std::thread reader([&] { got = printer.drain(5000, 200'000); });
  RunResult result = print(scratch, {printer.name()}, job_of(200'000));
  reader.join();
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  EXPECT_TRUE(got == job_of(200'000)) << got.size() << " bytes";
}

// A device that takes no more: the printer took exactly what the device
// holds.
TEST(StikprintDeviceTest, APrinterThatStops) {
  Scratch scratch;
  PseudoTerminal printer;
  RunResult result = print(scratch, {"-T1", printer.name()}, job_of(1 << 20));
  EXPECT_EQ(result.status, 255);
  Report report = lost_job_report(result.err, " Printer took no data for 1 s");
  ASSERT_TRUE(report.matched) << result.err;
  std::string got = printer.drain(200);
  EXPECT_EQ(got.size(), report.taken);
  EXPECT_TRUE(got == job_of(got.size()));
  EXPECT_LE(report.read, report.taken + 4096);
}

// A queue lp cannot be told of is found before anything is read.
TEST(StikprintQueueTest, NoSuchQueue) {
  Scratch scratch;
  RunResult result = print(scratch, {"cups:stik-no-such-queue"}, "label\r\n");
  EXPECT_EQ(result.status, 1);
  bool has_lpstat = ::access("/usr/bin/lpstat", X_OK) == 0 || ::access("/bin/lpstat", X_OK) == 0;
  EXPECT_EQ(result.err, has_lpstat ? " No print queue stik-no-such-queue\r\n" : " Cannot run lp\r\n");
}
#endif

}  // namespace
