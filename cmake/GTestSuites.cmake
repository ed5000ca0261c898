# Runs inside CTest (TEST_INCLUDE_FILES): one CTest test per GoogleTest suite of an executable,
# so a failure names its suite and CTest spreads the suites over the cores.
function(domovia_add_suites prefix exe timeout env)
  string(REPLACE "|" ";" env "${env}")
  if(NOT EXISTS "${exe}")
    add_test("${prefix}.NOT_BUILT" "${exe}")
    return()
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env QT_QPA_PLATFORM=offscreen "${exe}" --gtest_list_tests
                  OUTPUT_VARIABLE listing RESULT_VARIABLE rc ERROR_QUIET)
  if(NOT rc EQUAL 0)
    add_test("${prefix}.LISTING_FAILED" "${exe}" --gtest_list_tests)
    return()
  endif()
  string(REPLACE "\n" ";" lines "${listing}")
  foreach(line IN LISTS lines)
    # Suite lines start in the first column and end with a dot; cases are indented.
    if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
      set(suite "${CMAKE_MATCH_1}")
      add_test("${prefix}.${suite}" "${exe}" "--gtest_filter=${suite}.*")
      set_tests_properties("${prefix}.${suite}" PROPERTIES TIMEOUT "${timeout}" ENVIRONMENT "${env}")
    endif()
  endforeach()
endfunction()
