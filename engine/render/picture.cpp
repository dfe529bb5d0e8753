#include "engine/render/picture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <fstream>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/renderer.h"
#include "engine/services/files.h"
#include "engine/services/late_library.h"

namespace engine {

LateLibrary& picture_library()
{
    static LateLibrary library("libSDL2_image-2.0.so.0");
    return library;
}

namespace {

std::atomic<std::uint64_t> g_next_picture_id{1};

// SDL2_image's functions, each member typed as the function it is named after.
struct ImageApi {
    decltype(&::IMG_Load) Load = nullptr;
    decltype(&::IMG_Load_RW) Load_RW = nullptr;
    decltype(&::IMG_isPNG) isPNG = nullptr;
    decltype(&::IMG_isJPG) isJPG = nullptr;
    decltype(&::IMG_SavePNG_RW) SavePNG_RW = nullptr;
    decltype(&::IMG_SaveJPG_RW) SaveJPG_RW = nullptr;

    template <class Visit>
    void for_each(Visit&& visit)
    {
        visit(Load, "IMG_Load");
        visit(Load_RW, "IMG_Load_RW");
        visit(isPNG, "IMG_isPNG");
        visit(isJPG, "IMG_isJPG");
        visit(SavePNG_RW, "IMG_SavePNG_RW");
        visit(SaveJPG_RW, "IMG_SaveJPG_RW");
    }
};

// Loaded on first use; null when it cannot be, with SDL's error set to why (so each caller's
// "cannot ..." message says it).
const ImageApi* image()
{
    const ImageApi* api
        = picture_library().functions<ImageApi>("pictures other than plain PNG files cannot be read or written: ");
    if (!api)
        SDL_SetError("%s", picture_library().error().c_str());
    return api;
}

std::uint8_t to_byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// SDL_image writes through an SDL_RWops; this one appends to a byte vector.
struct VectorWriter {
    std::vector<std::uint8_t> bytes;
};

size_t write_to_vector(SDL_RWops* ctx, const void* ptr, size_t size, size_t num)
{
    auto* w = static_cast<VectorWriter*>(ctx->hidden.unknown.data1);
    auto* p = static_cast<const std::uint8_t*>(ptr);
    w->bytes.insert(w->bytes.end(), p, p + size * num);
    return num;
}

Sint64 no_size(SDL_RWops*) { return -1; }
Sint64 no_seek(SDL_RWops*, Sint64, int) { return -1; }
size_t no_read(SDL_RWops*, void*, size_t, size_t) { return 0; }
int close_writer(SDL_RWops* ctx)
{
    SDL_FreeRW(ctx);
    return 0;
}

template <class Encode>
Expected<std::vector<std::uint8_t>> encode_with(const char* what, Encode&& encode)
{
    VectorWriter writer;
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw)
        return make_error(std::string("cannot encode ") + what + ": out of memory");
    rw->size = no_size;
    rw->seek = no_seek;
    rw->read = no_read;
    rw->write = write_to_vector;
    rw->close = close_writer;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &writer;
    if (encode(rw) != 0)
        return make_error(std::string("cannot encode ") + what + ": " + SDL_GetError());
    return std::move(writer.bytes);
}

Status write_file(const std::filesystem::path& file, const Expected<std::vector<std::uint8_t>>& bytes)
{
    if (!bytes)
        return bytes.error();
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (out)
        out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    if (!out)
        return make_error("cannot write " + file.string());
    return Ok{};
}

} // namespace

void SurfaceDeleter::operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }


Color32 Color32::from(Color c) { return {to_byte(c.r), to_byte(c.g), to_byte(c.b), to_byte(c.a)}; }

Picture::Picture(SurfacePtr rgba_surface)
    : surface_(std::move(rgba_surface)), width_(surface_->w), height_(surface_->h), id_(g_next_picture_id++)
{
}

Picture::Picture(std::vector<std::uint8_t> file_bytes, int width, int height, std::string name)
    : pending_(std::make_shared<const std::vector<std::uint8_t>>(std::move(file_bytes)))
    , name_(std::move(name))
    , width_(width)
    , height_(height)
    , id_(g_next_picture_id++)
{
}

