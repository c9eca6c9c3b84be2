# The installed files of a desktop program: `cmake --install` (stripped, as the README says) into a
# temporary prefix puts the executable in bin/, the menu entry in share/applications and the icon in
# share/icons/hicolor/scalable/apps, beside the workspace's template in share/orvane.
# Run as: cmake -DBUILD_DIR=<build> -DPREFIX=<empty folder> -P install_check.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX} --strip
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${output}")
endif()

foreach(path bin/orvane share/applications/orvane.desktop share/icons/hicolor/scalable/apps/orvane.svg
    share/orvane/data share/orvane/scripts/setup-jpl.sh)
  if(NOT EXISTS ${PREFIX}/${path})
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()

# The menu entry starts the installed program by its name and shows the installed icon.
file(READ ${PREFIX}/share/applications/orvane.desktop entry)
foreach(line "[Desktop Entry]" "Type=Application" "Exec=orvane" "Icon=orvane" "Terminal=false")
  string(FIND "\n${entry}" "\n${line}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "orvane.desktop has no line \"${line}\"")
  endif()
endforeach()
if(NOT entry MATCHES "\nName=[^\n]+\n" OR NOT entry MATCHES "\nCategories=[^\n]+\n")
  message(FATAL_ERROR "orvane.desktop lacks its Name or Categories")
endif()

# Debian's own check of a menu entry, where it is installed (desktop-file-utils).
find_program(VALIDATE desktop-file-validate)
if(VALIDATE)
  execute_process(COMMAND ${VALIDATE} ${PREFIX}/share/applications/orvane.desktop
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0 OR NOT output STREQUAL "")
    message(FATAL_ERROR "desktop-file-validate: ${output}")
  endif()
endif()

# The icon is a scalable picture of its own size.
file(READ ${PREFIX}/share/icons/hicolor/scalable/apps/orvane.svg icon)
if(NOT icon MATCHES "<svg[^>]*viewBox=\"0 0 128 128\"" OR NOT icon MATCHES "</svg>")
  message(FATAL_ERROR "orvane.svg is no SVG picture")
endif()
file(REMOVE_RECURSE ${PREFIX})
