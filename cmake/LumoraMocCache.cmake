# The meta-object compiler through a cache (lumora-moc-cache.sh.in): AUTOMOC runs the wrapper this
# writes into the build folder in place of moc. A warm build of a fresh clone otherwise spends
# about a third of its CPU time in moc, which reads all of Qt's headers for every header it is
# given. The cache lies beside the compiler cache ($XDG_CACHE_HOME or ~/.cache, "lumora-moc"),
# kept under LUMORA_MOC_CACHE_MB by every configuration; without a usable folder moc runs as before.
option(LUMORA_MOC_CACHE "Run the meta-object compiler through a cache of its outputs" ON)
if(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
  set(lumora_moc_cache_default "$ENV{XDG_CACHE_HOME}/lumora-moc")
elseif(DEFINED ENV{HOME} AND NOT "$ENV{HOME}" STREQUAL "")
  set(lumora_moc_cache_default "$ENV{HOME}/.cache/lumora-moc")
else()
  set(lumora_moc_cache_default "")
endif()
set(LUMORA_MOC_CACHE_DIR "${lumora_moc_cache_default}" CACHE PATH "Folder of the meta-object compiler's cache")
set(LUMORA_MOC_CACHE_MB 256 CACHE STRING "Size limit of the meta-object compiler's cache in MB")

find_program(LUMORA_BASH bash)
find_program(LUMORA_SHA256SUM sha256sum)
get_target_property(lumora_moc_real Qt6::moc IMPORTED_LOCATION)
if(NOT lumora_moc_real)
  get_target_property(lumora_moc_real Qt6::moc LOCATION)
endif()
# The wrapper holds the folders in single quotes.
string(FIND "${CMAKE_SOURCE_DIR}${CMAKE_BINARY_DIR}${LUMORA_MOC_CACHE_DIR}${lumora_moc_real}" "'" lumora_moc_quote)
if(LUMORA_MOC_CACHE AND LUMORA_MOC_CACHE_DIR AND LUMORA_BASH AND LUMORA_SHA256SUM
    AND lumora_moc_real AND EXISTS "${lumora_moc_real}" AND lumora_moc_quote EQUAL -1)
  set(LUMORA_MOC_REAL "${lumora_moc_real}")
  # moc by its bytes and Qt's version (its headers, which moc reads, come with it).
  file(SHA256 "${lumora_moc_real}" lumora_moc_sha)
  set(LUMORA_MOC_ID "${lumora_moc_sha} Qt ${Qt6Core_VERSION}")
  set(lumora_moc_wrapper "${CMAKE_BINARY_DIR}/lumora-moc-cache.sh")
  configure_file(${CMAKE_CURRENT_LIST_DIR}/lumora-moc-cache.sh.in "${lumora_moc_wrapper}" @ONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  execute_process(COMMAND "${lumora_moc_wrapper}" --prune)
  get_target_property(lumora_moc_configs Qt6::moc IMPORTED_CONFIGURATIONS)
  set_target_properties(Qt6::moc PROPERTIES IMPORTED_LOCATION "${lumora_moc_wrapper}")
  foreach(config ${lumora_moc_configs} RELEASE RELWITHDEBINFO MINSIZEREL DEBUG NONE)
    string(TOUPPER "${config}" config)
    set_target_properties(Qt6::moc PROPERTIES IMPORTED_LOCATION_${config} "${lumora_moc_wrapper}")
  endforeach()
endif()
