// Two system libraries keep what they hold for the life of the process and never free it, so the leak check of a
// sanitizing build leaves them out: the font library what it has loaded, and the message bus library the connection
// that the toolkit opens on a thread of its own and never closes, whose buffers are still held when exit() comes.
// Linked into every program that starts the toolkit.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\nleak:libdbus-1.so\n"; }
