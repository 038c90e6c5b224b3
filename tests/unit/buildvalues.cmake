# Writes BuildValues.h as the build does, from cache values that hold every character a C string
# literal treats specially, compiles a program that prints them, and checks that it prints them
# as they were given.
#
#   cmake -DCXX=<compiler> -DSOURCE_DIR=<tree> -DWORK=<empty folder> -P buildvalues.cmake
cmake_minimum_required(VERSION 3.25)
set(QOR_APP_TITLE "Say \"hi\" to C:\\new\\ \\\"QOR\\\" \\")
set(QOR_CONTACT_ADDRESS "line one\nline two\r\t@QOR_APP_TITLE@ \${x} ??= ; end")
set(PROJECT_VERSION "1.2.3.4")
include(${SOURCE_DIR}/program/BuildValues.cmake)
qor_write_build_values(${WORK}/BuildValues.h)

file(WRITE ${WORK}/print.cpp [[
#include "BuildValues.h"
#include <cstdio>
int main() {
    std::printf("%s|%s|%s", qor::build::applicationTitle, qor::build::contactAddress,
                qor::build::version);
}
]])
execute_process(COMMAND ${CXX} -std=c++20 -Wall -Wextra -Werror -I${WORK} ${WORK}/print.cpp -o ${WORK}/print
                RESULT_VARIABLE built ERROR_VARIABLE errors)
if(NOT built EQUAL 0)
    message(FATAL_ERROR "BuildValues.h does not compile with these values:\n${errors}")
endif()
execute_process(COMMAND ${WORK}/print OUTPUT_VARIABLE printed RESULT_VARIABLE ran)
set(expected "${QOR_APP_TITLE}|${QOR_CONTACT_ADDRESS}|${PROJECT_VERSION}")
if(NOT ran EQUAL 0 OR NOT printed STREQUAL expected)
    message(FATAL_ERROR "The program has\n[${printed}]\ninstead of\n[${expected}]")
endif()
