#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>

#include "tests/run_program.h"

namespace fs = std::filesystem;

namespace {

// Quotes one argument so that the C runtime's parsing of the command line
// gives it back unchanged: backslashes count only before a quote.
std::string quote_argument(const std::string& argument) {
  if (!argument.empty() && argument.find_first_of(" \t\n\v\"") == std::string::npos) return argument;
  std::string quoted = "\"";
  std::size_t backslashes = 0;
  for (char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(2 * backslashes, '\\');
  quoted += '"';
  return quoted;
}

// A new empty file, deleted once closed, that keeps what a program writes to
// one of its streams.  The C runtime's tmpfile will not do: it makes a name
// from the clock, creates the file and deletes it again, and only then opens
// the name, so two test processes that start programs at the same moment (as
// under ctest -j) can get the same name, and the second open then fails with a
// sharing violation or shares the first one's file.  A name with this
// process's id in it is no other live process's, and CREATE_NEW makes the
// file in one step, passing over one that an earlier process left.
std::FILE* capture_file() {
  static unsigned made = 0;
  const fs::path folder = fs::temp_directory_path();
  for (;;) {
    std::string name = (folder / ("stik-capture-" + std::to_string(GetCurrentProcessId()) + "-" +
                                  std::to_string(made++)))
                           .string();
    HANDLE handle = CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      if (GetLastError() == ERROR_FILE_EXISTS) continue;
      return nullptr;
    }
    int fd = _open_osfhandle(reinterpret_cast<std::intptr_t>(handle), _O_RDWR | _O_BINARY);
    if (fd < 0) {
      CloseHandle(handle);
      return nullptr;
    }
    std::FILE* file = _fdopen(fd, "w+b");
    if (file == nullptr) _close(fd);
    return file;
  }
}

HANDLE inheritable(std::FILE* file) {
  auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
  SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  return handle;
}

}  // namespace

Scratch::Scratch() {
  // Windows has no mkdtemp; a folder that another run made first is skipped.
  for (unsigned attempt = 0;; ++attempt) {
    fs::path candidate = fs::temp_directory_path() /
                         ("stik-test-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(attempt));
    if (fs::create_directory(candidate)) {
      dir_ = candidate.generic_string();
      return;
    }
  }
}

bool runs_emulated() { return false; }

struct Running::State {
  PROCESS_INFORMATION process{};
  HANDLE in = INVALID_HANDLE_VALUE;
  HANDLE file = INVALID_HANDLE_VALUE;
  std::FILE* out = nullptr;
  std::FILE* err = nullptr;
  bool waited = false;
  // A live pipe's reading end, read to its end by reader as the program
  // writes.
  HANDLE pipe_read = INVALID_HANDLE_VALUE;
  std::string piped;
  std::thread reader;
};

Running::Running(const std::string& program, const std::vector<std::string>& args, const std::string& cwd,
                 const RunOptions& options)
    : state_(new State) {
  if (options.raw_argv || options.stdin_closed || options.stdin_piped || options.output == Output::Closed || options.umask >= 0 ||
      options.unprivileged || options.nonblocking || options.file_size_limit >= 0 || options.descriptor_limit >= 0 ||
      options.output == Output::Socket || options.output == Output::Descriptor || options.stdin_fd >= 0 ||
      options.take != std::string::npos) {
    throw std::runtime_error("raw argument vectors, closed descriptors and users need a POSIX system");
  }
  std::string command_line = quote_argument(program);
  for (const std::string& arg : args) command_line += " " + quote_argument(arg);

  state_->out = capture_file();
  state_->err = capture_file();
  if (state_->out == nullptr || state_->err == nullptr) throw std::runtime_error("cannot make a capture file");
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  const char* in_path = options.stdin_path.empty() ? "NUL" : options.stdin_path.c_str();
  state_->in = CreateFileA(in_path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0,
                           nullptr);
  HANDLE out = inheritable(state_->out);
  if (options.output == Output::File) {
    state_->file = CreateFileA(options.stdout_path.c_str(), options.append ? FILE_APPEND_DATA : GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                               options.append ? OPEN_ALWAYS : CREATE_ALWAYS, 0, nullptr);
    if (state_->file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot create " + options.stdout_path);
    out = state_->file;
  }
  HANDLE pipe_read = INVALID_HANDLE_VALUE;
  HANDLE pipe_write = INVALID_HANDLE_VALUE;
  if (options.output == Output::BrokenPipe) {
    // The reading end is closed before the program starts, so that its first
    // write finds no reader.
    if (!CreatePipe(&pipe_read, &pipe_write, &inherit, 0)) throw std::runtime_error("CreatePipe failed");
    CloseHandle(pipe_read);
    out = pipe_write;
  }
  if (options.output == Output::Pipe || options.output == Output::Stalled) {
    // Only the writing end is the program's.  The pipe holds 1 MiB, as the
    // programs make a pipe on Linux hold, so that a program stalls on one
    // nobody reads as far into its work there as here.
    if (!CreatePipe(&pipe_read, &pipe_write, &inherit, 1U << 20)) throw std::runtime_error("CreatePipe failed");
    SetHandleInformation(pipe_read, HANDLE_FLAG_INHERIT, 0);
    state_->pipe_read = pipe_read;
    out = pipe_write;
  }
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = state_->in;
  startup.hStdOutput = out;
  startup.hStdError = inheritable(state_->err);
  if (!CreateProcessA(program.c_str(), command_line.data(), nullptr, nullptr, TRUE, 0, nullptr, cwd.c_str(),
                      &startup, &state_->process)) {
    // Windows' own error number, so that a start that fails in CI says why.
    DWORD error = GetLastError();
    throw std::runtime_error("cannot start " + program + ": error " + std::to_string(error));
  }
  if (pipe_write != INVALID_HANDLE_VALUE) CloseHandle(pipe_write);
  if (options.output == Output::Pipe) {
    State* state = state_;
    state_->reader = std::thread([state] {
      char block[65536];
      DWORD got = 0;
      while (ReadFile(state->pipe_read, block, sizeof block, &got, nullptr) && got > 0) state->piped.append(block, got);
    });
  }
}

Running::~Running() {
  if (!state_->waited) wait();
  if (state_->out != nullptr) std::fclose(state_->out);
  if (state_->err != nullptr) std::fclose(state_->err);
  delete state_;
}

void Running::stop(int /*signal*/) {
  if (!state_->waited) TerminateProcess(state_->process.hProcess, 1);
}

RunResult Running::wait() {
  // A stalled pipe is let go, so that a program blocked on it can end.
  if (state_->pipe_read != INVALID_HANDLE_VALUE && !state_->reader.joinable()) {
    CloseHandle(state_->pipe_read);
    state_->pipe_read = INVALID_HANDLE_VALUE;
  }
  WaitForSingleObject(state_->process.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(state_->process.hProcess, &code);
  CloseHandle(state_->process.hProcess);
  CloseHandle(state_->process.hThread);
  CloseHandle(state_->in);
  if (state_->file != INVALID_HANDLE_VALUE) CloseHandle(state_->file);
  state_->waited = true;
  std::string out = read_all_of(state_->out);
  if (state_->reader.joinable()) {
    state_->reader.join();
    CloseHandle(state_->pipe_read);
    state_->pipe_read = INVALID_HANDLE_VALUE;
    out = std::move(state_->piped);
  }
  return RunResult{static_cast<int>(code), std::move(out), read_all_of(state_->err), 0};
}
