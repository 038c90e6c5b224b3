# The deployment values reach the program as C++ string literals. A cache value is whatever the
# builder typed, quotes and backslashes included, so each is escaped rather than pasted between
# quotes, where such a character would end the literal or start an escape; the warnings-as-errors
# build must not stop on one either.
function(qor_c_string_literal out value)
    string(REPLACE "\\" "\\\\" value "${value}")
    string(REPLACE "\"" "\\\"" value "${value}")
    string(REPLACE "\n" "\\n" value "${value}")
    string(REPLACE "\r" "\\r" value "${value}")
    # "??" followed by another character would be a trigraph to a compiler that still reads them.
    string(REPLACE "?" "\\?" value "${value}")
    set(${out} "\"${value}\"" PARENT_SCOPE)
endfunction()

# Writes BuildValues.h, with QOR_APP_TITLE, QOR_CONTACT_ADDRESS and PROJECT_VERSION as the caller
# has them, to `header`.
function(qor_write_build_values header)
    qor_c_string_literal(QOR_APP_TITLE_LITERAL "${QOR_APP_TITLE}")
    qor_c_string_literal(QOR_CONTACT_ADDRESS_LITERAL "${QOR_CONTACT_ADDRESS}")
    qor_c_string_literal(QOR_VERSION_LITERAL "${PROJECT_VERSION}")
    configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/BuildValues.h.in ${header} @ONLY)
endfunction()
