// Times commands side by side: each run starts every command once, in turn
// (the order alternating from run to run), and the median wall time of each
// is printed with its ratio to the last command, the reference.  Programs are
// started directly, with no shell between, so that a small job's time is the
// program's own.
//
//   timer [--runs N] [--pipe] [--stdin FILE] -- COMMAND... [-- COMMAND...]...
//
// Standard output goes to /dev/null, or with --pipe into a pipe that the
// timer reads in blocks of 1 MiB until the command closes it: a fast reader.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

extern char** environ;

namespace {

double now_ms() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Runs argv once and returns its wall time in milliseconds.
double run_once(char* const* argv, bool pipe_output, const char* stdin_path, std::vector<char>& block) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  int ends[2] = {-1, -1};
  if (pipe_output) {
    if (pipe(ends) != 0) std::exit(2);
    posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
    posix_spawn_file_actions_addclose(&actions, ends[0]);
    posix_spawn_file_actions_addclose(&actions, ends[1]);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  }
  if (stdin_path != nullptr) posix_spawn_file_actions_addopen(&actions, 0, stdin_path, O_RDONLY, 0);
  double start = now_ms();
  pid_t child = -1;
  if (posix_spawn(&child, argv[0], &actions, nullptr, argv, environ) != 0) {
    std::fprintf(stderr, "cannot start %s\n", argv[0]);
    std::exit(2);
  }
  if (pipe_output) {
    close(ends[1]);
    while (read(ends[0], block.data(), block.size()) > 0) {
    }
    close(ends[0]);
  }
  int status = 0;
  waitpid(child, &status, 0);
  double elapsed = now_ms() - start;
  posix_spawn_file_actions_destroy(&actions);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s ended with status %d\n", argv[0], status);
    std::exit(2);
  }
  return elapsed;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 21;
  bool pipe_output = false;
  const char* stdin_path = nullptr;
  int i = 1;
  for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) runs = std::atoi(argv[++i]);
    else if (std::strcmp(argv[i], "--pipe") == 0) pipe_output = true;
    else if (std::strcmp(argv[i], "--stdin") == 0 && i + 1 < argc) stdin_path = argv[++i];
  }
  std::vector<std::vector<char*>> commands;
  for (; i < argc; ++i) {
    if (std::strcmp(argv[i], "--") == 0) {
      commands.emplace_back();
    } else {
      commands.back().push_back(argv[i]);
    }
  }
  for (auto& command : commands) command.push_back(nullptr);
  if (commands.empty()) return 2;
  std::vector<char> block(std::size_t{1} << 20);
  std::vector<std::vector<double>> times(commands.size());
  for (auto& command : commands) run_once(command.data(), pipe_output, stdin_path, block);  // warm up
  for (int run = 0; run < runs; ++run) {
    for (std::size_t k = 0; k < commands.size(); ++k) {
      std::size_t which = run % 2 == 0 ? k : commands.size() - 1 - k;
      times[which].push_back(run_once(commands[which].data(), pipe_output, stdin_path, block));
    }
  }
  std::vector<double> medians;
  for (auto& t : times) {
    std::sort(t.begin(), t.end());
    medians.push_back(t[t.size() / 2]);
  }
  for (std::size_t k = 0; k < commands.size(); ++k) {
    std::printf("%9.3f ms  ratio %5.2f  %s\n", medians[k], medians[k] / medians.back(), commands[k][0]);
  }
  return 0;
}
