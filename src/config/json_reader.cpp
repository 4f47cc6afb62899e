/*
 * Reads JSON text more strictly than the library's default parser and gives helpers for pulling
 * typed fields out of the result. parse_strict_json refuses a byte-order mark and any NUL byte up
 * front. It then drives the library's SAX parser with StrictBuilder, which builds the document
 * itself so it can stop at the first repeated key or at nesting deeper than kMaxJsonDepth.
 * record_fields maps a record, given as an object or a positional array, onto a fixed list of
 * names; unit_variant_name, json_u64 and json_f32 read single values with explicit range rules.
 */
#include "config/json_reader.h"

#include <cmath>
#include <limits>
#include <string>

namespace moss {

namespace {

using json = nlohmann::json;

// Builds the document like the library's own builder, refusing repeated keys and deep nesting
// while the text is read, so that neither ever reaches the caller.
class StrictBuilder : public nlohmann::json_sax<json> {
  public:
    // The builder writes straight into `root`, so `root` must outlive it; parse_strict_json owns
    // both.
    explicit StrictBuilder(json& root) : root_(root) {}

    bool null() override { return put(json(nullptr)); }
    bool boolean(bool value) override { return put(json(value)); }
    bool number_integer(number_integer_t value) override { return put(json(value)); }
    bool number_unsigned(number_unsigned_t value) override { return put(json(value)); }
    // The number's source text is ignored; only the library's double is kept.
    bool number_float(number_float_t value, const string_t&) override { return put(json(value)); }
    bool string(string_t& value) override { return put(json(std::move(value))); }
    bool binary(binary_t&) override { return fail("binary values are not JSON text"); }

    bool start_object(std::size_t) override { return open(json::object()); }
    // The check runs against the innermost open object only. The same key in two different objects
    // is allowed, but {"a":1,"a":2} fails at the second "a".
    bool key(string_t& name) override {
        json& object = *stack_.back();
        if (object.contains(name)) {
            return fail("duplicate field `" + name + "`");
        }
        // The key waits here until place stores the value that follows it.
        pending_key_ = std::move(name);
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(json::array()); }
    bool end_array() override { return close(); }

    bool parse_error(std::size_t, const std::string&,
                     const nlohmann::detail::exception& error) override {
        return fail(error.what());
    }

    const std::string& error() const { return error_; }

  private:
    // Only the first message is kept; returning false makes the library stop the parse.
    bool fail(std::string message) {
        if (error_.empty()) {
            error_ = std::move(message);
        }
        return false;
    }

