#pragma once
// One board's order in memory, for ranks in O(log n): counting the rows ahead of a player in SQL
// walks every one of them, which at a hundred thousand entries takes milliseconds. The owner
// builds it from the table in rank order, keeps it in step with its own writes, and drops it when
// another connection has written (PRAGMA data_version).
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace backend {

// Rank order: the higher score first, then the earlier time, then the lower id.
struct RankKey {
    std::int64_t score = 0;
    std::int64_t at = 0;
    std::string id;

    friend bool operator<(const RankKey& a, const RankKey& b) {
        if (a.score != b.score) return a.score > b.score;
        if (a.at != b.at) return a.at < b.at;
        return a.id < b.id;
    }
    friend bool operator==(const RankKey&, const RankKey&) = default;
};

class RankIndex {
public:
    // Keys already in rank order (as the table's index gives them).
    void assign(std::vector<RankKey> keys) { keys_ = std::move(keys); }

    // How many entries are ahead of the key (its rank less one when it is on the board).
    std::int64_t ahead(const RankKey& key) const {
        return std::lower_bound(keys_.begin(), keys_.end(), key) - keys_.begin();
    }
    void insert(RankKey key) {
        keys_.insert(std::upper_bound(keys_.begin(), keys_.end(), key), std::move(key));
    }
    void erase(const RankKey& key) {
        auto it = std::lower_bound(keys_.begin(), keys_.end(), key);
        if (it != keys_.end() && *it == key) keys_.erase(it);
    }
    std::size_t size() const { return keys_.size(); }

private:
    std::vector<RankKey> keys_;
};

}  // namespace backend
