// Where stikprint sends a job: a network printer's raw port, a print queue,
// a device, or (on Windows) a printer by the name the spooler knows it by,
// as the one argument on the command line names it.
#ifndef STIKPRINT_DESTINATION_H
#define STIKPRINT_DESTINATION_H

#include <cstddef>
#include <cstdint>

namespace stikprint {

// The ways to a printer.
enum class Route : std::uint8_t {
  Socket,   // socket://HOST[:PORT], a raw TCP connection
  Queue,    // cups:QUEUE, handed to lp (Linux)
  Device,   // a device or a file, written as it is
  Spooler,  // a printer's name, through the spooler (Windows)
};

// The systems whose names for devices and printers differ.
enum class Platform : std::uint8_t { Posix, Windows };

#ifdef _WIN32
inline constexpr Platform kThisPlatform = Platform::Windows;
#else
inline constexpr Platform kThisPlatform = Platform::Posix;
#endif

// A network printer's raw port when the destination names none.
inline constexpr unsigned kDefaultPort = 9100;

struct Destination {
  Route route;
  // The destination as it was given, for messages.
  const char* text;
  // Socket: the host, without the brackets of an IPv6 address, and the port
  // in decimal, as the resolver takes them.
  char host[256];
  char port[6];
  // Queue: the queue's name; Device and Spooler: the device's or the
  // printer's name.  Points into text.
  const char* name;
};

// Reads text as a destination of platform.  False when it names none: an
// empty text, a socket:// without a host or with a port that is not 1 to
// 65535, or a queue name that lp could take for something else (a name
// that begins with "-", holds a blank, a comma or any of / \ ' " ? #, or is
// not printable ASCII); on Windows, cups: too, which it has not.
bool parse_destination(const char* text, Platform platform, Destination& destination);

}  // namespace stikprint

#endif
