#include "engine/render/renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/render/window.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace engine {

// Part of a texture (u, v from its top-left corner, 0..1) drawn over part of a rect (local units).
struct Renderer::Quad {
    SDL_Texture* texture = nullptr;
    Mat4 to_world;
    Rect local;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    Color32 color;
};

namespace {

constexpr std::int64_t kCacheIdleFrames = 300;

SDL_Color sdl_color(Color32 c) { return {c.r, c.g, c.b, c.a}; }

bool near(float a, float b) { return std::fabs(a - b) < 0.01f; }

} // namespace

Renderer::Renderer(Engine& engine) : engine_(engine) {}

Renderer::~Renderer()
{
    // Textures belong to their renderer and go before it.
    clear_caches();
    offscreen_renderer_.reset();
    window_.reset();
}

Status Renderer::open_window(const std::string& title)
{
    auto w = Window::open(title, engine_.screen_size());
    if (!w)
        return w.error();
    clear_caches();
    window_ = std::move(*w);
    offscreen_renderer_.reset();
    offscreen_surface_.reset();
    target_ = nullptr;
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_->sdl_window(), &ww, &wh);
    engine_.set_screen_size({static_cast<float>(ww), static_cast<float>(wh)});
    return Ok{};
}

void Renderer::clear_caches()
{
    pictures_.clear();
    texts_.clear();
    white_.reset();
}

SDL_Renderer* Renderer::begin_target()
{
    Vec2 screen = engine_.screen_size();
    int w = std::max(1, static_cast<int>(screen.x)), h = std::max(1, static_cast<int>(screen.y));
    if (window_) {
        target_ = window_->sdl_renderer();
        // Screen units are window points; on a high-density screen there are more pixels.
        Vec2 out = window_->output_size();
        SDL_RenderSetScale(target_, out.x / static_cast<float>(w), out.y / static_cast<float>(h));
    } else if (!offscreen_renderer_ || offscreen_surface_->w != w || offscreen_surface_->h != h) {
        clear_caches();
        offscreen_renderer_.reset();
        offscreen_surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
        if (offscreen_surface_)
            offscreen_renderer_.reset(SDL_CreateSoftwareRenderer(offscreen_surface_.get()));
        if (!offscreen_renderer_) {
            log_error(std::string("cannot draw offscreen: ") + SDL_GetError());
            target_ = nullptr;
            return nullptr;
        }
        target_ = offscreen_renderer_.get();
    }
    target_size_ = {static_cast<float>(w), static_cast<float>(h)};
    if (!white_) {
        SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32));
        if (s) {
            SDL_FillRect(s.get(), nullptr, 0xFFFFFFFF);
            white_.reset(SDL_CreateTextureFromSurface(target_, s.get()));
            if (white_)
                SDL_SetTextureBlendMode(white_.get(), SDL_BLENDMODE_BLEND);
        }
    }
    return target_;
}

void Renderer::on_phase(Phase phase)
{
    if (phase != Phase::Draw || !drawing_enabled)
        return;
    draw_frame();
    if (window_)
        window_->present();
}

void Renderer::draw_frame()
{
    SDL_Renderer* r = begin_target();
    if (!r)
        return;
    SDL_RenderSetClipRect(r, nullptr);
    clip_set_ = false;
    Color32 c = Color32::from(clear_color_);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
    SDL_RenderClear(r);
    if (auto* ui = engine_.find_module<UiSystem>()) {
        for (const DrawItem& item : ui->draw_list()) {
            set_clip(item);
            if (auto* image = dynamic_cast<const Image*>(item.graphic))
                draw_image(*image);
            else if (auto* text = dynamic_cast<const Text*>(item.graphic))
                draw_text(*text);
        }
    }
    if (clip_set_)
        SDL_RenderSetClipRect(r, nullptr);
    clip_set_ = false;
    ++stats_.frames;
    if (stats_.frames % 60 == 0)
        prune_caches();
}

