// A network printer on 127.0.0.1 for stikprint's tests: a listener on a
// port the system picks, with a thread of its own that takes a connection
// the way the test asks (all of the job, part of it, none), so that each way
// a printer can fail is tried without a printer.
#ifndef STIK_TESTS_PRINTER_LISTENER_H
#define STIK_TESTS_PRINTER_LISTENER_H

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>

// The sockets under the listener, one version a platform
// (printer_listener-posix.cc, printer_listener-win32.cc).
namespace test_sockets {
using Socket = std::intptr_t;
inline constexpr Socket kNone = -1;
// A socket listening on 127.0.0.1 with room for backlog connections and a
// small receive buffer, so that a printer that stops reading is felt soon;
// kNone when it cannot be made.  port is set to its port.
Socket listen_on_loopback(int backlog, int& port);
// A port on 127.0.0.1 that nothing listens on.
int closed_port();
// A connection to the port, made and left open.
Socket connect_to_loopback(int port);
// Whether the socket has a connection or bytes to take within milliseconds.
bool ready(Socket socket, int milliseconds);
// The bytes the system holds for the socket, not yet read, once no more
// arrive; they are looked at, not taken.
std::string held(Socket socket);
Socket accept_one(Socket listener);
// What recv returns: the bytes taken, 0 at the end, below 0 on an error.
long receive(Socket socket, char* data, std::size_t size);
void close_socket(Socket socket);
}  // namespace test_sockets

class PrinterListener {
 public:
  enum class Manner {
    TakeAll,        // reads the job to its end, then closes
    TakeThenClose,  // reads take bytes, then closes with the rest unread
    TakeHeldThenClose,  // reads take bytes, then counts what its system has
                        // taken for it once no more arrives, as a printer's
                        // own buffer would be, and closes with that unread
    NeverRead,      // takes the connection and reads nothing
    NeverClose,     // reads the job to its end and never closes
    NeverAnswer,    // leaves the connection unanswered: the backlog is full
    Refuse,         // nothing listens: the connection is refused
  };

  explicit PrinterListener(Manner manner, std::size_t take = 0);
  ~PrinterListener();
  PrinterListener(const PrinterListener&) = delete;
  PrinterListener& operator=(const PrinterListener&) = delete;

  // The destination that reaches this printer.
  std::string destination() const { return "socket://127.0.0.1:" + std::to_string(port_); }
  int port() const { return port_; }
  // The bytes the printer read, once it is done with the connection (the
  // listener waits for that, as long as the program lives).
  std::string received();
  // Whether a connection was ever taken.
  bool connected() const { return connected_; }

 private:
  void serve();

  Manner manner_;
  std::size_t take_;
  int port_ = 0;
  test_sockets::Socket listener_ = test_sockets::kNone;
  test_sockets::Socket filler_ = test_sockets::kNone;
  std::atomic<bool> stop_{false};
  std::atomic<bool> connected_{false};
  std::string received_;
  std::thread thread_;
};

#endif