std::shared_ptr<Picture> Picture::create(int width, int height, Color32 fill)
{
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32, SDL_PIXELFORMAT_RGBA32));
    if (!s)
        throw std::bad_alloc();
    auto p = std::make_shared<Picture>(std::move(s));
    p->fill_rect(0, 0, p->width(), p->height(), fill);
    return p;
}

Expected<std::shared_ptr<Picture>> Picture::from_surface(SurfacePtr surface)
{
    if (!surface)
        return make_error("no picture");
    // An opaque PNG comes as three bytes a pixel; copying them out is several times faster than
    // SDL's general conversion, and gives the same pixels.
    if (surface->format->format == SDL_PIXELFORMAT_RGB24 && !SDL_HasColorKey(surface.get()) && !SDL_MUSTLOCK(surface.get())) {
        SurfacePtr rgba(SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_RGBA32));
        if (!rgba)
            return make_error(std::string("cannot convert picture: ") + SDL_GetError());
        for (int y = 0; y < surface->h; ++y) {
            const auto* in = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
            auto* out = static_cast<std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
            for (int x = 0; x < surface->w; ++x, in += 3, out += 4) {
                out[0] = in[0];
                out[1] = in[1];
                out[2] = in[2];
                out[3] = 255;
            }
        }
        surface = std::move(rgba);
    }
    if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        surface.reset(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_RGBA32, 0));
        if (!surface)
            return make_error(std::string("cannot convert picture: ") + SDL_GetError());
    }
    return std::make_shared<Picture>(std::move(surface));
}

namespace {

// Gives each clear pixel beside a visible one the colour of its visible neighbours. Clear pixels
// are usually black; a picture drawn filtered (scaled or turned) mixes them into its edges, which
// then show a dark rim. Nothing drawn unfiltered changes, as those pixels stay clear.
void bleed_into_clear_edges(SDL_Surface* s)
{
    const int w = s->w, h = s->h;
    auto at = [&](int x, int y) { return static_cast<std::uint8_t*>(s->pixels) + y * s->pitch + x * 4; };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = at(x, y);
            if (p[3] != 0)
                continue;
            int r = 0, g = 0, b = 0, n = 0;
            const int around[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            for (const auto& [nx, ny] : around) {
                if (nx < 0 || ny < 0 || nx >= w || ny >= h)
                    continue;
                const std::uint8_t* q = at(nx, ny);
                if (q[3] == 0)
                    continue;
                r += q[0], g += q[1], b += q[2], ++n;
            }
            if (n > 0) {
                p[0] = static_cast<std::uint8_t>(r / n);
                p[1] = static_cast<std::uint8_t>(g / n);
                p[2] = static_cast<std::uint8_t>(b / n);
            }
        }
    }
}

Expected<std::shared_ptr<Picture>> picture_of(SurfacePtr surface)
{
    // A picture without an alpha channel or a colour key has no clear pixels to bleed into.
    const bool may_have_clear = surface && (surface->format->Amask != 0 || SDL_HasColorKey(surface.get()));
    auto picture = Picture::from_surface(std::move(surface));
    if (picture && may_have_clear)
        bleed_into_clear_edges((*picture)->surface());
    return picture;
}

// The size in a PNG file's header, when the bytes start as a PNG file does.
std::optional<std::pair<int, int>> png_size(std::span<const std::uint8_t> bytes)
{
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < 33 || !std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin()) ||
        std::memcmp(bytes.data() + 12, "IHDR", 4) != 0)
        return std::nullopt;
    auto word = [&](std::size_t at) {
        return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) | (std::uint32_t{bytes[at + 2]} << 8) | bytes[at + 3];
    };
    const std::uint32_t w = word(16), h = word(20);
    // Beyond what a surface holds, the decoder is left to say what is wrong, at once.
    constexpr std::uint32_t kLargest = 1u << 14;
    if (w == 0 || h == 0 || w > kLargest || h > kLargest)
        return std::nullopt;
    return std::pair{static_cast<int>(w), static_cast<int>(h)};
}

