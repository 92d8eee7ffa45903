# cmake -DAPP_JSON=... -DPUBLIC_KEY_FILE=... -P write_manifest_key.cmake
# Puts the manifest public key into the copied package's app.json as settings.ManifestPublicKey,
# rewriting the file only when the value changes.
file(READ "${PUBLIC_KEY_FILE}" key)
string(STRIP "${key}" key)
file(READ "${APP_JSON}" json)
string(JSON current ERROR_VARIABLE missing GET "${json}" settings ManifestPublicKey)
if(NOT missing AND current STREQUAL key)
  return()
endif()
string(JSON json SET "${json}" settings ManifestPublicKey "\"${key}\"")
file(WRITE "${APP_JSON}" "${json}\n")
