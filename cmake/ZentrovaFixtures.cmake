# Where the tests, benchmarks and fuzzers find .3ds files.
#
# ZENTROVA_FIXTURES_DIR: the fixtures committed with the project
# (tests/fixtures/3ds: public files whose licences allow it), present in every
# clone.
#
# ZENTROVA_3DS_CORPUS: an optional, wider folder of .3ds files with a
# SOURCES.md counts table in the same form. By default the environment
# variable of that name, else ../shared/fixtures/3ds beside the source tree
# when it exists. Empty or missing: the tests that read it say so and skip.
set(ZENTROVA_FIXTURES_DIR "${PROJECT_SOURCE_DIR}/tests/fixtures")

if(DEFINED ENV{ZENTROVA_3DS_CORPUS})
  set(zentrova_corpus_default "$ENV{ZENTROVA_3DS_CORPUS}")
elseif(IS_DIRECTORY "${PROJECT_SOURCE_DIR}/../shared/fixtures/3ds")
  cmake_path(ABSOLUTE_PATH PROJECT_SOURCE_DIR NORMALIZE OUTPUT_VARIABLE zentrova_corpus_default)
  cmake_path(APPEND zentrova_corpus_default ".." "shared" "fixtures" "3ds")
  cmake_path(NORMAL_PATH zentrova_corpus_default)
else()
  set(zentrova_corpus_default "")
endif()
set(ZENTROVA_3DS_CORPUS "${zentrova_corpus_default}" CACHE PATH
  "Optional folder of further .3ds files for the loader's tests (empty: none)")
if(ZENTROVA_3DS_CORPUS AND IS_DIRECTORY "${ZENTROVA_3DS_CORPUS}")
  message(STATUS "3DS corpus: ${ZENTROVA_3DS_CORPUS}")
else()
  message(STATUS "3DS corpus: absent (set ZENTROVA_3DS_CORPUS to a folder of .3ds files to test more)")
endif()
