// stiklist as a program: its options, its usage text and its defaults.
#ifndef STIKLIST_DEFINITION_H
#define STIKLIST_DEFINITION_H

#include "common/program.h"

namespace stiklist {

extern const ProgramDefinition kProgram;

}  // namespace stiklist

#endif
