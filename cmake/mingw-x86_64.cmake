# Cross-build of the same program and its Windows tests as 64-bit Windows programs, for
# machines whose Wine runs no 32-bit programs (see scripts/wine-env.sh). The shipped
# launcher is the 32-bit one of mingw-i686.cmake.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(KAZ7_TRIPLE x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
