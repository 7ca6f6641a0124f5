// The test binary's own settings: headless SDL drivers and the sanitisers' options and suppressions,
// so that a bare ctest or hs_tests run behaves like ./run-tests.
#include <cstdlib>

extern "C" const char* __asan_default_options()
{
    return "detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0";
}

extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }

// Leaks inside the system's GL, window and font libraries are theirs, not ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libGLX\n"
           "leak:libGL.so\n"
           "leak:libEGL\n"
           "leak:libgallium\n"
           "leak:swrast_dri\n"
           "leak:libLLVM\n"
           "leak:libSDL2\n"
           "leak:libfontconfig\n"
           "leak:libdbus\n"
           "leak:libX11\n";
}

namespace {
struct HeadlessDrivers {
    HeadlessDrivers()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
} headlessDrivers;
}  // namespace
