/*
 * Stores a scan tree compactly. Each node is a 64-byte record held in fixed-size chunks, and names
 * are appended to separate name chunks and referred to by offset. Child lists live in side vectors
 * that a record points at by slot, and error messages sit in a map keyed by node. Setters and
 * store_node write records by index, growing the tree as needed. NodeRef reads fields back out of
 * a record, and to_node rebuilds a full Node from them.
 */
#include "tree/tree.h"

#include <cassert>
#include <chrono>

#include "platform/fs_pages.h"
#include "tree/tree_storage.h"

namespace moss {

using namespace tree_layout;

namespace {

// Modification times are kept in the record as signed nanoseconds since the epoch; from_ns turns
// them back into WallTime.
std::int64_t to_ns(WallTime t) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
}

WallTime from_ns(std::int64_t ns) {
    return WallTime(std::chrono::duration_cast<WallTime::duration>(std::chrono::nanoseconds(ns)));
}

static_assert(Tree::MAX_NAME_BYTES == MAX_NAME_LEN, "the name limit must match the record layout");

// Cuts at a character boundary so a long name stays valid text.
std::string_view clamp_name(std::string_view name) {
    if (name.size() <= MAX_NAME_LEN) {
        return name;
    }
    std::size_t end = MAX_NAME_LEN;
    // name[end] is the first byte cut off. If it is a continuation byte (10xxxxxx), its character
    // straddles the cut, so end steps back to that character's lead byte and the whole character
    // is dropped. Example: a 3-byte character starting at MAX_NAME_LEN-1 leaves end at
    // MAX_NAME_LEN-1.
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) {
        --end;
    }
    return name.substr(0, end);
}

}  // namespace

// Tries map_block first and falls back to plain operator new when it returns null; mapped_ records
// which path was taken so the destructor releases the block the same way.
MappedBlock::MappedBlock(std::size_t bytes) : bytes_(bytes) {
    data_ = static_cast<char*>(map_block(bytes));
    mapped_ = data_ != nullptr;
    if (!mapped_) {
        data_ = static_cast<char*>(::operator new(bytes));
    }
}

MappedBlock::~MappedBlock() {
    // A null data_ means the block holds nothing to release.
    if (data_ == nullptr) {
        return;
    }
    if (mapped_) {
        unmap_block(data_, bytes_);
    } else {
        ::operator delete(data_);
    }
}

Tree::Tree() : storage_(std::make_unique<Storage>()) {}
Tree::Tree(Tree&& other) noexcept
    : root(other.root), storage_(std::move(other.storage_)), count_(other.count_) {
    // The moved-from tree gets fresh empty storage rather than a null pointer, because every
    // member dereferences storage_ without checking it.
    other.storage_ = std::make_unique<Storage>();
    other.count_ = 0;
    other.root = 0;
}
Tree& Tree::operator=(Tree&& other) noexcept {
    if (this != &other) {
        root = other.root;
        storage_ = std::move(other.storage_);
        count_ = other.count_;
        other.storage_ = std::make_unique<Storage>();
        other.count_ = 0;
        other.root = 0;
    }
    return *this;
}
Tree::Tree(const Tree& other) : Tree() {
    *this = other;
}
Tree& Tree::operator=(const Tree& other) {
    if (this == &other) {
        return *this;
    }
    // The copy is built in a separate Storage and installed only at the end, so a throwing
    // allocation leaves *this as it was. Chunks are copied whole, including the unused tail of the
    // last one.
    auto fresh = std::make_unique<Storage>();
    for (const auto& chunk : other.storage_->chunks) {
        fresh->chunks.emplace_back(sizeof(Record) * CHUNK_NODES);
        std::memcpy(fresh->chunks.back().data(), chunk.data(), sizeof(Record) * CHUNK_NODES);
    }
    for (const auto& chunk : other.storage_->name_chunks) {
        fresh->name_chunks.emplace_back(NAME_CHUNK);
        std::memcpy(fresh->name_chunks.back().data(), chunk.data(), NAME_CHUNK);
    }
    fresh->name_used = other.storage_->name_used;
    fresh->child_lists = other.storage_->child_lists;
    fresh->errors = other.storage_->errors;
    fresh->big_expected = other.storage_->big_expected;
    fresh->big_received = other.storage_->big_received;
    storage_ = std::move(fresh);
    count_ = other.count_;
    root = other.root;
    return *this;
}
Tree::~Tree() = default;

