# Runs kubhost as a newcomer would first meet it and checks each exit status and message: its help, the scenes it
# refuses at once, a script that names its own command line, a wait that ends without its event (or with only an
# older one), and the summary of the error events a page heard. Variables: KUBHOST, SAMPLE, SITES, SCRIPTS, OUT.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
set(ENV{XDG_CONFIG_HOME} ${OUT}/config)
file(WRITE ${OUT}/notes.txt "not a scene\n")

set(failures "")
# run(<name> <expected exit> <regex the output must match> <args...>)
function(run name expected pattern)
    execute_process(COMMAND ${KUBHOST} ${ARGN} WORKING_DIRECTORY ${OUT}
                    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    message("== ${name}: kubhost ${ARGN} -> ${status}")
    if(NOT "${status}" STREQUAL "${expected}")
        message("${out}${err}")
        set(failures "${failures}\n${name}: exit ${status}, expected ${expected}" PARENT_SCOPE)
    elseif(NOT "${out}${err}" MATCHES "${pattern}")
        message("${out}${err}")
        set(failures "${failures}\n${name}: output does not match '${pattern}'" PARENT_SCOPE)
    endif()
endfunction()

run(help 0 "^usage: kubhost .*--until EVENT .*default onload.*default 300.*Exit status: 0 " --help)
run(short_help 0 "^usage: kubhost " -h)
run(help_among_options 0 "^usage: kubhost " --size 100x100 --help scene.kub)
run(folder 2 "kubhost: ${SAMPLE} is a folder, not a scene file" ${SAMPLE})
run(not_a_scene 2 "notes.txt is not a scene file: the player opens .kub scene files and .orv documents"
    ${OUT}/notes.txt)
run(missing 2 "kubhost: no such scene file: missing.kub" missing.kub)
run(bad_option 2 "kubhost: unknown option --bogus\nusage: kubhost" --bogus 1 scene.kub)
# The script's "# args:" line gives the sample and the site; a command-line option wins over the script's own.
run(script_args 0 "SetGamma\\(0.1\\) -> undefined\n.*javascript:onload\\(\\)"
    --size 100x80 --script ${SCRIPTS}/method_calls.txt)
# A wait that ends without its event names the events that did come.
run(no_such_event 1 "did not receive ondeselect within 3 ticks; it received: [a-z, ]*oninitialized"
    --until ondeselect --max-ticks 3 ${SAMPLE}/room.kub)
# An error event is summed up at the end with its code's meaning.
run(error_summary 0
    "error events the page received: onerrorloadingdata 514 \\(0x202: a scene file could not be read\\)"
    --site ${SITES}/errorpage --base http://kub.test/ --until onerrorloadingdata --max-ticks 600
    ${SITES}/errorpage/room.kub)
# A document newer than the "orvversion" setting reads is summed up too, with the setting that reads it.
run(version_summary 0
    "error events the page received: onorvversionerror 1.020000 \\(a document of version 1.02 is newer than the \"orvversion\" setting reads and was not read: --attr orvversion=2 reads it\\)"
    --site ${SAMPLE} --base http://kub.test/ --until onorvversionerror --max-ticks 100 ${SAMPLE}/demo_room.orv)
# A wait counts only what came since the step before it began: the "onload" heard before the call does not end it.
file(WRITE ${OUT}/stale.txt "call Redraw()\nwait onload 5\n")
run(stale_wait 1 "Redraw\\(\\) -> undefined\n.*did not receive onload within 5 ticks \\(since the step before the wait\\)"
    --script ${OUT}/stale.txt ${SAMPLE}/room.kub)
# Results kept by name and compared with a tolerance: a camera put 50 along x is within 50.5 of where it was, not
# within 1, and 50 or more away.
file(WRITE ${OUT}/near.txt "call GetCameraPosRevised()\nkeep start\ncall SetCameraPosRevised(250, 170, 230)\n"
     "call GetCameraPosRevised()\nexpect-near start 50.5\nexpect-far start 50\nexpect-near start 1\n"
     "expect-far start 51\nexpect-near elsewhere 1\n")
run(kept_results 1 "not within 1.000000 of start '200.000,170.000,230.000'\n.*not 51.000000 or more away from start.*\n.*nothing is kept under elsewhere"
    --script ${OUT}/near.txt ${SAMPLE}/room.kub)

if(failures)
    message(FATAL_ERROR "kubhost cases failed:${failures}")
endif()
