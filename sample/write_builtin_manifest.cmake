# cmake -DSERVER_PLATFORM_DIR=... -DOUT_DIR=... -DVERSION=N "-DBUNDLES=a;b" -P write_builtin_manifest.cmake
# Fills the package's streaming-assets platform folder with the bundles that ship inside the app:
# copies of the named bundle files of the server's platform folder (the same bytes, so the version
# check sees them as current and never downloads them) and the built-in ABFiles.txt, made from the
# server's manifest lines of those bundles with the header and every entry at VERSION, marked as
# streaming (five-field lines: File|MD5|Size|True|VERSION).
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${OUT_DIR}")
file(STRINGS "${SERVER_PLATFORM_DIR}/ABFiles.txt" lines)
list(POP_FRONT lines header)
string(REPLACE "|" ";" header_fields "${header}")
list(GET header_fields 1 version_data)
set(manifest "${VERSION}|${version_data}\n")
foreach(line IN LISTS lines)
  string(REPLACE "|" ";" fields "${line}")
  list(GET fields 0 name)
  if(NOT name IN_LIST BUNDLES)
    continue()
  endif()
  list(GET fields 1 md5)
  list(GET fields 2 size)
  string(APPEND manifest "${name}|${md5}|${size}|True|${VERSION}\n")
  get_filename_component(folder "${OUT_DIR}/${name}" DIRECTORY)
  file(MAKE_DIRECTORY "${folder}")
  file(COPY_FILE "${SERVER_PLATFORM_DIR}/${name}" "${OUT_DIR}/${name}")
  list(REMOVE_ITEM BUNDLES "${name}")
endforeach()
if(BUNDLES)
  message(FATAL_ERROR "not in ${SERVER_PLATFORM_DIR}/ABFiles.txt: ${BUNDLES}")
endif()
file(WRITE "${OUT_DIR}/ABFiles.txt" "${manifest}")
