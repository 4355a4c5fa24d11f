// Leaks inside third-party libraries that our code cannot free, for the leak checker of the
// sanitizer build (linked into the test programs only there). Fontconfig keeps the configuration it
// parses and the patterns it caches for the life of the process; minizip keeps an entry's header
// when writing the entry's local header fails (a full device), as no call of its interface frees it.
extern "C" const char* __lsan_default_suppressions();

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:zipOpenNewFileInZip4_64\n";
}
