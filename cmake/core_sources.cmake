# The table core: the number texts, the score table, its store and the drawn table's arithmetic.
# It uses no Win32, so the module's build and the native sanitizer and fuzz build (native/) both
# take it from this one list.
get_filename_component(HISCORE_SOURCE_ROOT ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)
set(HISCORE_CORE_SOURCES
    ${HISCORE_SOURCE_ROOT}/table/number_text.cpp
    ${HISCORE_SOURCE_ROOT}/table/score_table.cpp
    ${HISCORE_SOURCE_ROOT}/table/score_store.cpp
    ${HISCORE_SOURCE_ROOT}/runtime/table_layout.cpp)
