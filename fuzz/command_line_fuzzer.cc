// Feeds arbitrary argument vectors (the input split at NUL bytes) through
// the command-line scanner with the rules of stikrep and of stikgrid, and
// the number rule, and checks them against a plain reference of the rules as
// the programs' users are told them, and strtol on the same text, reduced
// modulo 65536, wherever the number fits in 32 bits.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/command_line.h"
#include "common/label_settings.h"
#include "label/limits.h"
#include "stikgrid/definition.h"
#include "stikrep/definition.h"

namespace {

void check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "mismatch: %s\n", what);
    std::abort();
  }
}

// strtol's reading wherever it is the number rule's too: text with no digits
// gives 0 either way, and a number under 2^32 gathers without wrapping.
void check_number(const char* text) {
  std::int16_t ours = option_number(text);
  errno = 0;
  char* end = nullptr;
  long long value = std::strtoll(text, &end, 10);
  if (errno == ERANGE || value >= (1LL << 32) || value <= -(1LL << 32)) return;
  auto reference = static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<unsigned long long>(value) & 0xFFFFU));
  check(ours == reference, "option number differs from strtol");
}

std::int16_t* field_of(LabelSettings& s, char letter) {
  switch (letter) {
    case 'L': case 'l': return &s.lines;
    case 'C': case 'c': return &s.columns;
    case 'B': case 'b': return &s.blanks;
    case 'N': case 'n': return &s.label_count;
    default: return nullptr;
  }
}

bool same(const LabelSettings& a, const LabelSettings& b) {
  return a.lines == b.lines && a.columns == b.columns && a.blanks == b.blanks &&
         a.label_count == b.label_count;
}

struct Reference {
  LabelSettings rep = stikrep::kDefaults;
  bool rep_failed = false;
  std::string rep_message;  // the last failure's message, empty for none
  int label_file = 0;
  LabelSettings grid = stikgrid::kDefaults;
  bool grid_good = true;
  // stikgrid's labels across and the gap between them, and whether either
  // was given.
  long long across = 1;
  long long gap = 2;
  bool across_given = false;
};

// Whether text is written as a number: one sign at most, digits, nothing
// else.
bool written_as_number(const std::string& text) {
  std::size_t at = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
  if (at == text.size()) return false;
  for (; at < text.size(); ++at) {
    if (text[at] < '0' || text[at] > '9') return false;
  }
  return true;
}

// An across or gap option (-A, -G): stikrep has no such option, and fails;
// stikgrid takes the list printers', a count across of 1 to 8 and a gap of
// 0 or more, written as a number.
void scan_grid_option(Reference& r, const std::string& w, char letter) {
  r.rep_failed = true;
  r.rep_message.clear();
  std::string text = w.substr(2);
  std::int16_t value = option_number(text.c_str());
  bool across = letter == 'A' || letter == 'a';
  (across ? r.across : r.gap) = value;
  r.across_given = true;
  if (!written_as_number(text) || (across ? value < 1 || value > 8 : value < 0)) r.grid_good = false;
}

// An option of the label's settings, or one neither program knows: a value
// both take, which each refuses by its own rules; stikrep says why in the
// last refusal's message.
void scan_setting(Reference& r, const std::string& w, char letter) {
  std::int16_t* rep_field = field_of(r.rep, letter);
  std::int16_t* grid_field = field_of(r.grid, letter);
  if (rep_field == nullptr) {
    r.rep_failed = true;
    r.rep_message.clear();
    r.grid_good = false;
    return;
  }
  check_number(w.c_str() + 2);
  std::int16_t value = option_number(w.c_str() + 2);
  *rep_field = value;
  *grid_field = value;
  if (value == 0) r.grid_good = false;
  const char* refused = nullptr;
  if (rep_field == &r.rep.columns && value > MAX_COLUMNS) refused = " Max Columns Exceeded";
  if (rep_field == &r.rep.lines && value > MAX_LINES) refused = " Max Lines Exceeded";
  if (rep_field == &r.rep.label_count && value == 0) refused = " Label Count is Zero";
  if (refused != nullptr) {
    r.rep_failed = true;
    r.rep_message = refused;
  }
}

// The scans as the programs' users are told them: in stikrep the last
// failure wins; in stikgrid any failure sticks.
Reference scan_reference(const std::vector<std::string>& words) {
  Reference r;
  for (std::size_t i = 1; i < words.size(); ++i) {
    const std::string& w = words[i];
    if (w.empty() || w[0] != '-') {
      r.label_file = static_cast<int>(i);
      continue;
    }
    char letter = w.size() > 1 ? w[1] : '\0';
    if (letter == 'A' || letter == 'a' || letter == 'G' || letter == 'g') {
      scan_grid_option(r, w, letter);
    } else {
      scan_setting(r, w, letter);
    }
  }
  // Labels across and their gaps must fit the widest line.
  long long columns = r.grid.columns > 0 ? r.grid.columns : 0;
  if (r.grid_good && r.across_given && r.across * columns + (r.across - 1) * r.gap > 255) r.grid_good = false;
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> words{"prog"};
  std::string word;
  for (std::size_t i = 0; i < size && words.size() < 64; ++i) {
    if (data[i] == 0) {
      words.push_back(word);
      word.clear();
    } else {
      word += static_cast<char>(data[i]);
    }
  }
  if (words.size() < 64) words.push_back(word);
  std::vector<const char*> argv;
  argv.reserve(words.size() + 1);
  for (const std::string& w : words) argv.push_back(w.c_str());
  argv.push_back(nullptr);
  int argc = static_cast<int>(words.size());

  Reference reference = scan_reference(words);

  CommandLine scanned = scan_command_line(argc, argv.data(), stikrep::kProgram.command_line);
  check(same(scanned.options.label, reference.rep), "stikrep settings");
  check(scanned.failed == reference.rep_failed, "stikrep failure");
  check(std::string(scanned.message != nullptr ? scanned.message : "") == reference.rep_message, "stikrep message");
  const char* label_file = reference.label_file == 0 ? nullptr : argv[static_cast<std::size_t>(reference.label_file)];
  check(scanned.names[0] == label_file, "stikrep label file");
  check(scanned.runnable == (!reference.rep_failed && label_file != nullptr), "stikrep runnable");
  CommandLine grid_scanned = scan_command_line(argc, argv.data(), stikgrid::kProgram.command_line);
  check(grid_scanned.runnable == reference.grid_good, "stikgrid error");
  check(same(grid_scanned.options.label, reference.grid), "stikgrid settings");
  return 0;
}
