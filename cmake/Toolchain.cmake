# Compiler and linker settings shared by every target.

set(DV_SANITIZERS "" CACHE STRING "Sanitizers to build with, as for -fsanitize=")
# The presets and CI turn warnings into errors; a build of one's own, with another compiler or level, is not stopped.
option(DV_WARNINGS_AS_ERRORS "Stop the build at a warning" OFF)

# Fused multiply-add would make stored numbers depend on the processor.
add_compile_options(-Wall -Wextra -Wshadow -Wformat=2 -Wno-format-nonliteral -Wno-missing-field-initializers
                    -ffp-contract=off)
if(DV_WARNINGS_AS_ERRORS)
  add_compile_options(-Werror)
endif()

# g++ 12 sees overlapping copies in sound uses of std::string (its bug 105329).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(-Wno-restrict)
endif()

if(DV_SANITIZERS)
  add_compile_options(-fsanitize=${DV_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${DV_SANITIZERS})
endif()

find_program(DV_CCACHE ccache)
if(DV_CCACHE)
  set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 ${DV_CCACHE})
endif()

find_program(DV_MOLD mold)
if(DV_MOLD)
  add_link_options(-fuse-ld=mold)
endif()
