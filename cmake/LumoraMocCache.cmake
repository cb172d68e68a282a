# The meta-object compiler through a cache of its outputs (lumora_moc_cache.cpp): AUTOMOC runs
# that small program in place of moc. A warm build of a fresh clone otherwise spends about a third
# of its CPU time in moc, which reads all of Qt's headers for every header it is given. The cache
# lies beside the compiler cache ($XDG_CACHE_HOME or ~/.cache, "lumora-moc"), kept under
# LUMORA_MOC_CACHE_MB by every configuration; without a usable folder moc runs as before.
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

get_target_property(lumora_moc_real Qt6::moc IMPORTED_LOCATION)
# The dependency files name paths separated by blanks: folders with blanks keep moc as it is.
string(FIND "${CMAKE_SOURCE_DIR}${CMAKE_BINARY_DIR}" " " lumora_moc_blank)
if(LUMORA_MOC_CACHE AND LUMORA_MOC_CACHE_DIR AND lumora_moc_real AND EXISTS "${lumora_moc_real}"
    AND lumora_moc_blank EQUAL -1)
  # The program is built at configuration time (AUTOMOC runs before any target of the build), once
  # per source and compiler: a fresh build folder copies it from the cache folder.
  set(lumora_moc_source ${CMAKE_CURRENT_LIST_DIR}/lumora_moc_cache.cpp)
  set(lumora_moc_program ${CMAKE_BINARY_DIR}/lumora-moc-cache)
  file(SHA256 ${lumora_moc_source} lumora_moc_source_sha)
  string(SHA256 lumora_moc_tool_key "${lumora_moc_source_sha} ${CMAKE_CXX_COMPILER} ${CMAKE_CXX_COMPILER_VERSION}")
  set(lumora_moc_tool ${LUMORA_MOC_CACHE_DIR}/tool-${lumora_moc_tool_key})
  set(lumora_moc_stamp ${lumora_moc_program}.key)
  set(lumora_moc_built "")
  if(EXISTS ${lumora_moc_stamp})
    file(READ ${lumora_moc_stamp} lumora_moc_built)
  endif()
  if(NOT lumora_moc_built STREQUAL lumora_moc_tool_key OR NOT EXISTS ${lumora_moc_program})
    file(REMOVE ${lumora_moc_program} ${lumora_moc_stamp})
    if(EXISTS ${lumora_moc_tool})
      file(COPY_FILE ${lumora_moc_tool} ${lumora_moc_program} RESULT lumora_moc_result)
    else()
      execute_process(COMMAND ${CMAKE_CXX_COMPILER} -std=c++17 -O2 -o ${lumora_moc_program} ${lumora_moc_source}
        RESULT_VARIABLE lumora_moc_result ERROR_VARIABLE lumora_moc_error)
      if(lumora_moc_result EQUAL 0)
        execute_process(COMMAND ${CMAKE_COMMAND} -E make_directory ${LUMORA_MOC_CACHE_DIR}
          RESULT_VARIABLE lumora_moc_copied ERROR_QUIET)
        file(COPY_FILE ${lumora_moc_program} ${lumora_moc_tool}.tmp RESULT lumora_moc_copied)
        if(lumora_moc_copied EQUAL 0)
          file(RENAME ${lumora_moc_tool}.tmp ${lumora_moc_tool} RESULT lumora_moc_copied)
        endif()
      else()
        message(STATUS "The moc cache could not be built, moc runs without it: ${lumora_moc_error}")
      endif()
    endif()
    if(lumora_moc_result EQUAL 0)
      file(WRITE ${lumora_moc_stamp} "${lumora_moc_tool_key}")
    endif()
  endif()
  if(EXISTS ${lumora_moc_program} AND EXISTS ${lumora_moc_stamp})
    # moc by its bytes and Qt's version (its headers, which moc reads, come with it).
    file(SHA256 "${lumora_moc_real}" lumora_moc_sha)
    file(CONFIGURE OUTPUT ${lumora_moc_program}.conf CONTENT "${lumora_moc_real}
${lumora_moc_sha} Qt ${Qt6Core_VERSION}
${LUMORA_MOC_CACHE_DIR}
${CMAKE_SOURCE_DIR}
${CMAKE_BINARY_DIR}
${LUMORA_MOC_CACHE_MB}
" @ONLY)
    execute_process(COMMAND ${lumora_moc_program} --prune)
    get_target_property(lumora_moc_configs Qt6::moc IMPORTED_CONFIGURATIONS)
    set_target_properties(Qt6::moc PROPERTIES IMPORTED_LOCATION ${lumora_moc_program})
    foreach(config ${lumora_moc_configs} RELEASE RELWITHDEBINFO MINSIZEREL DEBUG NONE)
      string(TOUPPER "${config}" config)
      set_target_properties(Qt6::moc PROPERTIES IMPORTED_LOCATION_${config} ${lumora_moc_program})
    endforeach()
  endif()
endif()
