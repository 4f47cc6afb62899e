// A value that may be borrowed by one user at a time, also through a const owner. A second borrow
// while the first is held is a broken invariant and ends the program with a message.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace moss {

template <class T>
class BorrowCell {
  public:
    // Exclusive access for as long as the guard lives.
    class Guard {
      public:
        explicit Guard(const BorrowCell& cell) : cell_(&cell) {
            if (cell_->borrowed_) {
                std::fputs(
                    "broken invariant: a tab cache was borrowed while already borrowed; "
                    "let the first guard go before taking another\n",
                    stderr);
                std::abort();
            }
            cell_->borrowed_ = true;
        }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;
        ~Guard() { cell_->borrowed_ = false; }

        T& operator*() const { return cell_->value_; }
        T* operator->() const { return &cell_->value_; }

      private:
        const BorrowCell* cell_;
    };

    BorrowCell() = default;
    explicit BorrowCell(T value) : value_(std::move(value)) {}
    // Moving or copying a cell that is borrowed would leave the guard pointing at the old one.
    BorrowCell(BorrowCell&& other) noexcept : value_(std::move(other.take_for_move())) {}
    BorrowCell& operator=(BorrowCell&& other) noexcept {
        if (this != &other) {
            check_free();
            value_ = std::move(other.take_for_move());
        }
        return *this;
    }
    BorrowCell(const BorrowCell&) = delete;
    BorrowCell& operator=(const BorrowCell&) = delete;

    [[nodiscard]] Guard borrow() const { return Guard(*this); }

    bool is_borrowed() const { return borrowed_; }

  private:
    T& take_for_move() {
        check_free();
        return value_;
    }
    void check_free() const { Guard probe(*this); }

    mutable T value_{};
    mutable bool borrowed_ = false;
};

}  // namespace moss
