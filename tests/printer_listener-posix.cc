/*
 * Makes and drives plain blocking TCP sockets on the loopback address with POSIX calls. A listener
 * is bound to a port the system picks, and that number is then given to the connecting side.
 * Descriptors travel as Socket values, and whoever receives one closes it with close_socket. No
 * state is kept between calls.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include "tests/printer_listener.h"

namespace test_sockets {

namespace {

sockaddr_in loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  return address;
}

}  // namespace

Socket listen_on_loopback(int backlog, int& port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // Set before listen, since accepted connections take their receive buffer size from the
  // listener.
  int small = 4096;
  ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
  // Port 0 lets bind choose a free port; getsockname then writes the chosen one back into address.
  sockaddr_in address = loopback(0);
  socklen_t length = sizeof address;
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(fd, backlog) != 0 || ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    if (fd >= 0) ::close(fd);
    return kNone;
  }
  port = ntohs(address.sin_port);
  return fd;
}

int closed_port() {
  int port = 0;
  Socket fd = listen_on_loopback(1, port);
  // The port is free again after this close; if listening failed, port is still 0.
  if (fd != kNone) ::close(static_cast<int>(fd));
  return port;
}

Socket connect_to_loopback(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address = loopback(port);
  if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return kNone;
  }
  return fd;
}

bool ready(Socket socket, int milliseconds) {
  pollfd watched{static_cast<int>(socket), POLLIN, 0};
  return ::poll(&watched, 1, milliseconds) > 0;
}

std::string held(Socket socket) {
  // The system takes more until the window it offered is full and nothing
  // more arrives.
  int count = -1;
  // Ends after five readings in a row equal the one before, 20 ms apart. Starting from -1, the
  // first reading never matches, so even an idle socket takes six rounds, about 120 ms.
  for (int same = 0; same < 5;) {
    int now = 0;
    ::ioctl(static_cast<int>(socket), FIONREAD, &now);
    same = now == count ? same + 1 : 0;
    count = now;
    ::poll(nullptr, 0, 20);
  }
  std::string bytes(static_cast<std::size_t>(count > 0 ? count : 0), '\0');
  long got = bytes.empty() ? 0 : ::recv(static_cast<int>(socket), bytes.data(), bytes.size(), MSG_PEEK | MSG_DONTWAIT);
  bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  return bytes;
}

Socket accept_one(Socket listener) {
  int fd = ::accept(static_cast<int>(listener), nullptr, nullptr);
  return fd < 0 ? kNone : fd;
}

long receive(Socket socket, char* data, std::size_t size) { return ::recv(static_cast<int>(socket), data, size, 0); }

void close_socket(Socket socket) { ::close(static_cast<int>(socket)); }

}  // namespace test_sockets
