// The one interface a job goes through to the printer, whatever the route:
// each route's port (a socket, a device, lp, the Windows spooler) opens in
// its platform's file and then takes the job's bytes, so that the copying
// and the report are the same on every route and tests give memory instead.
#ifndef STIKPRINT_PRINTER_PORT_H
#define STIKPRINT_PRINTER_PORT_H

#include <cstddef>
#include <cstdint>

#include "stikprint/destination.h"
#include "stikprint/job_input.h"

namespace stikprint {

// Why a job did not start, or did not reach the printer whole.
enum class Fault : std::uint8_t {
  None,
  // Before anything is read: the job does not start.
  NoSuchHost,      // the host's name has no address
  NoConnection,    // the printer refused the connection, or cannot be reached
  NoAnswer,        // the printer did not answer the connection in time
  CannotOpen,      // the device or the printer cannot be opened (or is busy)
  NoSuchQueue,     // lpstat does not know the queue
  CannotRunLp,     // lp (or lpstat) cannot be started
  // While the job goes out: it was not delivered whole.
  Closed,          // the printer closed or reset the connection
  Stalled,         // the printer took nothing for the whole timeout
  NotClosed,       // the printer did not close the connection in time
  WriteFailed,     // the device, lp or the spooler refused the bytes
  QueueRefused,    // lp ended without taking the job
};

class PrinterPort {
 public:
  // Hands size bytes to the printer, waiting as long as it goes on taking
  // them; false once it stops (fault says why), after which nothing more
  // is sent.
  virtual bool send(const char* data, std::size_t size) = 0;
  // Waits a moment for the printer to take more of the bytes sent, while
  // standard input holds nothing new; false once it has taken nothing for
  // the whole timeout (fault says why).  A port whose sends end only once
  // the bytes are handed on has nothing to wait for.
  virtual bool wait_taken() { return true; }
  // Ends the job and waits for the printer to have taken it all: true only
  // then.
  virtual bool finish() = 0;
  // Ends a job that failed at once, without waiting for the printer.
  virtual void abandon() = 0;
  // The bytes the printer is known to have taken.
  virtual std::uint64_t taken() const = 0;
  // The bytes sent that need no longer stay in standard input: those the
  // printer is known to have taken, or whatever went to a queue, which
  // takes the job whole or not at all.
  virtual std::uint64_t handed_on() const { return taken(); }
  // Why the last send or finish failed.
  virtual Fault fault() const = 0;

 protected:
  constexpr PrinterPort() = default;
  ~PrinterPort() = default;
};

// What a run reaches its printer and its input through: the platform's own
// (see ports.h), or memory in tests.
class PrinterRoutes {
 public:
  // Opens the port for destination, waiting timeout_seconds at most for the
  // printer to answer; nullptr with fault set when the job cannot start.
  virtual PrinterPort* open(const Destination& destination, int timeout_seconds, Fault& fault) = 0;
  // The job's bytes: standard input.
  virtual JobInput& input() = 0;

 protected:
  constexpr PrinterRoutes() = default;
  ~PrinterRoutes() = default;
};

}  // namespace stikprint

#endif
