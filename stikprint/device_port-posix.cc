#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "stikprint/deadline.h"
#include "stikprint/ports.h"

namespace stikprint {

namespace {

// A printer's device (/dev/usb/lp0, /dev/lp0, a serial line), or a file,
// written as it is.  The device is opened without blocking, so that a
// printer that is switched off or out of paper holds the job no longer than
// the timeout.
class DevicePort final : public PrinterPort {
 public:
  Fault open(const Destination& destination, int timeout_seconds) {
    timeout_ = timeout_seconds;
    // Never created, and never the program's controlling terminal; a busy
    // device refuses the open.
    fd_ = ::open(destination.name, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) return Fault::CannotOpen;
    // A file is written from its start, as a redirection writes it.
    struct stat info {};
    if (::fstat(fd_, &info) == 0 && S_ISREG(info.st_mode) && ::ftruncate(fd_, 0) != 0) {
      ::close(fd_);
      fd_ = -1;
      return Fault::CannotOpen;
    }
    return Fault::None;
  }

  bool send(const char* data, std::size_t size) override {
    Deadline deadline(timeout_);
    std::size_t done = 0;
    bool said_ready = false;
    while (done < size) {
      long written = ::write(fd_, data + done, size - done);
      if (written > 0) {
        done += static_cast<std::size_t>(written);
        taken_ += static_cast<std::uint64_t>(written);
        deadline.restart();
        continue;
      }
      if (written < 0 && errno == EINTR) continue;
      if (written < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return fail(Fault::WriteFailed);
      if (deadline.passed()) return fail(Fault::Stalled);
      if (said_ready) {
        // Some printer drivers say a busy port is ready: the wait is then a
        // short pause before the next try.
        ::poll(nullptr, 0, 50);
        said_ready = false;
        continue;
      }
      pollfd device{fd_, POLLOUT, 0};
      int ready = ::poll(&device, 1, deadline.left_ms());
      if (ready > 0 && (device.revents & (POLLERR | POLLNVAL)) != 0) return fail(Fault::WriteFailed);
      said_ready = ready > 0;
    }
    return true;
  }

  bool finish() override {
    int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0 || fail(Fault::WriteFailed);
  }

  void abandon() override {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

  std::uint64_t taken() const override { return taken_; }
  Fault fault() const override { return fault_; }

 private:
  bool fail(Fault fault) {
    fault_ = fault;
    return false;
  }

  int fd_ = -1;
  int timeout_ = 0;
  std::uint64_t taken_ = 0;
  Fault fault_ = Fault::None;
};

constinit DevicePort port;

}  // namespace

PrinterPort* open_device_port(const Destination& destination, int timeout_seconds, Fault& fault) {
  fault = port.open(destination, timeout_seconds);
  return fault == Fault::None ? &port : nullptr;
}

}  // namespace stikprint
