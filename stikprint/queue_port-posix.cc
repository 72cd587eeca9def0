#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "stikprint/deadline.h"
#include "stikprint/ports.h"

namespace stikprint {

namespace {

// Starts command (argv[0] found on the PATH, with the program's own
// environment, so that the CUPS clients reach the server the user's
// settings name) with standard input from input and standard output and
// error to stikprint's standard error, or to the null device when quiet.
// Returns the child, or -1 when it cannot be started.
pid_t start(const char* const* argv, int input, bool quiet) {
  posix_spawn_file_actions_t actions;
  if (::posix_spawn_file_actions_init(&actions) != 0) return -1;
  bool ready = ::posix_spawn_file_actions_adddup2(&actions, input, 0) == 0;
  if (quiet) {
    ready = ready && ::posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0) == 0 &&
            ::posix_spawn_file_actions_adddup2(&actions, 1, 2) == 0;
  } else {
    ready = ready && ::posix_spawn_file_actions_adddup2(&actions, 2, 1) == 0;
  }
  // The signals stikprint ignores for itself are the child's to take as
  // usual.
  posix_spawnattr_t attributes;
  if (::posix_spawnattr_init(&attributes) != 0) {
    ::posix_spawn_file_actions_destroy(&actions);
    return -1;
  }
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGXFSZ);
  ready = ready && ::posix_spawnattr_setsigdefault(&attributes, &defaults) == 0 &&
          ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF) == 0;
  pid_t child = -1;
  // The arguments are passed as they are, never through a shell.
  if (!ready || ::posix_spawnp(&child, argv[0], &actions, &attributes, const_cast<char* const*>(argv), environ) != 0) {
    child = -1;
  }
  ::posix_spawnattr_destroy(&attributes);
  ::posix_spawn_file_actions_destroy(&actions);
  return child;
}

// Waits for child to end, for the deadline at most; ends it if it has not
// ended by then.  Returns true when it ended by itself with status 0.
bool ended_well(pid_t child, const Deadline& deadline) {
  int status = 0;
  for (;;) {
    pid_t done = ::waitpid(child, &status, WNOHANG);
    if (done == child) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (done < 0 && errno != EINTR) return false;
    if (deadline.passed()) {
      ::kill(child, SIGTERM);
      while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
      }
      return false;
    }
    ::poll(nullptr, 0, 10);
  }
}

// A print queue of the local CUPS server, reached through lp with the raw
// option, so that no filter touches the bytes.  lp takes the job through a
// pipe and says with its status whether the queue has it.
class QueuePort final : public PrinterPort {
 public:
  Fault open(const Destination& destination, int timeout_seconds) {
    timeout_ = timeout_seconds;
    // A queue that does not exist is found before anything is read: lp
    // would take the job from the pipe first and only then refuse it.
    int null_input = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (null_input < 0) return Fault::CannotRunLp;
    const char* const lookup[] = {"lpstat", "-p", destination.name, nullptr};
    pid_t lpstat = start(lookup, null_input, true);
    ::close(null_input);
    if (lpstat < 0) return Fault::CannotRunLp;
    if (!ended_well(lpstat, Deadline(timeout_))) return Fault::NoSuchQueue;

    int ends[2] = {-1, -1};
    if (::pipe2(ends, O_CLOEXEC) != 0) return Fault::CannotRunLp;
    const char* const print[] = {"lp", "-d", destination.name, "-o", "raw", nullptr};
    lp_ = start(print, ends[0], false);
    ::close(ends[0]);
    if (lp_ < 0) {
      ::close(ends[1]);
      return Fault::CannotRunLp;
    }
    pipe_ = ends[1];
    ::fcntl(pipe_, F_SETFL, ::fcntl(pipe_, F_GETFL) | O_NONBLOCK);
    return Fault::None;
  }

  bool send(const char* data, std::size_t size) override {
    Deadline deadline(timeout_);
    std::size_t done = 0;
    while (done < size) {
      long written = ::write(pipe_, data + done, size - done);
      if (written > 0) {
        done += static_cast<std::size_t>(written);
        sent_ += static_cast<std::uint64_t>(written);
        deadline.restart();
        continue;
      }
      if (written < 0 && errno == EINTR) continue;
      if (written < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return fail(Fault::QueueRefused);
      pollfd lp{pipe_, POLLOUT, 0};
      int ready = ::poll(&lp, 1, deadline.left_ms());
      if (ready == 0) return fail(Fault::Stalled);
    }
    return true;
  }

  bool finish() override {
    ::close(pipe_);
    pipe_ = -1;
    bool queued = ended_well(lp_, Deadline(timeout_));
    lp_ = -1;
    if (!queued) return fail(Fault::QueueRefused);
    taken_ = sent_;
    return true;
  }

  void abandon() override {
    // lp is ended before its input is, so that it does not queue the part
    // of the job it got as if it were the whole.
    if (lp_ > 0) ::kill(lp_, SIGTERM);
    if (pipe_ >= 0) ::close(pipe_);
    pipe_ = -1;
    if (lp_ > 0) ended_well(lp_, Deadline(timeout_));
    lp_ = -1;
  }

  // The queue has the job whole or not at all.
  std::uint64_t taken() const override { return taken_; }
  std::uint64_t handed_on() const override { return sent_; }
  Fault fault() const override { return fault_; }

 private:
  bool fail(Fault fault) {
    fault_ = fault;
    return false;
  }

  pid_t lp_ = -1;
  int pipe_ = -1;
  int timeout_ = 0;
  std::uint64_t sent_ = 0;
  std::uint64_t taken_ = 0;
  Fault fault_ = Fault::None;
};

constinit QueuePort port;

}  // namespace

PrinterPort* open_queue_port(const Destination& destination, int timeout_seconds, Fault& fault) {
  fault = port.open(destination, timeout_seconds);
  return fault == Fault::None ? &port : nullptr;
}

}  // namespace stikprint
