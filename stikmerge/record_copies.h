// The copies of a record's label that a field of the record gives (-QQty):
// a whole number from 0 to 32767, written in digits, with blanks around it
// if need be; an empty field asks for the copies of the command line.
#ifndef STIK_STIKMERGE_RECORD_COPIES_H
#define STIK_STIKMERGE_RECORD_COPIES_H

#include <cstdint>
#include <string_view>

struct RecordCopies {
  bool valid;          // the field is empty or a number of copies
  bool given;          // the field gives a number: copies is the record's
  std::int16_t copies;
};

// What the field field of a record says of its label's copies.
RecordCopies record_copies(std::string_view field);

#endif
