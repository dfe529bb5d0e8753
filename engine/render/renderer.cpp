#include "engine/render/renderer.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/pixel_blend.h"
#include "engine/render/window.h"

namespace engine {

namespace {

constexpr std::int64_t kCacheIdleFrames = 300;

struct TextureDeleter {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;
struct RendererDeleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
using SdlRendererPtr = std::unique_ptr<SDL_Renderer, RendererDeleter>;

// Every texture is sampled linearly: a picture drawn at another size, or turned, is filtered and
// gets smooth edges (SDL's default for a new texture is the nearest pixel, which turns a picture
// with stair-stepped edges).
TexturePtr filtered_texture(SDL_Renderer* renderer, SDL_Surface* surface)
{
    TexturePtr t(SDL_CreateTextureFromSurface(renderer, surface));
    if (t)
        SDL_SetTextureScaleMode(t.get(), SDL_ScaleModeLinear);
    return t;
}

SDL_Color sdl_color(Color32 c) { return {c.r, c.g, c.b, c.a}; }

bool near(float a, float b) { return std::fabs(a - b) < 0.01f; }

SDL_BlendMode sdl_blend(BlendMode b) { return b == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND; }

} // namespace

// One SDL renderer with the textures made for it (textures belong to one renderer).
class Renderer::Target : public Painter {
public:
    // `surface` is what a software renderer draws into, when the caller knows it: translucent
    // fills are then blended here rather than on SDL's slow path for this pixel format.
    Target(SDL_Renderer* sdl, RenderStats& stats, SDL_Surface* surface = nullptr) : sdl_(sdl), surface_(surface), stats_(stats)
    {
        SDL_RendererInfo info{};
        software_ = SDL_GetRendererInfo(sdl, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }

    SDL_Renderer* sdl() const { return sdl_; }
    Vec2 size() const { return size_; }

    void begin(Vec2 size, Color clear)
    {
        size_ = size;
        SDL_RenderSetClipRect(sdl_, nullptr);
        clip_set_ = false;
        clear_ = Color32::from(clear);
        // Offscreen, the clear waits for the first drawing: a picture or fill that covers the
        // whole target opaquely makes it unnecessary.
        clear_pending_ = true;
        if (!surface_)
            settle();
    }

    // Clears the target if the frame's clear is still owed.
    void settle()
    {
        if (!clear_pending_)
            return;
        clear_pending_ = false;
        if (clip_set_)
            SDL_RenderSetClipRect(sdl_, nullptr);
        SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(sdl_, clear_.r, clear_.g, clear_.b, clear_.a);
        SDL_RenderClear(sdl_);
        if (clip_set_)
            SDL_RenderSetClipRect(sdl_, &clip_);
    }

    ~Target() { stats_.copies_held -= held_; }

    void end(std::int64_t frame)
    {
        settle();
        if (clip_set_)
            SDL_RenderSetClipRect(sdl_, nullptr);
        clip_set_ = false;
        // A copy made on its first draw stays only when drawn the same way again the next frame.
        std::erase_if(on_trial_, [this](const Trial& t) {
            if (t.made == frame_)
                return false;
            if (auto it = scaled_.find(t.key); it != scaled_.end() && it->second.last_used != frame_ + 1)
                scaled_.erase(it);
            return true;
        });
        frame_ = frame;
        if (frame % 60 == 0)
            prune();
        std::int64_t held = 0;
        for (const auto& kv : scaled_)
            held += kv.second.texture ? 1 : 0;
        for (const auto& kv : turned_)
            held += kv.second.texture ? 1 : 0;
        stats_.copies_held += held - held_;
        held_ = held;
    }

    void draw_quad(const PaintQuad& q) override;
    void draw_mesh(const PicturePtr& picture, std::span<const PaintVertex> vertices, std::span<const int> indices,
                   BlendMode blend) override;
    void set_clip(const std::optional<Rect>& clip) override;

private:
    struct ScaledKey {
        std::uint64_t picture = 0;
        std::uint64_t version = 0;
        int x = 0, y = 0, w = 0, h = 0; // the part of the picture
        int width = 0, height = 0;      // the size drawn
        std::uint32_t tint = 0;         // RGB the copy is multiplied by
        bool operator==(const ScaledKey&) const = default;
    };
    struct ScaledKeyHash {
        std::size_t operator()(const ScaledKey& k) const
        {
            std::size_t h = std::hash<std::uint64_t>{}(k.picture * 31 + k.version);
            for (int v : {k.x, k.y, k.w, k.h, k.width, k.height, static_cast<int>(k.tint)})
                h = h * 1000003u ^ static_cast<std::size_t>(v);
            return h;
        }
    };
    struct ScaledTexture {
        TexturePtr texture;
        std::int64_t last_used = 0; // frame + 1, so 0 is never
        bool failed = false;
    };
    static constexpr int kMaxScaledSide = 2048;
    struct Trial {
        ScaledKey key;
        std::int64_t made = 0; // the frame it was made in
    };
    // A picture turned at an angle, as the software renderer turns it, kept while it is drawn the
    // same way: its source, the angle, the size and where it falls within a pixel.
    using TurnedKey = std::array<std::int64_t, 12>;
    struct TurnedKeyHash {
        std::size_t operator()(const TurnedKey& k) const
        {
            std::size_t h = 0;
            for (std::int64_t v : k)
                h = h * 1000003u ^ std::hash<std::int64_t>{}(v);
            return h;
        }
    };
    struct TurnedTexture {
        TexturePtr texture;
        SDL_Rect at{};              // where it goes, in target pixels
        std::int64_t last_used = 0; // frame + 1, as for scaled copies
        bool failed = false;
    };
    TexturePtr turned_copy(const Picture& picture, const SDL_Rect& src, SDL_FRect dst, double angle, bool mirrored, SDL_Rect& at);

    static SDL_Rect source_rect(const PaintQuad& q);
    // The texture to draw a quad's picture at w x h pixels, the part of it (`src`) and the colour
    // still to apply to it (`mod`). `texture` is the whole picture's, or null to upload it only
    // when no prepared copy serves (nullptr when neither can be had).
    SDL_Texture* sized_texture(const PaintQuad& q, SDL_Texture* texture, float w, float h, SDL_Rect& src, Color32& mod);
    TexturePtr prepared_copy(const Picture& picture, const SDL_Rect& src, int w, int h, Color32 tint);
    // Draws the part `src` of a picture into `out` at its size, tinted. False when SDL fails.
    static bool fill_copy(const Picture& picture, const SDL_Rect& src, SDL_Surface* out, Color32 tint);
    bool copy_turned(const PaintQuad& q, SDL_Texture* texture, SDL_FPoint bl, SDL_FPoint tl, SDL_FPoint br);
    struct PictureTexture {
        std::weak_ptr<Picture> picture;
        std::uint64_t version = 0;
        TexturePtr texture;
        std::int64_t last_used = 0;
        bool released = false; // dropped while a prepared copy draws it; uploaded again if needed
    };

    SDL_Texture* texture_for(const PicturePtr& picture);
    bool opaque(const PicturePtr& picture);
    // Whether a rectangle (SDL pixels) misses the target or the clip altogether.
    bool outside(const SDL_FRect& r) const;
    // Whether a rectangle (SDL pixels) covers the whole target, with nothing clipped away.
    bool covers_target(const SDL_FRect& r) const
    {
        return !clip_set_ && r.x <= 0 && r.y <= 0 && r.x + r.w >= size_.x && r.y + r.h >= size_.y;
    }
    bool blend_fill(const SDL_FRect& r, Color32 c);
    SDL_FPoint to_sdl(Vec3 world) const { return {world.x, size_.y - world.y}; }
    void prune()
    {
        std::int64_t now = frame_;
        std::erase_if(textures_, [now](auto& kv) { return kv.second.picture.expired() || now - kv.second.last_used > kCacheIdleFrames; });
        // Sizes drawn in passing (a scale tween) go after a few frames; a picture's old versions
        // are never drawn again.
        std::erase_if(scaled_, [now](auto& kv) { return now + 1 - kv.second.last_used > (kv.second.texture ? kCacheIdleFrames : 2); });
        std::erase_if(turned_, [now](auto& kv) { return now + 1 - kv.second.last_used > (kv.second.texture ? kCacheIdleFrames : 2); });
    }

    SDL_Renderer* sdl_;
    SDL_Surface* surface_ = nullptr;
    bool software_ = true;
    RenderStats& stats_;
    Vec2 size_;
    std::int64_t frame_ = 0;
    std::unordered_map<std::uint64_t, PictureTexture> textures_;
    std::unordered_map<ScaledKey, ScaledTexture, ScaledKeyHash> scaled_;
    std::unordered_map<TurnedKey, TurnedTexture, TurnedKeyHash> turned_;
    std::vector<Trial> on_trial_; // copies made on a first draw
    std::int64_t held_ = 0;       // copies this target holds, as counted in stats_
    bool clip_set_ = false;
    SDL_Rect clip_{};
    Color32 clear_;
    bool clear_pending_ = false;
};

// A software renderer drawing into a surface of its own.
struct Renderer::Offscreen {
    SurfacePtr surface;
    SdlRendererPtr renderer;
    std::unique_ptr<Target> target;

