# Checks what building TARGET in the Ninja tree BUILD runs (every command of
# its closure, whether or not it is up to date): the program linked, the
# resource folder filled, and no test program or test library made.
#
#   cmake -DNINJA=<ninja> -DBUILD=<build tree> -DTARGET=quorvik-run -P VUKCheckRunTarget.cmake
execute_process(COMMAND ${NINJA} -C ${BUILD} -t commands ${TARGET}
  OUTPUT_VARIABLE commands ERROR_VARIABLE errors RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${TARGET} cannot be built: ${errors}")
endif()

set(needed
  "-o bin/quorvik( |$)" "the program"
  "VUKCopyResources\\.cmake" "the copy of resources/"
  "bin/handwriting-samples --out " "the handwriting samples")
while(needed)
  list(POP_FRONT needed pattern what)
  if(NOT commands MATCHES "${pattern}")
    message(FATAL_ERROR "${TARGET} does not make ${what}")
  endif()
endwhile()

# The test programs, the shared test main and support libraries, GoogleTest.
string(REGEX MATCH "-o bin/[A-Za-z]*Tests|VUKTest[A-Za-z]*|libgtest|libgmock|gtest_discover|benchmark" test "${commands}")
if(test)
  message(FATAL_ERROR "${TARGET} builds the tests too (${test})")
endif()
