// stiklist: prints every label of a label file, in order, each laid out as
// stikrep lays out its label, and records the run in "stiklist.log".
#include "common/stop_signals.h"
#include "label/label_main.h"
#include "stiklist/print_list.h"
#include "stiklist/definition.h"

// Ctrl-C, kill and a hang-up stop the list in order, and the program then
// ends as the signal would have ended it.
int main(int argc, char** argv) {
  catch_stop_signals();
  return end_as_stopped(label_program_main(argc, argv, stiklist::kProgram, stiklist::print_list));
}
