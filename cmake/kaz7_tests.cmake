# The two kinds of test program, declared once each.
#
# kaz7_host_tests(<target> SOURCES <files>... [LIBRARIES <libs>...] [OPTIONS <flags>...])
#   A GoogleTest program built natively against the stand-in, under the sanitizers; every
#   test in it becomes a CTest test of its own.
#
# kaz7_wine_test(<subject> SOURCES <files>... [LIBRARIES <libs>...] [ARGS <args>...]
#                [TIMEOUT <seconds>] [WESTERN] [SERIAL])
#   A Windows program built from <subject>_wine_test, run under Wine as the CTest test
#   wine.<subject>. It checks with tests/support/check.h and exits nonzero on a failed
#   check. WESTERN runs it a second time on
#   a Western system (wine.en_US.<subject>); SERIAL lets nothing else run meanwhile.

include_guard(GLOBAL)

function(kaz7_host_tests target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LIBRARIES;OPTIONS")
  add_executable(${target} ${arg_SOURCES})
  target_compile_options(${target} PRIVATE ${KAZ7_WARNINGS} ${arg_OPTIONS})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE ${arg_LIBRARIES} kaz7_test_support GTest::gtest_main)
  include(GoogleTest)
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60)
endfunction()

function(kaz7_wine_test subject)
  cmake_parse_arguments(PARSE_ARGV 1 arg "WESTERN;SERIAL" "TIMEOUT" "SOURCES;LIBRARIES;ARGS")
  set(target ${subject}_wine_test)
  add_executable(${target} ${arg_SOURCES})
  target_compile_options(${target} PRIVATE ${KAZ7_WARNINGS})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE ${arg_LIBRARIES} kaz7_test_support)
  if(NOT arg_TIMEOUT)
    set(arg_TIMEOUT 120)
  endif()
  set(names wine.${subject})
  add_test(NAME wine.${subject} COMMAND ${target} ${arg_ARGS})
  if(arg_WESTERN)
    add_test(NAME wine.en_US.${subject} COMMAND ${target} ${arg_ARGS})
    set_tests_properties(wine.en_US.${subject} PROPERTIES ENVIRONMENT "${KAZ7_WESTERN_LOCALE}")
    list(APPEND names wine.en_US.${subject})
  endif()
  set_tests_properties(${names} PROPERTIES TIMEOUT ${arg_TIMEOUT})
  if(arg_SERIAL)
    set_tests_properties(${names} PROPERTIES RUN_SERIAL TRUE)
  endif()
endfunction()