    static std::unique_ptr<Offscreen> make(int w, int h, RenderStats& stats)
    {
        auto o = std::make_unique<Offscreen>();
        o->surface.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
        if (o->surface)
            o->renderer.reset(SDL_CreateSoftwareRenderer(o->surface.get()));
        if (!o->renderer) {
            log_error(std::string("cannot draw offscreen: ") + SDL_GetError());
            return nullptr;
        }
        o->target = std::make_unique<Target>(o->renderer.get(), stats, o->surface.get());
        return o;
    }
    bool fits(int w, int h) const { return surface->w == w && surface->h == h; }
    ~Offscreen()
    {
        // Textures go before their renderer.
        target.reset();
        renderer.reset();
    }
};

SDL_Texture* Renderer::Target::texture_for(const PicturePtr& picture)
{
    PictureTexture& e = textures_[picture->id()];
    if (!e.picture.lock() || e.version != picture->version() || e.released) {
        e.released = false;
        e.picture = picture;
        e.version = picture->version();
        e.texture = filtered_texture(sdl_, picture->surface());
        if (!e.texture) {
            // Tried once per change of the picture, so a failure is logged once, not every frame.
            log_warning(std::string("cannot upload a picture: ") + SDL_GetError());
            return nullptr;
        }
        ++stats_.texture_uploads;
    }
    e.last_used = frame_;
    return e.texture.get();
}

bool Renderer::Target::opaque(const PicturePtr& picture) { return picture->opaque(); }

bool Renderer::Target::outside(const SDL_FRect& r) const
{
    float x0 = 0, y0 = 0, x1 = size_.x, y1 = size_.y;
    if (clip_set_) {
        x0 = std::max(x0, static_cast<float>(clip_.x));
        y0 = std::max(y0, static_cast<float>(clip_.y));
        x1 = std::min(x1, static_cast<float>(clip_.x + clip_.w));
        y1 = std::min(y1, static_cast<float>(clip_.y + clip_.h));
    }
    // Slivers thinner than a hundredth of a pixel (a door resting just off the edge) count as outside.
    constexpr float e = 0.01f;
    return r.x >= x1 - e || r.y >= y1 - e || r.x + r.w <= x0 + e || r.y + r.h <= y0 + e || x1 <= x0 || y1 <= y0;
}

bool Renderer::Target::blend_fill(const SDL_FRect& r, Color32 c)
{
    if (!surface_ || surface_->format->format != SDL_PIXELFORMAT_RGBA32 || SDL_MUSTLOCK(surface_))
        return false;
    // The rectangle SDL's own blended fill would cover, blended with its arithmetic.
    SDL_Rect rect{static_cast<int>(r.x), static_cast<int>(r.y), std::max(static_cast<int>(r.w), 1), std::max(static_cast<int>(r.h), 1)};
    SDL_Rect bounds{0, 0, surface_->w, surface_->h};
    if (clip_set_ && !SDL_IntersectRect(&bounds, &clip_, &bounds))
        return true;
    if (!SDL_IntersectRect(&rect, &bounds, &rect))
        return true;
    SDL_RenderFlush(sdl_);
    blend_fill_rgba32(static_cast<std::uint8_t*>(surface_->pixels), surface_->pitch, rect.x, rect.y, rect.w, rect.h, c);
    return true;
}

void Renderer::Target::set_clip(const std::optional<Rect>& clip)
{
    if (!clip) {
        if (clip_set_)
            SDL_RenderSetClipRect(sdl_, nullptr);
        clip_set_ = false;
        return;
    }
    const Rect& c = *clip;
    int x0 = static_cast<int>(std::floor(c.x)), x1 = static_cast<int>(std::ceil(c.x + c.width));
    int top = static_cast<int>(std::floor(size_.y - (c.y + c.height)));
    int bottom = static_cast<int>(std::ceil(size_.y - c.y));
    SDL_Rect rect{x0, top, std::max(0, x1 - x0), std::max(0, bottom - top)};
    // SDL treats an empty clip as no clip; an empty mask must hide everything instead.
    if (rect.w == 0 || rect.h == 0)
        rect = {-2, -2, 1, 1};
    if (clip_set_ && rect.x == clip_.x && rect.y == clip_.y && rect.w == clip_.w && rect.h == clip_.h)
        return;
    SDL_RenderSetClipRect(sdl_, &rect);
    clip_ = rect;
    clip_set_ = true;
}

void Renderer::Target::draw_quad(const PaintQuad& q)
{
    if (q.color.a == 0 || q.local.width == 0 || q.local.height == 0)
        return;
    const Rect& l = q.local;
    // Screen pixels down from the top, as SDL counts them.
    const SDL_FPoint bl = to_sdl(q.to_world.transform_point({l.x, l.y})), tl = to_sdl(q.to_world.transform_point({l.x, l.y + l.height})),
                     tr = to_sdl(q.to_world.transform_point({l.x + l.width, l.y + l.height})),
                     br = to_sdl(q.to_world.transform_point({l.x + l.width, l.y}));
    // A quad off the screen or outside the clip draws nothing, yet the software renderer would
    // still turn or mirror its whole picture first.
    {
        float x0 = std::min({bl.x, tl.x, tr.x, br.x}), x1 = std::max({bl.x, tl.x, tr.x, br.x});
        float y0 = std::min({bl.y, tl.y, tr.y, br.y}), y1 = std::max({bl.y, tl.y, tr.y, br.y});
        if (outside({x0, y0, x1 - x0, y1 - y0}))
            return;
    }
    ++stats_.quads;

    // Most quads are upright rectangles (a turn about the vertical axis only narrows one): a
    // plain copy or fill is much faster than triangles.
    if (near(bl.x, tl.x) && near(br.x, tr.x) && near(bl.y, br.y) && near(tl.y, tr.y)) {
        float w = br.x - bl.x, h = bl.y - tl.y;
        SDL_FRect dst{std::min(bl.x, br.x), std::min(tl.y, bl.y), std::fabs(w), std::fabs(h)};
        if (!q.picture) {
            // A plain rectangle is a fill; an opaque one needs no blending at all.
            SDL_BlendMode mode = q.blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : q.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
            if (mode == SDL_BLENDMODE_NONE && covers_target(dst))
                clear_pending_ = false;
            settle();
            if (mode == SDL_BLENDMODE_BLEND && blend_fill(dst, q.color))
                return;
            SDL_SetRenderDrawBlendMode(sdl_, mode);
            SDL_SetRenderDrawColor(sdl_, q.color.r, q.color.g, q.color.b, q.color.a);
            SDL_RenderFillRectF(sdl_, &dst);
            return;
        }
        SDL_Rect src;
        Color32 mod;
        // SDL's software copy draws a rectangle its whole pixels wide and tall, cutting off the
        // fraction; a copy made at that size is then drawn one to one, not stretched again.
        SDL_Texture* texture = sized_texture(q, nullptr, software_ ? std::trunc(dst.w) : dst.w, software_ ? std::trunc(dst.h) : dst.h, src, mod);
        if (!texture || src.w <= 0 || src.h <= 0)
            return;
        int flip = (w < 0 ? SDL_FLIP_HORIZONTAL : 0) | (h < 0 ? SDL_FLIP_VERTICAL : 0);
        // An opaque picture drawn whole covers what is under it: a plain copy, not a blend.
        bool cover = q.blend == BlendMode::Alpha && q.color.a == 255 && opaque(q.picture);
        if (cover && covers_target(dst))
            clear_pending_ = false;
        settle();
        SDL_SetTextureBlendMode(texture, cover ? SDL_BLENDMODE_NONE : sdl_blend(q.blend));
        SDL_SetTextureColorMod(texture, mod.r, mod.g, mod.b);
        SDL_SetTextureAlphaMod(texture, mod.a);
        if (flip)
            SDL_RenderCopyExF(sdl_, texture, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
        else
            SDL_RenderCopyF(sdl_, texture, &src, &dst);
        return;
    }
    SDL_Texture* texture = q.picture ? texture_for(q.picture) : nullptr;
    if (q.picture && !texture)
        return;
    settle();
    if (texture && copy_turned(q, texture, bl, tl, br))
        return;
    SDL_Color c = sdl_color(q.color);
    std::array<SDL_Vertex, 4> v = {SDL_Vertex{bl, c, {q.uv.u0, q.uv.v1}}, SDL_Vertex{tl, c, {q.uv.u0, q.uv.v0}},
                                   SDL_Vertex{tr, c, {q.uv.u1, q.uv.v0}}, SDL_Vertex{br, c, {q.uv.u1, q.uv.v1}}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    if (texture) {
        SDL_SetTextureBlendMode(texture, sdl_blend(q.blend));
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    } else {
        SDL_SetRenderDrawBlendMode(sdl_, sdl_blend(q.blend));
    }
    SDL_RenderGeometry(sdl_, texture, v.data(), 4, indices, 6);
}

SDL_Rect Renderer::Target::source_rect(const PaintQuad& q)
{
    const int tw = q.picture->width(), th = q.picture->height();
    return {static_cast<int>(std::lround(q.uv.u0 * static_cast<float>(tw))), static_cast<int>(std::lround(q.uv.v0 * static_cast<float>(th))),
            static_cast<int>(std::lround((q.uv.u1 - q.uv.u0) * static_cast<float>(tw))),
            static_cast<int>(std::lround((q.uv.v1 - q.uv.v0) * static_cast<float>(th)))};
}

SDL_Texture* Renderer::Target::sized_texture(const PaintQuad& q, SDL_Texture* texture, float w, float h, SDL_Rect& src, Color32& mod)
{
    src = source_rect(q);
    mod = q.color;
    int iw = static_cast<int>(std::lround(w)), ih = static_cast<int>(std::lround(h));
    bool tinted = q.color.r != 255 || q.color.g != 255 || q.color.b != 255 || q.color.a != 255;
    // A GPU scales and tints for nothing.
    auto whole = [&] { return texture ? texture : texture_for(q.picture); };
    if (!software_ || src.w <= 0 || src.h <= 0 || iw <= 0 || ih <= 0 || iw > kMaxScaledSide || ih > kMaxScaledSide || (iw == src.w && ih == src.h && !tinted))
        return whole();
    // The software renderer stretches a picture drawn at another size than its own, and tints
    // or fades one drawn in a colour, pixel by pixel every frame on its slowest path. Drawn the
    // same way two frames running, it gets a copy made at that size and in that colour once,
    // which then blends on the fast path.
    ScaledKey key{q.picture->id(), q.picture->version(), src.x, src.y, src.w, src.h, iw, ih,
                  static_cast<std::uint32_t>(q.color.a) << 24 | static_cast<std::uint32_t>(q.color.r) << 16
                      | static_cast<std::uint32_t>(q.color.g) << 8 | q.color.b};
    ScaledTexture& e = scaled_[key];
    bool drawn_earlier = e.last_used > 0 && e.last_used <= frame_;
    e.last_used = frame_ + 1;
    // Much larger than drawn, the copy costs less to make than one stretch on the slow path,
    // which first converts every pixel of the part drawn (and the whole picture is never
    // uploaded): it is made on the first draw.
    bool shrunk = !texture && static_cast<std::int64_t>(src.w) * src.h >= 2 * static_cast<std::int64_t>(iw) * ih;
    if (!e.texture && !e.failed && (drawn_earlier || shrunk)) {
        e.texture = prepared_copy(*q.picture, src, iw, ih, q.color);
        if (e.texture)
            ++stats_.scaled_copies;
        if (e.texture && !drawn_earlier)
            on_trial_.push_back({key, frame_});
        e.failed = !e.texture;
        // The copy draws it from now on: the whole picture's texture (in software, a copy of all
        // its pixels; a large background's is 8 MB) goes, unless a caller still holds it.
        if (e.texture && !texture)
            if (auto it = textures_.find(q.picture->id()); it != textures_.end()) {
                it->second.texture.reset();
                it->second.released = true;
            }
    }
    if (!e.texture)
        return whole();
    src = {0, 0, iw, ih};
    mod = {255, 255, 255, 255};
    return e.texture.get();
}

TexturePtr Renderer::Target::prepared_copy(const Picture& picture, const SDL_Rect& src, int w, int h, Color32 tint)
{
    // Made straight in the texture's own pixels, which a software texture lets us write: a
    // surface of its own first, then uploaded, touches twice the memory, on a first frame mostly
    // fresh pages.
    TexturePtr texture(SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, w, h));
    if (!texture)
        return nullptr;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture.get(), nullptr, &pixels, &pitch) != 0)
        return nullptr;
    SurfacePtr out(SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, pitch, SDL_PIXELFORMAT_RGBA32));
    const bool whole = src.x == 0 && src.y == 0 && src.w == picture.width() && src.h == picture.height();
    const bool untinted = tint == Color32{255, 255, 255, 255};
    bool made = false;
    // The copy a decoding thread made already (a prefetched background) is these same pixels.
    if (SurfacePtr premade = out && whole && untinted ? picture.take_premade_copy(w, h) : nullptr) {
        for (int y = 0; y < h; ++y)
            std::memcpy(static_cast<std::uint8_t*>(out->pixels) + static_cast<std::ptrdiff_t>(y) * out->pitch,
                static_cast<const std::uint8_t*>(premade->pixels) + static_cast<std::ptrdiff_t>(y) * premade->pitch,
                static_cast<std::size_t>(w) * 4);
        made = true;
    } else {
        made = out && fill_copy(picture, src, out.get(), tint);
    }
    out.reset();
    SDL_UnlockTexture(texture.get());
    if (!made)
        return nullptr;
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    return texture;
}

bool Renderer::Target::fill_copy(const Picture& picture, const SDL_Rect& src, SDL_Surface* out, Color32 tint)
{
    const int w = out->w, h = out->h;
    if (w == src.w && h == src.h) {
        SDL_Rect at{0, 0, w, h};
        SDL_SetSurfaceBlendMode(picture.surface(), SDL_BLENDMODE_NONE);
        int failed = SDL_BlitSurface(picture.surface(), &src, out, &at);
        SDL_SetSurfaceBlendMode(picture.surface(), SDL_BLENDMODE_BLEND);
        if (failed != 0)
            return false;
    } else if (SDL_SoftStretchLinear(picture.surface(), &src, out, nullptr) != 0) {
        return false;
    }
    if (tint.r != 255 || tint.g != 255 || tint.b != 255 || tint.a != 255) {
        // The same arithmetic as SDL's own colour and alpha modulation, so a copy draws the same
        // pixels (to a unit of rounding in the blend).
        for (int y = 0; y < h; ++y) {
            auto* p = static_cast<std::uint8_t*>(out->pixels) + y * out->pitch;
            for (int x = 0; x < w; ++x, p += 4) {
                p[0] = static_cast<std::uint8_t>(p[0] * tint.r / 255);
                p[1] = static_cast<std::uint8_t>(p[1] * tint.g / 255);
                p[2] = static_cast<std::uint8_t>(p[2] * tint.b / 255);
                p[3] = static_cast<std::uint8_t>(p[3] * tint.a / 255);
            }
        }
    }
    return true;
}

bool Renderer::Target::copy_turned(const PaintQuad& q, SDL_Texture* texture, SDL_FPoint bl, SDL_FPoint tl, SDL_FPoint br)
{
    // A turned (and perhaps scaled or mirrored) rectangle is a rotated copy, which the software
    // renderer does far faster than textured triangles. Sheared quads are left to triangles.
    float ax = br.x - bl.x, ay = br.y - bl.y; // along the bottom edge
    float bx = tl.x - bl.x, by = tl.y - bl.y; // up the left edge
    float w = std::sqrt(ax * ax + ay * ay), h = std::sqrt(bx * bx + by * by);
    if (w < 0.5f || h < 0.5f || std::fabs(ax * bx + ay * by) > 0.001f * w * h)
        return false;
    SDL_Rect src;
    Color32 mod;
    SDL_Texture* whole = texture;
    texture = sized_texture(q, texture, w, h, src, mod);
    if (src.w <= 0 || src.h <= 0)
        return true;
    // SDL's y grows down: the left edge of an unmirrored picture points up the screen, a
    // negative cross product here.
    bool mirrored = ax * by - ay * bx > 0;
    float cx = (bl.x + tl.x + br.x + (tl.x + br.x - bl.x)) / 4, cy = (bl.y + tl.y + br.y + (tl.y + br.y - bl.y)) / 4;
    SDL_FRect dst{cx - w / 2, cy - h / 2, w, h};
    double angle = std::atan2(ay, ax) * 180.0 / 3.14159265358979323846;
    // The software renderer turns the picture again on every draw; one drawn the same way two
    // frames running (a label on a resting wheel) is turned once, the same way, and then only
    // blended. Whole pixels of shift keep its rounding, so only the fraction is in the key.
    if (surface_ && texture == whole && dst.x >= 1 && dst.y >= 1 && w < kMaxScaledSide && h < kMaxScaledSide) {
        float fx = dst.x - std::floor(dst.x), fy = dst.y - std::floor(dst.y);
        TurnedKey key{static_cast<std::int64_t>(q.picture->id()), static_cast<std::int64_t>(q.picture->version()), src.x, src.y, src.w, src.h,
                      std::lround(dst.w * 256), std::lround(dst.h * 256), std::lround(fx * 4096), std::lround(fy * 4096),
                      std::llround(angle * 65536), mirrored};
        TurnedTexture& e = turned_[key];
        bool drawn_earlier = e.last_used > 0 && e.last_used <= frame_;
        e.last_used = frame_ + 1;
        if (!e.texture && !e.failed && drawn_earlier) {
            e.texture = turned_copy(*q.picture, src, dst, angle, mirrored, e.at);
            if (e.texture)
                ++stats_.scaled_copies;
            e.failed = !e.texture;
        }
        if (e.texture) {
            SDL_SetTextureBlendMode(e.texture.get(), sdl_blend(q.blend));
            SDL_SetTextureColorMod(e.texture.get(), mod.r, mod.g, mod.b);
            SDL_SetTextureAlphaMod(e.texture.get(), mod.a);
            SDL_RenderCopy(sdl_, e.texture.get(), nullptr, &e.at);
            return true;
        }
    }
    SDL_SetTextureBlendMode(texture, sdl_blend(q.blend));
    SDL_SetTextureColorMod(texture, mod.r, mod.g, mod.b);
    SDL_SetTextureAlphaMod(texture, mod.a);
    SDL_RenderCopyExF(sdl_, texture, &src, &dst, angle, nullptr, mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
    return true;
}

TexturePtr Renderer::Target::turned_copy(const Picture& picture, const SDL_Rect& src, SDL_FRect dst, double angle, bool mirrored, SDL_Rect& at)
{
    // Turned by SDL itself onto a clear surface big enough for the turned rectangle, shifted by
    // whole pixels, without blending: it then holds what SDL would have blended onto the frame.
    int side = static_cast<int>(std::ceil(std::sqrt(dst.w * dst.w + dst.h * dst.h))) + 6;
    int sx = static_cast<int>(std::floor(dst.x - (static_cast<float>(side) - dst.w) / 2));
    int sy = static_cast<int>(std::floor(dst.y - (static_cast<float>(side) - dst.h) / 2));
    SDL_FRect shifted{dst.x - static_cast<float>(sx), dst.y - static_cast<float>(sy), dst.w, dst.h};
    SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_RGBA32));
    if (!out)
        return nullptr;
    SdlRendererPtr r(SDL_CreateSoftwareRenderer(out.get()));
    if (!r)
        return nullptr;
    {
        TexturePtr t = filtered_texture(r.get(), picture.surface());
        if (!t)
            return nullptr;
        SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_NONE);
        SDL_RenderCopyExF(r.get(), t.get(), &src, &shifted, angle, nullptr, mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
        SDL_RenderFlush(r.get());
    }
    r.reset();
    at = {sx, sy, side, side};
    return filtered_texture(sdl_, out.get());
}

