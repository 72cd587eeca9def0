#include <fcntl.h>
#include <arpa/inet.h>
#include <grp.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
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

// The command to execute: the program and its arguments, or through an
// emulator, which passes argument zero on with qemu's -0.  The executable is
// the file that is run: the program or a copy of it.
std::vector<std::string> command_of(const std::string& program, const std::string& executable,
                                    const std::vector<std::string>& args, const RunOptions& options) {
  std::vector<std::string> words;
  if (!options.raw_argv) words.push_back(program);
  words.insert(words.end(), args.begin(), args.end());
  std::vector<std::string> command = emulator_words();
  if (command.empty()) return words;
  if (words.empty()) throw std::runtime_error("an emulator needs an argument zero");
  command.insert(command.end(), {"-0", words.front(), executable});
  command.insert(command.end(), words.begin() + 1, words.end());
  return command;
}

void set_limit(int resource, long long value) {
  if (value < 0) return;
  rlimit limit{static_cast<rlim_t>(value), static_cast<rlim_t>(value)};
  if (::setrlimit(resource, &limit) != 0) _exit(126);
}

// In the forked child: sets up the standard descriptors, the folder, the
// mask, the limits and the user, then runs the program.
[[noreturn]] void become_program(const char* executable, char* const* argv, const std::string& cwd,
                                 const RunOptions& options, int out_fd, int err_fd, int stdin_fd) {
  const char* in_path = options.stdin_path.empty() ? "/dev/null" : options.stdin_path.c_str();
  int in = options.stdin_fd >= 0 ? options.stdin_fd : options.stdin_piped ? stdin_fd : ::open(in_path, O_RDONLY);
  if (options.output == Output::Descriptor) out_fd = options.stdout_fd;
  if (options.output == Output::File) {
    out_fd = ::open(options.stdout_path.c_str(), O_WRONLY | O_CREAT | (options.append ? O_APPEND : O_TRUNC), 0666);
  }
  if (!options.stderr_path.empty()) err_fd = ::open(options.stderr_path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0666);
  if (in < 0 || out_fd < 0 || err_fd < 0 || ::chdir(cwd.c_str()) != 0) _exit(126);
  ::dup2(err_fd, 2);
  ::dup2(in, 0);
  ::dup2(out_fd, 1);
  if (options.nonblocking) ::fcntl(1, F_SETFL, ::fcntl(1, F_GETFL) | O_NONBLOCK);
  // Nothing but the three standard descriptors is left open.
  for (int fd = 3; fd < 256; ++fd) ::close(fd);
  if (options.stdin_closed) ::close(0);
  if (options.output == Output::Closed) ::close(1);
  if (options.umask >= 0) ::umask(static_cast<mode_t>(options.umask));
  if (options.unprivileged && ::geteuid() == 0 &&
      (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) {
    _exit(126);
  }
  set_limit(RLIMIT_FSIZE, options.file_size_limit);
  set_limit(RLIMIT_NOFILE, options.descriptor_limit);
  // A signal ignored by whoever started the tests would stay ignored across
  // exec: the program must ignore what it needs to itself.
  std::signal(SIGXFSZ, SIG_DFL);
  std::signal(SIGPIPE, SIG_DFL);
  char* empty_env[] = {nullptr};
  ::execve(executable, argv, empty_env);
  _exit(127);
}

}  // namespace

