// stikmerge as a program: its options, its usage text and its defaults.
#ifndef STIKMERGE_DEFINITION_H
#define STIKMERGE_DEFINITION_H

#include "common/program.h"

namespace stikmerge {

extern const ProgramDefinition kProgram;

}  // namespace stikmerge

#endif