void Renderer::Target::draw_mesh(const PicturePtr& picture, std::span<const PaintVertex> vertices, std::span<const int> indices,
                                 BlendMode blend)
{
    if (vertices.empty() || indices.size() < 3)
        return;
    SDL_Texture* texture = picture ? texture_for(picture) : nullptr;
    if (picture && !texture)
        return;
    settle();
    ++stats_.quads;
    std::vector<SDL_Vertex> v;
    v.reserve(vertices.size());
    for (const PaintVertex& p : vertices)
        v.push_back({{p.position.x, size_.y - p.position.y}, sdl_color(p.color), {p.uv.x, p.uv.y}});
    if (texture) {
        SDL_SetTextureBlendMode(texture, sdl_blend(blend));
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    } else {
        SDL_SetRenderDrawBlendMode(sdl_, sdl_blend(blend));
    }
    SDL_RenderGeometry(sdl_, texture, v.data(), static_cast<int>(v.size()), indices.data(), static_cast<int>(indices.size()));
}

Renderer::Renderer(Engine& engine) : engine_(engine) {}

Renderer::~Renderer()
{
    // Textures belong to their renderer and go before it.
    window_target_.reset();
    offscreen_.reset();
    spare_.reset();
    window_.reset();
}

Status Renderer::open_window(const std::string& title)
{
    auto w = Window::open(title, engine_.screen_size());
    if (!w)
        return w.error();
    clear_caches();
    window_ = std::move(*w);
    window_target_ = std::make_unique<Target>(window_->sdl_renderer(), stats_);
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_->sdl_window(), &ww, &wh);
    engine_.set_screen_size({static_cast<float>(ww), static_cast<float>(wh)});
    return Ok{};
}

