# The compiler settings of the two build types, and what every target of the project shares.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)

set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG -g -gcodeview -ffunction-sections")
set(CMAKE_CXX_FLAGS_CHECKED "-O1 -gline-tables-only -gcodeview -D_GLIBCXX_ASSERTIONS \
-fsanitize=undefined -fsanitize-trap=undefined -fno-sanitize=vptr,function")

add_library(qzdom_options INTERFACE)
target_compile_definitions(qzdom_options INTERFACE UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN
    QZDOM_TRANSLATION_HOST="${QZDOM_TRANSLATION_HOST}" QZDOM_WEB_MAIL_HOST="${QZDOM_WEB_MAIL_HOST}")
target_compile_options(qzdom_options INTERFACE
    -Wall -Wextra -Wshadow -Wimplicit-fallthrough -Wno-missing-field-initializers -Werror
    -ffile-prefix-map=${PROJECT_SOURCE_DIR}/=)
# An empty name puts the PDB beside its program.
target_link_options(qzdom_options INTERFACE LINKER:--pdb= LINKER:--gc-sections)

# The compiler gets a folder that holds only Boost: the build machine's other headers are not for Windows.
find_path(QZDOM_BOOST_DIR boost/shared_array.hpp PATHS /usr/include /usr/local/include REQUIRED)
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/boost_include)
file(CREATE_LINK ${QZDOM_BOOST_DIR}/boost ${PROJECT_BINARY_DIR}/boost_include/boost SYMBOLIC)
add_library(qzdom_boost INTERFACE)
target_include_directories(qzdom_boost SYSTEM INTERFACE ${PROJECT_BINARY_DIR}/boost_include)

# mshtml.h alone is 7 MB.
set(QZDOM_PRECOMPILED_HEADERS
    <windows.h> <ole2.h> <oleacc.h> <mshtml.h> <exdisp.h>
    <algorithm> <array> <functional> <map> <memory> <optional> <span> <string> <unordered_map> <vector>)
