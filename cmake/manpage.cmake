# zuvka_install_manpage(SOURCE): installs a manual page of section 1,
# compressed as Debian installs manual pages (plain where gzip is missing).
include(GNUInstallDirs)
find_program(ZUVKA_GZIP gzip)

function(zuvka_install_manpage source)
    get_filename_component(name ${source} NAME)
    set(page ${source})
    if(ZUVKA_GZIP)
        set(page ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz)
        add_custom_command(OUTPUT ${page}
            COMMAND ${ZUVKA_GZIP} -9 -n -c ${source} > ${page}
            DEPENDS ${source} VERBATIM)
        string(MAKE_C_IDENTIFIER ${name} target)
        add_custom_target(zuvka_manpage_${target} ALL DEPENDS ${page})
    endif()
    install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()
