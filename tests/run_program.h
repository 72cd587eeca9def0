// Runs a built program as a user would, in a folder of its own, and keeps
// what it wrote to standard output and its exit status.
#ifndef STIK_TESTS_RUN_PROGRAM_H
#define STIK_TESTS_RUN_PROGRAM_H

#include <optional>
#include <string>
#include <vector>

struct RunResult {
  int status;        // the exit status, or -1 if the program did not exit
  std::string out;   // everything written to standard output
  std::string err;   // everything written to standard error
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

struct RunOptions {
  // Where standard output goes; empty keeps it for RunResult::out.
  std::string stdout_path;
  // Pass argv exactly, argument zero included, instead of the program path
  // followed by args.
  bool raw_argv = false;
};

// Runs program with args (arguments 1 on, or the whole vector with raw_argv)
// in cwd, with nothing on standard input.
RunResult run_program(const std::string& program, const std::vector<std::string>& args,
                      const std::string& cwd, const RunOptions& options = {});

// The program to test: the one named by the environment variable, when it is
// set, or else the one the build made.
std::string program_path(const char* variable, const char* built);

#endif
