# Compiles an HTML Help project with chmcmd, run as
#   cmake -DCHMCMD=... -DICONV=... -DSOURCE_DIR=... -DSTAGE_DIR=... -DPROJECT=x.hhp
#         -DFILES=a|b|c -DCP932=x.hhp|toc.hhc -DOUTPUT=.../x.chm [-DWARNINGS_FATAL=ON]
#         -P compile_chm.cmake
# The sources are copied to STAGE_DIR first, the files named in CP932 converted
# from UTF-8 to the Japanese Windows code page on the way: the Windows viewer
# reads the project's title and the contents' captions in that code page.
# chmcmd returns 0 whatever happens, so its output is checked here.
cmake_minimum_required(VERSION 3.25)

foreach(var CHMCMD SOURCE_DIR STAGE_DIR PROJECT FILES OUTPUT)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "compile_chm.cmake: ${var} is not set")
    endif()
endforeach()
# FILES and CP932 come as "a|b" lists, which pass a command line unharmed.
string(REPLACE "|" ";" FILES "${FILES}")
string(REPLACE "|" ";" CP932 "${CP932}")

file(REMOVE_RECURSE ${STAGE_DIR})
foreach(f IN LISTS FILES)
    get_filename_component(dir ${STAGE_DIR}/${f} DIRECTORY)
    file(MAKE_DIRECTORY ${dir})
    if(f IN_LIST CP932)
        if(NOT ICONV)
            message(FATAL_ERROR "iconv is needed to convert ${f} to CP932")
        endif()
        execute_process(COMMAND ${ICONV} -f UTF-8 -t CP932 ${SOURCE_DIR}/${f}
            OUTPUT_FILE ${STAGE_DIR}/${f} RESULT_VARIABLE rc)
        if(NOT rc EQUAL 0)
            message(FATAL_ERROR "${f} could not be converted to CP932")
        endif()
    else()
        file(COPY_FILE ${SOURCE_DIR}/${f} ${STAGE_DIR}/${f})
    endif()
endforeach()

file(STRINGS ${SOURCE_DIR}/${PROJECT} compiled REGEX "^Compiled file=")
string(REGEX REPLACE "^Compiled file=[ ]*" "" compiled "${compiled}")
string(STRIP "${compiled}" compiled)
if(compiled STREQUAL "")
    message(FATAL_ERROR "${PROJECT} names no compiled file")
endif()

execute_process(COMMAND ${CHMCMD} ${PROJECT}
    WORKING_DIRECTORY ${STAGE_DIR}
    OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE rc)
string(REGEX REPLACE "chmcmd, a CHM compiler[^\n]*\n?" "" out "${out}")
string(STRIP "${out}" out)
set(failed OFF)
if(NOT rc EQUAL 0 OR out MATCHES "exception|Error|Can't")
    set(failed ON)
elseif(WARNINGS_FATAL AND out MATCHES "Warning")
    set(failed ON)
endif()
if(NOT EXISTS ${STAGE_DIR}/${compiled})
    set(failed ON)
else()
    file(READ ${STAGE_DIR}/${compiled} magic LIMIT 4 HEX)
    if(NOT magic STREQUAL "49545346") # "ITSF"
        set(failed ON)
    endif()
endif()
if(failed)
    file(REMOVE ${OUTPUT})
    message(FATAL_ERROR "chmcmd could not compile ${PROJECT}:\n${out}")
endif()
if(out MATCHES "Warning")
    message(WARNING "${out}")
endif()

# The file header holds two GUIDs, {7C01FD10-7BAA-11D0-9E0C-00A0C922E6EC}
# at 0x18 and {7C01FD11-...} at 0x28; chmcmd writes the first twice, and
# readers that check the header (libmspack) refuse the file. They differ in
# the GUID's first byte only, 0x10 where 0x11 belongs.
set(guid_tail "fd017caa7bd0119e0c00a0c922e6ec")
file(READ ${STAGE_DIR}/${compiled} second OFFSET 40 LIMIT 16 HEX)
find_program(DD dd)
if(NOT DD)
    message(FATAL_ERROR "dd is needed to mend the header of ${compiled}")
endif()
if(second STREQUAL "10${guid_tail}")
    string(ASCII 17 byte)
    file(WRITE ${STAGE_DIR}/guid-byte "${byte}")
    execute_process(COMMAND ${DD} if=${STAGE_DIR}/guid-byte of=${STAGE_DIR}/${compiled}
            bs=1 seek=40 count=1 conv=notrunc
        RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
    file(READ ${STAGE_DIR}/${compiled} second OFFSET 40 LIMIT 16 HEX)
endif()
if(NOT second STREQUAL "11${guid_tail}")
    file(REMOVE ${OUTPUT})
    message(FATAL_ERROR "${compiled} has an unknown second GUID in its header: ${second}")
endif()

# The directory header lies where the 64-bit word at 0x48 says; its word at
# 0x20 is the first listing chunk. chmcmd writes 1 there once the directory
# spans several chunks, and libmspack then skips chunk 0 and the objects it
# lists (#SYSTEM, the first pages). The listing always starts at chunk 0.
file(READ ${STAGE_DIR}/${compiled} word OFFSET 72 LIMIT 8 HEX)
string(REGEX MATCHALL ".." bytes "${word}")
list(REVERSE bytes)
string(JOIN "" word ${bytes})
math(EXPR directory "0x${word}")
math(EXPR first_pmgl "${directory} + 32")
file(READ ${STAGE_DIR}/${compiled} itsp OFFSET ${directory} LIMIT 4 HEX)
file(READ ${STAGE_DIR}/${compiled} first OFFSET ${first_pmgl} LIMIT 4 HEX)
if(NOT itsp STREQUAL "49545350") # "ITSP"
    file(REMOVE ${OUTPUT})
    message(FATAL_ERROR "${compiled} has no directory header where its file header says")
endif()
if(NOT first STREQUAL "00000000")
    execute_process(COMMAND ${DD} if=/dev/zero of=${STAGE_DIR}/${compiled}
            bs=1 seek=${first_pmgl} count=4 conv=notrunc
        RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
    file(READ ${STAGE_DIR}/${compiled} first OFFSET ${first_pmgl} LIMIT 4 HEX)
    if(NOT first STREQUAL "00000000")
        file(REMOVE ${OUTPUT})
        message(FATAL_ERROR "the first listing chunk of ${compiled} could not be mended")
    endif()
endif()

get_filename_component(outdir ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${outdir})
file(COPY_FILE ${STAGE_DIR}/${compiled} ${OUTPUT})
