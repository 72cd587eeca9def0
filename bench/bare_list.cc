// The least a list can cost on this machine: one loop that reads a block,
// finds each line's end with memchr, lays the rows out centred and writes
// them, with nothing else (no log, no tally, no stop, no code page, no
// limits checked).  It does only what the bench's own lists need, and the
// bench checks that its bytes are the programs' before timing it.
//
//   bare_list list COLUMNS LINES BLANKS FILE
//     a label file of start lines and continuation lines, as stiklist
//     -C COLUMNS -L LINES -B BLANKS lays it out;
//   bare_list merge COLUMNS LINES BLANKS FILE
//     a CSV file of four plain fields a record under a header, filled into
//     the template {1} / {2} / {3} {4}, as stikmerge lays it out.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

constexpr std::size_t kBlock = 1 << 20;
constexpr std::size_t kShort = 32;
// A short row is copied kShort bytes at once, wherever in the block it ends.
char input[kBlock + kShort];
// Rows and widths are held to these, so that a label laid out past a full
// block still fits the room after it.
constexpr std::size_t kMostColumns = 1024;
constexpr std::size_t kMostLines = 100;
char output[kBlock + (kMostLines + kMostLines) * (2 * kMostColumns + 2)];
std::size_t out_size = 0;

struct Layout {
  std::size_t columns;
  std::size_t lines;
  std::size_t blanks;
};

// Sends out what is laid out, and says whether it went.
bool flush() {
  std::size_t sent = 0;
  while (sent < out_size) {
    long done = ::write(1, output + sent, out_size - sent);
    if (done <= 0) return false;
    sent += static_cast<std::size_t>(done);
  }
  out_size = 0;
  return true;
}

// Lays out one row, centred, as the programs centre a row that fits: the
// row holds its text and the newline it was read with.
void put_row(const char* text, std::size_t length, const Layout& layout) {
  if (length > kMostColumns) length = kMostColumns;
  std::size_t held = length + 1;
  std::size_t indent = held < layout.columns ? (layout.columns - held - 1) / 2 : 0;
  // Short blanks and text go in one store of a fixed size each, which the
  // room after a block allows; only longer ones take a call.
  char* out = output + out_size;
  if (indent <= kShort) {
    std::memset(out, ' ', kShort);
  } else {
    std::memset(out, ' ', indent);
  }
  out += indent;
  if (length <= kShort) {
    std::memcpy(out, text, kShort);
  } else {
    std::memcpy(out, text, length);
  }
  out_size += indent + length;
  std::memcpy(output + out_size, "\r\n", 2);
  out_size += 2;
}

// Ends a label of rows rows: the lines it leaves empty, then its blank lines.
bool end_label(std::size_t rows, const Layout& layout) {
  for (std::size_t line = rows; line < layout.lines + layout.blanks; ++line) {
    std::memcpy(output + out_size, "\r\n", 2);
    out_size += 2;
  }
  return out_size < kBlock || flush();
}

// Each routine below takes the whole lines of a block, and returns where
// the first line it did not take begins.

const char* take_list_lines(const char* at, const char* end, const Layout& layout, std::size_t& rows,
                            bool& in_label, bool& ok) {
  for (;;) {
    const auto* newline = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
    if (newline == nullptr) return at;
    if (static_cast<signed char>(*at) > ' ') {
      if (in_label && !end_label(rows, layout)) ok = false;
      in_label = true;
      rows = 0;
    } else {
      while (*at == ' ' || *at == '\t') ++at;
    }
    if (rows < layout.lines) {
      put_row(at, static_cast<std::size_t>(newline - at), layout);
      ++rows;
    }
    at = newline + 1;
  }
}

const char* take_records(const char* at, const char* end, const Layout& layout, bool& header, bool& ok) {
  for (;;) {
    const auto* newline = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
    if (newline == nullptr) return at;
    if (header) {
      header = false;
    } else {
      std::string_view fields[4];
      const char* field = at;
      for (std::string_view& text : fields) {
        const auto* comma =
            static_cast<const char*>(std::memchr(field, ',', static_cast<std::size_t>(newline - field)));
        const char* stop = comma != nullptr ? comma : newline;
        text = std::string_view(field, static_cast<std::size_t>(stop - field));
        field = stop < newline ? stop + 1 : newline;
      }
      // The third row is two fields and a blank between; put_row keeps no
      // more than kMostColumns of it.
      char joined[2 * kMostColumns + 1 + kShort];
      const std::size_t city = fields[2].size() < kMostColumns ? fields[2].size() : kMostColumns;
      const std::size_t code = fields[3].size() < kMostColumns ? fields[3].size() : kMostColumns;
      std::memcpy(joined, fields[2].data(), city);
      joined[city] = ' ';
      std::memcpy(joined + city + 1, fields[3].data(), code);
      put_row(fields[0].data(), fields[0].size(), layout);
      put_row(fields[1].data(), fields[1].size(), layout);
      put_row(joined, city + 1 + code, layout);
      if (!end_label(3, layout)) ok = false;
    }
    at = newline + 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fputs("usage: bare_list list|merge columns lines blanks file\n", stderr);
    return 1;
  }
  const bool merge = std::strcmp(argv[1], "merge") == 0;
  const Layout layout{std::strtoul(argv[2], nullptr, 10), std::strtoul(argv[3], nullptr, 10),
                      std::strtoul(argv[4], nullptr, 10)};
  int fd = ::open(argv[5], O_RDONLY);
  if (fd < 0 || layout.columns > kMostColumns || layout.lines > kMostLines || layout.blanks > kMostLines) return 1;
  std::size_t held = 0;
  std::size_t rows = 0;
  bool in_label = false;
  bool header = true;
  bool ok = true;
  for (;;) {
    long got = ::read(fd, input + held, kBlock - held);
    if (got <= 0) break;
    const char* end = input + held + got;
    const char* rest = merge ? take_records(input, end, layout, header, ok)
                             : take_list_lines(input, end, layout, rows, in_label, ok);
    held = static_cast<std::size_t>(end - rest);
    std::memmove(input, rest, held);
  }
  if (in_label && !end_label(rows, layout)) ok = false;
  return ok && flush() ? 0 : 1;
}
