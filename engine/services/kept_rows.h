#pragma once
// The preferences store's small rows kept in memory, by key, in one flat table: a lookup is a
// probe of the table and one block holding the key and the value together, where a table of
// nodes would chase three or four pointers. For the store alone; it knows nothing of SQLite.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

class KeptRows {
public:
    enum class Kind : std::uint8_t { Missing, Int, Float, Text };
    // A kept row: a key known to be missing, or a value of one kind. `text` stays valid until
    // the table next changes.
    struct Row {
        Kind kind = Kind::Missing;
        int as_int = 0;
        float as_float = 0;
        std::string_view text;
    };

    // At most `max_rows` rows are kept: once full, only the rows kept already change.
    explicit KeptRows(std::size_t max_rows) : max_rows_(max_rows) {}

    std::optional<Row> find(std::string_view key) const;
    // Replaces the key's row, or keeps it as a new one while there is room.
    void put(std::string_view key, const Row& row);
    void erase(std::string_view key);
    // Gives back all the memory.
    void clear();
    std::size_t size() const { return size_; }

private:
    struct Slot {
        std::uint64_t hash = 0;
        // The key's block (header, key, text); none for an empty slot.
        std::unique_ptr<char[]> block;
    };
    static std::uint64_t hash_of(std::string_view key);
    // The slot holding `key`, or the empty one where it would go.
    std::size_t probe(std::string_view key, std::uint64_t hash) const;
    static std::unique_ptr<char[]> make_block(std::string_view key, const Row& row);
    static bool fill_block(char* block, const Row& row);
    void grow();

    std::vector<Slot> slots_;
    std::size_t size_ = 0;
    std::size_t max_rows_;
};

} // namespace engine
