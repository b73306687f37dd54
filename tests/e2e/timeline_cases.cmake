# Read by ctest when it lists the tests: the cases whose length follows the show's timeline,
# stopped during each part and the whole show left to run, registered from the timeline that
# the build writes. Until the build has written it, these cases are not listed.
if(NOT EXISTS "${timeline}")
  return()
endif()
file(READ "${timeline}" json)

# seconds: about how long the case runs; ctest's limit is twice that plus a minute, and the case
# gives up 20 s before it, so that it still stops its X server and show and removes its folder.
# The long runs go first, so that ctest -j spreads them over its slots.
function(timeline_case case seconds)
  math(EXPR timeout "${seconds} * 2 + 60")
  math(EXPR case_seconds "${timeout} - 20")
  add_test(e2e.${case} ${case_command} --seconds ${case_seconds} ${case})
  set_tests_properties(e2e.${case} PROPERTIES
    LABELS e2e TIMEOUT ${timeout} COST ${seconds} ENVIRONMENT "${case_environment}")
endfunction()

# Stopped some ten seconds into each part: the later the part, the longer the run.
string(JSON part_count LENGTH "${json}" parts)
math(EXPR last_part "${part_count} - 1")
foreach(row RANGE ${last_part})
  string(JSON part GET "${json}" parts ${row} name)
  string(JSON start_ms GET "${json}" parts ${row} start_ms)
  math(EXPR seconds "${start_ms} / 1000 + 10")
  foreach(stop escape close)
    timeline_case(${stop}-during-${part} ${seconds})
  endforeach()
endforeach()

# Left alone, the show runs all its parts plus their load times.
string(JSON show_ms GET "${json}" show_ms)
math(EXPR seconds "(${show_ms} + 999) / 1000 + 3")
timeline_case(full-run ${seconds})