// The common shipped kinds, 8-bit RGB or RGBA without interlacing or a transparent colour, decoded
// by libpng straight into the picture's RGBA rows: SDL_image would decode an RGB file into a
// surface of its own first, and its copy to RGBA doubles the memory the decode touches. Null for
// any other kind (SDL_image decodes those) and for bytes that fail to decode. `alpha` says
// whether the file has an alpha channel.
SurfacePtr decode_plain_png(std::span<const std::uint8_t> bytes, bool& alpha)
{
    struct Reader {
        std::span<const std::uint8_t> bytes;
        std::size_t at = 0;
        static void read(png_structp png, png_bytep out, png_size_t n)
        {
            auto* r = static_cast<Reader*>(png_get_io_ptr(png));
            if (n > r->bytes.size() - r->at)
                png_error(png, "the file ends early");
            std::memcpy(out, r->bytes.data() + r->at, n);
            r->at += n;
        }
    };
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr,
        [](png_structp p, png_const_charp) { png_longjmp(p, 1); }, [](png_structp, png_const_charp) {});
    if (!png)
        return nullptr;
    png_infop info = png_create_info_struct(png);
    Reader reader{bytes};
    // Set after setjmp and read after a jump back to it.
    SDL_Surface* volatile made = nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        if (made)
            SDL_FreeSurface(made);
        return nullptr;
    }
    png_set_read_fn(png, &reader, &Reader::read);
#ifdef PNG_IGNORE_ADLER32
    // Each data chunk's CRC covers the same bytes as the stream's Adler-32, which costs a quarter
    // of a large picture's decoding for no check the CRCs do not make already.
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
    png_read_info(png, info);
    const int type = png_get_color_type(png, info);
    const bool plain = png_get_bit_depth(png, info) == 8 && png_get_interlace_type(png, info) == PNG_INTERLACE_NONE &&
        !png_get_valid(png, info, PNG_INFO_tRNS) && (type == PNG_COLOR_TYPE_RGB || type == PNG_COLOR_TYPE_RGBA);
    if (!plain) {
        png_destroy_read_struct(&png, &info, nullptr);
        return nullptr;
    }
    alpha = type == PNG_COLOR_TYPE_RGBA;
    if (!alpha)
        png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    const auto w = static_cast<int>(png_get_image_width(png, info));
    const auto h = static_cast<int>(png_get_image_height(png, info));
    made = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!made)
        png_error(png, "out of memory");
    for (int y = 0; y < h; ++y)
        png_read_row(png, static_cast<png_bytep>(made->pixels) + static_cast<std::ptrdiff_t>(y) * made->pitch, nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return SurfacePtr(made);
}

} // namespace

namespace {

// Whether a PNG header says 8-bit RGB or RGBA without interlacing: the kinds decode_plain_png
// takes (a transparent colour, known only further in, sends one back to SDL_image).
bool plain_header(std::span<const std::uint8_t> bytes)
{
    return bytes.size() >= 33 && bytes[24] == 8 && (bytes[25] == 2 || bytes[25] == 6) && bytes[28] == 0;
}

bool every_pixel_opaque(const SDL_Surface* s)
{
    for (int y = 0; y < s->h; ++y) {
        const auto* p = static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
        for (int x = 0; x < s->w; ++x)
            if (p[x * 4 + 3] != 255)
                return false;
    }
    return true;
}

struct PlainPixels {
    SurfacePtr pixels;
    bool opaque = false;
    SurfacePtr copy; // at the size asked for, when one was
};

// A plain file's pixels, edges bled as picture_of does, and whether every one is opaque (found
// here, on the decoding thread, rather than by the renderer's first draw); no pixels when
// decode_plain_png does not take the file.
PlainPixels decode_plain(std::span<const std::uint8_t> bytes)
{
    bool alpha = false;
    PlainPixels out{decode_plain_png(bytes, alpha)};
    if (out.pixels && alpha)
        bleed_into_clear_edges(out.pixels.get());
    out.opaque = out.pixels && (!alpha || every_pixel_opaque(out.pixels.get()));
    return out;
}

} // namespace

