// stikmerge: prints an address label for each record of a CSV file, its rows
// a label template's filled from the record, and records the run in
// "stikmerge.log".
#include "common/stop_signals.h"
#include "label/label_main.h"
#include "stikmerge/merge_labels.h"
#include "stikmerge/definition.h"

// Ctrl-C, kill and a hang-up stop the list in order, and the program then
// ends as the signal would have ended it.
int main(int argc, char** argv) {
  catch_stop_signals();
  return end_as_stopped(label_program_main(argc, argv, stikmerge::kProgram, stikmerge::merge_labels));
}
