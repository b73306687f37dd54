# Read by ctest when it lists the tests: registers the cases that a case file lists, with the
# settings that python_cases.cmake wrote before including it. Until the build has written the
# show's timeline, which the case files read, no case is listed.
if(NOT EXISTS "${timeline}")
  return()
endif()
execute_process(COMMAND ${cmake} -E env ${case_environment} ${python} ${case_file} --list
  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${case_file} --list failed (${status}):\n${errors}")
endif()

# Each line: the case's name, then its properties as ctest names them, and PREFIX N for a case
# that runs in the Wine prefix N.
string(REGEX REPLACE "\n$" "" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(prefixes)
foreach(line IN LISTS lines)
  string(REPLACE " " ";" properties "${line}")
  list(POP_FRONT properties case)
  set(environment "${case_environment}")
  list(FIND properties PREFIX at)
  if(at GREATER -1)
    math(EXPR value_at "${at} + 1")
    list(GET properties ${value_at} prefix)
    list(REMOVE_AT properties ${at} ${value_at})
    set(prefix_dir ${wine_prefix}-${prefix})
    # A Windows prefix is made once per run, and runs one case at a time (one wineserver, one
    # registry).
    list(FIND prefixes ${prefix} known)
    if(known EQUAL -1)
      list(APPEND prefixes ${prefix})
      add_test(${stage}.prefix-${prefix} ${python} ${make_prefix} ${prefix_dir})
      set_tests_properties(${stage}.prefix-${prefix} PROPERTIES
        LABELS ${stage} TIMEOUT 300 FIXTURES_SETUP wine-prefix-${prefix}
        RESOURCE_LOCK wine-prefix-${prefix} ENVIRONMENT "${case_environment}")
    endif()
    list(APPEND properties FIXTURES_REQUIRED wine-prefix-${prefix}
      RESOURCE_LOCK wine-prefix-${prefix})
    list(APPEND environment WINEPREFIX=${prefix_dir} ${wine_environment})
  endif()
  add_test(${stage}.${case} ${python} ${case_file} ${case_arguments} ${case})
  set_tests_properties(${stage}.${case} PROPERTIES ${properties} ENVIRONMENT "${environment}")
endforeach()
