# Cross-compiles native 64-bit Windows programs with mingw-w64, linked
# statically so that they need no DLL beyond Windows' own, and runs them
# (the tests included) under wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# wine64 itself, from where Debian keeps it, rather than the wine script,
# which tells a user who has not turned wine's messages off that the 32-bit
# wine is missing, as if that were an error; this build needs none.
find_program(WINE NAMES wine64 wine PATHS /usr/lib/wine)
# Wine needs its shared page at 0x7ffe0000 free when it starts, and Debian's
# wine comes without the preloader that would hold that address for it.  The
# kernel puts the heap of wine's loader (linked at 0x7d000000) anywhere in the
# gigabyte above it, so about one start in several thousand finds the heap on
# that page and ends at once with status 1 ("failed to map the shared user
# data", said only on wine's err channel): a test that fails with no output, or
# a program that a test starts failing with error 1359.  With address
# randomization turned off for wine, as for every program it starts in turn,
# the heap follows the loader and never reaches that page.  Where the system
# refuses that (some containers do), wine runs as it is.
find_program(SETARCH setarch)
if(WINE AND SETARCH)
  execute_process(COMMAND ${SETARCH} -R true RESULT_VARIABLE fixed_addresses OUTPUT_QUIET ERROR_QUIET)
endif()
if(WINE AND SETARCH AND fixed_addresses EQUAL 0)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${SETARCH} -R ${WINE})
elseif(WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${WINE})
endif()
