// stiklist: prints every label of a label file, in order, each laid out as
// stikrep lays out its label, and records the run in "stiklist.log".
#include "label/label_main.h"
#include "stiklist/print_list.h"
#include "stiklist/definition.h"

int main(int argc, char** argv) { return label_program_main(argc, argv, stiklist::kProgram, stiklist::print_list); }
