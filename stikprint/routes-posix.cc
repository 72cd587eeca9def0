/*
 * Chooses the port opener by the destination's route, hands out standard input, and supplies the
 * clock that the socket port's stall check subtracts readings of.
 */
#include <time.h>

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
      // No spooler opener is declared on this system, so this route falls through to the device's.
      case Route::Spooler:
        break;
    }
    return open_device_port(destination, timeout_seconds, fault);
  }
  JobInput& input() override { return standard_job_input(); }
};

constinit PosixRoutes routes;

}  // namespace

std::int64_t monotonic_ms() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  // Widened before multiplying, so a 32-bit time_t cannot overflow; 2 s and 1,999,999 ns give
  // 2001.
  return std::int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1'000'000;
}

PrinterRoutes& platform_routes() { return routes; }

}  // namespace stikprint
