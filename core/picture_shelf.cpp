/*
 * Keeps three separate books under one address string: decoded pictures, running downloads and
 * widget wishes. For pictures, `recent_` orders the addresses and each entry holds an iterator
 * into it, so `find` and `keep` can move an address to the front without a search. Every change to
 * `entries_` must be matched in `recent_` and `bytes_`.
 */
#include "core/picture_shelf.h"

#include "engine/services/http.h"

engine::PicturePtr PictureShelf::find(const std::string& address)
{
    auto it = entries_.find(address);
    if (it == entries_.end())
        return nullptr;
    // Splicing relinks the node in place, so the iterator stored in the entry stays valid.
    recent_.splice(recent_.begin(), recent_, it->second.recent);
    return it->second.picture;
}

void PictureShelf::keep(const std::string& address, engine::PicturePtr picture)
{
    if (!picture)
        return;
    // Counts four bytes a pixel: 512 x 512 gives 1,048,576 bytes, so 24 such pictures just fill
    // the default budget. Widening before multiplying avoids int overflow.
    const std::size_t bytes = static_cast<std::size_t>(picture->width()) * static_cast<std::size_t>(picture->height()) * 4;
    auto it = entries_.find(address);
    if (it != entries_.end()) {
        bytes_ -= it->second.bytes;
        it->second.picture = std::move(picture);
        it->second.bytes = bytes;
        recent_.splice(recent_.begin(), recent_, it->second.recent);
    } else {
        recent_.push_front(address);
        entries_.emplace(address, Entry{std::move(picture), bytes, recent_.begin()});
    }
    bytes_ += bytes;
    // The newest stays even when it alone is over the budget: it is being shown.
    while (bytes_ > byte_budget && entries_.size() > 1) {
        // The entry is looked up through the list's last address, so the node may only be popped
        // afterwards.
        auto last = entries_.find(recent_.back());
        bytes_ -= last->second.bytes;
        entries_.erase(last);
        recent_.pop_back();
    }
}

bool PictureShelf::take_decode(std::int64_t frame)
{
    if (frame != decode_frame_) {
        decode_frame_ = frame;
        decodes_ = 0;
    }
    if (decodes_ >= decodes_per_frame)
        return false;
    ++decodes_;
    return true;
}

std::shared_ptr<engine::HttpRequest> PictureShelf::download(const std::string& address) const
{
    auto it = downloads_.find(address);
    return it == downloads_.end() ? nullptr : it->second;
}

void PictureShelf::set_download(const std::string& address, std::shared_ptr<engine::HttpRequest> request)
{
    if (request)
        downloads_[address] = std::move(request);
    else
        downloads_.erase(address);
}

bool PictureShelf::downloaded(const std::string& address) const { return downloaded_.contains(address); }

void PictureShelf::set_downloaded(const std::string& address) { downloaded_.insert(address); }

void PictureShelf::want(const engine::Image* image, const std::string& address)
{
    if (image)
        wanted_[image] = address;
}

bool PictureShelf::wants(const engine::Image* image, const std::string& address) const
{
    auto it = wanted_.find(image);
    return it != wanted_.end() && it->second == address;
}

void PictureShelf::forget(const engine::Image* image, const std::string& address)
{
    // A widget that has since asked for another address keeps that newer wish.
    if (wants(image, address))
        wanted_.erase(image);
}