void Renderer::clear_caches()
{
    target_ = nullptr;
    offscreen_.reset();
    spare_.reset();
    if (window_)
        window_target_ = std::make_unique<Target>(window_->sdl_renderer(), stats_);
    else
        window_target_.reset();
}

void Renderer::add_frame_source(FrameSource& source)
{
    if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end())
        sources_.push_back(&source);
}

void Renderer::remove_frame_source(FrameSource& source) { std::erase(sources_, &source); }

Renderer::Target* Renderer::begin_target()
{
    Vec2 screen = engine_.screen_size();
    int w = std::max(1, static_cast<int>(screen.x)), h = std::max(1, static_cast<int>(screen.y));
    if (window_) {
        target_ = window_target_.get();
        // Screen units are window points; on a high-density screen there are more pixels.
        Vec2 out = window_->output_size();
        SDL_RenderSetScale(target_->sdl(), out.x / static_cast<float>(w), out.y / static_cast<float>(h));
    } else {
        if (!offscreen_ || !offscreen_->fits(w, h))
            offscreen_ = Offscreen::make(w, h, stats_);
        target_ = offscreen_ ? offscreen_->target.get() : nullptr;
    }
    return target_;
}

void Renderer::on_phase(Phase phase)
{
    if (phase == Phase::FrameEnd && stats_.frames > 1) {
        // One a frame keeps each frame's share small; the first frame is drawn before any.
        while (next_to_decode_ < to_decode_.size()) {
            PicturePtr picture = to_decode_[next_to_decode_++].lock();
            if (picture && !picture->decoded()) {
                picture->decode_if_pending();
                break;
            }
        }
        if (next_to_decode_ == to_decode_.size()) {
            to_decode_.clear();
            next_to_decode_ = 0;
        }
        return;
    }
    if (phase != Phase::Draw || !drawing_enabled)
        return;
    draw_frame();
    if (window_)
        window_->present();
}

