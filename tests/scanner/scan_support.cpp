#include "scanner/scan_support.h"

#include <fstream>
#include <random>

namespace moss::test {

TempDir::TempDir() {
    std::random_device rd;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = "moss-scan-";
        name += std::to_string(rd());
        const std::filesystem::path candidate = std::filesystem::temp_directory_path() / name;
        std::error_code ec;
        if (std::filesystem::create_directory(candidate, ec)) {
            path_ = candidate;
            std::filesystem::permissions(path_, std::filesystem::perms::all &
                                                    ~std::filesystem::perms::group_write &
                                                    ~std::filesystem::perms::others_write);
            return;
        }
    }
}

TempDir::~TempDir() {
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(
             path_, std::filesystem::directory_options::skip_permission_denied, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_directory(ec) && !it->is_symlink(ec)) {
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
        }
    }
    std::filesystem::remove_all(path_, ec);
}

std::filesystem::path TempDir::make_dir(const std::string& rel) const {
    std::filesystem::create_directories(path_ / rel);
    return path_ / rel;
}

std::filesystem::path TempDir::write_file(const std::string& rel, std::size_t bytes) const {
    std::ofstream out(path_ / rel, std::ios::binary);
    out << std::string(bytes, 'x');
    return path_ / rel;
}

CliCollection scan_tree(const std::filesystem::path& root, const ScanConfig& config) {
    ScanHandle handle = start_scan(root, config);
    CliCollection out = collect_cli_events(handle);
    handle.join_workers();
    return out;
}

std::vector<ScanEvent> scan_events(const std::filesystem::path& root, const ScanConfig& config) {
    ScanHandle handle = start_scan(root, config);
    std::vector<ScanEvent> events;
    while (auto e = handle.events.recv()) {
        events.push_back(std::move(*e));
    }
    handle.join_workers();
    return events;
}

std::optional<NodeIndex> find_node(const Tree& tree, const std::string& rel) {
    if (tree.empty()) {
        return std::nullopt;
    }
    NodeIndex current = tree.root;
    std::size_t start = 0;
    while (start < rel.size()) {
        std::size_t end = rel.find('/', start);
        if (end == std::string::npos) {
            end = rel.size();
        }
        const std::string_view part = std::string_view(rel).substr(start, end - start);
        std::optional<NodeIndex> next;
        for (NodeIndex c : tree.node(current).children()) {
            if (tree.contains(c) && tree.node(c).name() == part) {
                next = c;
            }
        }
        if (!next) {
            return std::nullopt;
        }
        current = *next;
        start = end + 1;
    }
    return current;
}

}  // namespace moss::test
