# Cross-build of the same program and its Windows tests as 64-bit Windows programs, for
# machines whose Wine runs no 32-bit programs (see scripts/wine-env.sh). The shipped
# launcher is the 32-bit one of mingw-i686.cmake.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(KAZ7_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KAZ7_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${KAZ7_TRIPLE}-g++)
set(CMAKE_RC_COMPILER ${KAZ7_TRIPLE}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${KAZ7_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh)
