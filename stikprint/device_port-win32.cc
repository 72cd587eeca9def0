#include <windows.h>

#include "stikprint/ports.h"

namespace stikprint {

namespace {

// A printer's port (LPT1, COM1), a device in \\.\, or a file, written as it
// is.  Each write is overlapped and waited for with the timeout, and cancelled
// when it runs out, so that a printer that is switched off or out of paper
// holds the job no longer than that.
class DevicePort final : public PrinterPort {
 public:
  Fault open(const Destination& destination, int timeout_seconds) {
    timeout_ms_ = static_cast<DWORD>(timeout_seconds) * 1000;
    // Shared with no one, so that a port another program holds is busy.
    file_ = ::CreateFileA(destination.name, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
    if (file_ == INVALID_HANDLE_VALUE) return Fault::CannotOpen;
    event_ = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    // A file is written from its start, as a redirection writes it.
    if (event_ == nullptr || (::GetFileType(file_) == FILE_TYPE_DISK && !::SetEndOfFile(file_))) {
      abandon();
      return Fault::CannotOpen;
    }
    return Fault::None;
  }

  bool send(const char* data, std::size_t size) override {
    std::size_t done = 0;
    while (done < size) {
      OVERLAPPED at{};
      // A file's writes go one after another; a device takes no offset.
      at.Offset = static_cast<DWORD>(taken_);
      at.OffsetHigh = static_cast<DWORD>(taken_ >> 32);
      at.hEvent = event_;
      ::ResetEvent(event_);
      DWORD chunk = size - done > 65536 ? 65536 : static_cast<DWORD>(size - done);
      DWORD written = 0;
      bool timed_out = false;
      if (!::WriteFile(file_, data + done, chunk, nullptr, &at)) {
        if (::GetLastError() != ERROR_IO_PENDING) return fail(Fault::WriteFailed);
        if (::WaitForSingleObject(event_, timeout_ms_) == WAIT_TIMEOUT) {
          ::CancelIo(file_);
          timed_out = true;
        }
      }
      bool whole = ::GetOverlappedResult(file_, &at, &written, TRUE) != 0;
      done += written;
      taken_ += written;
      if (timed_out && written == 0) return fail(Fault::Stalled);
      if (!whole && !timed_out) return fail(Fault::WriteFailed);
      if (written == 0 && !timed_out) return fail(Fault::WriteFailed);
    }
    return true;
  }

  bool finish() override {
    bool closed = ::CloseHandle(file_) != 0;
    file_ = INVALID_HANDLE_VALUE;
    ::CloseHandle(event_);
    event_ = nullptr;
    return closed || fail(Fault::WriteFailed);
  }

  void abandon() override {
    if (file_ != INVALID_HANDLE_VALUE) ::CloseHandle(file_);
    if (event_ != nullptr) ::CloseHandle(event_);
    file_ = INVALID_HANDLE_VALUE;
    event_ = nullptr;
  }

  std::uint64_t taken() const override { return taken_; }
  Fault fault() const override { return fault_; }

 private:
  bool fail(Fault fault) {
    fault_ = fault;
    return false;
  }

  HANDLE file_ = INVALID_HANDLE_VALUE;
  HANDLE event_ = nullptr;
  DWORD timeout_ms_ = 0;
  std::uint64_t taken_ = 0;
  Fault fault_ = Fault::None;
};

DevicePort port;

}  // namespace

PrinterPort* open_device_port(const Destination& destination, int timeout_seconds, Fault& fault) {
  fault = port.open(destination, timeout_seconds);
  return fault == Fault::None ? &port : nullptr;
}

}  // namespace stikprint
