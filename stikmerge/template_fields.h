// What the label template's fields ask of the CSV records: the fields the
// reader is to keep, and the log's notes of those a record had to cut.
#ifndef STIKMERGE_TEMPLATE_FIELDS_H
#define STIKMERGE_TEMPLATE_FIELDS_H

#include <cstdint>
#include <span>

#include "label/run_log.h"
#include "stikmerge/csv_reader.h"
#include "stikmerge/label_template.h"

namespace stikmerge {

// Tells data to keep the fields that rows name, found in its header (by
// LabelTemplate::resolve), and also the field of that index when it is not
// SIZE_MAX (the copies' field), and pass over the rest.
void keep_template_fields(CsvReader& data, std::span<const TemplateLine> rows, std::size_t also = SIZE_MAX);

// Logs each field that rows name and record had to cut, once, under its
// name in the template: to its own limit, or because its record's text ran
// out.
void log_cut_fields(RunLog& log, std::span<const TemplateLine> rows, const CsvRecord& record);

}  // namespace stikmerge

#endif
