# The flags Debian builds its packages with, as dpkg-buildflags gives them with every
# hardening feature on: _FORTIFY_SOURCE, the strong stack protector, format checks, -z relro
# and -z now, and position-independent executables; and the two below. The optimisation and debug flags stay the
# build type's, and so do source paths in the debug information (nothing here asks for a
# reproducible build). Without dpkg-buildflags (not a Debian machine) the build keeps CMake's own flags.
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT DPKG_BUILDFLAGS)
  message(STATUS "dpkg-buildflags not found: building without Debian's hardening flags")
  return()
endif()

function(mirvane_dpkg_flags kind out)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env "DEB_BUILD_MAINT_OPTIONS=hardening=+all reproducible=-fixfilepath,-fixdebugpath"
            ${DPKG_BUILDFLAGS} --get ${kind}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed")
  endif()
  separate_arguments(flags UNIX_COMMAND "${flags}")
  list(FILTER flags EXCLUDE REGEX "^-(g|O[0-9s]?)$")
  set(${out} ${flags} PARENT_SCOPE)
endfunction()

mirvane_dpkg_flags(CPPFLAGS cppflags)
mirvane_dpkg_flags(CXXFLAGS cxxflags)
mirvane_dpkg_flags(LDFLAGS ldflags)
add_compile_options(${cppflags} ${cxxflags})
add_link_options(${ldflags})

# Two more that Debian 12's dpkg does not give yet and later ones do (branch protection): stack
# clash protection, and control-flow protection, which takes effect only once the C library's
# start files carry its marks as well (not yet on Debian 12).
include(CheckCXXCompilerFlag)
foreach(flag -fstack-clash-protection -fcf-protection)
  string(MAKE_C_IDENTIFIER "HAVE${flag}" have)
  check_cxx_compiler_flag(${flag} ${have})
  if(${have})
    add_compile_options(${flag})
    list(APPEND cxxflags ${flag})
  endif()
endforeach()

set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported()
message(STATUS "Hardening flags: ${cppflags} ${cxxflags} | ${ldflags}")
