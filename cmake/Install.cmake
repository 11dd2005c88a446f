# Install rules: `cmake --install build --prefix DIR` (or `make install PREFIX=DIR`).
#
#   bin/cardmere, bin/cardmere-solve, bin/cardmere-deals
#   share/cardmere/                 the assets (the game finds them from bin/)
#   share/applications/             the desktop entry
#   share/metainfo/                 the AppStream metadata
#   share/icons/hicolor/            the icon: scalable SVG and PNG sizes
#   share/man/man6/                 the manual pages
include(GNUInstallDirs)

set(CARDMERE_APP_ID com.quenn.cardmere)
set(CARDMERE_ICON_SIZES 16 22 24 32 48 64 128 256 512)

# The game looks for its assets at this path relative to its own folder, so the
# installed tree works under any prefix.
file(RELATIVE_PATH CARDMERE_ASSETS_FROM_BINDIR
  ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/cardmere)
set_property(SOURCE ${PROJECT_SOURCE_DIR}/src/app/AssetPaths.cpp TARGET_DIRECTORY app APPEND PROPERTY
  COMPILE_DEFINITIONS CARDMERE_ASSETS_FROM_BINDIR="${CARDMERE_ASSETS_FROM_BINDIR}")

# PNG icons, rendered from the SVG with the game's own rasteriser at build time.
set(icon_svg ${PROJECT_SOURCE_DIR}/assets/icons/cardmere.svg)
set(icon_dir ${CMAKE_BINARY_DIR}/icons)
set(icon_pngs)
foreach(size IN LISTS CARDMERE_ICON_SIZES)
  list(APPEND icon_pngs ${icon_dir}/${size}x${size}/cardmere.png)
endforeach()
add_custom_command(OUTPUT ${icon_pngs}
  COMMAND icons ${icon_svg} ${icon_dir} ${CARDMERE_ICON_SIZES}
  DEPENDS icons ${icon_svg}
  COMMENT "Rendering the icon's PNG sizes")
add_custom_target(icon_pngs ALL DEPENDS ${icon_pngs})

install(TARGETS cardmere cardmere-solve cardmere-deals RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/cardmere
  PATTERN "README.md" EXCLUDE)
install(FILES dist/${CARDMERE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES dist/${CARDMERE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${icon_svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
  RENAME ${CARDMERE_APP_ID}.svg)
foreach(size IN LISTS CARDMERE_ICON_SIZES)
  install(FILES ${icon_dir}/${size}x${size}/cardmere.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${CARDMERE_APP_ID}.png)
endforeach()
install(FILES dist/man/cardmere.6 dist/man/cardmere-solve.6 dist/man/cardmere-deals.6
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
