target_compile_definitions(${target} PRIVATE SHEET_FOLDER="${CMAKE_SOURCE_DIR}/content/sheets")
