# Finishes the site after the link: the icons and the manifest beside the
# page, and the service worker with the list of files to keep offline and a
# cache name that changes with their contents.
# -DSITE=dir -DSRC=platform/web -DASSETS=native assets dir
foreach(size 128 256 512)
  configure_file(${ASSETS}/icons/sixfold_${size}.png ${SITE}/icon-${size}.png COPYONLY)
endforeach()
configure_file(${SRC}/manifest.webmanifest ${SITE}/manifest.webmanifest COPYONLY)

set(files index.html index.js index.wasm index.data manifest.webmanifest
          icon-128.png icon-256.png icon-512.png)
set(hashes "")
set(SIXFOLD_FILES "")
foreach(f ${files})
  if(NOT EXISTS ${SITE}/${f})
    message(FATAL_ERROR "the site lacks ${f}")
  endif()
  file(MD5 ${SITE}/${f} h)
  string(APPEND hashes "${h}")
  if(SIXFOLD_FILES)
    string(APPEND SIXFOLD_FILES ", ")
  endif()
  string(APPEND SIXFOLD_FILES "'${f}'")
endforeach()
string(MD5 all "${hashes}")
string(SUBSTRING "${all}" 0 12 short)
set(SIXFOLD_CACHE "sixfold-${short}")
configure_file(${SRC}/sw.js.in ${SITE}/sw.js @ONLY)
