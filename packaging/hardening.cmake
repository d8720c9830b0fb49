# The Linux program built as Debian builds its packages: the hardening flags
# of dpkg-buildflags (stack protector, fortified libc calls, relocations
# read-only and bound at start-up), all of them unless DEB_BUILD_MAINT_OPTIONS
# asks otherwise, with control-flow and stack-clash protection where that
# dpkg leaves them out (newer ones give them). Optimisation and debugging
# information stay the build type's.
include(CheckCXXCompilerFlag)
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
option(SINOSTRA_HARDENING "Build with Debian's hardening flags, from dpkg-buildflags" ON)

# buildflags(NAME OUT): dpkg-buildflags' NAME as a list, less -g and -O.
function(buildflags name out)
  execute_process(COMMAND ${DPKG_BUILDFLAGS} --get ${name} WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                  OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  list(FILTER flags EXCLUDE REGEX "^-(g|O.*)$")
  set(${out} ${flags} PARENT_SCOPE)
endfunction()

if(SINOSTRA_HARDENING AND DPKG_BUILDFLAGS)
  if(NOT DEFINED ENV{DEB_BUILD_MAINT_OPTIONS})
    set(ENV{DEB_BUILD_MAINT_OPTIONS} hardening=+all)
  endif()
  buildflags(CPPFLAGS cpp)
  buildflags(CXXFLAGS cxx)
  buildflags(LDFLAGS ld)
  # Fortified calls need the optimiser.
  if(CMAKE_BUILD_TYPE STREQUAL "Debug")
    list(FILTER cpp EXCLUDE REGEX "^-D_FORTIFY_SOURCE")
  endif()
  foreach(flag -fcf-protection -fstack-clash-protection)
    string(MAKE_C_IDENTIFIER "HAS${flag}" has)
    check_cxx_compiler_flag(${flag} ${has})
    if(${has} AND NOT "${flag}" IN_LIST cxx)
      list(APPEND cxx ${flag})
    endif()
  endforeach()
  add_compile_options(${cpp} ${cxx})
  add_link_options(${ld})
endif()
