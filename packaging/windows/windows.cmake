# Windows: the portable folder, its zip and the per-user installer.
#   cmake --build <build dir> --target windows_package
# makes zuvka-<version>-win64/ (what the zip holds), zuvka-<version>-win64.zip
# and zuvka-<version>-setup.exe in the build directory.
find_program(ZUVKA_MAKENSIS makensis)
find_file(ZUVKA_QTBASE_JA qtbase_ja.qm PATHS /usr/share/qt6/translations
    NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT CMAKE_STRIP OR NOT ZUVKA_MAKENSIS OR NOT ZUVKA_QTBASE_JA)
    message(WARNING "The Windows package needs strip, makensis (nsis) and qtbase_ja.qm "
                    "(qt6-translations-l10n): windows_package is not made")
    return()
endif()

set(name zuvka-${PROJECT_VERSION}-win64)
set(stage ${CMAKE_BINARY_DIR}/${name})
set(zip ${CMAKE_BINARY_DIR}/${name}.zip)
set(setup ${CMAKE_BINARY_DIR}/zuvka-${PROJECT_VERSION}-setup.exe)
get_filename_component(mspack_bin ${MSPACK_LIBRARY} DIRECTORY)
file(GLOB mspack_dll ${mspack_bin}/../bin/libmspack-*.dll)

# destination>source; the sounds, data and help are made by the build.
set(files
    "zuvka.exe>$<TARGET_FILE:zuvka>"
    "zuvka-check.exe>$<TARGET_FILE:zuvka-check>"
    "$<TARGET_FILE_NAME:zuvka_sound>>$<TARGET_FILE:zuvka_sound>"
    "zuvkadata.csv>${ZUVKA_RUNTIME_DIR}/zuvkadata.csv"
    "atari.wav>${ZUVKA_RUNTIME_DIR}/atari.wav"
    "hazure.wav>${ZUVKA_RUNTIME_DIR}/hazure.wav"
    "zuvka.chm>${ZUVKA_RUNTIME_DIR}/zuvka.chm"
    "LICENSE.txt>${PROJECT_SOURCE_DIR}/LICENSE"
    "qt.conf>${CMAKE_CURRENT_SOURCE_DIR}/windows/qt.conf"
    "Qt6Core.dll>$<TARGET_FILE:Qt6::Core>"
    "Qt6Gui.dll>$<TARGET_FILE:Qt6::Gui>"
    "Qt6Widgets.dll>$<TARGET_FILE:Qt6::Widgets>"
    "platforms/qwindows.dll>$<TARGET_FILE:Qt6::QWindowsIntegrationPlugin>"
    "styles/qwindowsvistastyle.dll>$<TARGET_FILE:Qt6::QWindowsVistaStylePlugin>"
    "imageformats/qico.dll>$<TARGET_FILE:Qt6::QICOPlugin>"
    "translations/qtbase_ja.qm>${ZUVKA_QTBASE_JA}"
)
foreach(dll IN LISTS mspack_dll ZUVKA_MINGW_RUNTIME_DLLS)
    get_filename_component(base ${dll} NAME)
    list(APPEND files "${base}>${dll}")
endforeach()
list(JOIN files "|" files_arg)

add_custom_target(windows_package
    COMMAND ${CMAKE_COMMAND} -DSTAGE=${stage} "-DFILES=${files_arg}" -DSTRIP=${CMAKE_STRIP}
        -DFILES_NSH=${CMAKE_BINARY_DIR}/setup-files.nsh
        -DUNFILES_NSH=${CMAKE_BINARY_DIR}/setup-unfiles.nsh
        -P ${CMAKE_CURRENT_SOURCE_DIR}/windows/layout.cmake
    COMMAND ${CMAKE_COMMAND} -E rm -f ${zip}
    COMMAND ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip ${name}
    COMMAND ${ZUVKA_MAKENSIS} -V2 -INPUTCHARSET UTF8 -DVERSION=${PROJECT_VERSION}
        -DSTAGE=${stage} -DFILES=${CMAKE_BINARY_DIR}/setup-files.nsh
        -DUNFILES=${CMAKE_BINARY_DIR}/setup-unfiles.nsh
        -DICON=${PROJECT_SOURCE_DIR}/assets/zuvka.ico -DLICENSE=${PROJECT_SOURCE_DIR}/LICENSE
        -DOUTFILE=${setup} ${CMAKE_CURRENT_SOURCE_DIR}/windows/zuvka.nsi
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    DEPENDS zuvka zuvka-check zuvka_sound zuvka_assets zuvka_helpfile
    COMMENT "Laying out ${name}, its zip and zuvka-${PROJECT_VERSION}-setup.exe"
    VERBATIM)
