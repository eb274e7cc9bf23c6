# Run after the bundles are packed (cmake -P): writes, into the install's
# bundle folder DIR, the resource version file the updater compares with the
# server's ("VERSION", then "name,size,md5" for every bundle file) and the
# file that holds the bundle server's address root (SERVER_URL, as it is).
if(NOT DIR OR NOT VERSION)
  message(FATAL_ERROR "WriteResVersion: DIR and VERSION are required")
endif()
file(GLOB files RELATIVE ${DIR} LIST_DIRECTORIES false ${DIR}/*)
list(REMOVE_ITEM files ResVersion.bytes AssetBundleServerUrl.txt)
list(SORT files)
set(text "${VERSION}\n")
foreach(f IN LISTS files)
  file(SIZE ${DIR}/${f} size)
  file(MD5 ${DIR}/${f} md5)
  string(APPEND text "${f},${size},${md5}\n")
endforeach()
file(WRITE ${DIR}/ResVersion.bytes "${text}")
file(WRITE ${DIR}/AssetBundleServerUrl.txt "${SERVER_URL}")
