# Tests of the card sheet and window icon made by tools/cardart.
# Include this file after the `cardart` target exists (add_subdirectory(tools)).
get_filename_component(LANTERN_CARDSHEET_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)

add_executable(test_cardsheet ${CMAKE_CURRENT_LIST_DIR}/test_cardsheet.cpp)
set_target_properties(test_cardsheet PROPERTIES AUTOMOC ON)
target_link_libraries(test_cardsheet PRIVATE Qt6::Core Qt6::Gui Qt6::Test)
target_compile_definitions(test_cardsheet PRIVATE
    LANTERN_SOURCE_DIR="${LANTERN_CARDSHEET_ROOT}"
    CARDART_EXE="$<TARGET_FILE:cardart>")
add_dependencies(test_cardsheet cardart)

add_test(NAME cardsheet COMMAND test_cardsheet)
set_tests_properties(cardsheet PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)
