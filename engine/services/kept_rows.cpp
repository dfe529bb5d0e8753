#include "engine/services/kept_rows.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <new>
#include <utility>

namespace engine {

namespace {

// The start of every block; the key's bytes follow it, then room for the text.
struct Header {
    std::uint32_t key_size = 0;
    std::uint32_t text_size = 0;
    std::uint32_t text_capacity = 0;
    KeptRows::Kind kind = KeptRows::Kind::Missing;
    int as_int = 0;
    float as_float = 0;
};

// Texts are given a little room, so that a mark going from "false" to "true" and back, or a
// tag replaced by another, is written over in place.
constexpr std::size_t kLeastTextRoom = 8;

Header& header_of(char* block) { return *std::launder(reinterpret_cast<Header*>(block)); }
const Header& header_of(const char* block) { return *std::launder(reinterpret_cast<const Header*>(block)); }

std::string_view key_of(const char* block) { return {block + sizeof(Header), header_of(block).key_size}; }

} // namespace

std::uint64_t KeptRows::hash_of(std::string_view key) { return std::hash<std::string_view>{}(key); }

std::size_t KeptRows::probe(std::string_view key, std::uint64_t hash) const
{
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (!slot.block || (slot.hash == hash && key_of(slot.block.get()) == key))
            return i;
    }
}

std::optional<KeptRows::Row> KeptRows::find(std::string_view key) const
{
    if (size_ == 0)
        return std::nullopt;
    const Slot& slot = slots_[probe(key, hash_of(key))];
    if (!slot.block)
        return std::nullopt;
    const char* block = slot.block.get();
    const Header& head = header_of(block);
    return Row{head.kind, head.as_int, head.as_float,
        std::string_view(block + sizeof(Header) + head.key_size, head.text_size)};
}

bool KeptRows::fill_block(char* block, const Row& row)
{
    Header& head = header_of(block);
    if (row.text.size() > head.text_capacity)
        return false;
    head.kind = row.kind;
    head.as_int = row.as_int;
    head.as_float = row.as_float;
    head.text_size = static_cast<std::uint32_t>(row.text.size());
    if (!row.text.empty())
        std::memcpy(block + sizeof(Header) + head.key_size, row.text.data(), row.text.size());
    return true;
}

std::unique_ptr<char[]> KeptRows::make_block(std::string_view key, const Row& row)
{
    const std::size_t room = std::max(row.text.size(), kLeastTextRoom);
    auto block = std::make_unique_for_overwrite<char[]>(sizeof(Header) + key.size() + room);
    Header* head = new (block.get()) Header;
    head->key_size = static_cast<std::uint32_t>(key.size());
    head->text_capacity = static_cast<std::uint32_t>(room);
    if (!key.empty())
        std::memcpy(block.get() + sizeof(Header), key.data(), key.size());
    fill_block(block.get(), row);
    return block;
}

void KeptRows::put(std::string_view key, const Row& row)
{
    if (slots_.empty()) {
        if (max_rows_ == 0)
            return;
        slots_.resize(64);
    }
    const std::uint64_t hash = hash_of(key);
    std::size_t at = probe(key, hash);
    if (slots_[at].block) {
        if (!fill_block(slots_[at].block.get(), row))
            slots_[at].block = make_block(key, row);
        return;
    }
    if (size_ >= max_rows_)
        return;
    // At most three quarters full, so that a probe always meets an empty slot soon.
    if ((size_ + 1) * 4 > slots_.size() * 3) {
        grow();
        at = probe(key, hash);
    }
    slots_[at].hash = hash;
    slots_[at].block = make_block(key, row);
    ++size_;
}

void KeptRows::erase(std::string_view key)
{
    if (size_ == 0)
        return;
    std::size_t hole = probe(key, hash_of(key));
    if (!slots_[hole].block)
        return;
    slots_[hole].block.reset();
    --size_;
    // The rows after it move back into the hole unless that would put them before their home
    // slot, so that no probe meets an empty slot before its key.
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = (hole + 1) & mask; slots_[i].block; i = (i + 1) & mask) {
        const std::size_t home = slots_[i].hash & mask;
        const bool stays = hole <= i ? (home > hole && home <= i) : (home > hole || home <= i);
        if (!stays) {
            slots_[hole] = std::move(slots_[i]);
            hole = i;
        }
    }
}

void KeptRows::clear()
{
    std::vector<Slot>().swap(slots_);
    size_ = 0;
}

void KeptRows::grow()
{
    std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(slots_.size() * 2));
    const std::size_t mask = slots_.size() - 1;
    for (Slot& slot : old) {
        if (!slot.block)
            continue;
        std::size_t i = slot.hash & mask;
        while (slots_[i].block)
            i = (i + 1) & mask;
        slots_[i] = std::move(slot);
    }
}

} // namespace engine
