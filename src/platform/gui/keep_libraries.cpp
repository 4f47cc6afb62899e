/*
 * Pins every shared object already mapped with RTLD_NODELETE, so no later dlclose unmaps it.
 */
#include "platform/gui/keep_libraries.h"

#ifndef _GNU_SOURCE
#define _GNU_SOURCE
#endif
#include <dlfcn.h>
#include <link.h>

namespace moss {

void keep_loaded_libraries_for_leak_reports() {
#if defined(__SANITIZE_ADDRESS__)
    dl_iterate_phdr(
        [](struct dl_phdr_info* info, size_t, void*) {
            // The main program comes with an empty name and is skipped; returning zero goes on to
            // the next object.
            if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0') {
                // Loaded already: this only adds the no-delete flag.
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            return 0;
        },
        nullptr);
#endif
}

}  // namespace moss
