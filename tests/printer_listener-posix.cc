#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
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
  int small = 4096;
  ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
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

Socket accept_one(Socket listener) {
  int fd = ::accept(static_cast<int>(listener), nullptr, nullptr);
  return fd < 0 ? kNone : fd;
}

long receive(Socket socket, char* data, std::size_t size) { return ::recv(static_cast<int>(socket), data, size, 0); }

void close_socket(Socket socket) { ::close(static_cast<int>(socket)); }

}  // namespace test_sockets
