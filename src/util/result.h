// An expected-like value: either a result or an error. Shaped after std::expected so that it can
// become that type when the compiler has it.
#pragma once

#include <cassert>
#include <type_traits>
#include <utility>
#include <variant>

namespace moss {

// Carries an error into Result's error constructor; the rvalue error() lets Result move the error
// out rather than copy it.
template <class E>
class Unexpected {
public:
    explicit Unexpected(E error) : error_(std::move(error)) {}
    const E& error() const& { return error_; }
    E&& error() && { return std::move(error_); }

private:
    E error_;
};

// Lets Unexpected(e) deduce E from its argument.
template <class E>
Unexpected(E) -> Unexpected<E>;

template <class T, class E>
class [[nodiscard]] Result {
public:
    // Implicit, so a function returning Result can return a plain T. Index 0 holds the value and
    // index 1 the error, which is what has_value tests.
    Result(T value) : data_(std::in_place_index<0>, std::move(value)) {}
    // Accepts Unexpected of any G that converts to E, such as a string literal for a std::string
    // error.
    template <class G>
    Result(Unexpected<G> error) : data_(std::in_place_index<1>, std::move(error).error()) {}

    bool has_value() const { return data_.index() == 0; }
    explicit operator bool() const { return has_value(); }

    T& value() & {
        assert(has_value() && "Result holds an error: check has_value() before value()");
        return std::get<0>(data_);
    }
    const T& value() const& {
        assert(has_value() && "Result holds an error: check has_value() before value()");
        return std::get<0>(data_);
    }
    // Moves the value out; the Result then holds a moved-from T.
    T&& value() && {
        assert(has_value() && "Result holds an error: check has_value() before value()");
        return std::get<0>(std::move(data_));
    }
    const E& error() const {
        assert(!has_value() && "Result holds a value: check has_value() before error()");
        return std::get<1>(data_);
    }

    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    // Returns a copy of the value, or the fallback converted to T; unlike value(), it never
    // asserts.
    template <class U>
    T value_or(U&& fallback) const& {
        return has_value() ? std::get<0>(data_) : static_cast<T>(std::forward<U>(fallback));
    }

private:
    std::variant<T, E> data_;
};

// A fallible operation with nothing to return on success.
template <class E>
class [[nodiscard]] Result<void, E> {
public:
    // A default-constructed Result means success.
    Result() = default;
    template <class G>
    Result(Unexpected<G> error) : error_(std::move(error).error()), failed_(true) {}

    bool has_value() const { return !failed_; }
    explicit operator bool() const { return has_value(); }
    const E& error() const {
        assert(failed_ && "Result holds no error: check has_value() before error()");
        return error_;
    }

private:
    // Needs E to be default-constructible, because a successful Result still holds one.
    E error_{};
    bool failed_ = false;
};

}  // namespace moss
