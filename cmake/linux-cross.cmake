# What the Linux cross builds share: the machine's cross compilers for
# STIK_CROSS_TRIPLE, programs linked statically so that no target system is
# needed, and qemu-user (STIK_QEMU) to run them and their tests.  Included
# by the toolchain file of each architecture.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${STIK_CROSS_PROCESSOR})
set(CMAKE_C_COMPILER ${STIK_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${STIK_CROSS_TRIPLE}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${STIK_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
find_program(STIK_QEMU_PATH NAMES ${STIK_QEMU} REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${STIK_QEMU_PATH})
