# What `cmake --install` puts under its prefix: the game and the back end in bin, their libraries in lib/qoxa, the
# content in share/qoxa/content, and a desktop entry with its icons. Nothing installed names the checkout: the game
# finds its content and its libraries relative to its own binary.

set(QOXA_LIBRARY_DIR ${CMAKE_INSTALL_LIBDIR}/qoxa)
set(libraries qoxa_runtime qoxa_engine qoxa_kits qoxa_device qoxa_codecs qoxa_game qoxa_backend)
set_target_properties(qoxa qoxa-backend PROPERTIES INSTALL_RPATH "$ORIGIN/../${QOXA_LIBRARY_DIR}")
set_target_properties(${libraries} PROPERTIES INSTALL_RPATH "$ORIGIN")

install(TARGETS qoxa qoxa-backend RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS ${libraries} LIBRARY DESTINATION ${QOXA_LIBRARY_DIR})

# The built files take the place of the shipped ones of the same name, as they do in the build.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/qoxa/content)
install(DIRECTORY ${CMAKE_BINARY_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/qoxa/content)

# The entry names the game by the prefix that it is installed under, which may differ from the configured one.
install(CODE [[
    set(entry "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/applications/qoxa.desktop")
    message(STATUS "Installing: ${entry}")
    file(WRITE "${entry}" "[Desktop Entry]
Type=Application
Name=Qoxa
GenericName=Boutique game
Comment=Dress the customers and run a chain of fashion boutiques
Exec=\"${CMAKE_INSTALL_PREFIX}/bin/qoxa\"
Icon=qoxa
Terminal=false
Categories=Game;Simulation;
Keywords=fashion;boutique;dress;
StartupWMClass=qoxa
")
]])
