# Windows system libraries that the first window does not need are imported so that each is
# loaded at the first call of one of its functions rather than before the program starts:
# under Wine every library the program names, with what it pulls in, adds to the start.
# The delay-import library is made at configure time from the toolchain's own import
# library, so it names every function that one does.
#   zem_delay_loaded(<name>)  defines the target zem_delayed_<name>, linked in place of <name>
function(zem_delay_loaded name)
  find_library(ZEM_IMPLIB_${name} NAMES lib${name}.a REQUIRED)
  set(dir ${CMAKE_BINARY_DIR}/delay-load)
  set(def ${dir}/${name}.def)
  set(lib ${dir}/lib${name}_delayed.a)
  file(MAKE_DIRECTORY ${dir})
  execute_process(COMMAND ${CMAKE_NM} ${ZEM_IMPLIB_${name}} OUTPUT_VARIABLE symbols
                  COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCHALL " I __imp__[A-Za-z0-9_]+(@[0-9]+)?" imports "${symbols}")
  set(text "LIBRARY ${name}.dll\nEXPORTS\n")
  foreach(import ${imports})
    string(REPLACE " I __imp__" "" function "${import}")
    string(APPEND text "${function}\n")
  endforeach()
  file(WRITE ${def} "${text}")
  # -k: the library's exports carry no @n, the program's references do.
  execute_process(COMMAND ${CMAKE_DLLTOOL} -k -d ${def} -y ${lib} COMMAND_ERROR_IS_FATAL ANY)
  add_library(zem_delayed_${name} INTERFACE)
  target_link_libraries(zem_delayed_${name} INTERFACE ${lib} delayimp)
endfunction()
