cmake_minimum_required(VERSION 3.20)
# Makes the man page from docs/skorvin.1: fills in the version and the
# installed directories, and puts the limits in their section (from
# docs/limits.md through md2man.awk when that file exists, else the default
# text).
#   cmake -DSOURCE=... -DOUTPUT=... -DVERSION=... -DDATADIR=... -DDOCDIR=...
#         -DLIMITS_MD=... -DLIMITS_DEFAULT=... -DAWK_SCRIPT=... -P make_manual.cmake
file(READ ${SOURCE} text)
if(EXISTS ${LIMITS_MD})
  execute_process(COMMAND awk -f ${AWK_SCRIPT} ${LIMITS_MD} OUTPUT_VARIABLE limits RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "could not convert ${LIMITS_MD}")
  endif()
else()
  file(READ ${LIMITS_DEFAULT} limits)
endif()
string(REPLACE ".\\\" @LIMITS@\n" "${limits}" text "${text}")
string(REPLACE "@VERSION@" "${VERSION}" text "${text}")
string(REPLACE "@DATADIR@" "${DATADIR}" text "${text}")
string(REPLACE "@DOCDIR@" "${DOCDIR}" text "${text}")
file(WRITE ${OUTPUT}.tmp "${text}")
file(RENAME ${OUTPUT}.tmp ${OUTPUT})