// Whoever sets `claimed` first decodes: a decoding thread, or the main thread when it needs the
// pixels before one began.
struct DecodeJob {
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
    std::int64_t pixels = 0;
    std::int64_t frame = 0; // the engine's frame it was loaded in
    int copy_width = 0;     // a copy at this size is made too, when not 0
    int copy_height = 0;
    std::atomic<bool> claimed{false};
    std::promise<PlainPixels> done;
    std::future<PlainPixels> result = done.get_future();
};

namespace {

// The job's pixels, and the copy it asks for.
PlainPixels decode_job(const DecodeJob& job)
{
    PlainPixels out = decode_plain(*job.bytes);
    if (out.pixels && job.copy_width > 0 && job.copy_height > 0) {
        out.copy.reset(SDL_CreateRGBSurfaceWithFormat(0, job.copy_width, job.copy_height, 32, SDL_PIXELFORMAT_RGBA32));
        if (out.copy && SDL_SoftStretchLinear(out.pixels.get(), nullptr, out.copy.get(), nullptr) != 0)
            out.copy.reset();
    }
    return out;
}

// Three threads that decode plain picture files, those loaded in the latest frame first (what a
// scene just built draws next, rather than what an earlier build made for later: a dialog, the
// doors), and among those the largest first: the large ones take longest, and a scene's
// background is what its first frame draws first. A job not begun when its pixels are needed is
// claimed by the main thread, which decodes it on the spot; one under way is waited for. At the
// process's end the queue is dropped and each thread finishes the decode it is on (a few
// milliseconds at most).
class DecodeThreads {
public:
    ~DecodeThreads()
    {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            queue_.clear();
        }
        wake_.notify_all();
        for (std::thread& t : threads_)
            t.join();
    }

    void start()
    {
        std::lock_guard lock(mutex_);
        start_locked();
    }

    void add(std::shared_ptr<DecodeJob> job)
    {
        {
            std::lock_guard lock(mutex_);
            start_locked();
            queue_.push_back(std::move(job));
        }
        wake_.notify_one();
    }

private:
    static constexpr int kThreads = 3;

    void start_locked()
    {
        if (threads_.empty())
            for (int i = 0; i < kThreads; ++i)
                threads_.emplace_back([this] { run(); });
    }

    void run()
    {
        for (;;) {
            std::shared_ptr<DecodeJob> job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
                if (stopping_)
                    return;
                auto largest = std::max_element(queue_.begin(), queue_.end(), [](const auto& a, const auto& b) {
                    return a->frame != b->frame ? a->frame < b->frame : a->pixels < b->pixels;
                });
                job = std::move(*largest);
                queue_.erase(largest);
            }
            if (job->claimed.exchange(true))
                continue;
            PlainPixels pixels;
            try {
                pixels = decode_job(*job);
            } catch (...) {
                // Left to the main thread's SDL_image, which reports what is wrong.
            }
            job->done.set_value(std::move(pixels));
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<DecodeJob>> queue_;
    std::vector<std::thread> threads_;
    bool stopping_ = false;
};

DecodeThreads& decode_threads()
{
    static DecodeThreads threads;
    return threads;
}

} // namespace

void start_decoding_threads() { decode_threads().start(); }

namespace {

struct Prefetched {
    std::mutex mutex;
    std::vector<std::pair<std::filesystem::path, std::shared_ptr<Picture>>> pictures;
};

Prefetched& prefetched()
{
    static Prefetched p;
    return p;
}

std::shared_ptr<Picture> take_prefetched(const std::filesystem::path& file)
{
    Prefetched& p = prefetched();
    std::lock_guard lock(p.mutex);
    auto it = std::find_if(p.pictures.begin(), p.pictures.end(), [&](const auto& entry) { return entry.first == file; });
    if (it == p.pictures.end())
        return nullptr;
    std::shared_ptr<Picture> picture = std::move(it->second);
    p.pictures.erase(it);
    return picture;
}

} // namespace

