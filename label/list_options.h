// The options of the list printers, stiklist and stikmerge: the label
// printers' own, and the first and the last label to print, the printer's
// code page, labels side by side and each label's number on it; the lines
// of their usage text after its synopsis; and the settings they start from,
// one copy of each label.
#ifndef STIK_LABEL_LIST_OPTIONS_H
#define STIK_LABEL_LIST_OPTIONS_H

#include <cstdint>

#include "common/code_page_tables.h"
#include "common/command_line.h"
#include "common/fixed_text.h"
#include "common/label_settings.h"
#include "label/label_geometry.h"
#include "label/label_printer.h"
#include "label/limits.h"
#include "label/printer_options.h"

bool is_first_label(std::int32_t label);
bool is_known_code_page(std::int32_t number);
bool is_labels_across(std::int32_t across);
bool is_gap(std::int32_t gap);
// The labels side by side and the gaps between them must fit the widest
// line: the message when they do not, or nullptr.
const char* fits_labels_across(const Options& options);
// The check of the list printers' options together: the labels across fit,
// and the last label, when given, is not before the first.  The message of
// the failure, or nullptr.
const char* check_list_options(const Options& options);
// How the labels lie on the stock, as the options ask, with the geometry
// the run holds them to.
StockLayout stock_layout(const Options& options, const LabelGeometry& geometry);

// The messages and usage lines that name the limits, built from them.
inline constexpr auto kCodePagesKnown = [] {
  FixedText<64> text;
  text.add(" Code pages known: 0, ").add_list(kCodePageNumbers, ", ");
  return text;
}();
inline constexpr auto kInputCodePagesKnown = [] {
  FixedText<64> text;
  text.add(" Input code pages known: 0, ").add_list(kCodePageNumbers, ", ");
  return text;
}();
inline constexpr auto kInputCodePageUsage = [] {
  FixedText<80> text;
  text.add("         ").add_list(kCodePageNumbers, " or ").add("; 0 for files in UTF-8");
  return text;
}();
inline constexpr auto kAcrossRange = [] {
  FixedText<48> text;
  text.add(" Labels Across must be 1 to ").add(kMaxAcross);
  return text;
}();
inline constexpr auto kAcrossTooWide = [] {
  FixedText<48> text;
  text.add(" Labels Across Exceed ").add(static_cast<long long>(kMaxLineWidth)).add(" Columns");
  return text;
}();
inline constexpr auto kCodePageUsage = [] {
  FixedText<80> text;
  text.add("         ").add_list(kCodePageNumbers, " or ").add("; 0 reads it as it stands");
  return text;
}();

// Every value is written as a number, and a count is never negative: a
// value that cannot mean anything is refused, where stikrep reads it by the
// option number rule.  A letter's rules are checked in turn.
// Labels across and the gap between them, which stikgrid takes too.
inline constexpr OptionRule kAcrossOption{'A', OptionField::Across, is_labels_across, kAcrossRange.c_str(),
                                          OptionValue::Number, is_written_number};
inline constexpr OptionRule kGapOptions[] = {
    {'G', OptionField::Gap, nullptr, " Gap must be a number, 0 or more", OptionValue::Number, is_written_number},
    {'G', OptionField::Gap, is_gap, " Gap is Negative"},
};

inline constexpr OptionRule kListOptions[] = {
    {'L', OptionField::Lines, is_not_negative, " Lines must be a number, 0 or more", OptionValue::Number, is_written_number},
    kPrinterOptions[0],
    {'C', OptionField::Columns, is_not_negative, " Columns must be a number, 0 or more", OptionValue::Number, is_written_number},
    kPrinterOptions[1],
    {'B', OptionField::Blanks, is_not_negative, " Blanks must be a number, 0 or more", OptionValue::Number, is_written_number},
    {'N', OptionField::LabelCount, is_not_negative, " Label Count must be a number, 1 or more", OptionValue::Number,
     is_written_number},
    kPrinterOptions[3],
    {'F', OptionField::FirstLabel, nullptr, " First Label must be a number, 1 or more", OptionValue::Number,
     is_written_number},
    {'F', OptionField::FirstLabel, is_first_label, " First Label is Zero or Less"},
    {'E', OptionField::CodePage, is_known_code_page, kCodePagesKnown.c_str(), OptionValue::Number, is_written_number},
    {'I', OptionField::InputCodePage, is_known_code_page, kInputCodePagesKnown.c_str(), OptionValue::Number,
     is_written_number},
    kAcrossOption,
    kGapOptions[0],
    kGapOptions[1],
    {'T', OptionField::LastLabel, nullptr, nullptr},
    {'K', OptionField::NumberLabels, nullptr, " -K takes no number", OptionValue::None},
    {'P', OptionField::Preview, nullptr, " -P takes no number", OptionValue::None},
};
inline constexpr const char* kLastBeforeFirst = " Last Label is Before First Label";

inline constexpr LabelSettings kListDefaults{8, 40, 1, 1};
inline constexpr Options kListStart = starting_options(kListDefaults);

// The usage text after its synopsis, which each list printer gives.
inline constexpr const char* kListUsage[] = {
    "   Where:",
    "     -L# is the number of text lines on the label",
    "     -C# is the number of columns on the label",
    "     -B# is the number of blank lines between labels",
    "     -N# is the number of copies of each label",
    "     -F# is the number of the first label to print",
    "     -E# is the printer's code page, the file read as UTF-8:",
    kCodePageUsage.c_str(),
    "     -I# is the code page the files were saved in, read as UTF-8:",
    kInputCodePageUsage.c_str(),
    "     -A# is the number of labels across the stock",
    "     -G# is the number of columns between labels across",
    "     -T# is the number of the last label to print",
    "     -K  prints each label's number at the end of its bottom row",
    "     -P  shows the labels on standard output instead of printing them",
    "   Default values are L=%d, C=%d, B=%d, N=%d, F=%d, E=%d, I=%d, A=%d, G=%d",
    "   Maximum values are L=%d, C=%d, A=%d",
};
inline constexpr long long kListUsageNumbers[] = {
    kListDefaults.lines,   kListDefaults.columns, kListDefaults.blanks, kListDefaults.label_count,
    kListStart.first_label, kListStart.code_page, kListStart.input_code_page, kListStart.across,    kListStart.gap,
    MAX_LINES,             MAX_COLUMNS,           kMaxAcross};

#endif
