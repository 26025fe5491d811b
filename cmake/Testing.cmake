include(GoogleTest)

# palisade_windows_test(NAME sources... LIBS libs... [GUI] [LOCK resource])
# A GoogleTest program for the Windows side; CTest runs each of its tests
# under Wine. Discovery itself runs the program under Wine too, and the first
# start of a fresh prefix can fall inside it: hence the long timeout.
# GUI programs run with a display (Xvfb) in a Wine prefix of their own;
# all others run headless, where message boxes return at once. LOCK runs
# the program's tests one at a time against a system resource they share.
function(palisade_windows_test name)
    cmake_parse_arguments(T "GUI" "LOCK" "LIBS" ${ARGN})
    add_executable(${name} ${T_UNPARSED_ARGUMENTS})
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE ${T_LIBS} gtest_main)
    set(properties TIMEOUT 300)
    if(T_GUI)
        list(APPEND properties ENVIRONMENT PALISADE_GUI=1 LABELS gui)
    endif()
    if(T_LOCK)
        list(APPEND properties RESOURCE_LOCK ${T_LOCK})
    endif()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 180 PROPERTIES ${properties})
endfunction()
