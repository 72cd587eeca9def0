// stikmerge: prints an address label for each record of a CSV file, its rows
// a label template's filled from the record, and records the run in
// "stikmerge.log".
#include "label/label_main.h"
#include "stikmerge/merge_labels.h"
#include "stikmerge/definition.h"

int main(int argc, char** argv) { return label_program_main(argc, argv, stikmerge::kProgram, stikmerge::merge_labels); }
