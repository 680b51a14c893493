// The system's font library keeps what it has loaded for the life of the process and never frees it, so the leak
// check of a sanitizing build leaves it out. Linked into every program that starts the toolkit.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }
