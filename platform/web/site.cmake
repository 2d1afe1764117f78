# Finishes the site after the link: the icons and the manifest beside the
# page, the packs' list (assets.json) with the cache name, and the service
# worker with the files to keep offline and a cache name that changes with
# their contents.
# -DSITE=dir -DSRC=platform/web -DASSETS=native assets dir -DPACKS=packs.json
foreach(size 128 256 512)
  configure_file(${ASSETS}/icons/sixfold_${size}.png ${SITE}/icon-${size}.png COPYONLY)
endforeach()
configure_file(${SRC}/manifest.webmanifest ${SITE}/manifest.webmanifest COPYONLY)
file(REMOVE ${SITE}/index.data)  # the single download of earlier builds

file(REMOVE ${SITE}/index.wasm.gz)
file(ARCHIVE_CREATE OUTPUT ${SITE}/index.wasm.gz PATHS ${SITE}/index.wasm FORMAT raw COMPRESSION GZip)

# Installed with the worker: the page and what it fetches before the packs.
set(shell index.html index.js index.wasm.gz manifest.webmanifest icon-128.png icon-256.png icon-512.png)
set(hashes "")
foreach(f ${shell})
  if(NOT EXISTS ${SITE}/${f})
    message(FATAL_ERROR "the site lacks ${f}")
  endif()
  file(MD5 ${SITE}/${f} h)
  string(APPEND hashes "${h}")
endforeach()
file(MD5 ${SITE}/index.wasm h)
string(APPEND hashes "${h}")
file(READ ${PACKS} packs)
string(MD5 h "${packs}")
string(APPEND hashes "${h}")
string(MD5 all "${hashes}")
string(SUBSTRING "${all}" 0 12 short)
set(SIXFOLD_CACHE "sixfold-${short}")

# The page puts each pack it fetched into this cache itself.
string(REGEX REPLACE "^{" "{\"cache\":\"${SIXFOLD_CACHE}\"," packs "${packs}")
file(WRITE ${SITE}/assets.json "${packs}")

set(SIXFOLD_SHELL "")
foreach(f ${shell} assets.json)
  string(APPEND SIXFOLD_SHELL "'${f}', ")
endforeach()
file(GLOB pack_files RELATIVE ${SITE} ${SITE}/assets/*)
list(APPEND pack_files index.wasm)  # fetched only where the compressed code is not
set(SIXFOLD_PACK_FILES "")
foreach(f ${pack_files})
  string(APPEND SIXFOLD_PACK_FILES "'${f}', ")
endforeach()
configure_file(${SRC}/sw.js.in ${SITE}/sw.js @ONLY)
