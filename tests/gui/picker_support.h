// A picker's answer as text, for tests to compare.
#pragma once

#include <string>

#include "platform/gui/folder_dialog.h"

namespace moss::testing {

// "chosen <path>", "cancelled" or "unavailable".
std::string describe(const PickerRun& run);

}  // namespace moss::testing
