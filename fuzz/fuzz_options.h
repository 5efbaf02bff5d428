#pragma once
// Sanitizer settings built into every fuzz target, so that a run started by
// hand stops at the first finding just as the scripts' runs do.
extern "C" const char* __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }
