# Lays out a distribution medium in OUT: the programs under their DOS names,
# the files Surfkeep ships (flat, as the installer's script wants them),
# readme.txt, SETUP.INI with the space the files need, SETUP.LST, and
# SETUP.MON made from it by the installer itself.
#
# The programs on the medium are stripped of their symbols and debug data
# (the build tree keeps them); the space the medium asks for follows.
#
# cmake -DOUT=... -DSETUP_EXE=... -DSURFKEEP_EXE=... -DNOTEPAD_EXE=...
#       -DPROGMAN_EXE=... -DSETUP_CLI=... -DASSETS=... -DREADME=...
#       [-DSTRIP=strip] -P make_distribution.cmake
cmake_minimum_required(VERSION 3.25)
foreach(var OUT SETUP_EXE SURFKEEP_EXE NOTEPAD_EXE PROGMAN_EXE SETUP_CLI ASSETS README)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "make_distribution: ${var} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")

set(lines "")
set(total 0)
set(flat_names "")
# copy_file(SOURCE NAME SCRIPT_LINE): one file of the medium and its line.
function(add_file source name line)
  string(TOUPPER "${name}" upper)
  if(upper IN_LIST flat_names)
    message(FATAL_ERROR "make_distribution: two files named ${name}")
  endif()
  set(flat_names ${flat_names} ${upper} PARENT_SCOPE)
  file(COPY_FILE "${source}" "${OUT}/${name}")
  if(name MATCHES "\\.EXE$" AND STRIP)
    execute_process(COMMAND "${STRIP}" --strip-all "${OUT}/${name}" RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "make_distribution: ${STRIP} failed on ${name}")
    endif()
  endif()
  file(SIZE "${OUT}/${name}" size)
  math(EXPR t "${total} + ${size}")
  set(total ${t} PARENT_SCOPE)
  set(lines "${lines}${line}\r\n" PARENT_SCOPE)
endfunction()

add_file("${SURFKEEP_EXE}" "SURFKEEP.EXE" "+SURFKEEP.EXE ; the program")
add_file("${SETUP_EXE}" "SETUP.EXE" "+SETUP.EXE ; its item uninstalls")
add_file("${NOTEPAD_EXE}" "NOTEPAD.EXE" "=NOTEPAD.EXE ; the environment's text editor")
# Program Manager's stand-in: SETUP.EXE starts it from beside itself when
# nothing serves PROGMAN, and the menu items run through the installed copy.
add_file("${PROGMAN_EXE}" "PROGMAN.EXE" "=PROGMAN.EXE ; runs the menu items")
add_file("${README}" "readme.txt" "-readme.txt")
# The program's picture beside it: Program Manager's stand-in gives it to the
# program's menu entry as its icon.
add_file("${ASSETS}/surfkeep.png" "SURFKEEP.PNG" "-SURFKEEP.PNG")
foreach(name Surfkeep.hlp WINHELP.HLP webguide.htm bkground.jpg)
  add_file("${ASSETS}/${name}" "${name}" "-${name}")
endforeach()
# The help pages lie in folders; the medium holds them side by side, so the
# one name that two folders share is given another one here.
file(GLOB_RECURSE help_files RELATIVE "${ASSETS}/help" "${ASSETS}/help/*")
list(SORT help_files)
set(help_dirs "")
foreach(rel ${help_files})
  get_filename_component(dir "${rel}" DIRECTORY)
  get_filename_component(name "${rel}" NAME)
  if(rel STREQUAL "winhelp/contents.htm")
    set(name "usehelp.htm")
  endif()
  string(REPLACE "/" "\\" dos_dir "${dir}")
  add_file("${ASSETS}/help/${rel}" "${name}" "-HELP\\${dos_dir}\\${name}")
  list(APPEND help_dirs "${dos_dir}")
endforeach()
file(WRITE "${OUT}/WINHELP.HLP"
  "; How to use help: one page, shown by \"Using Help\".\nCONTENTS=help/winhelp/usehelp.htm\n")
list(REMOVE_DUPLICATES help_dirs)
# Directory lines after the files in them, so that the uninstall finds them
# empty.
foreach(dir ${help_dirs})
  set(lines "${lines}\\.HELP\\${dir}\r\n")
endforeach()
set(lines "${lines}\\.HELP\r\n>SURFKEEP.EXE\r\n")
# What the program writes into its folder goes at the uninstall too.
foreach(name surfkico.gif Surfkeep.CFG CACHE.HTM BOOKLIST.HTM SAVED.HTM)
  set(lines "${lines}.${name}\r\n")
endforeach()

# SETUP.INI and SETUP.MON are installed too: the uninstall works from them.
# Their sizes are small; a reserve of 4 kB stands for them.
math(EXPR need "(${total} + 1023) / 1024 + 4")
if(need GREATER 65535)
  set(need 65535)
endif()
file(WRITE "${OUT}/SETUP.INI"
  "[main]\r\nApplicName=Surfkeep\r\nDef_Path=C:\\SURFKEEP\r\nDef_Group=Surfkeep\r\n"
  "Head_Text=Surfkeep 5.0 Setup\r\nSpaceNeed=${need}\r\n")
set(lines "${lines}-SETUP.INI\r\n-SETUP.MON ; removed last at uninstall\r\n")
file(WRITE "${OUT}/SETUP.LST"
  "; += copy& make icon, -= copy, .= no copy, ==copy WinDir, !=delete, >=run, \\=dir\r\n;\r\n"
  "${lines};\r\n")

# SETUP.MON by the installer's own script processing: the keyword /lst/ and
# Cancel ("process it"), in a throw-away environment that sees OUT via Z:,
# with no Program Manager stand-in started for it.
set(prefix "${OUT}.prefix")
file(REMOVE_RECURSE "${prefix}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env SURFKEEP_PROGMAN_STANDIN=
          "${SETUP_CLI}" --prefix "${prefix}" --program "Z:${OUT}/SETUP.EXE" --cwd "Z:${OUT}"
          --answer cancel install --path /lst/
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(REMOVE_RECURSE "${prefix}")
if(NOT rc EQUAL 0 OR NOT EXISTS "${OUT}/SETUP.MON" OR NOT err MATCHES "List created: SETUP.MON")
  message(FATAL_ERROR "make_distribution: SETUP.MON was not made (${rc}):\n${out}${err}")
endif()
file(REMOVE "${OUT}/SETUP.LST")
message(STATUS "distribution in ${OUT}: ${need} kB")
