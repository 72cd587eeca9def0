#include "stikprint/destination.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace stikprint {

namespace {

char lower_case(char letter) { return letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter - 'A' + 'a') : letter; }

// Whether text begins with prefix, upper and lower case alike, as URI
// schemes and Windows' device names are read.
bool starts_with_either_case(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (lower_case(text[i]) != prefix[i]) return false;
  }
  return true;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The parts of text from and before at, which is at most its size.  Made
// by hand, as substr's check would bring in the C++ run-time's exception.
std::string_view from(std::string_view text, std::size_t at) { return {text.data() + at, text.size() - at}; }
std::string_view before(std::string_view text, std::size_t at) { return {text.data(), at}; }

// Reads the port of a socket:// destination: 1 to 65535, digits alone, at
// most five of them, so that nothing wraps.
bool take_port(std::string_view digits, Destination& destination) {
  if (digits.empty() || digits.size() > 5) return false;
  unsigned value = 0;
  for (char c : digits) {
    if (!is_digit(c)) return false;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  if (value == 0 || value > 65535) return false;
  std::memcpy(destination.port, digits.data(), digits.size());
  destination.port[digits.size()] = '\0';
  return true;
}

// Reads HOST[:PORT], or [IPV6][:PORT].  The host holds no character that
// would make it a URI's user, path or query.
bool take_socket(std::string_view rest, Destination& destination) {
  std::string_view host;
  std::string_view after;
  if (!rest.empty() && rest.front() == '[') {
    std::size_t close = rest.find(']');
    if (close == std::string_view::npos) return false;
    host = std::string_view(rest.data() + 1, close - 1);
    after = from(rest, close + 1);
    if (!after.empty() && after.front() != ':') return false;
  } else {
    std::size_t colon = rest.find(':');
    host = colon == std::string_view::npos ? rest : before(rest, colon);
    after = colon == std::string_view::npos ? std::string_view() : from(rest, colon);
  }
  if (host.empty() || host.size() >= sizeof destination.host ||
      host.find_first_of("/@?#[] \t") != std::string_view::npos) {
    return false;
  }
  std::memcpy(destination.host, host.data(), host.size());
  destination.host[host.size()] = '\0';
  if (after.empty()) {
    std::memcpy(destination.port, "9100", 5);
    return true;
  }
  return take_port(from(after, 1), destination);
}

// A queue name that lp and lpstat take as one name and nothing else.
bool is_queue_name(std::string_view name) {
  if (name.empty() || name.size() > 127 || name.front() == '-') return false;
  return std::ranges::all_of(name, [](char c) {
    auto code = static_cast<unsigned char>(c);
    return code > 0x20 && code < 0x7F && std::string_view("/\\'\"?#,").find(c) == std::string_view::npos;
  });
}

// Whether a Windows destination is a device or a file rather than a
// printer's name: a DOS device (LPT1 to LPT9, COM1 to COM9, PRN, NUL, AUX,
// with or without a colon), a name in the device space (\\.\), or a path
// (one with a / or a drive letter).  A name such as "Label printer" or
// \\server\labels is the spooler's.
bool is_windows_device(std::string_view name) {
  if (name.starts_with("\\\\.\\")) return true;
  if (name.size() >= 2 && name[1] == ':') return true;
  if (name.find('/') != std::string_view::npos) return true;
  std::string_view device = name.ends_with(':') ? before(name, name.size() - 1) : name;
  if (device.size() == 4 && (starts_with_either_case(device, "lpt") || starts_with_either_case(device, "com")) &&
      device[3] >= '1' && device[3] <= '9') {
    return true;
  }
  return device.size() == 3 && (starts_with_either_case(device, "prn") || starts_with_either_case(device, "nul") ||
                                starts_with_either_case(device, "aux"));
}

}  // namespace

bool parse_destination(const char* text, Platform platform, Destination& destination) {
  destination = Destination{Route::Device, text, {}, {}, text};
  std::string_view given(text);
  if (given.empty()) return false;
  if (starts_with_either_case(given, "socket://")) {
    destination.route = Route::Socket;
    return take_socket(from(given, 9), destination);
  }
  if (starts_with_either_case(given, "cups:")) {
    destination.route = Route::Queue;
    destination.name = text + 5;
    return platform == Platform::Posix && is_queue_name(from(given, 5));
  }
  if (platform == Platform::Windows && !is_windows_device(given)) destination.route = Route::Spooler;
  return true;
}

}  // namespace stikprint