Scratch::Scratch() {
  std::string pattern = (fs::temp_directory_path() / "stik-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  dir_ = pattern;
}

bool runs_emulated() { return !emulator_words().empty(); }

// A program run as "nobody" must be reachable by nobody, and the build folder
// may lie where only its owner can go (a clone in a folder of mode 0700).
// Such a run gets a copy of the program in a folder of its own that anyone
// may enter.  Returns the copy's folder, or an empty path when the program is
// run where it is.
fs::path copy_for_nobody(const std::string& program, const RunOptions& options) {
  if (!options.unprivileged || ::geteuid() != 0) return {};
  std::string pattern = (fs::temp_directory_path() / "stik-program-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  fs::path folder = pattern;
  fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
  fs::copy_file(program, folder / fs::path(program).filename());
  return folder;
}

namespace {

// A TCP connection on the loopback: the program's end and the test's peer,
// whose receive buffer is kept small so that little waits in it.
void connect_loopback(int ends[2]) {
  int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  int small = 16384;
  ::setsockopt(listener, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
  if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
      ::listen(listener, 1) != 0 || ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    throw std::runtime_error("cannot listen on the loopback");
  }
  ends[1] = ::socket(AF_INET, SOCK_STREAM, 0);
  if (ends[1] < 0 || ::connect(ends[1], reinterpret_cast<sockaddr*>(&address), size) != 0) {
    throw std::runtime_error("cannot connect on the loopback");
  }
  ends[0] = ::accept(listener, nullptr, nullptr);
  ::close(listener);
  if (ends[0] < 0) throw std::runtime_error("cannot accept on the loopback");
}

// The bytes a socket's kernel holds for it, read without taking them.
std::string held_by(int socket) {
  // It holds more until the window closes and nothing more arrives.
  int held = -1;
  for (int same = 0; same < 5;) {
    int now = 0;
    ::ioctl(socket, FIONREAD, &now);
    same = now == held ? same + 1 : 0;
    held = now;
    ::poll(nullptr, 0, 20);
  }
  std::string bytes(static_cast<std::size_t>(held), '\0');
  ssize_t got = held > 0 ? ::recv(socket, bytes.data(), bytes.size(), MSG_PEEK | MSG_DONTWAIT) : 0;
  bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  return bytes;
}

// Piped standard input is written whole before the program starts, so it
// must fit the pipe.  Returns the pipe's reading end, for the program, or
// -1 when its standard input is no pipe.
int piped_stdin(const RunOptions& options) {
  if (!options.stdin_piped) return -1;
  int stdin_ends[2] = {-1, -1};
  if (options.stdin_bytes.size() > 65536 || ::pipe(stdin_ends) != 0) throw std::runtime_error("stdin pipe failed");
  if (::write(stdin_ends[1], options.stdin_bytes.data(), options.stdin_bytes.size()) !=
      static_cast<ssize_t>(options.stdin_bytes.size())) {
    throw std::runtime_error("stdin pipe write failed");
  }
  ::close(stdin_ends[1]);
  return stdin_ends[0];
}

}  // namespace

struct Running::State {
  // Reads the pipe into piped to its end, or until it has taken take bytes:
  // then it signals the program and reads on, or goes.
  static void read_pipe(State* state) {
    char block[65536];
    bool going = false;
    for (;;) {
      std::size_t room = sizeof block;
      if (state->take != std::string::npos && state->piped.size() >= state->take) {
        if (state->signal == 0) {
          going = true;
          break;
        }
        ::kill(state->child, state->signal);
        state->signal = 0;
        state->take = std::string::npos;
      }
      if (state->take != std::string::npos && state->take - state->piped.size() < room) {
        room = state->take - state->piped.size();
      }
      ssize_t got = ::read(state->pipe_read, block, room);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      state->piped.append(block, static_cast<std::size_t>(got));
    }
    if (!going) return;
    if (state->socket) state->piped += held_by(state->pipe_read);
    ::close(state->pipe_read);
    state->pipe_read = -1;
  }

  pid_t child = -1;
  std::FILE* out = nullptr;
  std::FILE* err = nullptr;
  // The reading end of a pipe on standard output; for Output::Pipe it is
  // read to its end by reader as the program writes.
  int pipe_read = -1;
  std::string piped;
  std::thread reader;
  // What the reader takes before it goes or signals, the signal, and
  // whether it reads a socket.
  std::size_t take = std::string::npos;
  int signal = 0;
  bool socket = false;
  // The folder of the program's copy, if it runs one.
  fs::path copy_folder;
};

Running::Running(const std::string& program, const std::vector<std::string>& args, const std::string& cwd,
                 const RunOptions& options)
    : state_(new State) {
  state_->copy_folder = copy_for_nobody(program, options);
  const std::string executable =
      state_->copy_folder.empty() ? program : (state_->copy_folder / fs::path(program).filename()).string();
  std::vector<std::string> words = command_of(program, executable, args, options);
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
  bool socket = options.output == Output::Socket;
  bool piped = options.output == Output::BrokenPipe || options.output == Output::Pipe ||
               options.output == Output::Stalled || socket;
  if (socket) {
    connect_loopback(pipe_ends);
  } else if (piped && ::pipe(pipe_ends) != 0) {
    throw std::runtime_error("pipe failed");
  }
  // A broken pipe's reading end is closed before the program exists, so
  // that its first write finds no reader.
  if (options.output == Output::BrokenPipe) {
    ::close(pipe_ends[0]);
    pipe_ends[0] = -1;
  }

  const int stdin_read = piped_stdin(options);

  pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    // Run directly, the program is the executable whatever argument zero
    // says; through an emulator, the emulator is.
    become_program(runs_emulated() ? words.front().c_str() : executable.c_str(), argv.data(), cwd, options,
                   piped ? pipe_ends[1] : fileno(state_->out), fileno(state_->err), stdin_read);
  }
  if (stdin_read >= 0) ::close(stdin_read);
  state_->child = child;
  if (!piped) return;
  ::close(pipe_ends[1]);
  if (options.output == Output::BrokenPipe) return;
  state_->pipe_read = pipe_ends[0];
  state_->take = options.take;
  state_->signal = options.signal_after_take;
  state_->socket = socket;
  if (options.output == Output::Pipe || socket) state_->reader = std::thread(State::read_pipe, state_);
}

Running::~Running() {
  if (state_->child > 0) wait();
  if (state_->out != nullptr) std::fclose(state_->out);
  if (state_->err != nullptr) std::fclose(state_->err);
  std::error_code ignored;
  if (!state_->copy_folder.empty()) fs::remove_all(state_->copy_folder, ignored);
  delete state_;
}

void Running::stop(int signal) {
  if (state_->child > 0) ::kill(state_->child, signal);
}

RunResult Running::wait() {
  // A stalled pipe is let go, so that a program blocked on it can end.
  if (state_->pipe_read >= 0 && !state_->reader.joinable()) {
    ::close(state_->pipe_read);
    state_->pipe_read = -1;
  }
  int wstatus = 0;
  while (waitpid(state_->child, &wstatus, 0) < 0 && errno == EINTR) {
  }
  state_->child = -1;
  std::string out = read_all_of(state_->out);
  if (state_->reader.joinable()) {
    state_->reader.join();
    if (state_->pipe_read >= 0) ::close(state_->pipe_read);
    state_->pipe_read = -1;
    out = std::move(state_->piped);
  }
  return RunResult{WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1, std::move(out), read_all_of(state_->err),
                   WIFSIGNALED(wstatus) ? WTERMSIG(wstatus) : 0};
}
