# Cross-compiles the Qt-free libraries and their tests for 64-bit Windows with Debian's MinGW-w64
# (package g++-mingw-w64-x86-64); the tests run under Wine (see scripts/windows-tests.sh).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TM_MINGW_PREFIX x86_64-w64-mingw32)

# The POSIX thread model: std::thread and std::mutex need it with GCC 12's MinGW runtime.
set(CMAKE_C_COMPILER ${TM_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TM_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${TM_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TM_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Test programs carry their runtime with them, so Wine needs no DLL search path.
# 64-bit offsets and sizes in the C runtime calls (stat, lseek, fseeko).
set(CMAKE_CXX_FLAGS_INIT "-D_FILE_OFFSET_BITS=64")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