void Renderer::draw_frame()
{
    Target* t = begin_target();
    if (!t)
        return;
    Vec2 screen = engine_.screen_size();
    t->begin({std::max(1.0f, std::floor(screen.x)), std::max(1.0f, std::floor(screen.y))}, clear_color_);
    for (FrameSource* s : sources_)
        s->paint_frame(*t);
    ++stats_.frames;
    t->end(stats_.frames);
    // Offscreen, the frame must be in the surface when draw_frame returns, batched or not.
    if (!window_)
        SDL_RenderFlush(t->sdl());
}

PicturePtr Renderer::render_offscreen(FrameSource& source, Vec2 size, Color background)
{
    int w = std::max(1, static_cast<int>(std::lround(size.x))), h = std::max(1, static_cast<int>(std::lround(size.y)));
    if (!spare_ || !spare_->fits(w, h))
        spare_ = Offscreen::make(w, h, stats_);
    if (!spare_)
        return nullptr;
    Target& t = *spare_->target;
    t.begin({static_cast<float>(w), static_cast<float>(h)}, background);
    source.paint_frame(t);
    t.end(stats_.frames);
    SDL_RenderFlush(t.sdl());
    auto pic = Picture::create(w, h);
    SDL_Surface* s = pic->surface();
    if (SDL_RenderReadPixels(t.sdl(), nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) != 0) {
        log_warning(std::string("cannot read the picture back: ") + SDL_GetError());
        return nullptr;
    }
    pic->mark_changed();
    return pic;
}

