# tarvik_add_csharp_assembly(NAME <name> SOURCES <file.cs>... OUTPUT_DIR <dir>
#                            [REFERENCES <assembly>...] [TARGET <target>] [EXECUTABLE]
#                            [LANGVERSION <version>])
#
# Compiles C# sources with mcs into the library <dir>/<name>.dll and its symbols <dir>/<name>.dll.mdb,
# rebuilt when a source changes; with EXECUTABLE into the program <dir>/<name>.exe (and .exe.mdb) for
# `mono`, whose sources declare a static Main. A compile error fails the build with mcs's messages.
# REFERENCES are assembly names or paths beyond mcs's defaults ("System.Numerics", or the path of a
# Debian package's assembly such as /usr/lib/cli/Newtonsoft.Json-5.0/Newtonsoft.Json.dll, which the
# runtime then loads from Mono's global assembly cache). LANGVERSION is mcs's -langversion. The custom target
# (<name> unless TARGET is given, so two variants of one assembly can be built) is part of `all` and
# holds the two paths in its properties CSHARP_ASSEMBLY and CSHARP_SYMBOLS.
include_guard(GLOBAL)

find_program(TARVIK_MCS mcs REQUIRED)

function(tarvik_add_csharp_assembly)
  cmake_parse_arguments(PARSE_ARGV 0 ARG "EXECUTABLE" "NAME;OUTPUT_DIR;TARGET;LANGVERSION" "SOURCES;REFERENCES")
  if(NOT ARG_NAME OR NOT ARG_SOURCES OR NOT ARG_OUTPUT_DIR)
    message(FATAL_ERROR "tarvik_add_csharp_assembly: NAME, SOURCES and OUTPUT_DIR are required")
  endif()
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "tarvik_add_csharp_assembly(${ARG_NAME}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT ARG_TARGET)
    set(ARG_TARGET ${ARG_NAME})
  endif()

  # Absolute source paths end up in the symbols, where stack traces and the debugger find them.
  set(sources)
  foreach(source IN LISTS ARG_SOURCES)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE)
    list(APPEND sources ${source})
  endforeach()
  list(TRANSFORM ARG_REFERENCES PREPEND "-r:" OUTPUT_VARIABLE references)
  set(reference_files ${ARG_REFERENCES})
  list(FILTER reference_files INCLUDE REGEX "^/")  # paths; names are mcs's to find
  set(language)
  if(ARG_LANGVERSION)
    set(language -langversion:${ARG_LANGVERSION})
  endif()
  cmake_path(ABSOLUTE_PATH ARG_OUTPUT_DIR BASE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} NORMALIZE
             OUTPUT_VARIABLE output_dir)
  if(ARG_EXECUTABLE)
    set(kind exe)
    set(assembly ${output_dir}/${ARG_NAME}.exe)
  else()
    set(kind library)
    set(assembly ${output_dir}/${ARG_NAME}.dll)
  endif()

  add_custom_command(
    OUTPUT ${assembly} ${assembly}.mdb
    COMMAND ${CMAKE_COMMAND} -E make_directory ${output_dir}
    COMMAND ${TARVIK_MCS} -target:${kind} -debug -fullpaths ${language} -out:${assembly} ${references} ${sources}
    DEPENDS ${sources} ${reference_files}
    COMMENT "Compiling C# assembly ${ARG_NAME}"
    VERBATIM
  )
  add_custom_target(${ARG_TARGET} ALL DEPENDS ${assembly} ${assembly}.mdb)
  set_target_properties(${ARG_TARGET} PROPERTIES CSHARP_ASSEMBLY ${assembly} CSHARP_SYMBOLS ${assembly}.mdb)
endfunction()
