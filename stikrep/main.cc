// stikrep: prints copies of a label read from a label file, laid out to the
// label's width, and records each run in "stikrep.log".
#include "label/label_main.h"
#include "stikrep/print_labels.h"
#include "stikrep/definition.h"

int main(int argc, char** argv) { return label_program_main(argc, argv, stikrep::kProgram, stikrep::print_labels); }
