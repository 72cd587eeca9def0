// stikrep as a program: its options, its usage text and its defaults.
#ifndef STIKREP_DEFINITION_H
#define STIKREP_DEFINITION_H

#include "common/label_settings.h"
#include "common/program.h"

namespace stikrep {

// The settings stikrep starts from.
inline constexpr LabelSettings kDefaults{8, 40, 1, 10};

extern const ProgramDefinition kProgram;

}  // namespace stikrep

#endif
