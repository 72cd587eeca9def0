# 32-bit x86: long and pointers are 32 bits.
set(STIK_CROSS_TRIPLE i686-linux-gnu)
set(STIK_CROSS_PROCESSOR i686)
set(STIK_QEMU qemu-i386)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