void Tree::clear() {
    storage_ = std::make_unique<Storage>();
    count_ = 0;
    root = 0;
}

void Tree::reserve(std::size_t count) {
    // Rounds up to whole chunks, so count CHUNK_NODES+1 reserves two. Only the chunk list's
    // capacity is reserved; no chunk is allocated here.
    storage_->chunks.reserve((count + CHUNK_NODES - 1) >> CHUNK_SHIFT);
}

void Tree::append_record() {
    static_assert(sizeof(Record) == 64, "keep the node record compact");
    assert(count_ < MAX_NODES && "Refuse ids at or beyond Tree::MAX_NODES before storing them");
    // A new chunk is allocated when count_ is a multiple of the chunk size, which makes the new
    // record the first in that chunk, so rec(count_) then has memory to point at.
    if ((count_ & CHUNK_MASK) == 0) {
        storage_->chunks.emplace_back(sizeof(Record) * CHUNK_NODES);
    }
    Record& r = rec(count_);
    // Every field is zeroed except the two trailing ones, which take NO_LINK.
    r = Record{0, 0, 0, 0, 0, 0, 0, 0, NO_LINK, NO_LINK};
    ++count_;
}

std::uint64_t Tree::intern_name(std::string_view name) {
    Storage& s = *storage_;
    // A name never spans two chunks. When it does not fit in the rest of the current chunk, a new
    // chunk is started and the old tail stays unused. The offset returned is global: position 10
    // in the third chunk gives 2*NAME_CHUNK+10.
    if (s.name_chunks.empty() || s.name_used + name.size() > NAME_CHUNK) {
        s.name_chunks.emplace_back(NAME_CHUNK);
        s.name_used = 0;
    }
    const std::uint64_t off = (s.name_chunks.size() - 1) * NAME_CHUNK + s.name_used;
    std::memcpy(s.name_chunks.back().data() + s.name_used, name.data(), name.size());
    s.name_used += name.size();
    return off;
}

void Tree::make_room(NodeIndex index) {
    // Node ids can arrive out of order, so every node between count_ and index is created as an
    // empty record.
    while (count_ <= index) {
        append_record();
    }
}

// Appends to out without clearing it. A listed child whose index is not stored yet is skipped; the
// last field is true when the child has a name.
void Tree::child_facts(NodeIndex node, SizeMode mode, std::vector<ChildFacts>& out) const {
    if (!contains(node)) {
        return;
    }
    const ChildList children = NodeRef(*this, node).children();
    out.reserve(out.size() + children.size());
    for (const std::uint32_t index : children) {
        if (!contains(index)) {
            continue;
        }
        const Record& r = rec(index);
        out.push_back(ChildFacts{index, mode == SizeMode::FileSize ? r.size : r.disk_size,
                                 (flags_of(r.packed) & FLAG_DIR) != 0, name_len_of(r.packed) != 0});
    }
}

NodeRef Tree::node(NodeIndex index) const {
    assert(contains(index) && "Check Tree::contains(index) before reading a node");
    return NodeRef(*this, index);
}

void Tree::store_node(NodeIndex index, const Node& node) {
    make_room(index);
    Record& r = rec(index);
    // The old child slot is reused for the new list. When the node now has no children, that
    // slot's memory is given back but the slot itself stays in child_lists.
    const std::uint32_t old_slot = r.children_slot;
    // Any stored error message and big-count entry are cleared first, so that nothing carries over
    // from an earlier version of this node.
    storage_->errors.erase(index);
    storage_->forget_big(index, r);
    std::uint64_t flags = (node.is_dir ? FLAG_DIR : 0) | (node.modified ? FLAG_MODIFIED : 0) |
                          (node.expected_children ? FLAG_EXPECTED : 0);
    r.size = node.size;
    r.disk_size = node.disk_size;
    r.file_count = node.file_count;
    r.dir_count = node.dir_count;
    storage_->set_expected(index, r, node.expected_children.value_or(0));
    storage_->set_received(index, r, node.received_children);
    r.modified_ns = node.modified ? to_ns(*node.modified) : 0;
    r.packed = with_state(flags, node.state.kind);
    r.parent = node.parent ? to_link(*node.parent) : NO_LINK;
    r.children_slot = NO_LINK;
    if (node.children) {
        std::uint32_t slot = old_slot;
        if (slot == NO_LINK) {
            slot = static_cast<std::uint32_t>(storage_->child_lists.size());
            storage_->child_lists.emplace_back();
        }
        auto& list = storage_->child_lists[slot];
        list.clear();
        list.reserve(node.children->size());
        for (NodeIndex c : *node.children) {
            list.push_back(to_link(c));
        }
        r.children_slot = slot;
    } else if (old_slot != NO_LINK) {
        std::vector<std::uint32_t>().swap(storage_->child_lists[old_slot]);
    }
    // The name is interned again on every store; the bytes of a previous name stay in the name
    // chunks.
    set_name(index, node.name);
    if (node.state.is_error()) {
        storage_->errors[index] = node.state.message;
    }
}

