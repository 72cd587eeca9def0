// The job as stikprint reads it from standard input: the bytes are handed
// out in order, and leave standard input only once the printer has taken
// them, so that what the printer did not take is still unread in the pipe
// when stikprint ends, and the list printer before it counts those labels
// as not printed, as it does for any pipe whose reader has gone.
#ifndef STIKPRINT_JOB_INPUT_H
#define STIKPRINT_JOB_INPUT_H

#include <cstddef>
#include <cstdint>

#include "common/byte_stream.h"

namespace stikprint {

// What JobInput::read returns when standard input holds nothing but bytes
// handed out already: more can come only once those are let go.
inline constexpr long kHeldBack = -2;

class JobInput {
 public:
  // Copies into data up to size of the bytes that follow those handed out
  // before, and returns how many: 0 at the end of the job, -1 when standard
  // input cannot be read, or kHeldBack.
  virtual long read(char* data, std::size_t size) = 0;
  // The job's first taken bytes are the printer's: they leave standard
  // input.  Never more than were handed out, and never taken back.
  virtual void let_go(std::uint64_t taken) = 0;

 protected:
  constexpr JobInput() = default;
  ~JobInput() = default;
};

// A source whose bytes leave it as they are read (a file, a terminal, a
// system that cannot look into a pipe, memory in tests): nothing is held
// back, and letting go has nothing to do.
class StreamInput final : public JobInput {
 public:
  constexpr explicit StreamInput(ByteSource& source) : source_(&source) {}
  long read(char* data, std::size_t size) override { return source_->read(data, size); }
  void let_go(std::uint64_t /*taken*/) override {}

 private:
  ByteSource* source_;
};

// Standard input of the system the program runs on: where it is a pipe the
// system lets stikprint look into (Linux), the bytes stay in the pipe until
// let go; otherwise it is read as a stream (job_input-posix.cc; Windows
// reads a stream in routes-win32.cc).
JobInput& standard_job_input();

}  // namespace stikprint

#endif
