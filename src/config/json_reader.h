// The strict JSON reading rules shared by the settings file and the history index: no byte-order
// mark, no repeated key in an object, at most 128 levels of nesting, nothing but whitespace after
// the value, and records given either as objects or as arrays in field order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "util/result.h"

namespace moss {

inline constexpr std::size_t kMaxJsonDepth = 128;

// Parses one JSON document under the rules above; never throws.
Result<nlohmann::json, std::string> parse_strict_json(std::string_view text);

// The fields of a record, in the order of `names`; nullptr for a field that is absent. An object
// may hold the names in any order and other keys, which are skipped; an array holds the values in
// field order, at least `min_array_length` of them and never more than there are names.
Result<std::vector<const nlohmann::json*>, std::string> record_fields(
    const nlohmann::json& value, std::initializer_list<std::string_view> names,
    std::size_t min_array_length);

// The name of a unit variant: the string "Name", or the one-key object {"Name": null}.
std::optional<std::string> unit_variant_name(const nlohmann::json& value);

// A JSON number that is a whole number fitting 64 unsigned bits.
std::optional<std::uint64_t> json_u64(const nlohmann::json& value);

// Any JSON number as a 32-bit float; values beyond the float range become infinities.
std::optional<float> json_f32(const nlohmann::json& value);

}  // namespace moss
