// Leak reports that belong to Mesa, not to us.
//
// OSMesa keeps each context's framebuffer in a list it never frees, and
// Mesa 22 loses a small block each time a display list holding many
// begin/end pairs is compiled. Both are allocated inside libOSMesa, so only
// leaks whose allocation stack passes through that library are waived;
// anything our code allocates and loses is still reported.
extern "C" const char* __lsan_default_suppressions() { return "leak:libOSMesa.so\n"; }
