# Builds a one-file project with tarvik_add_csharp_assembly: outputs appear, an up-to-date build
# does nothing, a compile error fails the build with mcs's message, and fixing it builds again.
# cmake -DREPO=<repository> -DWORK_DIR=<scratch dir> -DGENERATOR=<generator> -P csharp_build_test.cmake
file(REMOVE_RECURSE ${WORK_DIR})
file(WRITE ${WORK_DIR}/CMakeLists.txt "
cmake_minimum_required(VERSION 3.25)
project(CSharpBuildProbe NONE)
include(${REPO}/cmake/TarvikCSharp.cmake)
tarvik_add_csharp_assembly(NAME Probe SOURCES Probe.cs REFERENCES System.Numerics OUTPUT_DIR out)
")
set(good "public static class Probe { public static System.Numerics.BigInteger Big() { return 1; } }\n")
set(bad "public static class Probe { public static int Broken() { return missing; } }\n")

function(build expected_result)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK_DIR}/build
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if((expected_result STREQUAL "succeeds") AND NOT result EQUAL 0)
    message(FATAL_ERROR "the build failed:\n${output}")
  elseif((expected_result STREQUAL "fails") AND result EQUAL 0)
    message(FATAL_ERROR "the build succeeded despite the compile error:\n${output}")
  endif()
  set(output "${output}" PARENT_SCOPE)
endfunction()

file(WRITE ${WORK_DIR}/Probe.cs "${good}")
execute_process(COMMAND ${CMAKE_COMMAND} -S ${WORK_DIR} -B ${WORK_DIR}/build -G ${GENERATOR}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "configuring failed:\n${output}")
endif()
build(succeeds)
foreach(file Probe.dll Probe.dll.mdb)
  if(NOT EXISTS ${WORK_DIR}/build/out/${file})
    message(FATAL_ERROR "${file} was not written")
  endif()
endforeach()

build(succeeds)
if(output MATCHES "Compiling C# assembly")
  message(FATAL_ERROR "an up-to-date assembly was compiled again:\n${output}")
endif()

file(WRITE ${WORK_DIR}/Probe.cs "${bad}")
build(fails)
if(NOT output MATCHES "Probe.cs\\(1,[0-9]+\\): error CS0103: The name `missing' does not exist")
  message(FATAL_ERROR "mcs's message is missing from the failed build:\n${output}")
endif()

file(WRITE ${WORK_DIR}/Probe.cs "${good}")
build(succeeds)
