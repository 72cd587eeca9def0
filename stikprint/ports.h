// The platform's way to each route's printer, and its standard input.  Each
// route's port lives in the platform's own file (socket_port-posix.cc,
// device_port-win32.cc and so on); a run opens one port, once, and each
// opener keeps its port in static storage.
#ifndef STIKPRINT_PORTS_H
#define STIKPRINT_PORTS_H

#include "stikprint/printer_port.h"

namespace stikprint {

// The routes of the system the program runs on, reading standard input in
// binary.
PrinterRoutes& platform_routes();

// Each opener returns nullptr with fault set when the job cannot start.
PrinterPort* open_socket_port(const Destination& destination, int timeout_seconds, Fault& fault);
PrinterPort* open_device_port(const Destination& destination, int timeout_seconds, Fault& fault);
#ifdef _WIN32
PrinterPort* open_spooler_port(const Destination& destination, Fault& fault);
#else
PrinterPort* open_queue_port(const Destination& destination, int timeout_seconds, Fault& fault);
#endif

}  // namespace stikprint

#endif
