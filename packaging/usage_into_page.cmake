# Writes PAGE into OUTPUT with @PROJECT_VERSION@ and @CAPTURE_USAGE@ filled in, the latter from
# what TOOL --help prints, set as it stands, so that the options are described once, in the
# tool's own table.
execute_process(COMMAND ${TOOL} --help OUTPUT_VARIABLE usage COMMAND_ERROR_IS_FATAL ANY)
# As roff reads it: backslashes and minus signs escaped, no line taken for a request.
string(REPLACE "\\" "\\e" usage "${usage}")
string(REPLACE "-" "\\-" usage "${usage}")
string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" usage "${usage}")
string(REGEX REPLACE "\n$" "" CAPTURE_USAGE "${usage}")
configure_file(${PAGE} ${OUTPUT} @ONLY)