NodeIndex Tree::push_node(const Node& node) {
    const NodeIndex index = count_;
    store_node(index, node);
    return index;
}

void Tree::set_name(NodeIndex index, std::string_view name) {
    name = clamp_name(name);
    Record& r = rec(index);
    // An empty name is not interned; a zero length is what readers check, so offset 0 is never
    // read.
    const std::uint64_t off = name.empty() ? 0 : intern_name(name);
    r.packed = with_name(r.packed, off, name.size());
}

void Tree::set_size(NodeIndex index, std::uint64_t value) {
    rec(index).size = value;
}
void Tree::set_disk_size(NodeIndex index, std::uint64_t value) {
    rec(index).disk_size = value;
}
void Tree::set_file_count(NodeIndex index, std::uint64_t value) {
    rec(index).file_count = value;
}
void Tree::set_dir_count(NodeIndex index, std::uint64_t value) {
    rec(index).dir_count = value;
}

// Keeps the error map in step with the state kind stored in the packed field.
void Tree::set_state(NodeIndex index, NodeState state) {
    Record& r = rec(index);
    r.packed = with_state(r.packed, state.kind);
    if (state.is_error()) {
        storage_->errors[index] = std::move(state.message);
    } else {
        storage_->errors.erase(index);
    }
}

void Tree::set_parent(NodeIndex index, std::optional<NodeIndex> parent) {
    rec(index).parent = parent ? to_link(*parent) : NO_LINK;
}

void Tree::set_expected_children(NodeIndex index, std::optional<std::uint64_t> value) {
    Record& r = rec(index);
    storage_->set_expected(index, r, value.value_or(0));
    // The stored count is 0 both for "expected none" and for "unknown"; FLAG_EXPECTED is what
    // tells the two apart.
    r.packed = value ? (r.packed | FLAG_EXPECTED) : (r.packed & ~FLAG_EXPECTED);
}

void Tree::set_received_children(NodeIndex index, std::uint64_t value) {
    storage_->set_received(index, rec(index), value);
}

void Tree::append_child(NodeIndex parent, NodeIndex child) {
    Record& r = rec(parent);
    // A slot is created on first use, so nodes that never get children never take one.
    if (r.children_slot == NO_LINK) {
        r.children_slot = static_cast<std::uint32_t>(storage_->child_lists.size());
        storage_->child_lists.emplace_back();
    }
    storage_->child_lists[r.children_slot].push_back(to_link(child));
}

void Tree::remove_child(NodeIndex parent, NodeIndex child) {
    const Record& r = rec(parent);
    if (r.children_slot == NO_LINK) {
        return;
    }
    auto& list = storage_->child_lists[r.children_slot];
    // Removes every occurrence of the child from the parent's list.
    std::erase(list, to_link(child));
}

// Counts whole chunks, unused tails included, plus vector headers and the capacity of each child
// list; the error map and the other side maps are not counted.
std::size_t Tree::memory_bytes() const {
    const Storage& s = *storage_;
    std::size_t bytes = s.chunks.size() * CHUNK_NODES * sizeof(Record);
    bytes += s.name_chunks.size() * NAME_CHUNK;
    bytes += s.child_lists.size() * sizeof(std::vector<std::uint32_t>);
    for (const auto& list : s.child_lists) {
        bytes += list.capacity() * sizeof(std::uint32_t);
    }
    return bytes;
}