PicturePtr Renderer::capture() { return capture({0, 0, engine_.screen_size().x, engine_.screen_size().y}); }

PicturePtr Renderer::capture(Rect region)
{
    draw_frame();
    return read_pixels(region);
}

PicturePtr Renderer::read_pixels(Rect region)
{
    if (!target_)
        return nullptr;
    SDL_Renderer* r = target_->sdl();
    Vec2 size = target_->size();
    int x0 = std::clamp(static_cast<int>(std::floor(region.x)), 0, static_cast<int>(size.x));
    int y0 = std::clamp(static_cast<int>(std::floor(region.y)), 0, static_cast<int>(size.y));
    int x1 = std::clamp(static_cast<int>(std::ceil(region.x + region.width)), x0, static_cast<int>(size.x));
    int y1 = std::clamp(static_cast<int>(std::ceil(region.y + region.height)), y0, static_cast<int>(size.y));
    if (x1 <= x0 || y1 <= y0)
        return nullptr;
    auto pic = Picture::create(x1 - x0, y1 - y0);
    float sx = 1, sy = 1;
    SDL_RenderGetScale(r, &sx, &sy);
    SDL_Rect rect{static_cast<int>(static_cast<float>(x0) * sx), static_cast<int>((size.y - static_cast<float>(y1)) * sy),
                  static_cast<int>(static_cast<float>(x1 - x0) * sx), static_cast<int>(static_cast<float>(y1 - y0) * sy)};
    if (sx != 1 || sy != 1) {
        // A high-density window has more pixels than screen units; read them all, then keep
        // the size the caller asked for.
        pic = Picture::create(rect.w, rect.h);
    }
    SDL_Surface* s = pic->surface();
    if (SDL_RenderReadPixels(r, &rect, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) != 0) {
        log_warning(std::string("cannot read the frame back: ") + SDL_GetError());
        return nullptr;
    }
    pic->mark_changed();
    return pic;
}

} // namespace engine
