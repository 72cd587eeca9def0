#include <fcntl.h>
#include <linux/sockios.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "stikprint/deadline.h"
#include "stikprint/ports.h"

namespace stikprint {

namespace {

// The send buffer asked for: small, so that little of the job sits between
// stikprint and the printer, and what the printer took is known closely.
constexpr int kSendBuffer = 8192;

// Waits for events on fd until the deadline; the events that came, 0 when
// the time ran out.
short wait_for(int fd, short events, const Deadline& deadline) {
  for (;;) {
    pollfd watched{fd, events, 0};
    int ready = ::poll(&watched, 1, deadline.left_ms());
    if (ready > 0) return watched.revents;
    if (ready == 0 || errno != EINTR) return 0;
  }
}

// A raw TCP connection to a printer's port (9100 on most): the job is sent
// as it comes, the sending side shut down at the end, and the printer's own
// close awaited, so that a printer that drops the connection is a lost job.
class SocketPort final : public PrinterPort {
 public:
  Fault connect_to(const Destination& destination, int timeout_seconds) {
    timeout_ = timeout_seconds;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(destination.host, destination.port, &hints, &found) != 0 || found == nullptr) {
      return Fault::NoSuchHost;
    }
    Fault outcome = Fault::NoConnection;
    for (addrinfo* address = found; address != nullptr && fd_ < 0; address = address->ai_next) {
      outcome = try_address(*address);
    }
    ::freeaddrinfo(found);
    return fd_ >= 0 ? Fault::None : outcome;
  }

  bool send(const char* data, std::size_t size) override {
    Deadline deadline(timeout_);
    std::size_t done = 0;
    while (done < size) {
      long sent = ::send(fd_, data + done, size - done, MSG_NOSIGNAL);
      if (sent > 0) {
        done += static_cast<std::size_t>(sent);
        sent_ += static_cast<std::uint64_t>(sent);
        deadline.restart();
        continue;
      }
      if (sent < 0 && errno == EINTR) continue;
      if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        // Waiting for room in the send buffer: it frees as the printer
        // acknowledges what it got, and a printer that acknowledges
        // anything at all is still taking the job.
        std::uint64_t before = acknowledged();
        if (wait_for(fd_, POLLOUT, deadline) != 0) continue;
        if (acknowledged() != before) {
          deadline.restart();
          continue;
        }
        return fail(Fault::Stalled);
      }
      return fail(errno == EPIPE || errno == ECONNRESET ? Fault::Closed : Fault::WriteFailed);
    }
    // What the printer has acknowledged so far may leave standard input.
    acknowledged();
    return true;
  }

  bool wait_taken() override {
    // Nothing tells when an acknowledgment comes: the count is looked at
    // again after pauses that start short, so that a printer nearby is seen
    // at once, and the wait ends after a millisecond or so without one, so
    // that the caller can look for more of the job meanwhile.  A printer
    // that acknowledges nothing for the whole timeout, over as many waits
    // as that takes, has stopped.
    std::uint64_t before = acknowledged();
    if (before != waited_at_) {
      waited_at_ = before;
      waited_since_ = monotonic_ms();
    }
    for (long pause_ns = 20'000; pause_ns <= 1'000'000; pause_ns *= 2) {
      if (before >= sent_ || acknowledged() != before) return true;
      int error = 0;
      socklen_t length = sizeof error;
      if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) return fail(Fault::Closed);
      if (monotonic_ms() - waited_since_ >= std::int64_t{timeout_} * 1000) return fail(Fault::Stalled);
      timespec pause{0, pause_ns};
      ::nanosleep(&pause, nullptr);
    }
    return true;
  }

  bool finish() override {
    if (::shutdown(fd_, SHUT_WR) != 0) return fail(Fault::Closed);
    // Whatever the printer sends back (some send their status) is read and
    // dropped until it closes its side.
    Deadline deadline(timeout_);
    for (;;) {
      char reply[512];
      long got = ::recv(fd_, reply, sizeof reply, 0);
      if (got == 0) break;
      if (got > 0) continue;
      if (errno == EINTR) continue;
      if (errno != EAGAIN && errno != EWOULDBLOCK) return fail(Fault::Closed);
      if (wait_for(fd_, POLLIN, deadline) == 0) return fail(Fault::NotClosed);
    }
    // A printer that closed before the job's end got the rest after it had
    // closed, and answers it with a reset, which may come after its close:
    // the job is whole once every byte is acknowledged and no reset came.
    for (;;) {
      int error = 0;
      socklen_t length = sizeof error;
      if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) return fail(Fault::Closed);
      if (acknowledged() >= sent_) break;
      if (deadline.passed()) return fail(Fault::NotClosed);
      ::poll(nullptr, 0, 10);
    }
    ::close(fd_);
    fd_ = -1;
    return true;
  }

  void abandon() override {
    if (fd_ < 0) return;
    // A reset, not a close: the printer is told the job broke off.
    linger at_once{1, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &at_once, sizeof at_once);
    ::close(fd_);
    fd_ = -1;
  }

  std::uint64_t taken() const override { return taken_; }
  Fault fault() const override { return fault_; }

 private:
  Fault try_address(const addrinfo& address) {
    int fd = ::socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, address.ai_protocol);
    if (fd < 0) return Fault::NoConnection;
    ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &kSendBuffer, sizeof kSendBuffer);
    // Each block goes out as it is sent, not held back until the bytes
    // before it are acknowledged: a printer that acknowledges late would
    // otherwise hold back the job's tail, which stikprint keeps in standard
    // input until it is acknowledged.
    int at_once = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &at_once, sizeof at_once);
    Fault outcome = Fault::None;
    if (::connect(fd, address.ai_addr, address.ai_addrlen) != 0) {
      outcome = Fault::NoConnection;
      if (errno == EINPROGRESS || errno == EINTR) {
        Deadline deadline(timeout_);
        int error = 0;
        socklen_t length = sizeof error;
        if (wait_for(fd, POLLOUT, deadline) == 0) {
          outcome = Fault::NoAnswer;
        } else if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0) {
          outcome = Fault::None;
        }
      }
    }
    if (outcome == Fault::None) {
      fd_ = fd;
    } else {
      ::close(fd);
    }
    return outcome;
  }

  // The bytes the printer has acknowledged: those sent, less those still in
  // the send buffer.  Where the system cannot say, the bytes sent.  The
  // count is kept, so that once the connection is reset the last count
  // known stands.
  std::uint64_t acknowledged() {
    int queued = 0;
    std::uint64_t now = sent_;
    if (::ioctl(fd_, SIOCOUTQ, &queued) == 0 && queued > 0) {
      now = sent_ - (static_cast<std::uint64_t>(queued) < sent_ ? static_cast<std::uint64_t>(queued) : sent_);
    }
    if (now > taken_) taken_ = now;
    return taken_;
  }

  bool fail(Fault fault) {
    acknowledged();
    fault_ = fault;
    return false;
  }

  int fd_ = -1;
  int timeout_ = 0;
  std::uint64_t sent_ = 0;
  std::uint64_t taken_ = 0;
  // The count the printer's acknowledgments stood at when it was first
  // waited for, and since when.
  std::uint64_t waited_at_ = ~std::uint64_t{0};
  std::int64_t waited_since_ = 0;
  Fault fault_ = Fault::None;
};

constinit SocketPort port;

}  // namespace

PrinterPort* open_socket_port(const Destination& destination, int timeout_seconds, Fault& fault) {
  fault = port.connect_to(destination, timeout_seconds);
  return fault == Fault::None ? &port : nullptr;
}

}  // namespace stikprint
