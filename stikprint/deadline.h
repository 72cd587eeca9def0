// The time a port has waited for its printer, so that a printer that stops
// taking data, or never answers, ends the job once the timeout is up.
#ifndef STIKPRINT_DEADLINE_H
#define STIKPRINT_DEADLINE_H

#include <cstdint>

namespace stikprint {

// Milliseconds from some fixed moment, never going back; from the
// platform's own clock (in routes-posix.cc or routes-win32.cc), since the
// C++ library's clock would make the program need that library at run time.
std::int64_t monotonic_ms();

class Deadline {
 public:
  explicit Deadline(int timeout_seconds) : timeout_ms_(std::int64_t{timeout_seconds} * 1000) { restart(); }

  // Starts the wait anew, as after the printer took more.
  void restart() { end_ = monotonic_ms() + timeout_ms_; }
  // The milliseconds left, 0 once the time is up.
  int left_ms() const {
    std::int64_t left = end_ - monotonic_ms();
    return left <= 0 ? 0 : static_cast<int>(left);
  }
  bool passed() const { return left_ms() == 0; }

 private:
  std::int64_t timeout_ms_;
  std::int64_t end_ = 0;
};

}  // namespace stikprint

#endif
