cmake_minimum_required(VERSION 3.20)
# Makes the man page from docs/skorvin.1, which reads as it is (man -l) with
# the usual installed folders: sets its version and installed folders to
# those of this build.
#   cmake -DSOURCE=... -DOUTPUT=... -DVERSION=... -DDATADIR=... -DDOCDIR=... -P make_manual.cmake
file(READ ${SOURCE} text)
foreach(pair "version;${VERSION}" "datadir;${DATADIR}" "docdir;${DOCDIR}")
  list(GET pair 0 name)
  list(GET pair 1 value)
  string(REGEX REPLACE "\n\\.ds ${name} [^\n]*\n" "\n.ds ${name} ${value}\n" text "${text}")
endforeach()
file(WRITE ${OUTPUT}.tmp "${text}")
file(RENAME ${OUTPUT}.tmp ${OUTPUT})
