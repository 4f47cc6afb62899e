// The flat id map against the standard map it stands in for: same contents after any mix of
// inserts, erasures and clears, with colliding and wrapping clusters.
#include "gui/id_map.h"

#include <gtest/gtest.h>

#include "gui/tab_records.h"

#include <map>
#include <random>

namespace moss {
namespace {

template <class V>
std::map<NodeIndex, V> contents(const IdMap<V>& map) {
    std::map<NodeIndex, V> out;
    for (const auto& [id, value] : map) {
        EXPECT_TRUE(out.emplace(id, value).second) << "id " << id << " listed twice";
    }
    return out;
}

TEST(IdMap, BehavesAsAMapUnderInsertsAndErasures) {
    IdMap<int> map;
    std::map<NodeIndex, int> model;
    std::mt19937_64 rng(3);
    // Keys from a small range collide and form long clusters, the largest id (an Other block)
    // included; erasing runs over the whole table, wrapped clusters too.
    for (int round = 0; round < 200; ++round) {
        for (int i = 0; i < 150; ++i) {
            const NodeIndex id = rng() % 7 == 0 ? OTHER_ITEM_ID - rng() % 3 : rng() % 400;
            const int value = static_cast<int>(rng() % 1000);
            map[id] = value;
            model[id] = value;
        }
        const int cut = static_cast<int>(rng() % 1000);
        const std::size_t erased =
            map.erase_if([cut](const std::pair<NodeIndex, int>& e) { return e.second < cut; });
        std::size_t model_erased = 0;
        for (auto it = model.begin(); it != model.end();) {
            if (it->second < cut) {
                it = model.erase(it);
                ++model_erased;
            } else {
                ++it;
            }
        }
        ASSERT_EQ(erased, model_erased);
        ASSERT_EQ(map.size(), model.size());
        ASSERT_EQ(contents(map), model);
        for (const auto& [id, value] : model) {
            ASSERT_TRUE(map.contains(id));
            ASSERT_EQ(map.at(id), value);
        }
        if (round % 50 == 49) {
            map.clear();
            model.clear();
            EXPECT_TRUE(map.empty());
            EXPECT_EQ(map.begin(), map.end());
        }
    }
}

TEST(IdMap, LookupsOfMissingIds) {
    IdMap<double> map;
    EXPECT_FALSE(map.contains(0));
    EXPECT_EQ(map.find(5), map.end());
    EXPECT_THROW((void)map.at(5), std::out_of_range);
    map[5] = 2.5;
    map.reserve(10'000);  // growing keeps what is there
    EXPECT_EQ(map.at(5), 2.5);
    EXPECT_EQ(map.find(5)->second, 2.5);
    EXPECT_EQ(map.count(6), 0u);
    map[5] += 1.0;
    EXPECT_EQ(map.size(), 1u);
    EXPECT_EQ(map.at(5), 3.5);
}

TEST(IdMap, ManyDenseIdsAndEveryOtherErased) {
    IdMap<NodeIndex> map;
    for (NodeIndex id = 0; id < 100'000; ++id) {
        map[id] = id * 3;
    }
    EXPECT_EQ(map.size(), 100'000u);
    map.erase_if([](const auto& e) { return e.first % 2 == 1; });
    EXPECT_EQ(map.size(), 50'000u);
    for (NodeIndex id = 0; id < 100'000; ++id) {
        ASSERT_EQ(map.contains(id), id % 2 == 0) << id;
    }
    EXPECT_EQ(map.at(99'998), 299'994u);
}

}  // namespace
}  // namespace moss
