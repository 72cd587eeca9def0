#include <winsock2.h>
#include <ws2tcpip.h>

#include "stikprint/deadline.h"
#include "stikprint/ports.h"

namespace stikprint {

namespace {

// The send buffer asked for: small, so that little of the job sits between
// stikprint and the printer.
constexpr int kSendBuffer = 8192;

// Waits until the socket can be written (or has failed), or read, until the
// deadline; false when the time ran out.
bool wait_for(SOCKET socket, bool writing, const Deadline& deadline) {
  fd_set ready;
  fd_set failed;
  FD_ZERO(&ready);
  FD_ZERO(&failed);
  FD_SET(socket, &ready);
  FD_SET(socket, &failed);
  int left = deadline.left_ms();
  timeval wait{left / 1000, left % 1000 * 1000};
  return ::select(0, writing ? nullptr : &ready, writing ? &ready : nullptr, &failed, &wait) > 0;
}

bool is_reset(int error) {
  return error == WSAECONNRESET || error == WSAECONNABORTED || error == WSAESHUTDOWN || error == WSAENOTCONN;
}

// A raw TCP connection to a printer's port, as on POSIX systems: the job
// sent as it comes, the sending side shut down at the end and the printer's
// close awaited.  Windows does not say how much of the send buffer the
// printer acknowledged, so what it took is counted as what was sent.
class SocketPort final : public PrinterPort {
 public:
  Fault connect_to(const Destination& destination, int timeout_seconds) {
    timeout_ = timeout_seconds;
    WSADATA data{};
    if (::WSAStartup(MAKEWORD(2, 2), &data) != 0) return Fault::NoConnection;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    addrinfo* found = nullptr;
    if (::getaddrinfo(destination.host, destination.port, &hints, &found) != 0 || found == nullptr) {
      return Fault::NoSuchHost;
    }
    Fault outcome = Fault::NoConnection;
    for (addrinfo* address = found; address != nullptr && socket_ == INVALID_SOCKET; address = address->ai_next) {
      outcome = try_address(*address);
    }
    ::freeaddrinfo(found);
    return socket_ != INVALID_SOCKET ? Fault::None : outcome;
  }

  bool send(const char* data, std::size_t size) override {
    Deadline deadline(timeout_);
    std::size_t done = 0;
    while (done < size) {
      int chunk = size - done > 65536 ? 65536 : static_cast<int>(size - done);
      int sent = ::send(socket_, data + done, chunk, 0);
      if (sent > 0) {
        done += static_cast<std::size_t>(sent);
        sent_ += static_cast<std::uint64_t>(sent);
        deadline.restart();
        continue;
      }
      int error = ::WSAGetLastError();
      if (sent == SOCKET_ERROR && error == WSAEWOULDBLOCK) {
        if (!wait_for(socket_, true, deadline)) return fail(Fault::Stalled);
        continue;
      }
      return fail(is_reset(error) ? Fault::Closed : Fault::WriteFailed);
    }
    return true;
  }

  bool finish() override {
    if (::shutdown(socket_, SD_SEND) != 0) return fail(Fault::Closed);
    Deadline deadline(timeout_);
    for (;;) {
      char reply[512];
      int got = ::recv(socket_, reply, sizeof reply, 0);
      if (got == 0) break;
      if (got > 0) continue;
      int error = ::WSAGetLastError();
      if (error != WSAEWOULDBLOCK) return fail(Fault::Closed);
      if (!wait_for(socket_, false, deadline)) return fail(Fault::NotClosed);
    }
    ::closesocket(socket_);
    socket_ = INVALID_SOCKET;
    return true;
  }

  void abandon() override {
    if (socket_ == INVALID_SOCKET) return;
    // A reset, not a close: the printer is told the job broke off.
    linger at_once{1, 0};
    ::setsockopt(socket_, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&at_once), sizeof at_once);
    ::closesocket(socket_);
    socket_ = INVALID_SOCKET;
  }

  std::uint64_t taken() const override { return sent_; }
  Fault fault() const override { return fault_; }

 private:
  Fault try_address(const addrinfo& address) {
    SOCKET socket = ::socket(address.ai_family, address.ai_socktype, address.ai_protocol);
    if (socket == INVALID_SOCKET) return Fault::NoConnection;
    u_long nonblocking = 1;
    ::ioctlsocket(socket, FIONBIO, &nonblocking);
    ::setsockopt(socket, SOL_SOCKET, SO_SNDBUF, reinterpret_cast<const char*>(&kSendBuffer), sizeof kSendBuffer);
    Fault outcome = Fault::None;
    if (::connect(socket, address.ai_addr, static_cast<int>(address.ai_addrlen)) != 0) {
      outcome = Fault::NoConnection;
      if (::WSAGetLastError() == WSAEWOULDBLOCK) {
        Deadline deadline(timeout_);
        int error = 0;
        int length = sizeof error;
        if (!wait_for(socket, true, deadline)) {
          outcome = Fault::NoAnswer;
        } else if (::getsockopt(socket, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &length) == 0 &&
                   error == 0) {
          outcome = Fault::None;
        }
      }
    }
    if (outcome == Fault::None) {
      socket_ = socket;
    } else {
      ::closesocket(socket);
    }
    return outcome;
  }

  bool fail(Fault fault) {
    fault_ = fault;
    return false;
  }

  SOCKET socket_ = INVALID_SOCKET;
  int timeout_ = 0;
  std::uint64_t sent_ = 0;
  Fault fault_ = Fault::None;
};

constinit SocketPort port;

}  // namespace

PrinterPort* open_socket_port(const Destination& destination, int timeout_seconds, Fault& fault) {
  fault = port.connect_to(destination, timeout_seconds);
  return fault == Fault::None ? &port : nullptr;
}

}  // namespace stikprint
