include(GoogleTest)

# palisade_windows_test(NAME sources... LIBS libs...)
# A GoogleTest program for the Windows side; CTest runs each of its tests
# under Wine. Discovery itself runs the program under Wine too, and the first
# start of a fresh prefix can fall inside it: hence the long timeout.
function(palisade_windows_test name)
    cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
    add_executable(${name} ${T_UNPARSED_ARGUMENTS})
    target_link_libraries(${name} PRIVATE ${T_LIBS} gtest_main)
    gtest_discover_tests(${name}
        DISCOVERY_TIMEOUT 180
        PROPERTIES TIMEOUT 300)
endfunction()
