// stiklist as a program: its options, its usage text and its defaults.
#ifndef STIKLIST_PROGRAM_H
#define STIKLIST_PROGRAM_H

#include "common/label_settings.h"
#include "common/program.h"

namespace stiklist {

// The settings stiklist starts from: one copy of each label.
inline constexpr LabelSettings kDefaults{8, 40, 1, 1};

extern const ProgramDefinition kProgram;

}  // namespace stiklist

#endif
