# The two kinds of test program, declared once each.
#
# kaz7_host_tests(<target> SOURCES <files>... [LIBRARIES <libs>...] [OPTIONS <flags>...])
#   A GoogleTest program built natively against the stand-in, under the sanitizers; every
#   test in it becomes a CTest test of its own.
#
# kaz7_wine_test(<subject> SOURCES <files>... [LIBRARIES <libs>...] [ARGS <args>...]
#                [TIMEOUT <seconds>] [WESTERN] [TIMING] [SERIAL])
#   A Windows program built from <subject>_wine_test, run under Wine as the CTest test
#   wine.<subject>. It checks with tests/support/check.h and exits nonzero on a failed
#   check. WESTERN runs it a second time on a Western system (wine.en_US.<subject>).
#   TIMING: it checks how long something takes; SERIAL: it uses something every slot
#   shares (see below).
#
# Side by side. scripts/test.sh runs the Windows tests several at once (ctest -j), each in
# a slot of its own: a virtual display, a prefix and that prefix's Wine server
# (scripts/wine-env.sh). A test takes its slot as it starts, in the command that runs its
# Windows programs: the emulator (scripts/wine-run.sh, which CMake puts before every
# Windows program a test names first, as in add_test(... COMMAND some_wine_test ...) or
# through ${CMAKE_CROSSCOMPILING_EMULATOR}), tests/e2e/as_unprivileged.sh and
# tests/e2e/show_dialog.sh. So a new test run through any of those needs nothing more: it
# can't see another test's windows or files in the prefix, swap another's DLLs or take its
# input focus, and may change its own prefix as long as it puts it back. What a test must
# declare:
#   - A check of how long something takes (a warning within two seconds, a refusal within
#     half a second, a dialog that answers within one): TIMING in kaz7_wine_test, or
#     kaz7_timing_tests(<test>...) for a test added with add_test (after any ENVIRONMENT of
#     its own). Such tests run one at a time in a slot of their own at a higher processor
#     priority than the others beside them: the others' load would make a bound fail now
#     and then.
#   - A test that changes something every slot shares (a file outside the prefix under a
#     fixed name, a setting of the machine): SERIAL, or RUN_SERIAL TRUE with add_test, and
#     say why beside it.
#   - A test that runs long (a seeded group of many rounds): COST <seconds it takes alone>,
#     so that it starts first and the short ones fill the time beside it.
#   A test that starts Wine in some other way (its own script calling wine) calls
#   kaz7_wine_rerun_in_slot at its top, as those scripts do.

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

# Windows tests that check how long something takes (see above).
function(kaz7_timing_tests)
  set_property(TEST ${ARGN} APPEND PROPERTY LABELS timing)
  set_property(TEST ${ARGN} APPEND PROPERTY ENVIRONMENT KAZ7_WINE_TIMING=1)
  set_property(TEST ${ARGN} APPEND PROPERTY RESOURCE_LOCK kaz7_timing)
endfunction()

function(kaz7_wine_test subject)
  cmake_parse_arguments(PARSE_ARGV 1 arg "WESTERN;TIMING;SERIAL" "TIMEOUT" "SOURCES;LIBRARIES;ARGS")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "kaz7_wine_test(${subject}): unknown ${arg_UNPARSED_ARGUMENTS}")
  endif()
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
  if(arg_TIMING)
    kaz7_timing_tests(${names})
  endif()
  if(arg_SERIAL)
    set_tests_properties(${names} PROPERTIES RUN_SERIAL TRUE)
  endif()
endfunction()
