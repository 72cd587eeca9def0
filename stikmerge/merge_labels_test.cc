#include "stikmerge/merge_labels.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/command_line.h"
#include "stikmerge/definition.h"
#include "tests/support/texts.h"
#include "tests/support/work_rig.h"

namespace {

// A whole run of stikmerge's work over files in memory: the template t.lbl
// and the data d.csv.
std::unique_ptr<WorkRig> rig_with(const std::string& label_template, const std::string& data) {
  auto rig = make_work_rig(stikmerge::kProgram, stikmerge::merge_labels);
  rig->files.files["t.lbl"] = label_template;
  rig->files.files["d.csv"] = data;
  return rig;
}

int run(WorkRig& rig, const std::vector<const char*>& args) { return rig.run(args, {"t.lbl", "d.csv"}); }

TEST(MergeLabelsTest, EachRecordIsALabelOfTheFilledRows) {
  auto rig = rig_with("{Name}\n  {Company}\n  \"{Ref}\n", "Name,Company,Ref\nAda,,\"a, b\"\nBen,Acme,\n");
  EXPECT_EQ(run(*rig, {"-L3", "-C8", "-B0"}), 0);
  // Ada's company row is dropped and her verbatim row moves up; Ben's
  // verbatim row, whose field is empty, has no text of its own to keep it.
  EXPECT_EQ(rig->out_sink.bytes, crlf(" Ada\na, b\n\n Ben\n Acme\n\n"));
  EXPECT_EQ(rig->files.log.bytes, parameters_entry(3, 8, 0) + printed_entry(2));
  EXPECT_EQ(rig->message_sink.bytes, "");
  EXPECT_EQ(rig->files.inputs_closed, 1);
}

// In a code page, the row of a verbatim template line is logged with its
// quote, and the characters the page lacks where they stand.
TEST(MergeLabelsTest, CharactersAPageLacksAreLoggedWhereTheyStand) {
  auto rig = rig_with("Label\n  \"{Price} {Note}\n", "Price,Note\n\xE2\x82\xAC" "5,\xC3\xA9t\xC3\xA9 \xCE\xA9\n");
  EXPECT_EQ(run(*rig, {"-E850", "-L2", "-C8", "-B0"}), 0);
  EXPECT_EQ(rig->out_sink.bytes, "Label\r\nEUR5 \x82t\x82 ?\r\n");
  EXPECT_EQ(rig->files.log.bytes, parameters_entry(2, 8, 0) + " Label 1, line 2:\r\n Not in code page 850:\r\n" +
                                      "    \"U+20AC5 \xC3\xA9t\xC3\xA9 U+03A9\r\n Printed as \"EUR5 \xC3\xA9t\xC3\xA9 ?\r\n" +
                                      printed_entry(1));
}

}  // namespace
