// Takes the place of OutputDebugStringA in the test programs.
//
// GoogleTest repeats each failure to the debugger. That raises an exception, which Wine under qemu does not
// survive, so the first failure would hide all later results.
namespace {

void __stdcall discard(const char*) {}

} // namespace

void(__stdcall* debug_output_import)(const char*) asm("__imp__OutputDebugStringA@4") = discard;