void Picture::prefetch_file(const std::filesystem::path& file, int copy_width, int copy_height)
{
    auto picture = load_file_copied(file, copy_width, copy_height);
    if (!picture)
        return; // its load says why when it is asked for
    Prefetched& p = prefetched();
    std::lock_guard lock(p.mutex);
    p.pictures.emplace_back(file, std::move(*picture));
}

void Picture::drop_prefetched()
{
    Prefetched& p = prefetched();
    std::lock_guard lock(p.mutex);
    p.pictures.clear();
}

Expected<std::shared_ptr<Picture>> Picture::load_file(const std::filesystem::path& file)
{
    if (std::shared_ptr<Picture> early = take_prefetched(file)) {
        if (Engine* e = Engine::current_or_null(); e && !early->decoded())
            e->module<Renderer>().decode_later(early);
        return early;
    }
    return load_file_copied(file, 0, 0);
}

Expected<std::shared_ptr<Picture>> Picture::load_file_copied(const std::filesystem::path& file, int copy_width, int copy_height)
{
    // Read in large pieces: a stream read a byte at a time cost more than the rest of loading.
    auto bytes = read_bytes_file(file);
    if (bytes) {
        if (auto size = png_size(*bytes)) {
            const bool plain = plain_header(*bytes);
            auto picture = std::make_shared<Picture>(std::move(*bytes), size->first, size->second, file.string());
            if (plain) {
                picture->decoding_ = std::make_shared<DecodeJob>();
                picture->decoding_->bytes = picture->pending_;
                picture->decoding_->pixels = std::int64_t{size->first} * size->second;
                picture->decoding_->copy_width = copy_width;
                picture->decoding_->copy_height = copy_height;
                if (Engine* e = Engine::current_or_null())
                    picture->decoding_->frame = e->clock().frame_count();
                decode_threads().add(picture->decoding_);
            }
            // The renderer's queue is joined even before anything draws: a scene built before
            // its canvas makes the renderer would otherwise decode these on their first draw.
            if (Engine* e = Engine::current_or_null())
                e->module<Renderer>().decode_later(picture);
            return picture;
        }
    }
    const ImageApi* img = image();
    SurfacePtr s(img ? img->Load(file.string().c_str()) : nullptr);
    if (!s)
        return make_error("cannot read picture " + file.string() + ": " + IMG_GetError());
    return picture_of(std::move(s));
}

void Picture::decode_if_pending() const
{
    if (!pending_)
        return;
    const std::shared_ptr<const std::vector<std::uint8_t>> bytes = std::move(pending_);
    pending_.reset();
    PlainPixels plain;
    if (std::shared_ptr<DecodeJob> job = std::move(decoding_)) {
        if (job->claimed.exchange(true))
            plain = job->result.get();
        else
            plain = decode_job(*job);
    }
    Expected<std::shared_ptr<Picture>> picture = make_error("not decoded");
    if (plain.pixels) {
        picture = Picture::from_surface(std::move(plain.pixels));
        opaque_ = plain.opaque ? 1 : 0;
        opaque_version_ = version_;
        premade_copy_ = std::move(plain.copy);
        premade_version_ = version_;
    } else {
        // Not of the plain kinds, or not decoded as one: SDL_image decodes it, or says why not.
        const ImageApi* img = image();
        SDL_RWops* rw = img ? SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())) : nullptr;
        picture = rw ? picture_of(SurfacePtr(img->Load_RW(rw, 1))) : make_error(SDL_GetError());
    }
    if (picture && (*picture)->width() == width_ && (*picture)->height() == height_) {
        surface_ = std::move((*picture)->surface_);
        return;
    }
    log_error("cannot decode picture " + name_ + (picture ? ": its size is not the one its header gives" : ": " + std::string(IMG_GetError())) +
              "; it stays clear");
    surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32));
    if (!surface_)
        throw std::bad_alloc();
    SDL_FillRect(surface_.get(), nullptr, 0);
}

