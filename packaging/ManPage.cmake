# Writes the man page from the game's own --help, so the two never disagree.
#   cmake -DEXE=<rollbound> -DOUT=<rollbound.6> -DVERSION=<x.y.z> -P ManPage.cmake
execute_process(COMMAND ${EXE} --help OUTPUT_VARIABLE help RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${EXE} --help failed (${rc})")
endif()
# roff reads a leading dot or quote as a request and a backslash as an escape.
string(REPLACE "\\" "\\e" help "${help}")
string(REPLACE "-" "\\-" help "${help}")
string(REGEX REPLACE "\n([.'])" "\n\\\\&\\1" help "${help}")
string(TIMESTAMP today "%Y-%m-%d" UTC)
file(WRITE ${OUT}
".TH ROLLBOUND 6 \"${today}\" \"rollbound ${VERSION}\" \"Games\"
.SH NAME
rollbound \\- a side\\-scrolling platform game with a rolling ball
.SH SYNOPSIS
.B rollbound
[\\fIOPTIONS\\fR]
.SH DESCRIPTION
Steer a rolling ball through numbered levels with three buttons (arrows or A/D and W/Space on
a keyboard, a game controller's stick and A, or the touch buttons). Escape pauses a level and
goes back; F11 toggles full screen.
.SH OPTIONS
.nf
${help}.fi
.SH ENVIRONMENT
.TP
.B ROLLBOUND_DATA_DIR
Folder for saves, preferences and logs (as \\fB\\-\\-data\\-dir\\fR).
.TP
.B ROLLBOUND_ASSETS
Folder holding the game's content/ and assets/ (as \\fB\\-\\-assets\\fR).
.SH FILES
.TP
.I ~/.local/share/Rollbound/rollbound/
Saves, preferences and the log.
.TP
.I <prefix>/share/rollbound/
The game's levels, catalogues and baked pictures.
")
