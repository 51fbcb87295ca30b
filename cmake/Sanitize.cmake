# MCOST_SANITIZE=ON builds every target of the tree, programs, static
# libraries, plug-ins and tests alike, with the address and undefined-behaviour
# sanitizers. A plug-in is then linked against the shared sanitizer runtimes
# it needs, and the host that loads it with dlopen already holds them (it is
# built with the same options), so nothing has to be preloaded. A program that
# is not built here (the sqlite3 shell) cannot load a sanitized extension
# without the runtime preloaded.
#
# Undefined behaviour halts the program at the first finding, as an address
# error does: a test that hits either fails.
option(MCOST_SANITIZE "Build with the address and undefined-behaviour sanitizers" OFF)
if(MCOST_SANITIZE)
  set(MCOST_SANITIZE_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer
      -fno-sanitize-recover=undefined)
  add_compile_options(${MCOST_SANITIZE_FLAGS})
  # The sanitizers' checks defeat the compiler's flow analysis: it then warns
  # of "maybe uninitialized" members inside the standard library's own
  # headers (std::function in <regex>). The plain build keeps that warning.
  add_compile_options(-Wno-maybe-uninitialized)
  add_link_options(${MCOST_SANITIZE_FLAGS})
endif()

# mcost_sanitized_foreign_programs(test_target): the tests of test_target run
# a program that is not built here (the sqlite3 shell) and have it load a
# sanitized library. In a sanitized build those tests run with the address
# sanitizer's runtime preloaded, so that the foreign program holds it first,
# as the runtime requires; elsewhere this does nothing. Programs of this tree
# that the tests run need no preload: they are sanitized themselves.
function(mcost_sanitized_foreign_programs test_target)
  if(NOT MCOST_SANITIZE)
    return()
  endif()
  # The runtime, and the C++ runtime with it: the address sanitizer finds the
  # exception throw it watches only in libraries loaded when it starts, and a
  # C program such as the shell would take in the C++ runtime only with the
  # library it loads (a thrown error would then stop it with a CHECK failure).
  set(_preload "")
  foreach(_lib libasan.so libstdc++.so.6)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${_lib}
                    OUTPUT_VARIABLE _path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${_path}" OR NOT EXISTS "${_path}")
      message(FATAL_ERROR "MCOST_SANITIZE: ${CMAKE_CXX_COMPILER} does not know where ${_lib} is "
                          "(it answered \"${_path}\"); install the compiler's runtime libraries")
    endif()
    get_filename_component(_path "${_path}" REALPATH)
    string(APPEND _preload "${_preload_sep}${_path}")
    set(_preload_sep ":")
  endforeach()
  # The discovered tests are only known when ctest reads them: this script,
  # read after them, adds the preload to each test's environment (a
  # property of its own, so the environment the tests are given stays).
  set(_script ${CMAKE_CURRENT_BINARY_DIR}/${test_target}_preload.cmake)
  file(WRITE ${_script}
    "foreach(_test IN LISTS ${test_target}_TESTS)\n"
    "  set_tests_properties(\"\${_test}\" PROPERTIES ENVIRONMENT_MODIFICATION \"LD_PRELOAD=set:${_preload}\")\n"
    "endforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_script})
endfunction()
