#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "tests/run_program.h"

namespace fs = std::filesystem;

namespace {

// The emulator's command, its words separated by semicolons, or empty.
#ifdef STIK_EMULATOR
const char* const kEmulator = STIK_EMULATOR;
#else
const char* const kEmulator = "";
#endif

std::vector<std::string> emulator_words() {
  std::vector<std::string> words;
  std::stringstream all(kEmulator);
  std::string word;
  while (std::getline(all, word, ';')) {
    if (!word.empty()) words.push_back(word);
  }
  return words;
}

}  // namespace

Scratch::Scratch() {
  std::string pattern = (fs::temp_directory_path() / "stik-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  dir_ = pattern;
}

bool runs_emulated() { return !emulator_words().empty(); }

struct Running::State {
  pid_t child = -1;
  std::FILE* out = nullptr;
  std::FILE* err = nullptr;
  // A live pipe's reading end, read to its end by reader as the program
  // writes.
  int pipe_read = -1;
  std::string piped;
  std::thread reader;
};

Running::Running(const std::string& program, const std::vector<std::string>& args, const std::string& cwd,
                 const RunOptions& options)
    : state_(new State) {
  std::vector<std::string> words;
  if (!options.raw_argv) words.push_back(program);
  words.insert(words.end(), args.begin(), args.end());
  // Through an emulator, argument zero is passed as it is with qemu's -0.
  std::vector<std::string> command = emulator_words();
  std::string executable = program;
  if (!command.empty()) {
    executable = command.front();
    if (words.empty()) throw std::runtime_error("an emulator needs an argument zero");
    command.insert(command.end(), {"-0", words.front(), program});
    command.insert(command.end(), words.begin() + 1, words.end());
    words = command;
  }
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  // Standard output and standard error go to unlinked files outside the
  // program's folder, so that the folder holds only what the program made.
  state_->out = std::tmpfile();
  state_->err = std::tmpfile();
  if (state_->out == nullptr || state_->err == nullptr) throw std::runtime_error("tmpfile failed");
  int pipe_ends[2] = {-1, -1};
  bool piped = options.output == Output::BrokenPipe || options.output == Output::Pipe;
  if (piped && ::pipe(pipe_ends) != 0) throw std::runtime_error("pipe failed");

  pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    int in = ::open("/dev/null", O_RDONLY);
    int out_fd = fileno(state_->out);
    if (options.output == Output::File) out_fd = ::open(options.stdout_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (piped) {
      ::close(pipe_ends[0]);
      out_fd = pipe_ends[1];
    }
    if (in < 0 || out_fd < 0 || ::chdir(cwd.c_str()) != 0) _exit(126);
    ::dup2(fileno(state_->err), 2);
    ::dup2(in, 0);
    ::dup2(out_fd, 1);
    // Nothing but the three standard descriptors is left open.
    for (int fd = 3; fd < 256; ++fd) ::close(fd);
    if (options.stdin_closed) ::close(0);
    if (options.output == Output::Closed) ::close(1);
    if (options.umask >= 0) ::umask(static_cast<mode_t>(options.umask));
    if (options.unprivileged && ::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) {
      _exit(126);
    }
    char* empty_env[] = {nullptr};
    ::execve(executable.c_str(), argv.data(), empty_env);
    _exit(127);
  }
  if (options.output == Output::Pipe) {
    ::close(pipe_ends[1]);
    state_->pipe_read = pipe_ends[0];
    State* state = state_;
    state_->reader = std::thread([state] {
      char block[65536];
      ssize_t got = 0;
      while ((got = ::read(state->pipe_read, block, sizeof block)) > 0 || (got < 0 && errno == EINTR)) {
        if (got > 0) state->piped.append(block, static_cast<std::size_t>(got));
      }
    });
  } else if (pipe_ends[0] >= 0) {
    ::close(pipe_ends[0]);
    ::close(pipe_ends[1]);
  }
  state_->child = child;
}

Running::~Running() {
  if (state_->child > 0) wait();
  if (state_->out != nullptr) std::fclose(state_->out);
  if (state_->err != nullptr) std::fclose(state_->err);
  delete state_;
}

RunResult Running::wait() {
  int wstatus = 0;
  while (waitpid(state_->child, &wstatus, 0) < 0 && errno == EINTR) {
  }
  state_->child = -1;
  std::string out = read_all_of(state_->out);
  if (state_->reader.joinable()) {
    state_->reader.join();
    ::close(state_->pipe_read);
    out = std::move(state_->piped);
  }
  return RunResult{WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1, std::move(out), read_all_of(state_->err)};
}
