#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "common/file_io.h"
#include "stikprint/deadline.h"
#include "stikprint/ports.h"

namespace stikprint {

namespace {

class WindowsRoutes final : public PrinterRoutes {
 public:
  PrinterPort* open(const Destination& destination, int timeout_seconds, Fault& fault) override {
    switch (destination.route) {
      case Route::Socket:
        return open_socket_port(destination, timeout_seconds, fault);
      case Route::Spooler:
        return open_spooler_port(destination, fault);
      case Route::Device:
      case Route::Queue:
        break;
    }
    return open_device_port(destination, timeout_seconds, fault);
  }
  // Windows does not let a pipe be looked into from where the printer took
  // it up to: the job is read as a stream.
  JobInput& input() override { return input_; }

 private:
  FileSource file_{0};
  StreamInput input_{file_};
};

constinit WindowsRoutes routes;

}  // namespace

std::int64_t monotonic_ms() { return static_cast<std::int64_t>(::GetTickCount64()); }

PrinterRoutes& platform_routes() {
  // The job is copied byte for byte: the runtime's text mode would drop
  // carriage returns and end the job at a Ctrl-Z.
  ::_setmode(0, _O_BINARY);
  return routes;
}

}  // namespace stikprint
