// find_first_of_three's first pass where the processor has no wider
// comparison the compiler is told of: none, the words do it all.
#ifndef STIK_COMMON_BYTE_SCAN_PLAIN_H
#define STIK_COMMON_BYTE_SCAN_PLAIN_H

#include <cstddef>

namespace byte_scan {

inline bool find_in_vectors(const char* /*data*/, std::size_t& /*at*/, std::size_t /*end*/, char /*a*/, char /*b*/,
                            char /*c*/) {
  return false;
}

}  // namespace byte_scan

#endif
