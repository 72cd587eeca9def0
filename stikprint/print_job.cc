#include "stikprint/print_job.h"

#include "common/program.h"
#include "stikprint/definition.h"

namespace stikprint {

void put_count(TextOutput& out, std::uint64_t value) {
  // 20 digits and 6 commas hold the largest 64-bit value.
  char text[27];
  std::size_t at = sizeof text;
  int digits = 0;
  do {
    if (digits > 0 && digits % 3 == 0) text[--at] = ',';
    text[--at] = static_cast<char>('0' + value % 10);
    value /= 10;
    ++digits;
  } while (value != 0);
  out.put(std::string_view(text + at, sizeof text - at));
}

namespace {

// Writes the line that says why the job did not start or was not delivered.
void put_fault(TextOutput& out, Fault fault, const Destination& destination, int timeout) {
  auto within = [&](const char* text) {
    out.put(text);
    out.put_number(timeout);
    out.put(" s\n");
  };
  switch (fault) {
    case Fault::NoSuchHost:
      out.put(" Cannot find host ");
      out.put(destination.host);
      out.put("\n");
      return;
    case Fault::NoConnection:
      out.put(" Cannot connect to ");
      out.put(destination.text);
      out.put("\n");
      return;
    case Fault::NoAnswer:
      out.put(" No answer from ");
      out.put(destination.text);
      within(" within ");
      return;
    case Fault::CannotOpen:
      out.put(" Cannot open ");
      out.put(destination.text);
      out.put("\n");
      return;
    case Fault::NoSuchQueue:
      out.put(" No print queue ");
      out.put(destination.name);
      out.put("\n");
      return;
    case Fault::CannotRunLp:
      out.put(" Cannot run lp\n");
      return;
    case Fault::Closed:
      out.put(" Printer closed the connection\n");
      return;
    case Fault::Stalled:
      within(" Printer took no data for ");
      return;
    case Fault::NotClosed:
      within(" Printer did not close the connection within ");
      return;
    case Fault::WriteFailed:
      out.put(" Cannot write to ");
      out.put(destination.text);
      out.put("\n");
      return;
    case Fault::QueueRefused:
      out.put(" lp did not take the job\n");
      return;
    case Fault::None:
      return;
  }
}

void put_taken(TextOutput& out, std::uint64_t taken, std::uint64_t read) {
  out.put(" Printer took ");
  put_count(out, taken);
  out.put(" of ");
  put_count(out, read);
  out.put(" bytes\n");
}

}  // namespace

int print_job(const CommandLine& command, TextOutput& messages, PrinterRoutes& routes) {
  Destination destination{};
  if (!parse_destination(command.names[0], kThisPlatform, destination)) {
    messages.put(" Bad destination ");
    messages.put(command.names[0]);
    messages.put("\n");
    return kStatusNotRun;
  }
  int timeout = timeout_seconds(command.options);
  Fault fault = Fault::None;
  PrinterPort* port = routes.open(destination, timeout, fault);
  if (port == nullptr) {
    put_fault(messages, fault, destination, timeout);
    return kStatusNotRun;
  }

  // A block is read only once the one before it is handed on, and nothing
  // more once the printer stops.  What the printer has taken leaves standard
  // input as it goes; what it has not is left there when the job is lost.
  static char block[kBlockSize];
  JobInput& input = routes.input();
  std::uint64_t read = 0;
  bool unreadable = false;
  bool sent = true;
  for (;;) {
    long got = input.read(block, sizeof block);
    if (got == kHeldBack) {
      // Standard input holds only bytes sent already: they leave it as the
      // printer takes them, and more can come meanwhile.
      if (!port->wait_taken()) {
        sent = false;
        break;
      }
      input.let_go(port->handed_on());
      continue;
    }
    if (got <= 0) {
      unreadable = got < 0;
      break;
    }
    read += static_cast<std::uint64_t>(got);
    if (!port->send(block, static_cast<std::size_t>(got))) {
      sent = false;
      break;
    }
    input.let_go(port->handed_on());
  }
  bool delivered = false;
  if (sent) {
    delivered = port->finish();
  } else {
    port->abandon();
  }
  input.let_go(delivered ? read : port->taken());
  if (unreadable) messages.put(" Cannot read standard input\n");
  if (!delivered) put_fault(messages, port->fault(), destination, timeout);
  if (unreadable || !delivered) put_taken(messages, port->taken(), read);
  if (!delivered) return kStatusLost;
  return unreadable ? kStatusNotRun : kStatusDone;
}

}  // namespace stikprint
