/*
 * Keeps values across frames in the toolkit's ImGuiStorage, under ids derived from a caller's id
 * and a salt string. A double is split into its low and high 32 bits plus a presence int, each
 * under its own derived id, because a storage slot holds 32 bits. Flags use the storage's bool
 * slots. animate_bool builds on these: it reads the value and time, steps them with
 * step_animated_value and writes both back.
 */
#include "gui/widgets/value_storage.h"

#include <cstdint>
#include <cstring>

#include <imgui_internal.h>

#include "gui/widgets/animated_value.h"

namespace moss {
namespace {

// The storage keeps 32-bit values only: a double is split over two ints and a presence flag.
struct DoubleIds {
    // The presence entry is needed because a missing entry also reads as 0, the same as the bits
    // of the double 0.0.
    ImGuiID present;
    ImGuiID low;
    ImGuiID high;
};

DoubleIds double_ids(ImGuiID id) {
    return DoubleIds{derived_id(id, "present"), derived_id(id, "low"), derived_id(id, "high")};
}

// Removes an entry; the storage has no erase, so its pairs are searched directly.
void erase(ImGuiStorage& storage, ImGuiID key) {
    // The scan is linear; erasing from the vector keeps the remaining pairs in their sorted key
    // order, which the storage's lookups rely on.
    for (int i = 0; i < storage.Data.Size; ++i) {
        if (storage.Data[i].key == key) {
            storage.Data.erase(storage.Data.Data + i);
            return;
        }
    }
}

}  // namespace

ImGuiID derived_id(ImGuiID id, const char* salt) {
    // The salt is hashed as a nul-terminated string (length 0) with `id` as the seed, so each salt
    // gives its own id under each parent id.
    return ImHashStr(salt, 0, id);
}

std::optional<double> stored_double(const ImGuiStorage& storage, ImGuiID id) {
    const DoubleIds ids = double_ids(id);
    if (storage.GetInt(ids.present, 0) == 0) {
        return std::nullopt;
    }
    // Each int is cast to uint32 before widening, so a negative int such as -1 becomes 0xFFFFFFFF
    // and never spreads sign bits into the high word.
    const auto low = static_cast<std::uint32_t>(storage.GetInt(ids.low, 0));
    const auto high = static_cast<std::uint32_t>(storage.GetInt(ids.high, 0));
    const std::uint64_t bits = (std::uint64_t{high} << 32) | low;
    double value = 0.0;
    // memcpy reinterprets the 64 bits as a double without breaking aliasing rules.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void store_double(ImGuiStorage& storage, ImGuiID id, double value) {
    const DoubleIds ids = double_ids(id);
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    storage.SetInt(ids.present, 1);
    storage.SetInt(ids.low, static_cast<int>(static_cast<std::uint32_t>(bits)));
    storage.SetInt(ids.high, static_cast<int>(static_cast<std::uint32_t>(bits >> 32)));
}

void remove_double(ImGuiStorage& storage, ImGuiID id) {
    const DoubleIds ids = double_ids(id);
    erase(storage, ids.present);
    erase(storage, ids.low);
    erase(storage, ids.high);
}

bool stored_flag(const ImGuiStorage& storage, ImGuiID id) {
    return storage.GetBool(id, false);
}

void store_flag(ImGuiStorage& storage, ImGuiID id, bool value) {
    storage.SetBool(id, value);
}

void remove_flag(ImGuiStorage& storage, ImGuiID id) {
    erase(storage, id);
}

float animate_bool(ImGuiStorage& storage, ImGuiID id, bool target, double now,
                   double sweep_seconds) {
    const ImGuiID value_id = derived_id(id, "value");
    const ImGuiID time_id = derived_id(id, "time");
    std::optional<AnimatedValue> previous;
    // Without a stored time there is no previous state, even if a value is stored; a present time
    // with a missing value reads the value as 0.
    if (std::optional<double> updated_at = stored_double(storage, time_id)) {
        previous = AnimatedValue{storage.GetFloat(value_id, 0.0f), *updated_at};
    }
    const AnimatedValue next = step_animated_value(previous, target, now, sweep_seconds);
    storage.SetFloat(value_id, next.value);
    // The time is kept as a double, as GetTime returns it, so it keeps its precision over long
    // runs.
    store_double(storage, time_id, next.updated_at);
    return next.value;
}

}  // namespace moss
