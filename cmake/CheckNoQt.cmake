# Fails when a source of brindle_core includes a Qt header. The core library
# must build with the standard library alone so that it can serve the command-line
# checker and be tested without a GUI toolkit.
# Inputs: ROOT (the src folder), DIRS (the core's sub-folders, ;-separated).
set(offenders "")
foreach(dir IN LISTS DIRS)
    file(GLOB_RECURSE sources "${ROOT}/${dir}/*.h" "${ROOT}/${dir}/*.hpp" "${ROOT}/${dir}/*.cpp" "${ROOT}/${dir}/*.def")
    foreach(src IN LISTS sources)
        file(STRINGS "${src}" hits REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](Qt[A-Za-z]*/|Q[A-Z][A-Za-z]*[>\"]|qt6/)|<q[a-z]+\\.h>")
        if(hits)
            list(APPEND offenders "${src}: ${hits}")
        endif()
    endforeach()
endforeach()
if(offenders)
    list(JOIN offenders "\n  " text)
    message(FATAL_ERROR "Qt headers must not reach brindle_core:\n  ${text}")
endif()
