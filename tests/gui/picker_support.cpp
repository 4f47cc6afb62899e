/*
 * Turns a PickerRun into the text tests compare, chosen by its outcome; a chosen run adds its
 * folder path after "chosen ".
 */
#include "gui/picker_support.h"

namespace moss::testing {

std::string describe(const PickerRun& run) {
    switch (run.outcome) {
        case PickerRun::Outcome::Chosen:
            return "chosen " + run.folder.string();
        case PickerRun::Outcome::Cancelled:
            return "cancelled";
        case PickerRun::Outcome::Unavailable:
            return "unavailable";
    }
    return {};
}

}  // namespace moss::testing
