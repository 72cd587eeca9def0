# 64-bit Arm: plain char is unsigned.
set(STIK_CROSS_TRIPLE aarch64-linux-gnu)
set(STIK_CROSS_PROCESSOR aarch64)
set(STIK_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