// Returns the names appended since the last call as views into the name chunks, then moves
// names_read to the end.
std::vector<std::string_view> Tree::take_unread_names() {
    Storage& s = *storage_;
    std::vector<std::string_view> runs;
    if (s.name_chunks.empty()) {
        return runs;
    }
    const std::uint64_t end = (s.name_chunks.size() - 1) * NAME_CHUNK + s.name_used;
    // Example: with names_read at position 100 of chunk 0, two chunks and name_used 50, the first
    // run is chunk 0 from 100 to NAME_CHUNK and the second is chunk 1 from 0 to 50. names_read
    // then equals end.
    while (s.names_read < end) {
        const std::uint64_t chunk = s.names_read / NAME_CHUNK;
        const std::uint64_t from = s.names_read % NAME_CHUNK;
        // A chunk left behind may end in unused (zero) bytes: names never span two chunks.
        const std::uint64_t to = chunk + 1 < s.name_chunks.size() ? NAME_CHUNK : s.name_used;
        runs.emplace_back(s.name_chunks[chunk].data() + from, to - from);
        s.names_read = chunk * NAME_CHUNK + to;
    }
    return runs;
}

// ---- NodeRef ----

std::string_view NodeRef::name() const {
    const auto packed = tree_->rec(index_).packed;
    const std::uint64_t len = name_len_of(packed);
    if (len == 0) {
        return {};
    }
    const std::uint64_t off = name_off_of(packed);
    // The global offset is split into a chunk index and a position within it, the reverse of
    // intern_name.
    const char* chunk = tree_->storage_->name_chunks[off / NAME_CHUNK].data();
    return {chunk + off % NAME_CHUNK, len};
}
std::uint64_t NodeRef::size() const {
    return tree_->rec(index_).size;
}
std::uint64_t NodeRef::disk_size() const {
    return tree_->rec(index_).disk_size;
}
std::uint64_t NodeRef::file_count() const {
    return tree_->rec(index_).file_count;
}
std::uint64_t NodeRef::dir_count() const {
    return tree_->rec(index_).dir_count;
}
std::optional<WallTime> NodeRef::modified() const {
    const auto& r = tree_->rec(index_);
    if ((flags_of(r.packed) & FLAG_MODIFIED) == 0) {
        return std::nullopt;
    }
    return from_ns(r.modified_ns);
}
bool NodeRef::is_dir() const {
    return (flags_of(tree_->rec(index_).packed) & FLAG_DIR) != 0;
}
std::optional<NodeIndex> NodeRef::parent() const {
    const std::uint32_t p = tree_->rec(index_).parent;
    if (p == NO_LINK) {
        return std::nullopt;
    }
    // A parent stored as FAR_LINK comes back as the all-ones index minus one, not as the stored
    // 32-bit value.
    return p == FAR_LINK ? ~NodeIndex{0} - 1 : NodeIndex{p};
}
bool NodeRef::has_children() const {
    return tree_->rec(index_).children_slot != NO_LINK;
}
ChildList NodeRef::children() const {
    const std::uint32_t slot = tree_->rec(index_).children_slot;
    if (slot == NO_LINK) {
        return {};
    }
    return tree_->storage_->child_lists[slot];
}
NodeState::Kind NodeRef::state() const {
    return state_of(tree_->rec(index_).packed);
}
std::string_view NodeRef::error_message() const {
    if (state() != NodeState::Kind::Error) {
        return {};
    }
    const auto& errors = tree_->storage_->errors;
    auto it = errors.find(index_);
    // An error state with no stored message yields empty text.
    return it == errors.end() ? std::string_view{} : std::string_view{it->second};
}
std::optional<std::uint64_t> NodeRef::expected_children() const {
    const auto& r = tree_->rec(index_);
    if ((flags_of(r.packed) & FLAG_EXPECTED) == 0) {
        return std::nullopt;
    }
    return tree_->storage_->expected(index_, r);
}
std::uint64_t NodeRef::received_children() const {
    return tree_->storage_->received(index_, tree_->rec(index_));
}

Node NodeRef::to_node() const {
    Node n;
    n.name = std::string(name());
    n.size = size();
    n.disk_size = disk_size();
    n.file_count = file_count();
    n.dir_count = dir_count();
    n.modified = modified();
    n.is_dir = is_dir();
    n.parent = parent();
    if (has_children()) {
        const ChildList list = children();
        n.children.emplace(list.begin(), list.end());
        for (auto& c : *n.children) {
            // Converts children stored as FAR_LINK the same way parent() converts a FAR_LINK
            // parent.
            if (c == FAR_LINK) {
                c = ~NodeIndex{0} - 1;
            }
        }
    }
    n.state = {state(), std::string(error_message())};
    n.expected_children = expected_children();
    n.received_children = received_children();
    return n;
}

}  // namespace moss