    // Puts the value at the root when nothing is open, appends it to an open array, or stores it
    // under the pending key of an open object. It returns the stored value's address so that open
    // can push it. Pointers on stack_ stay valid because values are only added to the innermost
    // open container, and none of its existing elements is on the stack.
    json* place(json value) {
        if (stack_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        json& parent = *stack_.back();
        if (parent.is_array()) {
            parent.push_back(std::move(value));
            return &parent.back();
        }
        // operator[] creates the slot; key has already refused a duplicate, so nothing is
        // overwritten.
        json& slot = parent[pending_key_];
        slot = std::move(value);
        return &slot;
    }

    bool put(json value) {
        place(std::move(value));
        return true;
    }

    bool open(json value) {
        // The check comes before the container is placed, so kMaxJsonDepth nested containers are
        // allowed and the next one fails.
        if (stack_.size() >= kMaxJsonDepth) {
            return fail("recursion limit exceeded");
        }
        stack_.push_back(place(std::move(value)));
        return true;
    }

    bool close() {
        stack_.pop_back();
        return true;
    }

    json& root_;
    // Addresses of the open containers, outermost first; the list is empty while nothing is open.
    std::vector<json*> stack_;
    std::string pending_key_;
    std::string error_;
};

}  // namespace

Result<json, std::string> parse_strict_json(std::string_view text) {
    // The library would skip a byte-order mark silently; these files never carry one.
    if (text.starts_with("\xEF\xBB\xBF")) {
        return Unexpected(std::string("byte-order mark before the JSON value"));
    }
    // The library takes a NUL byte for the end of the input and would accept what follows it
    // unread. JSON text never holds a raw NUL (inside a string it must be escaped).
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        return Unexpected("NUL byte at offset " + std::to_string(nul));
    }
    json root;
    StrictBuilder builder(root);
    bool parsed = false;
    try {
        // strict=true makes the library refuse anything after the first value, such as trailing
        // text.
        parsed = json::sax_parse(text.begin(), text.end(), &builder, json::input_format_t::json,
                                 /*strict=*/true);
    } catch (const std::exception& error) {
        return Unexpected(std::string(error.what()));
    }
    if (!parsed) {
        // A stop without a message from the builder still gives a non-empty error text.
        return Unexpected(builder.error().empty() ? std::string("invalid JSON") : builder.error());
    }
    // The builder filled `root` in place, so it now holds the finished document.
    return root;
}

// Gives one pointer per name, in the order of `names`; null marks an absent field. An object is
// matched by key, with other keys ignored. An array is positional and must hold between
// min_array_length and names.size() elements. Example: with names {x, y} and a minimum of 2, [1]
// fails with "invalid length 1" and [1,2] fills both. The pointers point into `value`.
Result<std::vector<const json*>, std::string> record_fields(
    const json& value, std::initializer_list<std::string_view> names,
    std::size_t min_array_length) {
    std::vector<const json*> fields(names.size(), nullptr);
    if (value.is_object()) {
        std::size_t slot = 0;
        for (std::string_view name : names) {
            auto found = value.find(std::string(name));
            if (found != value.end()) {
                fields[slot] = &*found;
            }
            ++slot;
        }
        return fields;
    }
    if (value.is_array()) {
        if (value.size() < min_array_length || value.size() > names.size()) {
            return Unexpected("invalid length " + std::to_string(value.size()));
        }
        for (std::size_t i = 0; i < value.size(); ++i) {
            fields[i] = &value[i];
        }
        return fields;
    }
    return Unexpected(std::string("expected an object or an array"));
}

// "Dark" and {"Dark": null} both give "Dark". An object with more than one key, or whose single
// value is not null, gives none.
std::optional<std::string> unit_variant_name(const json& value) {
    if (value.is_string()) {
        return value.get<std::string>();
    }
    if (value.is_object() && value.size() == 1 && value.begin().value().is_null()) {
        return value.begin().key();
    }
    return std::nullopt;
}

// Negative integers and any float, even 1.0, give none.
std::optional<std::uint64_t> json_u64(const json& value) {
    if (value.is_number_unsigned()) {
        return value.get<std::uint64_t>();
    }
    if (value.is_number_integer() && value.get<std::int64_t>() >= 0) {
        return static_cast<std::uint64_t>(value.get<std::int64_t>());
    }
    return std::nullopt;
}

// Integers are accepted too and are read through a double.
std::optional<float> json_f32(const json& value) {
    if (!value.is_number()) {
        return std::nullopt;
    }
    double number = value.get<double>();
    constexpr double kLargest = std::numeric_limits<float>::max();
    // Half a unit above the largest float: from here on rounding gives an infinity.
    constexpr double kOverflow = kLargest + 0x1p103;
    if (std::fabs(number) >= kOverflow) {
        constexpr float kInfinity = std::numeric_limits<float>::infinity();
        return number > 0 ? kInfinity : -kInfinity;
    }
    // Between the largest float and the overflow point, the value is clamped to the largest float
    // with its sign kept, so the cast below only ever sees a value in range.
    if (std::fabs(number) > kLargest) {
        return static_cast<float>(std::copysign(kLargest, number));
    }
    return static_cast<float>(number);
}

}  // namespace moss