Expected<std::shared_ptr<Picture>> Picture::load_bytes(std::span<const std::uint8_t> bytes)
{
    if (bytes.empty())
        return make_error("cannot decode picture: no bytes");
    const ImageApi* img = image();
    SDL_RWops* rw = img ? SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())) : nullptr;
    if (!rw)
        return make_error(std::string("cannot decode picture: ") + SDL_GetError());
    // Only PNG and JPEG are pictures here; anything else is refused rather than guessed at.
    bool known = img->isPNG(rw) || img->isJPG(rw);
    if (!known) {
        SDL_RWclose(rw);
        return make_error("cannot decode picture: not a PNG or JPEG file");
    }
    SurfacePtr s(img->Load_RW(rw, 1));
    if (!s)
        return make_error(std::string("cannot decode picture: ") + IMG_GetError());
    return picture_of(std::move(s));
}

SurfacePtr Picture::take_premade_copy(int width, int height) const
{
    decode_if_pending();
    if (!premade_copy_ || premade_copy_->w != width || premade_copy_->h != height || premade_version_ != version_)
        return nullptr;
    return std::move(premade_copy_);
}

bool Picture::opaque() const
{
    const SDL_Surface* s = surface();
    if (opaque_ < 0 || opaque_version_ != version_) {
        opaque_ = every_pixel_opaque(s) ? 1 : 0;
        opaque_version_ = version_;
    }
    return opaque_ == 1;
}

Color32 Picture::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width() || y >= height())
        return {};
    int row = height() - 1 - y;
    const SDL_Surface* s = surface();
    auto* p = static_cast<const std::uint8_t*>(s->pixels) + row * s->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

void Picture::set_pixel(int x, int y, Color32 c) { fill_rect(x, y, 1, 1, c); }

void Picture::fill_rect(int x, int y, int w, int h, Color32 c)
{
    int x0 = std::max(0, x), x1 = std::min(width(), x + w);
    int y0 = std::max(0, y), y1 = std::min(height(), y + h);
    SDL_Surface* s = surface();
    for (int yy = y0; yy < y1; ++yy) {
        int row = height() - 1 - yy;
        auto* p = static_cast<std::uint8_t*>(s->pixels) + row * s->pitch + x0 * 4;
        for (int xx = x0; xx < x1; ++xx, p += 4) {
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
    ++version_;
}

std::vector<std::uint8_t> Picture::rgb_bytes() const
{
    std::vector<std::uint8_t> out;
    out.reserve(static_cast<std::size_t>(width()) * static_cast<std::size_t>(height()) * 3);
    const SDL_Surface* s = surface();
    for (int row = 0; row < height(); ++row) {
        auto* p = static_cast<const std::uint8_t*>(s->pixels) + row * s->pitch;
        for (int x = 0; x < width(); ++x, p += 4)
            out.insert(out.end(), {p[0], p[1], p[2]});
    }
    return out;
}

Expected<std::vector<std::uint8_t>> Picture::encode_png() const
{
    const ImageApi* img = image();
    if (!img)
        return make_error(std::string("cannot encode PNG: ") + SDL_GetError());
    return encode_with("PNG", [this, img](SDL_RWops* rw) { return img->SavePNG_RW(surface(), rw, 1); });
}

Expected<std::vector<std::uint8_t>> Picture::encode_jpeg(int quality) const
{
    quality = std::clamp(quality, 1, 100);
    const ImageApi* img = image();
    if (!img)
        return make_error(std::string("cannot encode JPEG: ") + SDL_GetError());
    return encode_with("JPEG", [this, img, quality](SDL_RWops* rw) { return img->SaveJPG_RW(surface(), rw, 1, quality); });
}

Status Picture::save_png(const std::filesystem::path& file) const { return write_file(file, encode_png()); }

Status Picture::save_jpeg(const std::filesystem::path& file, int quality) const
{
    return write_file(file, encode_jpeg(quality));
}

} // namespace engine