void Renderer::set_clip(const DrawItem& item)
{
    if (!item.clip) {
        if (clip_set_)
            SDL_RenderSetClipRect(target_, nullptr);
        clip_set_ = false;
        return;
    }
    const Rect& c = *item.clip;
    int x0 = static_cast<int>(std::floor(c.x)), x1 = static_cast<int>(std::ceil(c.x + c.width));
    int top = static_cast<int>(std::floor(target_size_.y - (c.y + c.height)));
    int bottom = static_cast<int>(std::ceil(target_size_.y - c.y));
    SDL_Rect rect{x0, top, std::max(0, x1 - x0), std::max(0, bottom - top)};
    if (clip_set_ && rect.x == clip_.x && rect.y == clip_.y && rect.w == clip_.w && rect.h == clip_.h)
        return;
    // SDL treats an empty clip as no clip; an empty mask must hide everything instead.
    if (rect.w == 0 || rect.h == 0)
        rect = {-2, -2, 1, 1};
    SDL_RenderSetClipRect(target_, &rect);
    clip_ = rect;
    clip_set_ = true;
}

SDL_Texture* Renderer::texture_for(const PicturePtr& picture)
{
    PictureTexture& e = pictures_[picture->id()];
    if (!e.texture || e.version != picture->version()) {
        e.texture.reset(SDL_CreateTextureFromSurface(target_, picture->surface()));
        if (!e.texture) {
            log_warning(std::string("cannot upload a picture: ") + SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureBlendMode(e.texture.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(e.texture.get(), SDL_ScaleModeLinear);
        e.picture = picture;
        e.version = picture->version();
        ++stats_.texture_uploads;
    }
    e.last_used = stats_.frames;
    return e.texture.get();
}

void Renderer::draw_quad(const Quad& q)
{
    if (!q.texture || q.color.a == 0 || q.local.width == 0 || q.local.height == 0)
        return;
    ++stats_.quads;
    const Rect& l = q.local;
    std::array<Vec3, 4> world = {q.to_world.transform_point({l.x, l.y}), q.to_world.transform_point({l.x, l.y + l.height}),
                                 q.to_world.transform_point({l.x + l.width, l.y + l.height}),
                                 q.to_world.transform_point({l.x + l.width, l.y})};
    // Screen pixels down from the top, as SDL counts them.
    std::array<SDL_FPoint, 4> p;
    for (int i = 0; i < 4; ++i)
        p[static_cast<std::size_t>(i)] = {world[static_cast<std::size_t>(i)].x, target_size_.y - world[static_cast<std::size_t>(i)].y};
    const auto& [bl, tl, tr, br] = p;

    // Most quads are upright rectangles: a plain copy is much faster than triangles.
    if (near(bl.x, tl.x) && near(br.x, tr.x) && near(bl.y, br.y) && near(tl.y, tr.y)) {
        int tw = 0, th = 0;
        SDL_QueryTexture(q.texture, nullptr, nullptr, &tw, &th);
        SDL_Rect src{static_cast<int>(std::lround(q.u0 * static_cast<float>(tw))), static_cast<int>(std::lround(q.v0 * static_cast<float>(th))),
                     static_cast<int>(std::lround((q.u1 - q.u0) * static_cast<float>(tw))),
                     static_cast<int>(std::lround((q.v1 - q.v0) * static_cast<float>(th)))};
        if (src.w <= 0 || src.h <= 0)
            return;
        float w = br.x - bl.x, h = bl.y - tl.y;
        SDL_FRect dst{std::min(bl.x, br.x), std::min(tl.y, bl.y), std::fabs(w), std::fabs(h)};
        int flip = (w < 0 ? SDL_FLIP_HORIZONTAL : 0) | (h < 0 ? SDL_FLIP_VERTICAL : 0);
        SDL_SetTextureColorMod(q.texture, q.color.r, q.color.g, q.color.b);
        SDL_SetTextureAlphaMod(q.texture, q.color.a);
        if (flip)
            SDL_RenderCopyExF(target_, q.texture, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
        else
            SDL_RenderCopyF(target_, q.texture, &src, &dst);
        return;
    }
    SDL_Color c = sdl_color(q.color);
    std::array<SDL_Vertex, 4> v = {SDL_Vertex{bl, c, {q.u0, q.v1}}, SDL_Vertex{tl, c, {q.u0, q.v0}},
                                   SDL_Vertex{tr, c, {q.u1, q.v0}}, SDL_Vertex{br, c, {q.u1, q.v1}}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_SetTextureColorMod(q.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(q.texture, 255);
    SDL_RenderGeometry(target_, q.texture, v.data(), 4, indices, 6);
}

void Renderer::draw_image(const Image& image)
{
    Quad q;
    q.color = Color32::from(image.color());
    q.to_world = image.transform().local_to_world();
    q.local = image.drawn_rect();
    const SpritePtr& sprite = image.sprite();
    if (sprite && sprite->picture()) {
        q.texture = texture_for(sprite->picture());
        Vec2 ps = sprite->picture()->size();
        Rect sr = sprite->rect();
        q.u0 = sr.x / ps.x;
        q.u1 = (sr.x + sr.width) / ps.x;
        q.v0 = 1 - (sr.y + sr.height) / ps.y;
        q.v1 = 1 - sr.y / ps.y;
    } else {
        q.texture = white_.get();
    }
    float f = image.type == ImageType::Filled ? image.fill_amount() : 1;
    if (f <= 0)
        return;
    if (f >= 1) {
        draw_quad(q);
        return;
    }
    Rect& l = q.local;
    switch (image.fill_method) {
    case FillMethod::Horizontal:
        if (image.fill_origin == FillOrigin::Right) {
            l.x += l.width * (1 - f);
            q.u0 = q.u1 - (q.u1 - q.u0) * f;
        } else {
            q.u1 = q.u0 + (q.u1 - q.u0) * f;
        }
        l.width *= f;
        draw_quad(q);
        return;
    case FillMethod::Vertical:
        if (image.fill_origin == FillOrigin::Top) {
            l.y += l.height * (1 - f);
            q.v1 = q.v0 + (q.v1 - q.v0) * f;
        } else {
            q.v0 = q.v1 - (q.v1 - q.v0) * f;
        }
        l.height *= f;
        draw_quad(q);
        return;
    case FillMethod::Radial360: break;
    }
    if (!q.texture || q.color.a == 0)
        return;

    // A pie: a fan of triangles from the centre, in a square space where the rect's corners lie
    // at 45 degrees, swept from the origin's side by f of a full turn.
    float start = image.fill_origin == FillOrigin::Bottom ? -90.0f
        : image.fill_origin == FillOrigin::Right         ? 0.0f
        : image.fill_origin == FillOrigin::Top           ? 90.0f
                                                         : 180.0f;
    float dir = image.fill_clockwise ? -1.0f : 1.0f;
    float sweep = 360.0f * f;
    auto on_square = [](float deg) {
        float a = deg * kDegToRad, dx = std::cos(a), dy = std::sin(a);
        float s = 1.0f / std::max(std::fabs(dx), std::fabs(dy));
        return Vec2{dx * s, dy * s};
    };
    std::vector<Vec2> ring{on_square(start)};
    std::vector<std::pair<float, Vec2>> corners;
    for (float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
        float rel = std::fmod((corner - start) * dir + 720.0f, 360.0f);
        if (rel > 0 && rel < sweep)
            corners.emplace_back(rel, on_square(corner));
    }
    std::sort(corners.begin(), corners.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [rel, p] : corners)
        ring.push_back(p);
    ring.push_back(on_square(start + dir * sweep));

    ++stats_.quads;
    SDL_Color c = sdl_color(q.color);
    auto vertex = [&](Vec2 n) {
        float tx = (n.x + 1) / 2, ty = (n.y + 1) / 2; // 0..1 across the rect, y up
        Vec3 w = q.to_world.transform_point({l.x + tx * l.width, l.y + ty * l.height});
        return SDL_Vertex{{w.x, target_size_.y - w.y}, c, {q.u0 + (q.u1 - q.u0) * tx, q.v1 - (q.v1 - q.v0) * ty}};
    };
    std::vector<SDL_Vertex> verts{vertex({0, 0})};
    for (Vec2 n : ring)
        verts.push_back(vertex(n));
    std::vector<int> idx;
    for (int i = 1; i + 1 < static_cast<int>(verts.size()); ++i)
        idx.insert(idx.end(), {0, i, i + 1});
    SDL_SetTextureColorMod(q.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(q.texture, 255);
    SDL_RenderGeometry(target_, q.texture, verts.data(), static_cast<int>(verts.size()), idx.data(), static_cast<int>(idx.size()));
}

SDL_Texture* Renderer::text_texture(const Text& text, Rect& box)
{
    // Glyphs are made at the canvas's scale, so they are sharp on screen; the object's own scale
    // (a punch, a pop) stretches them instead of making new ones every frame.
    float pixel_scale = 1;
    if (Canvas* canvas = text.canvas())
        pixel_scale = std::fabs(canvas->transform().lossy_scale().y);
    pixel_scale = pixel_scale > 0 ? std::round(pixel_scale * 1000) / 1000 : 1;
    Vec2 rect_size = text.transform().rect().size();

    TextTexture& e = texts_[&text];
    if (!e.texture || e.text.get() != &text || e.version != text.version() || e.rect_size != rect_size || e.pixel_scale != pixel_scale) {
        e.texture.reset();
        e.text = &text;
        e.version = text.version();
        e.rect_size = rect_size;
        e.pixel_scale = pixel_scale;
        TextBlock b = text.block(pixel_scale);
        e.box = b.box;
        ++stats_.text_rasterisations;
        if (!b.layout.lines.empty() && b.layout.width > 0) {
            SurfacePtr s = rasterise_text(*b.chain, b.layout, b.pixel_width, b.pixel_height, b.align_x, b.top);
            if (s) {
                e.texture.reset(SDL_CreateTextureFromSurface(target_, s.get()));
                if (e.texture) {
                    SDL_SetTextureBlendMode(e.texture.get(), SDL_BLENDMODE_BLEND);
                    SDL_SetTextureScaleMode(e.texture.get(), SDL_ScaleModeLinear);
                }
            }
        }
    }
    e.last_used = stats_.frames;
    box = e.box;
    return e.texture.get();
}

void Renderer::draw_text(const Text& text)
{
    if (text.text().empty())
        return;
    Quad q;
    q.texture = text_texture(text, q.local);
    q.to_world = text.transform().local_to_world();
    q.color = Color32::from(text.color());
    draw_quad(q);
}

void Renderer::prune_caches()
{
    std::int64_t now = stats_.frames;
    std::erase_if(pictures_, [now](auto& kv) { return kv.second.picture.expired() || now - kv.second.last_used > kCacheIdleFrames; });
    std::erase_if(texts_, [now](auto& kv) { return !kv.second.text || now - kv.second.last_used > kCacheIdleFrames; });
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
    int x0 = std::clamp(static_cast<int>(std::floor(region.x)), 0, static_cast<int>(target_size_.x));
    int y0 = std::clamp(static_cast<int>(std::floor(region.y)), 0, static_cast<int>(target_size_.y));
    int x1 = std::clamp(static_cast<int>(std::ceil(region.x + region.width)), x0, static_cast<int>(target_size_.x));
    int y1 = std::clamp(static_cast<int>(std::ceil(region.y + region.height)), y0, static_cast<int>(target_size_.y));
    if (x1 <= x0 || y1 <= y0)
        return nullptr;
    auto pic = Picture::create(x1 - x0, y1 - y0);
    float sx = 1, sy = 1;
    SDL_RenderGetScale(target_, &sx, &sy);
    SDL_Rect rect{static_cast<int>(static_cast<float>(x0) * sx), static_cast<int>((target_size_.y - static_cast<float>(y1)) * sy),
                  static_cast<int>(static_cast<float>(x1 - x0) * sx), static_cast<int>(static_cast<float>(y1 - y0) * sy)};
    if (sx != 1 || sy != 1) {
        // A high-density window has more pixels than screen units; read them all, then keep
        // the size the caller asked for.
        pic = Picture::create(rect.w, rect.h);
    }
    SDL_Surface* s = pic->surface();
    if (SDL_RenderReadPixels(target_, &rect, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) != 0) {
        log_warning(std::string("cannot read the frame back: ") + SDL_GetError());
        return nullptr;
    }
    pic->mark_changed();
    return pic;
}

} // namespace engine
