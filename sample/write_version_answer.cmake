# Writes the sample resource server's version answers (Version.json, and Version.txt with it as the
# one record) for the resource version in the header of the built ABFiles.txt: so they follow the
# version veltra-bundle chose.
#   cmake -DMANIFEST=... -DOUT_DIR=... -DAPP_VERSION=... -DPORT=... -P write_version_answer.cmake
file(STRINGS "${MANIFEST}" header LIMIT_COUNT 1)
string(REGEX MATCH "^[0-9]+" version "${header}")
if(version STREQUAL "")
  message(FATAL_ERROR "${MANIFEST} has no resource version in its header: ${header}")
endif()
set(answer "{\"Platform\": \"Android\", \"AppVersion\": \"${APP_VERSION}\", \"ResVersion\": ${version}, \"IsForcedUpdate\": false, \"ApkState\": 0, \"ResURL\": \"http://127.0.0.1:${PORT}/Android/\", \"AppDownloadURL\": \"\", \"ServState\": 0, \"LoginUrl\": \"\"}")
file(WRITE "${OUT_DIR}/Version.json" "${answer}\n")
file(WRITE "${OUT_DIR}/Version.txt" "[${answer}]\n")
