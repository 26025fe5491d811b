# Helper programs of the system and thread tests, and the test that switches a
# Wine prefix of its own between Windows versions.
add_executable(system_test_helper SystemTestHelper.cpp)
target_compile_options(system_test_helper PRIVATE -municode)
target_link_options(system_test_helper PRIVATE -municode)
target_include_directories(system_test_helper PRIVATE ${CMAKE_SOURCE_DIR})
# core_tests finds the helper beside itself.
add_dependencies(core_tests system_test_helper)

add_executable(os_version_probe OsVersionProbe.cpp OsVersionProbe.rc)
target_link_libraries(os_version_probe PRIVATE core)

add_test(NAME OsVersionUnderWine
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/OsVersionTest.sh
            ${CMAKE_SOURCE_DIR}/cmake/wine-run.sh
            $<TARGET_FILE:os_version_probe>
            ${CMAKE_BINARY_DIR}/wineprefix-osversion)
set_tests_properties(OsVersionUnderWine PROPERTIES TIMEOUT 300 RESOURCE_LOCK wineprefix-osversion)
