# Help files compiled from the pages fuzz/make_help_bombs.py writes: those Qt
# once took minutes to lay out (for fuzz_help's seeds) and those just within
# the viewer's limits (for bench/). Needs Python 3 and chmcmd.
#   zuvka_help_bombs(OUTPUT_DIR VAR NAME...) sets VAR to the files built.
function(zuvka_help_bombs out_dir var)
    find_package(Python3 COMPONENTS Interpreter)
    find_program(CHMCMD_EXECUTABLE chmcmd)
    if(NOT Python3_Interpreter_FOUND OR NOT CHMCMD_EXECUTABLE)
        set(${var} "" PARENT_SCOPE)
        return()
    endif()
    set(sources ${CMAKE_CURRENT_BINARY_DIR}/help-bombs)
    set(script ${PROJECT_SOURCE_DIR}/fuzz/make_help_bombs.py)
    set(compile ${PROJECT_SOURCE_DIR}/assets/help/compile_chm.cmake)
    add_custom_command(OUTPUT ${sources}/written
        COMMAND ${Python3_EXECUTABLE} ${script} ${sources}
        COMMAND ${CMAKE_COMMAND} -E touch ${sources}/written
        DEPENDS ${script}
        VERBATIM)
    set(built "")
    foreach(name IN LISTS ARGN)
        set(files index.html ${name}.hhp)
        if(name STREQUAL "pictures")
            list(APPEND files big.png)
        elseif(name STREQUAL "edge-pictures")
            list(APPEND files shade.png)
        endif()
        list(JOIN files "|" files_arg)
        add_custom_command(OUTPUT ${out_dir}/${name}.chm
            COMMAND ${CMAKE_COMMAND}
                -DCHMCMD=${CHMCMD_EXECUTABLE} -DSOURCE_DIR=${sources}/${name}
                -DSTAGE_DIR=${CMAKE_CURRENT_BINARY_DIR}/stage-${name}
                -DPROJECT=${name}.hhp -DFILES=${files_arg} -DOUTPUT=${out_dir}/${name}.chm
                -P ${compile}
            DEPENDS ${sources}/written ${compile}
            VERBATIM)
        list(APPEND built ${out_dir}/${name}.chm)
    endforeach()
    set(${var} ${built} PARENT_SCOPE)
endfunction()
