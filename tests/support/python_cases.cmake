# vellmora_python_cases(STAGE CASE_FILE [ARGUMENTS arg...]
#                       [WINE_PREFIX DIR MAKE_PREFIX SCRIPT [WINE_ENVIRONMENT var=value...]])
#
# Registers every case that CASE_FILE lists (case_runner.py's --list) as the test
# STAGE.<case>, run as CASE_FILE ARGUMENTS... <case>, with the time limit, label, cost and
# serial run that the file gives it. The cases are registered when ctest reads the tests: the
# case files name them after the show's parts, from the timeline that the build writes after
# CMake has run, and a case added to a file runs without a new CMake run. A case that names a
# Wine prefix N runs in DIR-N, with WINE_ENVIRONMENT, after the test STAGE.prefix-N has made
# it with SCRIPT.
include_guard(GLOBAL)

function(vellmora_python_cases stage case_file)
  cmake_parse_arguments(PARSE_ARGV 2 cases "" "WINE_PREFIX;MAKE_PREFIX"
    "ARGUMENTS;WINE_ENVIRONMENT")
  set(case_list ${CMAKE_CURRENT_BINARY_DIR}/${stage}_cases.cmake)
  set(case_file ${CMAKE_CURRENT_SOURCE_DIR}/${case_file})
  file(GENERATE OUTPUT ${case_list} CONTENT
"set(stage ${stage})
set(cmake [==[${CMAKE_COMMAND}]==])
set(timeline [==[${VELLMORA_SHOW_TIMELINE}]==])
set(python [==[${VELLMORA_SYSTEM_PYTHON}]==])
set(case_file [==[${case_file}]==])
set(case_arguments [==[${cases_ARGUMENTS}]==])
set(case_environment [==[${VELLMORA_PYTHON_CASE_ENV}]==])
set(wine_prefix [==[${cases_WINE_PREFIX}]==])
set(make_prefix [==[${cases_MAKE_PREFIX}]==])
set(wine_environment [==[${cases_WINE_ENVIRONMENT}]==])
include([==[${CMAKE_SOURCE_DIR}/tests/support/register_cases.cmake]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${case_list})
endfunction()
