# Cross build for 32-bit Windows with Debian 12's clang 14 and lld, with LLVM's resource compiler,
# import librarian and objcopy: the second compiler. It uses the same MinGW-w64 headers, import
# libraries and start-up files as the GCC build, and GCC's libstdc++ and libgcc of the posix
# thread model, so that the compiler and the tools around it are all that differ.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)
set(HISCORE_TRIPLE i686-w64-mingw32)
set(CMAKE_C_COMPILER clang-14)
set(CMAKE_CXX_COMPILER clang++-14)
set(CMAKE_C_COMPILER_TARGET ${HISCORE_TRIPLE})
set(CMAKE_CXX_COMPILER_TARGET ${HISCORE_TRIPLE})
set(CMAKE_RC_COMPILER llvm-windres-14)
set(CMAKE_DLLTOOL llvm-dlltool-14)
set(CMAKE_OBJCOPY llvm-objcopy-14)
set(CMAKE_AR llvm-ar-14)
set(CMAKE_RANLIB llvm-ranlib-14)

# Left to itself clang finds no GCC for this target and would search the build machine's own
# C++ headers and libraries; it is given MinGW-w64's root as its system root and the posix GCC's
# folder for libstdc++, libgcc and crtbegin.o.
file(GLOB HISCORE_GCC_DIRS /usr/lib/gcc/${HISCORE_TRIPLE}/*-posix)
list(SORT HISCORE_GCC_DIRS COMPARE NATURAL ORDER DESCENDING)
list(GET HISCORE_GCC_DIRS 0 HISCORE_GCC_DIR)
set(HISCORE_MINGW_ROOT /usr/${HISCORE_TRIPLE})
set(CMAKE_SYSROOT ${HISCORE_MINGW_ROOT})
set(CMAKE_CXX_FLAGS_INIT "-isystem ${HISCORE_GCC_DIR}/include/c++ \
-isystem ${HISCORE_GCC_DIR}/include/c++/${HISCORE_TRIPLE} -isystem ${HISCORE_GCC_DIR}/include/c++/backward")
# GCC's posix driver links winpthreads, on which its libstdc++ is built, by itself; clang's does not.
foreach(kind EXE SHARED MODULE)
    set(CMAKE_${kind}_LINKER_FLAGS_INIT
        "-fuse-ld=lld -B${HISCORE_GCC_DIR} -L${HISCORE_GCC_DIR} -lpthread")
endforeach()
set(CMAKE_RC_FLAGS_INIT "--target=pe-i386 --include-dir=${HISCORE_MINGW_ROOT}/include")

set(CMAKE_FIND_ROOT_PATH ${HISCORE_MINGW_ROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Test executables run under Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
