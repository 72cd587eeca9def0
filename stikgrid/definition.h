// stikgrid as a program: its options, its usage text and its defaults.
#ifndef STIKGRID_DEFINITION_H
#define STIKGRID_DEFINITION_H

#include "common/label_settings.h"
#include "common/program.h"

namespace stikgrid {

// The settings stikgrid starts from.
inline constexpr LabelSettings kDefaults{8, 40, 1, 5};

extern const ProgramDefinition kProgram;

}  // namespace stikgrid

#endif
