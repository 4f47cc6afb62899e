// Naming threads, so that they can be told apart in a debugger or in /proc.
#pragma once

namespace moss {

// Names the calling thread; names longer than 15 bytes are cut. Failures are ignored.
void name_current_thread(const char* name);

}  // namespace moss
