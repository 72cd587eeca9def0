#include "stikmerge/header_fields.h"

namespace {

// c in lower case, for an ASCII capital; any other byte as it is.
char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether a and b are the same name, ASCII case aside.
bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
  }
  return true;
}

// A blank around a name: a space or a tab.
bool is_blank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::string_view trim_blanks(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

std::size_t find_header_field(const CsvRecord& header, std::string_view name) {
  name = trim_blanks(name);
  std::size_t i = 0;
  while (i < header.field_count() && !same_name(name, trim_blanks(header.field(i)))) ++i;
  return i;
}
