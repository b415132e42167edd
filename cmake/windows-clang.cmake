# Cross-compiles for 64-bit Windows with Clang and LLD on Debian's MinGW-w64 headers and libraries.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_CXX_COMPILER_TARGET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER clang)
set(CMAKE_C_COMPILER_TARGET x86_64-w64-mingw32)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# Clang does not find Debian's MinGW libstdc++ by itself.
execute_process(COMMAND x86_64-w64-mingw32-g++-posix -print-libgcc-file-name
                OUTPUT_VARIABLE libgcc OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
cmake_path(GET libgcc PARENT_PATH gcc_dir)
set(CMAKE_CXX_FLAGS_INIT "-fms-extensions -nostdinc++")
foreach(folder "" /x86_64-w64-mingw32 /backward)
    string(APPEND CMAKE_CXX_FLAGS_INIT " -isystem ${gcc_dir}/include/c++${folder}")
endforeach()

# Linked statically, so that nothing needs a runtime DLL beside it.
foreach(kind EXE SHARED MODULE)
    set(CMAKE_${kind}_LINKER_FLAGS_INIT "-fuse-ld=lld -L${gcc_dir} -static -pthread -Qunused-arguments")
endforeach()

set(CMAKE_CROSSCOMPILING_EMULATOR wine)
