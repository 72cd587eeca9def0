// The header's names as the user writes them, in a template's "{City}" or
// in -QQty: a name matches a header field without regard to ASCII case and
// to the blanks (spaces and tabs) around either; bytes from 0x80 up are
// compared as they are, and the first of two alike is the one found.
#ifndef STIK_STIKMERGE_HEADER_FIELDS_H
#define STIK_STIKMERGE_HEADER_FIELDS_H

#include <cstddef>
#include <string_view>

#include "stikmerge/csv_reader.h"

// text without the blanks before and after it.
std::string_view trim_blanks(std::string_view text);
// The index in header of the field that name names, or header's field count
// when it names none.
std::size_t find_header_field(const CsvRecord& header, std::string_view name);

#endif
