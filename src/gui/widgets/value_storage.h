// Values kept across frames in the toolkit's per-id storage: animated values and deadlines.
#pragma once

#include <optional>

#include <imgui.h>

namespace moss {

// A second id made from `id` and a salt, stable across frames and distinct for each salt.
ImGuiID derived_id(ImGuiID id, const char* salt);

// The animated value under `id` (see animated_value.h), stepped to `now` toward the target and
// stored back. The first call for an id returns the target.
float animate_bool(ImGuiStorage& storage, ImGuiID id, bool target, double now,
                   double sweep_seconds);

// A 64-bit float under `id`; none when absent.
std::optional<double> stored_double(const ImGuiStorage& storage, ImGuiID id);
void store_double(ImGuiStorage& storage, ImGuiID id, double value);
void remove_double(ImGuiStorage& storage, ImGuiID id);

// A flag under `id`; absent reads as false. Removing drops the entry.
bool stored_flag(const ImGuiStorage& storage, ImGuiID id);
void store_flag(ImGuiStorage& storage, ImGuiID id, bool value);
void remove_flag(ImGuiStorage& storage, ImGuiID id);

}  // namespace moss
