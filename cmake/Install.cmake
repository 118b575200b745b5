# What `cmake --install` puts under its prefix: the game and the back end in bin, their libraries in lib/qoxa, the
# content in share/games/qoxa (apart from the player's save, which is in $XDG_DATA_HOME/qoxa), a desktop entry with its
# icons, the software centres' description, the manual pages and the licences. Nothing installed names the checkout:
# the game finds its content and its libraries relative to its own binary.

set(QOXA_LIBRARY_DIR ${CMAKE_INSTALL_LIBDIR}/qoxa)
# Only the libraries that an installed program loads: the release game holds its libraries' objects itself, and only
# the back end loads any.
if(QOXA_PRESET STREQUAL release)
    set(libraries qoxa_runtime qoxa_backend)
else()
    set(libraries qoxa_runtime qoxa_engine qoxa_kits qoxa_device qoxa_foundation qoxa_net qoxa_data qoxa_codecs
        qoxa_game qoxa_backend)
endif()
set_target_properties(qoxa qoxa-backend PROPERTIES INSTALL_RPATH "$ORIGIN/../${QOXA_LIBRARY_DIR}")
set_target_properties(${libraries} PROPERTIES INSTALL_RPATH "$ORIGIN")

install(TARGETS qoxa qoxa-backend RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS ${libraries} LIBRARY DESTINATION ${QOXA_LIBRARY_DIR})

# The built files take the place of the shipped ones of the same name, as they do in the build. The sheets and the art's
# recipes are what the content is built from, and neither program reads them.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/games/qoxa
    REGEX "/content/(sheets|art)$" EXCLUDE)
install(DIRECTORY ${CMAKE_BINARY_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/games/qoxa)

# The desktop entry, the description and the scalable icon are known to desktops by this one name.
set(QOXA_APP_ID org.qoxa.Qoxa)
install(FILES ${CMAKE_SOURCE_DIR}/dist/${QOXA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/dist/qoxa.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_SOURCE_DIR}/dist/qoxa.6 ${CMAKE_SOURCE_DIR}/dist/qoxa-backend.6
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/qoxa)
# The licences of the word lists that the text filter draws on, which ask to travel with it.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/dist/licences DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/qoxa)

# The entry names the game by the prefix that it is installed under, which may differ from the configured one. It is
# in the install's manifest like every other file, so that an uninstall removes it.
install(CODE "set(QOXA_APP_ID ${QOXA_APP_ID})")
# The program's path is one quoted argument of Exec: within the quotes a backslash, a double quote, a backquote and a
# dollar are escaped by a backslash, and that backslash is then escaped again as the value's own rule asks; a percent
# sign would start a field code, so it is doubled.
install(CODE [[
    set(exec "${CMAKE_INSTALL_PREFIX}/bin/qoxa")
    string(REPLACE "\\" "\\\\\\\\" exec "${exec}")
    foreach(special "\"" "`" "\$")
        string(REPLACE "${special}" "\\\\${special}" exec "${exec}")
    endforeach()
    string(REPLACE "%" "%%" exec "${exec}")
    set(entry "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/applications/${QOXA_APP_ID}.desktop")
    message(STATUS "Installing: ${entry}")
    file(WRITE "${entry}" "[Desktop Entry]
Type=Application
Name=Qoxa
GenericName=Boutique game
Comment=Dress the customers and run a chain of fashion boutiques
Exec=\"${exec}\"
Icon=qoxa
Terminal=false
Categories=Game;Simulation;
Keywords=fashion;boutique;dress;
StartupWMClass=qoxa
")
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${entry}")
]])
