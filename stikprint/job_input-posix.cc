#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "common/file_io.h"
#include "stikprint/job_input.h"

namespace stikprint {

namespace {

// Standard input as a pipe that stikprint looks into without taking from it:
// tee(2) copies the pipe's bytes into a pipe of stikprint's own and leaves
// them where they are, and they are read out of the pipe only once the
// printer has them.  The copy always begins at the pipe's first byte, so
// the bytes handed out and not yet let go are passed over in it.  Anything
// but a pipe, or a system without tee, is read as a stream.
class PipeInput final : public JobInput {
 public:
  long read(char* data, std::size_t size) override {
    if (mode_ == Mode::Unknown) mode_ = mode_of_standard_input();
    if (mode_ == Mode::Stream) return stream_.read(data, size);
    std::uint64_t held = handed_ - let_go_;
    // A pipe that holds no more than the bytes held needs no copy to show
    // that nothing new has come.
    int queued = 0;
    if (held > 0 && ::ioctl(0, FIONREAD, &queued) == 0 && static_cast<std::uint64_t>(queued) <= held) return kHeldBack;
    long copied = 0;
    do {
      copied = ::tee(0, copy_[1], static_cast<std::size_t>(held) + size, 0);
    } while (copied < 0 && errno == EINTR);
    if (copied < 0 && handed_ == 0 && (errno == EINVAL || errno == ENOSYS)) {
      mode_ = Mode::Stream;
      return stream_.read(data, size);
    }
    if (copied < 0) return -1;
    std::uint64_t fresh = static_cast<std::uint64_t>(copied) > held ? static_cast<std::uint64_t>(copied) - held : 0;
    if (!drain_copy(nullptr, static_cast<std::uint64_t>(copied) - fresh) || !drain_copy(data, fresh)) return -1;
    // The end of the job is a pipe with nothing in it and no writer.
    if (copied == 0) return 0;
    if (fresh == 0) return kHeldBack;
    handed_ += fresh;
    return static_cast<long>(fresh);
  }

  void let_go(std::uint64_t taken) override {
    if (mode_ != Mode::Pipe) return;
    if (taken > handed_) taken = handed_;
    while (let_go_ < taken) {
      std::uint64_t left = taken - let_go_;
      long got = ::read(0, passed_over_, left < sizeof passed_over_ ? static_cast<std::size_t>(left) : sizeof passed_over_);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return;
      let_go_ += static_cast<std::uint64_t>(got);
    }
  }

 private:
  enum class Mode : std::uint8_t { Unknown, Pipe, Stream };

  // Standard input is looked into when it is a pipe and a pipe of
  // stikprint's own can be had for the copy; anything else is a stream.
  Mode mode_of_standard_input() {
    struct stat info {};
    if (::fstat(0, &info) != 0 || !S_ISFIFO(info.st_mode) || ::pipe2(copy_, O_CLOEXEC) != 0) return Mode::Stream;
    return Mode::Pipe;
  }

  // Reads count bytes out of the copy into data, or passes over them when
  // data is nullptr; false if the copy does not hold them.
  bool drain_copy(char* data, std::uint64_t count) {
    while (count > 0) {
      char* into = data != nullptr ? data : passed_over_;
      std::size_t want = data != nullptr || count < sizeof passed_over_ ? static_cast<std::size_t>(count)
                                                                          : sizeof passed_over_;
      long got = ::read(copy_[0], into, want);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return false;
      if (data != nullptr) data += got;
      count -= static_cast<std::uint64_t>(got);
    }
    return true;
  }

  Mode mode_ = Mode::Unknown;
  FileSource stream_{0};
  int copy_[2] = {-1, -1};
  // The bytes handed out, and those of them let go.
  std::uint64_t handed_ = 0;
  std::uint64_t let_go_ = 0;
  char passed_over_[4096] = {};
};

constinit PipeInput input;

}  // namespace

JobInput& standard_job_input() { return input; }

}  // namespace stikprint
