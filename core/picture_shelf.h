#pragma once
// The pictures of the picture cache held in memory for the run, by address: one download per
// address (a failed one is tried again at the next ask), one decoded picture shared by every
// widget that shows it, and a bound on the decoded bytes kept, the least recently shown going
// first. A widget keeps showing a picture the shelf let go of; the next ask reads the cached
// file again. The shelf also knows which address each widget asked for last, so a list row that
// was filled again for another person is not given the earlier person's picture.
// Pictures are decoded one a frame (`decodes_per_frame`): a screenful of rows whose pictures
// arrive together fills in over a few frames instead of in one long one. A picture waiting for
// its decode counts in flight on the HTTP client, as its download did.

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/render/picture.h"

namespace engine {
class HttpRequest;
class Image;
} // namespace engine

class PictureShelf {
public:
    // About 24 profile pictures of 512 x 512.
    static constexpr std::size_t kDefaultBudget = 24u << 20;
    std::size_t byte_budget = kDefaultBudget;

    // The picture kept for the address, now the most recently shown; null when none is kept.
    engine::PicturePtr find(const std::string& address);
    // Keeps the picture for the address (replacing an earlier one) within the budget.
    void keep(const std::string& address, engine::PicturePtr picture);
    std::size_t kept_bytes() const { return bytes_; }
    std::size_t kept_count() const { return entries_.size(); }

    // Decodes (of a download or of a cached file, with its file written) allowed in one frame.
    static constexpr int kDecodesPerFrame = 1;
    int decodes_per_frame = kDecodesPerFrame;
    // Takes one of frame `frame`'s decodes; false when they are all taken.
    bool take_decode(std::int64_t frame);

    // The download of the address in flight, or null.
    std::shared_ptr<engine::HttpRequest> download(const std::string& address) const;
    void set_download(const std::string& address, std::shared_ptr<engine::HttpRequest> request);
    // Whether a good download of the address arrived in this run.
    bool downloaded(const std::string& address) const;
    void set_downloaded(const std::string& address);

    // The address a widget asked for last.
    void want(const engine::Image* image, const std::string& address);
    bool wants(const engine::Image* image, const std::string& address) const;
    void forget(const engine::Image* image, const std::string& address);

private:
    struct Entry {
        engine::PicturePtr picture;
        std::size_t bytes = 0;
        std::list<std::string>::iterator recent;
    };
    std::unordered_map<std::string, Entry> entries_;
    std::list<std::string> recent_; // most recently shown first
    std::size_t bytes_ = 0;
    std::unordered_map<std::string, std::shared_ptr<engine::HttpRequest>> downloads_;
    std::unordered_set<std::string> downloaded_;
    std::unordered_map<const engine::Image*, std::string> wanted_;
    std::int64_t decode_frame_ = -1;
    int decodes_ = 0;
};
