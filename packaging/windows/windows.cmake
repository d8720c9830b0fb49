# The Windows build (tools/windows.sh): programs linked statically, so that
# they import system DLLs only; the SDL program is a GUI program with its
# icon, version and manifest.
enable_language(RC)
# localtime_r, as on POSIX systems.
add_compile_definitions(_POSIX_THREAD_SAFE_FUNCTIONS)
add_link_options(-static -static-libgcc -static-libstdc++)

set(WINDOWS_DIR ${CMAKE_CURRENT_LIST_DIR})

# The program's icons, in the sizes Windows shows (title bar, taskbar, Explorer), in one .ico.
find_program(CONVERT convert REQUIRED)
set(ICON ${CMAKE_BINARY_DIR}/sinostra.ico)
set(ICON_PNGS)
foreach(s 256 48 32 24 16)
  list(APPEND ICON_PNGS ${CMAKE_CURRENT_LIST_DIR}/../icons/sinostra-${s}.png)
endforeach()
add_custom_command(OUTPUT ${ICON} COMMAND ${CONVERT} ${ICON_PNGS} ${ICON} DEPENDS ${ICON_PNGS})

# No console window of its own (the console it is started from still gets
# its messages), no symbols, aware of terminal servers, and the resources in
# the .exe.
function(windows_program target)
  set(VERSION_COMMAS ${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0)
  configure_file(${WINDOWS_DIR}/sinostra.rc.in ${CMAKE_BINARY_DIR}/sinostra.rc @ONLY)
  target_sources(${target} PRIVATE ${CMAKE_BINARY_DIR}/sinostra.rc ${ICON})
  # Terminal-server aware: on a school's remote desktop servers Windows gives it the session's own settings.
  target_link_options(${target} PRIVATE -mwindows -s -Wl,--tsaware)
  set_source_files_properties(${CMAKE_BINARY_DIR}/sinostra.rc PROPERTIES
                              OBJECT_DEPENDS "${WINDOWS_DIR}/sinostra.manifest;${ICON}")
endfunction()
