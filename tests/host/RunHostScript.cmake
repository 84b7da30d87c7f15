# Runs one host script through kubhost and checks its exit status and the views it wrote.
cmake_minimum_required(VERSION 3.25)
# Variables: KUBHOST, PROBE, WAVPROBE, SCRIPT, SAMPLE, SITES, OUT.
file(STRINGS ${SCRIPT} lines)
set(args)
set(expected_exit 0)
set(probes) # each the checker's command line
foreach(line IN LISTS lines)
    string(REPLACE "{SAMPLE}" "${SAMPLE}" line "${line}")
    string(REPLACE "{SITES}" "${SITES}" line "${line}")
    if(line MATCHES "^# args: (.*)$")
        separate_arguments(args UNIX_COMMAND "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^# exit: ([0-9]+)$")
        set(expected_exit ${CMAKE_MATCH_1})
    elseif(line MATCHES "^# probe: (.*)$")
        list(APPEND probes "${PROBE} ${CMAKE_MATCH_1}")
    elseif(line MATCHES "^# sound-probe: (.*)$")
        list(APPEND probes "${WAVPROBE} ${CMAKE_MATCH_1}")
    endif()
endforeach()

file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
# kubhost saves the player's settings on exit: a script's SetGamma must not reach the user's own player.
set(ENV{XDG_CONFIG_HOME} ${OUT}/config)
execute_process(COMMAND ${KUBHOST} ${args} --script ${SCRIPT}
                WORKING_DIRECTORY ${OUT}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("kubhost ${args}\n${out}${err}")
if(NOT "${status}" STREQUAL "${expected_exit}")
    message(FATAL_ERROR "kubhost exited with ${status}, expected ${expected_exit}")
endif()

foreach(probe IN LISTS probes)
    separate_arguments(probe_args UNIX_COMMAND "${probe}")
    execute_process(COMMAND ${probe_args} WORKING_DIRECTORY ${OUT}
                    RESULT_VARIABLE probe_status OUTPUT_VARIABLE probe_out ERROR_VARIABLE probe_out)
    if(NOT probe_status EQUAL 0)
        message(FATAL_ERROR "probe ${probe} failed:\n${probe_out}")
    endif()
endforeach()
