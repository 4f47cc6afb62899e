// Keeps the shared libraries loaded so far mapped until the process ends.
#pragma once

namespace moss {

// Under the address sanitizer only: the OpenGL driver is unloaded when the display closes, and
// its own leaks then show at exit with no library name to suppress them by. Pinning the loaded
// libraries keeps those reports attributable. Does nothing in other builds.
void keep_loaded_libraries_for_leak_reports();

}  // namespace moss
