#include "platform/thread_name.h"

#include <pthread.h>

#include <cstring>
#include <string>

namespace moss {

void name_current_thread(const char* name) {
    // The kernel keeps 15 bytes and the terminating NUL.
    const std::string cut(name, std::min<std::size_t>(std::strlen(name), 15));
    (void)::pthread_setname_np(::pthread_self(), cut.c_str());
}

}  // namespace moss
