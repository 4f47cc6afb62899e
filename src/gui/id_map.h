// A map from node ids to small values in one flat table. A lookup touches one place in memory,
// and emptying or erasing keeps the table, so a map that takes tens of thousands of entries in
// one frame and loses them again does not allocate or fault in fresh memory every time.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "scanner/scan_types.h"

namespace moss {

template <class V>
class IdMap {
  public:
    using value_type = std::pair<NodeIndex, V>;

  private:
    struct Slot {
        value_type entry{};
        bool used = false;
    };

  public:
    template <bool Const>
    class Iter {
      public:
        using Slots = std::conditional_t<Const, const std::vector<Slot>, std::vector<Slot>>;
        using Ref = std::conditional_t<Const, const value_type&, value_type&>;
        using Ptr = std::conditional_t<Const, const value_type*, value_type*>;

        Iter(Slots* slots, std::size_t at) : slots_(slots), at_(at) { skip_free(); }
        Ref operator*() const { return (*slots_)[at_].entry; }
        Ptr operator->() const { return &(*slots_)[at_].entry; }
        Iter& operator++() {
            ++at_;
            skip_free();
            return *this;
        }
        bool operator==(const Iter& other) const { return at_ == other.at_; }

      private:
        friend class IdMap;
        void skip_free() {
            while (at_ < slots_->size() && !(*slots_)[at_].used) {
                ++at_;
            }
        }
        Slots* slots_;
        std::size_t at_;
    };
    using iterator = Iter<false>;
    using const_iterator = Iter<true>;

    iterator begin() { return iterator(&slots_, 0); }
    iterator end() { return iterator(&slots_, slots_.size()); }
    const_iterator begin() const { return const_iterator(&slots_, 0); }
    const_iterator end() const { return const_iterator(&slots_, slots_.size()); }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    // Room for `count` entries without growing.
    void reserve(std::size_t count) {
        if (count * 2 > slots_.size()) {
            rehash(count * 2);
        }
    }

    // Forgets every entry; the table stays.
    void clear() {
        if (size_ == 0) {
            return;
        }
        for (Slot& s : slots_) {
            s.used = false;
        }
        size_ = 0;
    }

    V& operator[](NodeIndex id) {
        if (const std::size_t at = locate(id); at != kNone) {
            return slots_[at].entry.second;
        }
        if ((size_ + 1) * 2 > slots_.size()) {
            rehash(slots_.empty() ? 16 : slots_.size() * 2);
        }
        std::size_t at = home(id);
        while (slots_[at].used) {
            at = next(at);
        }
        slots_[at].used = true;
        slots_[at].entry = value_type{id, V{}};
        ++size_;
        return slots_[at].entry.second;
    }

    iterator find(NodeIndex id) {
        const std::size_t at = locate(id);
        return iterator(&slots_, at == kNone ? slots_.size() : at);
    }
    const_iterator find(NodeIndex id) const {
        const std::size_t at = locate(id);
        return const_iterator(&slots_, at == kNone ? slots_.size() : at);
    }
    bool contains(NodeIndex id) const { return locate(id) != kNone; }
    std::size_t count(NodeIndex id) const { return contains(id) ? 1 : 0; }
    const V& at(NodeIndex id) const {
        const std::size_t at = locate(id);
        if (at == kNone) {
            throw std::out_of_range("IdMap::at: no such id");
        }
        return slots_[at].entry.second;
    }

    // Removes the entries for which `pred(entry)` holds; returns how many went. One pass over
    // the table, however many go.
    template <class Pred>
    std::size_t erase_if(Pred pred) {
        if (size_ == 0) {
            return 0;
        }
        // A slot that is free before anything goes: no entry's probe path crosses it, so settling
        // the entries in slot order from there never moves one off another's path.
        std::size_t start = 0;
        while (slots_[start].used) {
            ++start;
        }
        std::size_t erased = 0;
        for (Slot& slot : slots_) {
            if (slot.used && pred(std::as_const(slot.entry))) {
                slot.used = false;
                ++erased;
            }
        }
        if (erased == 0) {
            return 0;
        }
        size_ -= erased;
        // Each remaining entry moves back to the first free slot from its home.
        for (std::size_t k = 1; k < slots_.size(); ++k) {
            const std::size_t at = (start + k) & (slots_.size() - 1);
            if (!slots_[at].used) {
                continue;
            }
            std::size_t to = home(slots_[at].entry.first);
            while (to != at && slots_[to].used) {
                to = next(to);
            }
            if (to != at) {
                slots_[to] = std::move(slots_[at]);
                slots_[at].used = false;
            }
        }
        return erased;
    }

  private:
    static constexpr std::size_t kNone = ~std::size_t{0};

    // Node ids are dense indexes: their low bits place them, so that ids laid out side by side
    // (painting looks them up in layout order) sit side by side in the table as well.
    std::size_t home(NodeIndex id) const {
        return static_cast<std::size_t>(id) & (slots_.size() - 1);
    }
    std::size_t next(std::size_t at) const { return (at + 1) & (slots_.size() - 1); }

    std::size_t locate(NodeIndex id) const {
        if (size_ == 0) {
            return kNone;
        }
        for (std::size_t at = home(id);; at = next(at)) {
            if (!slots_[at].used) {
                return kNone;
            }
            if (slots_[at].entry.first == id) {
                return at;
            }
        }
    }

    void rehash(std::size_t wanted) {
        std::size_t capacity = 16;
        while (capacity < wanted) {
            capacity *= 2;
        }
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(capacity, Slot{});
        size_ = 0;
        for (Slot& s : old) {
            if (s.used) {
                (*this)[s.entry.first] = std::move(s.entry.second);
            }
        }
    }

    std::vector<Slot> slots_;
    std::size_t size_ = 0;
};

}  // namespace moss
