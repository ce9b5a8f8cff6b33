# Run after kx1-tests is linked (cmake -P): lists the program's tests and writes the CTest entries for them.
# Each test suite is one entry, named <group>/<Suite> (its tests run in one process: starting the sanitizer
# build costs about a second a process), so `ctest -R Suite` runs a suite and `-L area` an area. The suites in
# ONE_PER_TEST (tests of many seconds each) and every suite when PER_TEST is on get one entry a test, named
# <group>/<Suite>.<Test>, as GoogleTest's own discovery names them.
#
# Inputs (-D): TEST_EXECUTABLE, CTEST_FILE, SUITE_MAP (a script setting kx1_group_<Suite>, kx1_labels_<Suite>,
# kx1_env_<Suite>, kx1_procs_<Suite>, kx1_lock_<Suite>, for a suite whose work sets a limit of its own
# kx1_timeout_<Suite> and for one that must start before the other long ones kx1_cost_<Suite>), ONE_PER_TEST
# (suites separated by commas), PER_TEST (ON or OFF), WORKING_DIR, TIMEOUT (seconds).

cmake_minimum_required(VERSION 3.25)

include(${SUITE_MAP})
string(REPLACE "," ";" ONE_PER_TEST "${ONE_PER_TEST}")

execute_process(COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKING_DIR}"
  TIMEOUT 120
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE listing_errors
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${TEST_EXECUTABLE} --gtest_list_tests failed (${result}):\n${listing}\n${listing_errors}")
endif()

# Arguments go in brackets, which nothing in a test's name holds.
function(kx1_quote out value)
  set(${out} "[==[${value}]==]" PARENT_SCOPE)
endfunction()

set(script "")
set(count 0)
# Writes the entry `name` running the tests `filter` (`tests` of them) of the suite `base`. Until CTest has
# timed the entries, the tests of the long suites start first and a suite's cost is its count of tests, so that
# no long entry starts last. The entry says how many processors its tests keep busy and which shared resource
# they take, so that CTest runs no more at once than the machine holds.
macro(kx1_entry name filter tests base cost)
  kx1_quote(qname "${name}")
  kx1_quote(qexe "${TEST_EXECUTABLE}")
  kx1_quote(qfilter "--gtest_filter=${filter}")
  kx1_quote(qdir "${WORKING_DIR}")
  kx1_quote(qenv "${kx1_env_${base}}")
  set(limit ${TIMEOUT})
  if(DEFINED kx1_timeout_${base})
    set(limit ${kx1_timeout_${base}})
  endif()
  set(entry_cost ${cost})
  if(DEFINED kx1_cost_${base})
    set(entry_cost ${kx1_cost_${base}})
  endif()
  string(APPEND script "add_test(${qname} ${qexe} ${qfilter} --gtest_also_run_disabled_tests)\n")
  string(APPEND script "set_tests_properties(${qname} PROPERTIES WORKING_DIRECTORY ${qdir}"
    " LABELS \"${kx1_labels_${base}}\" ENVIRONMENT ${qenv} COST ${entry_cost}"
    " PROCESSORS ${kx1_procs_${base}} TIMEOUT ${limit}")
  if(NOT kx1_lock_${base} STREQUAL "")
    string(APPEND script " RESOURCE_LOCK ${kx1_lock_${base}}")
  endif()
  # An entry of one test that skips itself shows as skipped; in an entry of several, a skipped test's line
  # must not hide the result of the others.
  if(${tests} EQUAL 1)
    string(APPEND script " SKIP_REGULAR_EXPRESSION [==[\\[  SKIPPED \\]]==]")
  endif()
  string(APPEND script ")\n")
  math(EXPR count "${count} + 1")
endmacro()

# The listing: a suite's line ("Suite.", "Prefix/Suite." or "Suite/0.", perhaps with "  # TypeParam = ..."),
# then its tests indented by two spaces (perhaps with "  # GetParam() = ...").
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites "")
set(suite "")
foreach(line IN LISTS lines)
  if(line STREQUAL "")
    continue()
  endif()
  if(NOT line MATCHES "^  ")
    string(REGEX REPLACE "\\.( *#.*)?$" "" suite "${line}")
    list(APPEND suites "${suite}")
    set(tests_${suite} "")
  else()
    string(STRIP "${line}" test)
    string(REGEX REPLACE " +#.*" "" test "${test}")
    list(APPEND tests_${suite} "${test}")
  endif()
endforeach()

foreach(suite IN LISTS suites)
  # The suite's own name: the part of the listed name that a source declares (less an instantiation's prefix or
  # a typed suite's index).
  set(base "")
  string(REPLACE "/" ";" parts "${suite}")
  foreach(part IN LISTS parts)
    if(DEFINED kx1_group_${part})
      set(base "${part}")
    endif()
  endforeach()
  if(base STREQUAL "")
    message(FATAL_ERROR "the suite ${suite} is in no source of the tests")
  endif()
  set(group "${kx1_group_${base}}")
  list(LENGTH tests_${suite} n)
  if(base IN_LIST ONE_PER_TEST)
    foreach(test IN LISTS tests_${suite})
      kx1_entry("${group}/${suite}.${test}" "${suite}.${test}" 1 "${base}" 1000)
    endforeach()
  elseif(PER_TEST)
    foreach(test IN LISTS tests_${suite})
      kx1_entry("${group}/${suite}.${test}" "${suite}.${test}" 1 "${base}" 1)
    endforeach()
  else()
    kx1_entry("${group}/${suite}" "${suite}.*" ${n} "${base}" ${n})
  endif()
endforeach()

file(WRITE "${CTEST_FILE}.new" "${script}")
file(RENAME "${CTEST_FILE}.new" "${CTEST_FILE}")
message(STATUS "kx1-tests: ${count} CTest entries")
