#include "label/run_log.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "label/log_summary.h"
#include "tests/support/memory_streams.h"

namespace {

// A log in memory, and the summary of it as a list printer ends with it.
struct LogRig {
  LogRig() { log.log_parameters(LabelSettings{5, 20, 1, 1}); }
  std::string summary() const {
    MemorySink summary_sink;
    auto messages = std::make_unique<TextOutput>(summary_sink);
    put_log_summary(*messages, log, "stikmerge.log");
    messages->finish();
    return summary_sink.bytes;
  }
  MemorySink sink;
  TextOutput out{sink};
  RunLog log{out};
};

LabelRow row_of(std::string_view text) { return LabelRow{RowKind::Centred, text, false, true, 0, 1}; }

// Each kind of entry about labels is counted as it is written: a label
// with characters the page lacks once however many of its rows have them,
// every cut row, every label over its lines, every copy of an empty label,
// every cut field; the summary names them in that order.
TEST(RunLogCountsTest, EachKindIsCountedAsItIsWritten) {
  auto rig = std::make_unique<LogRig>();
  RunLog& log = rig->log;
  log.use_code_page(find_code_page(850));
  const ConversionMark mark{0, 1, 0x141, false};
  LabelRow lacking = row_of("?ukasz");
  lacking.marks = std::span<const ConversionMark>(&mark, 1);
  for (long long label = 1; label <= 3; ++label) {
    log.begin_label(label);
    log.log_not_in_code_page(lacking);
    log.log_not_in_code_page(lacking);
  }
  log.begin_label(4);
  log.log_truncation(row_of("a long row"));
  log.log_verbatim_cut("verbatim");
  log.log_lines_exceeded({});
  log.begin_label(5);
  log.log_lines_exceeded({});
  log.log_empty_label(3);
  log.log_field_cut(" Field {Name} cut to 255 bytes");
  const LabelEntryCounts& counts = log.counts();
  EXPECT_EQ(counts.labels_not_in_code_page, 3);
  EXPECT_EQ(counts.rows_cut, 2);
  EXPECT_EQ(counts.labels_over_lines, 2);
  EXPECT_EQ(counts.empty_labels, 3);
  EXPECT_EQ(counts.fields_cut, 1);
  EXPECT_EQ(rig->summary(),
            " 3 labels with characters not in code page 850, 2 rows cut, 2 labels over 5 lines, 3 empty labels, "
            "1 field cut: see stikmerge.log\r\n");
}

// One of a kind is said in the singular; a kind with none is left out; a
// log with entries of the run's alone, or none, has no summary.
TEST(RunLogCountsTest, TheSummarySaysOnlyWhatThereIs) {
  auto one = std::make_unique<LogRig>();
  one->log.use_code_page(find_code_page(437));
  const ConversionMark mark{0, 1, 0x141, false};
  LabelRow lacking = row_of("?");
  lacking.marks = std::span<const ConversionMark>(&mark, 1);
  one->log.begin_label(7);
  one->log.log_not_in_code_page(lacking);
  one->log.log_lines_exceeded({});
  one->log.log_empty_label(1);
  EXPECT_EQ(one->summary(),
            " 1 label with characters not in code page 437, 1 label over 5 lines, 1 empty label: see stikmerge.log\r\n");

  auto clean = std::make_unique<LogRig>();
  clean->log.log_first_label(3);
  clean->log.log_looks_like_utf8();
  clean->log.log_read_error("list.lbl");
  clean->log.log_output_lost();
  clean->log.log_fault(" data.csv line 4: a fault");
  clean->log.log_resume(3);
  clean->log.log_empty_label(0);
  clean->log.log_labels_printed(2);
  EXPECT_FALSE(clean->log.counts().any());
  EXPECT_EQ(clean->summary(), "");
}

}  // namespace
