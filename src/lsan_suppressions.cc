// Leaks of third-party libraries that LeakSanitizer is to ignore, built into every
// sanitized program (morvale itself, the tests, the fuzz targets) so that whoever runs
// one sees only the project's own leaks. fontconfig leaves a few blocks of its parsed
// configuration unreachable once it has loaded it (libfontconfig 2.14, inside
// FcInitLoadConfigAndFonts); they live as long as the program does.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

// Nor is the count of the leaks so ignored shown at exit: the program's standard error
// stays its own.
extern "C" const char* __lsan_default_options();
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
