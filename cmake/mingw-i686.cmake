# Cross-build of the 32-bit Windows program with mingw-w64 (i686).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(KAZ7_TRIPLE i686-w64-mingw32)
set(CMAKE_C_COMPILER ${KAZ7_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${KAZ7_TRIPLE}-g++)
set(CMAKE_RC_COMPILER ${KAZ7_TRIPLE}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${KAZ7_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# The runtime goes into the program, so it needs nothing beyond system DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# ctest runs the Windows test programs under Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh)
