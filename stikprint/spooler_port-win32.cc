#include <cstring>

#include "stikprint/ports.h"
#include "stikprint/spooler_calls.h"

namespace stikprint {

const SpoolerCalls kWindowsSpooler{OpenPrinterA, StartDocPrinterA, StartPagePrinter, WritePrinter,
                                   EndPagePrinter, EndDocPrinter, AbortPrinter, ClosePrinter};

namespace {

// A printer by the name Windows lists it under, local or shared
// (\\server\printer), reached through the spooler with the RAW data type, so
// that the printer's driver passes the bytes on as they are.  The spooler
// takes the job into its queue: what it took is what it accepted.
class SpoolerPort final : public PrinterPort {
 public:
  Fault open(const char* name, const SpoolerCalls& calls) {
    calls_ = &calls;
    taken_ = 0;
    fault_ = Fault::None;
    // The spooler wants a name it may write to.
    char copy[512];
    std::size_t length = std::strlen(name);
    if (length >= sizeof copy) return Fault::CannotOpen;
    std::memcpy(copy, name, length + 1);
    if (!calls.open_printer(copy, &printer_, nullptr)) return Fault::CannotOpen;
    char document_name[] = "stikprint";
    char data_type[] = "RAW";
    DOC_INFO_1A document{document_name, nullptr, data_type};
    if (calls.start_document(printer_, 1, reinterpret_cast<LPBYTE>(&document)) == 0) {
      calls.close_printer(printer_);
      return Fault::CannotOpen;
    }
    if (!calls.start_page(printer_)) {
      calls.abort(printer_);
      calls.close_printer(printer_);
      return Fault::CannotOpen;
    }
    return Fault::None;
  }

  bool send(const char* data, std::size_t size) override {
    std::size_t done = 0;
    while (done < size) {
      DWORD chunk = size - done > 65536 ? 65536 : static_cast<DWORD>(size - done);
      DWORD written = 0;
      bool wrote = calls_->write(printer_, const_cast<char*>(data + done), chunk, &written) != 0;
      done += written;
      taken_ += written;
      if (!wrote || written == 0) return fail(Fault::WriteFailed);
    }
    return true;
  }

  bool finish() override {
    bool ended = calls_->end_page(printer_) != 0;
    ended = calls_->end_document(printer_) != 0 && ended;
    calls_->close_printer(printer_);
    return ended || fail(Fault::WriteFailed);
  }

  // The job is withdrawn from the queue, so that no part of it prints as if
  // it were the whole.
  void abandon() override {
    calls_->abort(printer_);
    calls_->close_printer(printer_);
    taken_ = 0;
  }

  std::uint64_t taken() const override { return taken_; }
  Fault fault() const override { return fault_; }

 private:
  bool fail(Fault fault) {
    fault_ = fault;
    return false;
  }

  const SpoolerCalls* calls_ = nullptr;
  HANDLE printer_ = nullptr;
  std::uint64_t taken_ = 0;
  Fault fault_ = Fault::None;
};

SpoolerPort port;

}  // namespace

PrinterPort* open_spooler_port(const char* name, const SpoolerCalls& calls, Fault& fault) {
  fault = port.open(name, calls);
  return fault == Fault::None ? &port : nullptr;
}

PrinterPort* open_spooler_port(const Destination& destination, Fault& fault) {
  return open_spooler_port(destination.name, kWindowsSpooler, fault);
}

}  // namespace stikprint
