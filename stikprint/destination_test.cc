/*
 * Checks parse_destination against the naming rules of both systems. The platform is an argument,
 * so a single build covers the Windows rows and the POSIX rows alike. A table drives the first
 * test: each row's text is parsed, its verdict compared and, if it was accepted, its route and
 * parts compared too. The second test tries the host's length on both sides of the limit set by
 * the buffer in Destination.
 */
#include "stikprint/destination.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using stikprint::Destination;
using stikprint::parse_destination;
using stikprint::Platform;
using stikprint::Route;

// In a row with valid false, the route and the strings are never compared, since the loop moves on
// once the verdict matches.
struct Case {
  const char* text;
  Platform platform;
  bool valid;
  Route route;
  // Socket: host and port; otherwise the name.
  std::string first;
  std::string port;
};

TEST(ParseDestinationTest, RoutesAndTheirParts) {
  // Rows sit close to the edges of the rules. "009100" is refused for its six digits, before its
  // value counts; LPT0 and LPT10 fall outside LPT1 to LPT9 and so go to the spooler.
  const Case cases[] = {
      {"socket://192.0.2.10", Platform::Posix, true, Route::Socket, "192.0.2.10", "9100"},
      {"socket://printer.example:9101", Platform::Posix, true, Route::Socket, "printer.example", "9101"},
      {"SOCKET://Printer:1", Platform::Windows, true, Route::Socket, "Printer", "1"},
      {"socket://[2001:db8::7]:65535", Platform::Posix, true, Route::Socket, "2001:db8::7", "65535"},
      {"socket://[::1]", Platform::Posix, true, Route::Socket, "::1", "9100"},
      {"socket://", Platform::Posix, false, Route::Socket, "", ""},
      {"socket://:9100", Platform::Posix, false, Route::Socket, "", ""},
      {"socket://host:", Platform::Posix, false, Route::Socket, "", ""},
      {"socket://host:0", Platform::Posix, false, Route::Socket, "", ""},
      {"socket://host:65536", Platform::Posix, false, Route::Socket, "", ""},
      {"socket://host:009100", Platform::Posix, false, Route::Socket, "", ""},
      {"socket://host:+91", Platform::Posix, false, Route::Socket, "", ""},
      {"socket://host:9100/", Platform::Posix, false, Route::Socket, "", ""},
      {"socket://host/queue", Platform::Posix, false, Route::Socket, "", ""},
      {"socket://user@host", Platform::Posix, false, Route::Socket, "", ""},
      {"socket://[::1", Platform::Posix, false, Route::Socket, "", ""},
      {"socket://[::1]9100", Platform::Posix, false, Route::Socket, "", ""},
      {"cups:labels", Platform::Posix, true, Route::Queue, "labels", ""},
      {"CUPS:Label_Printer-2", Platform::Posix, true, Route::Queue, "Label_Printer-2", ""},
      {"cups:", Platform::Posix, false, Route::Queue, "", ""},
      {"cups:-d", Platform::Posix, false, Route::Queue, "", ""},
      {"cups:a b", Platform::Posix, false, Route::Queue, "", ""},
      {"cups:a,b", Platform::Posix, false, Route::Queue, "", ""},
      {"cups:a/b", Platform::Posix, false, Route::Queue, "", ""},
      {"cups:a#b", Platform::Posix, false, Route::Queue, "", ""},
      {"cups:\xC3\xA9", Platform::Posix, false, Route::Queue, "", ""},
      {"cups:labels", Platform::Windows, false, Route::Queue, "", ""},
      {"/dev/usb/lp0", Platform::Posix, true, Route::Device, "/dev/usb/lp0", ""},
      {"Label printer", Platform::Posix, true, Route::Device, "Label printer", ""},
      {"", Platform::Posix, false, Route::Device, "", ""},
      {"Label printer", Platform::Windows, true, Route::Spooler, "Label printer", ""},
      {"\\\\server\\labels", Platform::Windows, true, Route::Spooler, "\\\\server\\labels", ""},
      {"LPT1", Platform::Windows, true, Route::Device, "LPT1", ""},
      {"lpt9:", Platform::Windows, true, Route::Device, "lpt9:", ""},
      {"COM1", Platform::Windows, true, Route::Device, "COM1", ""},
      {"nul", Platform::Windows, true, Route::Device, "nul", ""},
      {"PRN", Platform::Windows, true, Route::Device, "PRN", ""},
      {"LPT0", Platform::Windows, true, Route::Spooler, "LPT0", ""},
      {"LPT10", Platform::Windows, true, Route::Spooler, "LPT10", ""},
      {"\\\\.\\COM10", Platform::Windows, true, Route::Device, "\\\\.\\COM10", ""},
      {"C:\\jobs\\labels.prn", Platform::Windows, true, Route::Device, "C:\\jobs\\labels.prn", ""},
      {"jobs/labels.prn", Platform::Windows, true, Route::Device, "jobs/labels.prn", ""},
  };
  for (const Case& c : cases) {
    Destination destination{};
    bool valid = parse_destination(c.text, c.platform, destination);
    // The platform is part of the label because some texts, such as "cups:labels", stand in the
    // table once for each system.
    std::string label = std::string(c.text) + (c.platform == Platform::Windows ? " (Windows)" : " (POSIX)");
    // A wrong verdict ends the whole test here, leaving later rows untried, while the EXPECT
    // checks below let the loop go on.
    ASSERT_EQ(valid, c.valid) << label;
    if (!valid) continue;
    EXPECT_EQ(destination.route, c.route) << label;
    EXPECT_STREQ(destination.text, c.text) << label;
    if (c.route == Route::Socket) {
      EXPECT_EQ(destination.host, c.first) << label;
      EXPECT_EQ(destination.port, c.port) << label;
    } else {
      // For a queue the name starts after the scheme, so "cups:labels" gives "labels"; a device or
      // spooler name is the whole text.
      EXPECT_EQ(destination.name, c.first) << label;
    }
  }
}

// The longest host a resolver takes fits; one byte more is refused rather
// than cut.
TEST(ParseDestinationTest, HostLength) {
  Destination destination{};
  // 255 characters and the closing null fill the 256 bytes of host exactly.
  std::string longest = "socket://" + std::string(255, 'h') + ":9100";
  ASSERT_TRUE(parse_destination(longest.c_str(), Platform::Posix, destination));
  EXPECT_EQ(std::string(destination.host), std::string(255, 'h'));
  // No port is given here, so the length alone can cause the refusal.
  std::string longer = "socket://" + std::string(256, 'h');
  EXPECT_FALSE(parse_destination(longer.c_str(), Platform::Posix, destination));
}

}  // namespace
