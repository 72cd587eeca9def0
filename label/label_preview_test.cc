#include "label/label_preview.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/code_page.h"
#include "tests/support/label_rig.h"
#include "tests/support/memory_streams.h"
#include "tests/support/texts.h"

namespace {

// A list read and printed as the list printers do, through a preview put
// between the printer and its output.
struct PreviewRig {
  PreviewRig(const LabelSettings& settings, const std::string& list, int across, std::size_t gap,
             const CodePage* page = nullptr)
      : rig(make_rig(settings, list)), preview(std::make_unique<LabelPreview>()) {
    EXPECT_TRUE(preview->start(rig->out, page));
    rig->printer.start(rig->out, &rig->log, StockLayout{held_geometry(settings), across, gap});
    rig->printer.listen(preview.get());
  }
  // What the preview showed of the whole list, line ends as LF.
  std::string shown() {
    for (long long label = 1; rig->read(); ++label) {
      rig->printer.print(rig->image.rows(), rig->image.label_empty(), rig->settings.label_count, label + 1);
    }
    rig->printer.finish(0);
    closed = preview->close();
    std::string text = rig->out_sink.bytes;
    std::string lf;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) lf += text[i];
    }
    return lf;
  }
  std::unique_ptr<LabelRig> rig;
  std::unique_ptr<LabelPreview> preview;
  bool closed = false;  // whether everything shown was written
};

// Copies one across: each copy its own frame under its number, the blank
// lines after it as they are; a row cut to the label marked at its right
// edge, a verbatim row cut at 80 characters marked past it.
TEST(LabelPreviewTest, CopiesOneAcrossWithTheirCuts) {
  const std::string list = "Abcdefgh\n  \"" + std::string(90, 'v') + "\nB\n";
  PreviewRig rig(LabelSettings{2, 6, 1, 2}, list, 1, 0);
  const std::string first = "1\n"
                            "┌──────┐\n"
                            "│Abcdef⋯\n"
                            "│vvvvvv│" + std::string(74, 'v') + "⋯\n"
                            "└──────┘\n"
                            "\n";
  const std::string second = "2\n"
                             "┌──────┐\n"
                             "│ B    │\n"
                             "│      │\n"
                             "└──────┘\n"
                             "\n";
  EXPECT_EQ(rig.shown(), first + first + second + second);
  EXPECT_TRUE(rig.closed);
}

// Labels across: side by side with the gap between, numbers above each,
// the last row's empty place framed with no number; a verbatim row cut to
// make room for the label to its right is marked at its edge.
TEST(LabelPreviewTest, LabelsAcrossSideBySide) {
  PreviewRig rig(LabelSettings{1, 4, 0, 1}, "\"abcdefg\nB\nC\n", 2, 1);
  EXPECT_EQ(rig.shown(),
            "1      2\n"
            "┌────┐ ┌────┐\n"
            "│abcd⋯ │B   │\n"
            "└────┘ └────┘\n"
            "3\n"
            "┌────┐ ┌────┐\n"
            "│C   │ │    │\n"
            "└────┘ └────┘\n");
}

// Each byte is the page's character; without a page a byte from 0x80 up
// is not known; control bytes are their pictures.
TEST(LabelPreviewTest, EachByteIsOneCharacter) {
  const CodePage* page = find_code_page(850);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(preview_character(page, 0x94), U'\u00F6');
  EXPECT_EQ(preview_character(nullptr, 0x94), U'\uFFFD');
  EXPECT_EQ(preview_character(page, 'a'), U'a');
  EXPECT_EQ(preview_character(nullptr, 0x00), U'\u2400');
  EXPECT_EQ(preview_character(nullptr, 0x1B), U'\u241B');
  EXPECT_EQ(preview_character(nullptr, 0x7F), U'\u2421');
  EXPECT_EQ(preview_character(find_code_page(1252), 0x81), U'\uFFFD');  // a byte 1252 leaves undefined

  PreviewRig rig(LabelSettings{1, 6, 0, 1}, std::string("K\x94ln\x01\n", 6), 1, 0, page);
  EXPECT_EQ(rig.shown(), "1\n┌──────┐\n│Köln␁ │\n└──────┘\n");
}

// A preview whose own output is lost makes the labels stream lost, so the
// run says so as a printing run would.
TEST(LabelPreviewTest, ALostPreviewIsALostOutput) {
  PreviewRig rig(LabelSettings{1, 4, 0, 1}, "A\nB\n", 1, 0);
  rig.rig->out_sink.fail_after = 10;
  rig.shown();
  EXPECT_TRUE(rig.rig->out.lost());
  EXPECT_FALSE(rig.closed);
}

}  // namespace
