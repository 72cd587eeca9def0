/*
 * Gives the same loopback socket operations through Winsock, which must be started before any
 * socket is made; both functions that create sockets see to that. SOCKET is unsigned, so failures
 * are compared with INVALID_SOCKET and turned into kNone before they reach the caller.
 */
#include <winsock2.h>
#include <ws2tcpip.h>

#include "tests/printer_listener.h"

namespace test_sockets {

namespace {

// Winsock is started once, before the first socket, and left started.
void start_winsock() {
  // A local static is initialised once even if threads arrive together. A failed start is not
  // reported here: socket then returns INVALID_SOCKET and the caller gets kNone.
  static const bool started = [] {
    WSADATA data{};
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  (void)started;
}

sockaddr_in loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<u_short>(port));
  return address;
}

}  // namespace

Socket listen_on_loopback(int backlog, int& port) {
  start_winsock();
  SOCKET fd = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (fd == INVALID_SOCKET) return kNone;
  // Must precede listen, because accepted sockets inherit the listener's buffer size.
  int small = 4096;
  ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&small), sizeof small);
  sockaddr_in address = loopback(0);
  int length = sizeof address;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, backlog) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ::closesocket(fd);
    return kNone;
  }
  // Written only on success, in host byte order; after a failure the caller's value stays as it
  // was.
  port = ntohs(address.sin_port);
  return static_cast<Socket>(fd);
}

int closed_port() {
  int port = 0;
  Socket fd = listen_on_loopback(1, port);
  if (fd != kNone) ::closesocket(static_cast<SOCKET>(fd));
  return port;
}

Socket connect_to_loopback(int port) {
  start_winsock();
  SOCKET fd = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address = loopback(port);
  if (fd != INVALID_SOCKET && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::closesocket(fd);
    return kNone;
  }
  return fd == INVALID_SOCKET ? kNone : static_cast<Socket>(fd);
}

bool ready(Socket socket, int milliseconds) {
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(static_cast<SOCKET>(socket), &readable);
  // Splits the wait into seconds and microseconds: 1500 ms becomes 1 s and 500000 us.
  timeval wait{milliseconds / 1000, milliseconds % 1000 * 1000};
  // Winsock ignores the first argument, so 0 serves. A closed peer also makes the socket readable,
  // and the following receive then returns 0.
  return ::select(0, &readable, nullptr, nullptr, &wait) > 0;
}

std::string held(Socket socket) {
  // The system takes more until the window it offered is full and nothing
  // more arrives.
  u_long count = 0;
  // last starts at -1, so a first count of 0 is no match; five unchanged readings must follow it.
  for (int same = 0, last = -1; same < 5;) {
    ::ioctlsocket(static_cast<SOCKET>(socket), FIONREAD, &count);
    same = static_cast<int>(count) == last ? same + 1 : 0;
    last = static_cast<int>(count);
    ::Sleep(20);
  }
  std::string bytes(count, '\0');
  // The socket blocks, so recv is skipped when nothing is held; otherwise it would wait for bytes
  // that may never come. MSG_PEEK leaves the bytes queued.
  int got = bytes.empty() ? 0 : ::recv(static_cast<SOCKET>(socket), bytes.data(), static_cast<int>(bytes.size()), MSG_PEEK);
  bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  return bytes;
}

Socket accept_one(Socket listener) {
  SOCKET fd = ::accept(static_cast<SOCKET>(listener), nullptr, nullptr);
  return fd == INVALID_SOCKET ? kNone : static_cast<Socket>(fd);
}

long receive(Socket socket, char* data, std::size_t size) {
  return ::recv(static_cast<SOCKET>(socket), data, static_cast<int>(size), 0);
}

void close_socket(Socket socket) { ::closesocket(static_cast<SOCKET>(socket)); }

}  // namespace test_sockets
