# Translations: every tr()/translate()/QT_TRANSLATE_NOOP text of the program's sources is
# collected into resources/translations/translation_<locale>.ts (target update_translations) and
# compiled into the program folder's translations/translation_<locale>.qm with the program.
# A translation whose placeholders or accelerator differ from its source fails the build; the
# test "translations_complete" fails while a text has no finished translation.
find_package(Qt6 COMPONENTS LinguistTools)
if(NOT TARGET Qt6::lupdate OR NOT TARGET Qt6::lrelease OR NOT TARGET lumora)
  message(WARNING "Qt Linguist tools not found: the program is built without its translations")
  return()
endif()

set(LUMORA_TRANSLATION_LOCALES de_DE en_GB en_US fr_FR)
set(LUMORA_TS_FILES "")
foreach(locale ${LUMORA_TRANSLATION_LOCALES})
  list(APPEND LUMORA_TS_FILES ${CMAKE_SOURCE_DIR}/resources/translations/translation_${locale}.ts)
endforeach()
set_source_files_properties(${LUMORA_TS_FILES} PROPERTIES OUTPUT_LOCATION ${CMAKE_BINARY_DIR}/translations)

# The sources whose texts are collected: every application library and the program.
set(LUMORA_TRANSLATED_SOURCES ${CMAKE_SOURCE_DIR}/app/main.cpp)
foreach(library lumora_gui lumora_appcore lumora_series lumora_postprocessing lumora_mainwindow)
  if(TARGET ${library})
    get_target_property(library_sources ${library} SOURCES)
    list(APPEND LUMORA_TRANSLATED_SOURCES ${library_sources})
  endif()
endforeach()
list(REMOVE_DUPLICATES LUMORA_TRANSLATED_SOURCES)
list(FILTER LUMORA_TRANSLATED_SOURCES INCLUDE REGEX "\\.(cpp|h)$")
string(REPLACE ";" "\n" source_lines "${LUMORA_TRANSLATED_SOURCES}")
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/translated_sources.lst CONTENT "${source_lines}\n")

set(LUMORA_LUPDATE_OPTIONS -locations none -no-obsolete -source-language de_DE)
qt_add_lupdate(lumora TS_FILES ${LUMORA_TS_FILES} SOURCES ${LUMORA_TRANSLATED_SOURCES}
               OPTIONS ${LUMORA_LUPDATE_OPTIONS})
qt_add_lrelease(lumora TS_FILES ${LUMORA_TS_FILES} OPTIONS -silent QM_FILES_OUTPUT_VARIABLE LUMORA_QM_FILES)

add_executable(lumora-translation-check ${CMAKE_SOURCE_DIR}/resources/tools/translation_check.cpp)
target_link_libraries(lumora-translation-check PRIVATE Qt6::Core)

# The build's check: placeholders and accelerators of every translation match their source.
set(check_stamp ${CMAKE_BINARY_DIR}/translations/checked.stamp)
add_custom_command(OUTPUT ${check_stamp}
  COMMAND lumora-translation-check ${LUMORA_TS_FILES}
  COMMAND ${CMAKE_COMMAND} -E touch ${check_stamp}
  DEPENDS lumora-translation-check ${LUMORA_TS_FILES}
  COMMENT "Checking the placeholders and accelerators of the translations"
  VERBATIM)
add_custom_target(lumora_translation_check DEPENDS ${check_stamp})
add_dependencies(lumora_lrelease lumora_translation_check)

# Lists the texts still waiting for a translation (after update_translations).
add_custom_target(list_untranslated
  COMMAND lumora-translation-check --list ${LUMORA_TS_FILES}
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
  VERBATIM)
