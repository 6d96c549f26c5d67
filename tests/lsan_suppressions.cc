// Leaks of third-party libraries that LeakSanitizer is to ignore in the sanitized test
// run. fontconfig leaves a few blocks of its parsed configuration unreachable once it
// has loaded it (libfontconfig 2.14, inside FcInitLoadConfigAndFonts); they live as
// long as the program does.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
