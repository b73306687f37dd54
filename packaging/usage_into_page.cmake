# Writes PAGE into OUTPUT with @PROJECT_VERSION@, @USAGE@ and @SHOW_LENGTH@ filled in from what
# TOOL --help prints: the usage set as it stands, so that the options are described once, in the
# tool's own table; the show's length as the help gives it from the timeline ("2 minutes 47
# seconds"), where it gives it.
# Run as a script (cmake -P), so it sets the policies the project builds with.
cmake_policy(VERSION 3.25)
execute_process(COMMAND ${TOOL} --help OUTPUT_VARIABLE usage COMMAND_ERROR_IS_FATAL ANY)
if(usage MATCHES "about ([0-9]+ minutes [0-9]+ seconds)")
  set(SHOW_LENGTH "${CMAKE_MATCH_1}")
endif()
file(READ ${PAGE} page)
if(page MATCHES "@SHOW_LENGTH@" AND NOT SHOW_LENGTH)
  message(FATAL_ERROR "${TOOL} --help does not give the show's length for ${PAGE}")
endif()
# As roff reads it: backslashes and minus signs escaped, no line taken for a request.
string(REPLACE "\\" "\\e" usage "${usage}")
string(REPLACE "-" "\\-" usage "${usage}")
string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" usage "${usage}")
string(REGEX REPLACE "\n$" "" USAGE "${usage}")
configure_file(${PAGE} ${OUTPUT} @ONLY)
