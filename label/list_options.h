// The options of the list printers, stiklist and stikmerge: the label
// printers' own, and the first label to print, the printer's code page, and
// labels side by side; the lines of their usage text after its synopsis;
// and the settings they start from, one copy of each label.
#ifndef STIK_LABEL_LIST_OPTIONS_H
#define STIK_LABEL_LIST_OPTIONS_H

#include <cstdint>

#include "common/command_line.h"
#include "common/label_settings.h"
#include "label/labels_across.h"
#include "label/limits.h"
#include "label/printer_options.h"

bool is_first_label(std::int32_t label);
bool is_known_code_page(std::int32_t number);
bool is_labels_across(std::int32_t across);
bool is_gap(std::int32_t gap);
// The labels side by side and the gaps between them must fit the widest
// line: the message when they do not, or nullptr.
const char* fits_labels_across(const Options& options);

// Every value is written as a number, and a count is never negative: a
// value that cannot mean anything is refused, where stikrep reads it by the
// option number rule.  A letter's rules are checked in turn.
inline constexpr OptionRule kListOptions[] = {
    {'L', OptionField::Lines, is_not_negative, " Lines must be a number, 0 or more", is_written_number},
    kPrinterOptions[0],
    {'C', OptionField::Columns, is_not_negative, " Columns must be a number, 0 or more", is_written_number},
    kPrinterOptions[1],
    {'B', OptionField::Blanks, is_not_negative, " Blanks must be a number, 0 or more", is_written_number},
    {'N', OptionField::LabelCount, is_not_negative, " Label Count must be a number, 1 or more", is_written_number},
    kPrinterOptions[3],
    {'F', OptionField::FirstLabel, nullptr, " First Label must be a number, 1 or more", is_written_number},
    {'F', OptionField::FirstLabel, is_first_label, " First Label is Zero or Less"},
    {'E', OptionField::CodePage, is_known_code_page, " Code pages known: 0, 437, 850, 852, 858, 866, 1252",
     is_written_number},
    {'I', OptionField::InputCodePage, is_known_code_page, " Input code pages known: 0, 437, 850, 852, 858, 866, 1252",
     is_written_number},
    {'A', OptionField::Across, is_labels_across, " Labels Across must be 1 to 8", is_written_number},
    {'G', OptionField::Gap, nullptr, " Gap must be a number, 0 or more", is_written_number},
    {'G', OptionField::Gap, is_gap, " Gap is Negative"},
};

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
    "         437, 850, 852, 858, 866 or 1252; 0 reads it as it stands",
    "     -I# is the code page the files were saved in, read as UTF-8:",
    "         437, 850, 852, 858, 866 or 1252; 0 for files in UTF-8",
    "     -A# is the number of labels across the stock",
    "     -G# is the number of columns between labels across",
    "   Default values are L=%d, C=%d, B=%d, N=%d, F=%d, E=%d, I=%d, A=%d, G=%d",
    "   Maximum values are L=%d, C=%d, A=%d",
};
inline constexpr long long kListUsageNumbers[] = {
    kListDefaults.lines,   kListDefaults.columns, kListDefaults.blanks, kListDefaults.label_count,
    kListStart.first_label, kListStart.code_page, kListStart.input_code_page, kListStart.across, kListStart.gap,
    MAX_LINES,             MAX_COLUMNS,           LabelsAcross::kMaxAcross};

#endif
