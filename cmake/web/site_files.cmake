# Writes the page's own files into the site once the module is linked (cmake -P, with SOURCE and SITE
# set): index.html and service_worker.js carry the build's content hash, taken over the script, module
# and data and over the page's own files, so that a page, its cache and its files always belong to one
# build; index.html also knows the sizes of the data and the module, to show the download's progress.
set(web ${SOURCE}/platform/web)
set(hashed ${SITE}/shiftstack.js ${SITE}/shiftstack.wasm ${SITE}/shiftstack.data ${web}/index.html
  ${web}/service_worker.js ${web}/manifest.webmanifest ${SOURCE}/app/desktop/shiftstack.svg)
set(digests "")
foreach(file ${hashed})
  file(SHA256 ${file} digest)
  string(APPEND digests ${digest})
endforeach()
string(SHA256 build "${digests}")
string(SUBSTRING ${build} 0 12 SHIFTSTACK_BUILD)
file(SIZE ${SITE}/shiftstack.data SHIFTSTACK_DATA_BYTES)
file(SIZE ${SITE}/shiftstack.wasm SHIFTSTACK_WASM_BYTES)
configure_file(${web}/index.html ${SITE}/index.html @ONLY)
configure_file(${web}/service_worker.js ${SITE}/service_worker.js @ONLY)
configure_file(${web}/manifest.webmanifest ${SITE}/manifest.webmanifest COPYONLY)
