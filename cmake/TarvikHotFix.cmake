# tarvik_add_hotfix_assembly(NAME <name> SOURCES <file.cs>... OUTPUT_DIR <dir> [TARGET <target>]
#                            [REFERENCES <assembly>...])
#
# A hot-fix assembly: tarvik_add_csharp_assembly of the sources together with the shell's script
# SDK (scripthost/sdk/*.cs) and API (scriptapi/sdk/*.cs), in C# 7.2 (the newest mcs 6.8 accepts; README lists what works).
# The SDK is compiled into each hot-fix assembly rather than referenced, because mcs cannot compile
# async methods returning a non-generic task type of another assembly. REFERENCES as for
# tarvik_add_csharp_assembly: framework assemblies by name, package assemblies by path.
#
# tarvik_hotfix_bundle_commands(<var> TARGET <target> DIR <bundle source dir>)
#
# Sets <var> to the commands that stage a built hot-fix assembly for veltra-bundle: its .dll as
# <dir>/Data/HotFix/<name>.bytes and its symbols as <dir>/Data/HotFix/<name>_pdb.bytes, the two
# bundles the script host loads in release mode. Use them inside add_custom_command.
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/TarvikCSharp.cmake)

function(tarvik_add_hotfix_assembly)
  cmake_parse_arguments(PARSE_ARGV 0 ARG "" "NAME;OUTPUT_DIR;TARGET" "SOURCES;REFERENCES")
  # Found from this file, not from a variable: the include guard leaves variables in the first
  # directory that included it only.
  file(GLOB sdk_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../scripthost/sdk/*.cs"
                                          "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../scriptapi/sdk/*.cs")
  if(NOT ARG_TARGET)
    set(ARG_TARGET ${ARG_NAME})
  endif()
  tarvik_add_csharp_assembly(NAME ${ARG_NAME} TARGET ${ARG_TARGET} OUTPUT_DIR ${ARG_OUTPUT_DIR} LANGVERSION 7.2
                             SOURCES ${ARG_SOURCES} ${sdk_sources} REFERENCES ${ARG_REFERENCES})
endfunction()

function(tarvik_hotfix_bundle_commands var)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "TARGET;DIR" "")
  get_target_property(assembly ${ARG_TARGET} CSHARP_ASSEMBLY)
  get_target_property(symbols ${ARG_TARGET} CSHARP_SYMBOLS)
  cmake_path(GET assembly STEM name)
  set(folder "${ARG_DIR}/Data/HotFix")
  set(${var}
      COMMAND ${CMAKE_COMMAND} -E make_directory "${folder}"
      COMMAND ${CMAKE_COMMAND} -E copy "${assembly}" "${folder}/${name}.bytes"
      COMMAND ${CMAKE_COMMAND} -E copy "${symbols}" "${folder}/${name}_pdb.bytes"
      PARENT_SCOPE)
endfunction()
