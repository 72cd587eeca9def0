# IBM Z: big-endian, and plain char is unsigned.
set(STIK_CROSS_TRIPLE s390x-linux-gnu)
set(STIK_CROSS_PROCESSOR s390x)
set(STIK_QEMU qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
