// Runs a built program as a user would, in a folder of its own, and keeps
// what it wrote to standard output and its exit status.
#ifndef STIK_TESTS_RUN_PROGRAM_H
#define STIK_TESTS_RUN_PROGRAM_H

#include <csignal>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

struct RunResult {
  int status;        // the exit status, or -1 if the program did not exit
  std::string out;   // everything written to standard output
  std::string err;   // everything written to standard error
  int signal = 0;    // the signal that ended the program, or 0 (POSIX)
};

// A fresh temporary folder, removed with all it holds.
class Scratch {
 public:
  Scratch();
  ~Scratch();
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  const std::string& dir() const { return dir_; }
  std::string path(const std::string& name) const { return dir_ + "/" + name; }
  void write(const std::string& name, const std::string& bytes) const;
  // The file's bytes, or nothing if it cannot be read.
  std::optional<std::string> read(const std::string& name) const;

 private:
  std::string dir_;
};

// Where standard output goes.
enum class Output {
  Kept,         // kept for RunResult::out
  File,         // to RunOptions::stdout_path
  Closed,       // closed when the program starts (POSIX only)
  BrokenPipe,   // a pipe whose reading end is closed before the program starts
  Pipe,         // a pipe read as the program writes, kept for RunResult::out
  Stalled,      // a pipe that nobody reads until the program is waited for
  Socket,       // a TCP connection on the loopback to a peer that reads as a
                // pipe's reader does, kept for RunResult::out (POSIX only)
  Descriptor,   // to RunOptions::stdout_fd, a descriptor the test holds, such
                // as the writing end of a pipe into another program (POSIX
                // only)
};

// How a program is run: the files and pipes of its standard streams, and
// the limits it starts with.  The fields stand by their size, the largest
// first, so that a record of options wastes no room; each says what it is for.
struct RunOptions {
  // Output::File: the file standard output goes to.
  std::string stdout_path;
  // Standard error to this file instead of being kept for RunResult::err,
  // when not empty (POSIX only).
  std::string stderr_path;
  // Standard input read from this file instead of the null device, when
  // not empty.
  std::string stdin_path;
  // The bytes of standard input's pipe when stdin_piped is set; at most
  // 64 KiB (POSIX only).
  std::string stdin_bytes;
  // Output::Pipe and Output::Socket: the reader takes this many bytes and
  // then goes, closing its end (POSIX only).  A socket's peer first waits
  // until no more arrives, and what its kernel holds for it by then counts
  // as taken, as a printer's own buffer would be.
  std::size_t take = std::string::npos;
  // The largest file the program may write, in bytes; -1 for the test's
  // own (POSIX only).
  long long file_size_limit = -1;
  Output output = Output::Kept;
  // Output::Pipe: once take bytes are read the program is sent this signal,
  // and the reader reads on to the end instead of going (POSIX only).
  int signal_after_take = 0;
  // Standard input from this descriptor the test holds, when it is not -1,
  // such as the reading end of a pipe from another program (POSIX only).
  // The test closes its own copies once both programs are started.
  int stdin_fd = -1;
  // Output::Descriptor: the descriptor standard output writes.
  int stdout_fd = -1;
  // The file mode creation mask the program starts with (POSIX only); -1
  // leaves the test's own.
  int umask = -1;
  // The most descriptors the program may have open; -1 for the test's own
  // (POSIX only).
  int descriptor_limit = -1;
  // Output::File: add to the file instead of emptying it first.
  bool append = false;
  // Output::Pipe: the pipe does not block the program's writes (POSIX only).
  bool nonblocking = false;
  // Standard input closed when the program starts, instead of the null
  // device (POSIX only).
  bool stdin_closed = false;
  // Standard input a pipe that holds stdin_bytes and then ends (POSIX only).
  bool stdin_piped = false;
  // Pass argv exactly, argument zero included, instead of the program path
  // followed by args (POSIX only).
  bool raw_argv = false;
  // Run as a user with no privileges ("nobody") when the test runs as root,
  // so that file modes hold for the program as for any user (POSIX only).
  bool unprivileged = false;
};

inline RunOptions raw_argv() {
  RunOptions options;
  options.raw_argv = true;
  return options;
}
inline RunOptions stdout_to(const std::string& path) {
  RunOptions options;
  options.output = Output::File;
  options.stdout_path = path;
  return options;
}
inline RunOptions with_output(Output output) {
  RunOptions options;
  options.output = output;
  return options;
}

// A program started and not yet waited for.
class Running {
 public:
  Running(const std::string& program, const std::vector<std::string>& args, const std::string& cwd,
          const RunOptions& options);
  ~Running();
  Running(const Running&) = delete;
  Running& operator=(const Running&) = delete;
  // Waits for the program to end and returns what it did.
  RunResult wait();
  // Sends the program signal (POSIX), or ends it at once (Windows, whatever
  // the signal).
  void stop(int signal);

 private:
  struct State;
  State* state_;
};

// Runs program with args (arguments 1 on, or the whole vector with raw_argv)
// in cwd, with nothing on standard input, and waits for it.
inline RunResult run_program(const std::string& program, const std::vector<std::string>& args,
                             const std::string& cwd, const RunOptions& options = {}) {
  return Running(program, args, cwd, options).wait();
}

// The ways a user stops a run: Ctrl-C, kill and a hang-up; Windows has one.
inline std::vector<int> stop_signals() {
#ifdef _WIN32
  return {SIGTERM};
#else
  return {SIGINT, SIGTERM, SIGHUP};
#endif
}

// The program to test: the one named by the environment variable, when it is
// set, or else the one the build made.
std::string program_path(const char* variable, const char* built);

// True when the programs run through an emulator, which cannot start a
// program with no argument zero at all.
bool runs_emulated();

// The bytes of file, as a test reads them back.
std::string read_all_of(std::FILE* file);

#endif
