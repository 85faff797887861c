# What both mingw-w64 cross-builds share; the toolchain file sets KAZ7_TRIPLE and
# CMAKE_SYSTEM_PROCESSOR first.
set(CMAKE_SYSTEM_NAME Windows)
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
