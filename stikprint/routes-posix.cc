#include <fcntl.h>
#include <time.h>

#include "common/file_io.h"
#include "stikprint/deadline.h"
#include "stikprint/ports.h"

namespace stikprint {

namespace {

class PosixRoutes final : public PrinterRoutes {
 public:
  PrinterPort* open(const Destination& destination, int timeout_seconds, Fault& fault) override {
    switch (destination.route) {
      case Route::Socket:
        return open_socket_port(destination, timeout_seconds, fault);
      case Route::Queue:
        return open_queue_port(destination, timeout_seconds, fault);
      case Route::Device:
      case Route::Spooler:
        break;
    }
    return open_device_port(destination, timeout_seconds, fault);
  }
  ByteSource& input() override { return input_; }

 private:
  FileSource input_{0};
};

constinit PosixRoutes routes;

// A page: the smallest pipe there is.
constexpr int kSmallPipe = 4096;

}  // namespace

std::int64_t monotonic_ms() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return std::int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1'000'000;
}

PrinterRoutes& platform_routes() {
  // A pipe on standard input holds as little as it can, so that the writer
  // before stikprint is held back to the printer's pace and, should the
  // printer stop, finds its output lost rather than parked in the pipe.  A
  // pipe that holds more than a page already, or a system without the call,
  // keeps its size.
#ifdef F_SETPIPE_SZ
  ::fcntl(0, F_SETPIPE_SZ, kSmallPipe);
#endif
  return routes;
}

}  // namespace stikprint
