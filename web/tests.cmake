# The page's browser tests (web/tests), in the machine's Chromium. They play the page that
# `make web-build` lays out in build-web/site, and report themselves skipped without it.
find_program(QUILL_NODE NAMES node nodejs)
if(QUILL_NODE)
  foreach(name page firstrun saves scenarios)
    add_test(NAME web.${name} COMMAND ${QUILL_NODE} --test-reporter=spec ${CMAKE_SOURCE_DIR}/web/tests/${name}.test.mjs)
    set_tests_properties(web.${name} PROPERTIES
      ENVIRONMENT "QUILL_SITE=${CMAKE_SOURCE_DIR}/build-web/site"
      SKIP_REGULAR_EXPRESSION "SKIPPED: " TIMEOUT 300)
  endforeach()
  # The site's server keeps every path inside the site.
  add_test(NAME web.serve COMMAND ${QUILL_NODE} --test-reporter=spec ${CMAKE_SOURCE_DIR}/web/tests/serve.test.mjs)
endif()
