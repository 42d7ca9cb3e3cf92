/*
 * Draws lists of textured triangles in one of two ways, chosen at creation. With a window, Draw
 * maps vertices to pixels, joins neighbouring items into batches and hands them to SDL at once.
 * Headless, Draw stores a copy of the list, and Finish rasterises the stored frame when ReadPixels
 * asks for it. A frame starts with BeginFrame, which sets the canvas area that later clips rely
 * on, and goes on with Draw calls; Present then shows it in a window.
 */
#include "engine/render/RenderDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/SoftwareRasterizer.h"
#include "engine/render/Texture.h"

namespace rb {

struct RenderDevice::Impl {
    // Headless: our own rasteriser into this picture. Windowed: an SDL renderer.
    std::optional<Image> canvas;
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    // Set after the video subsystem has started, so the destructor undoes just a start that
    // succeeded.
    bool ownsVideo = false;
    // Keyed by texture id. A null entry records an empty picture or a failed upload, so Draw does
    // not try and log it again in each frame.
    std::unordered_map<uint64_t, SDL_Texture*> textures;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    std::vector<Vertex2D> softVertices;
    // Headless frames are kept as lists and rasterised only when someone reads the pixels:
    // a headless run that reads one frame in thousands skips the pixel work of the rest.
    struct PendingDraw {
        DrawList list;                 // its retained texts stay alive with it
        std::vector<uint64_t> textureIds;  // per item, to skip a texture freed before the read
        PixelMap toPixels;
    };
    Color pendingBackground, pendingBars;
    std::vector<PendingDraw> pending;
    size_t pendingUsed = 0;  // entries of `pending` that belong to the current frame
    // Set by BeginFrame and cleared by Finish, so reading the same frame twice rasterises it once.
    bool pendingFrame = false;
    int drawCalls = 0;
    // The letterboxed picture in output pixels; clips are cut to it, which keeps drawing off the
    // bars.
    SDL_Rect canvasArea{0, 0, 0, 0};

    // Order matters: textures belong to the renderer and the renderer to the window, so they go in
    // that order, with the video subsystem last.
    ~Impl() {
        for (auto& [id, t] : textures) SDL_DestroyTexture(t);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        if (surface) SDL_FreeSurface(surface);
        if (ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // Creates the SDL texture on first use and returns the stored one afterwards. The result may
    // be null, and callers must check for it.
    SDL_Texture* Upload(const Texture& texture) {
        auto it = textures.find(texture.id());
        if (it != textures.end()) return it->second;
        const Image& img = texture.image();
        SDL_Texture* t = nullptr;
        if (!img.empty()) {
            t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, img.width(), img.height());
            if (t) {
                SDL_UpdateTexture(t, nullptr, img.pixels().data(), img.width() * 4);
                SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
                // The renderer holds the picture now; an atlas page is read from its file again
                // should the device be lost.
                texture.ReleasePixels();
            } else {
                Log::Error("render: cannot upload texture '" + texture.name() + "': " + SDL_GetError());
            }
        }
        textures[texture.id()] = t;
        return t;
    }

    // Frees the SDL copies of textures that no longer exist. Erasing returns the next iterator,
    // which keeps the walk valid.
    void DropDeadTextures() {
        for (auto it = textures.begin(); it != textures.end();) {
            if (Texture::IsAlive(it->first)) {
                ++it;
                continue;
            }
            if (it->second) SDL_DestroyTexture(it->second);
            it = textures.erase(it);
        }
    }
};

RenderDevice::RenderDevice() : impl_(std::make_unique<Impl>()) {}
RenderDevice::~RenderDevice() = default;

std::unique_ptr<RenderDevice> RenderDevice::CreateHeadless(int width, int height) {
    auto device = std::unique_ptr<RenderDevice>(new RenderDevice());
    // The clamp guarantees at least one pixel, so the canvas is never empty.
    device->impl_->canvas = Image(std::clamp(width, 1, 8192), std::clamp(height, 1, 8192), Rgba8{0, 0, 0, 255});
    return device;
}

// On failure it returns null with `error` set; the device going out of scope releases whatever had
// been made by then.
std::unique_ptr<RenderDevice> RenderDevice::CreateWindowed(const WindowSettings& settings, std::string& error) {
    auto device = std::unique_ptr<RenderDevice>(new RenderDevice());
    Impl& d = *device->impl_;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start the video driver: ") + SDL_GetError();
        return nullptr;
    }
    d.ownsVideo = true;
    // SDL reads this hint when a texture is created, so it must be set before the first upload.
    // "1" asks for linear filtering.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    d.window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                std::max(settings.width, 64), std::max(settings.height, 64), flags);
    if (!d.window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(d.window, 320, 180);
    Uint32 rflags = SDL_RENDERER_ACCELERATED | (settings.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    d.renderer = SDL_CreateRenderer(d.window, -1, rflags);
    // Falls back to SDL's software renderer, without vsync, when no accelerated one can be made.
    if (!d.renderer) d.renderer = SDL_CreateRenderer(d.window, -1, SDL_RENDERER_SOFTWARE);
    if (!d.renderer) {
        error = std::string("cannot make a renderer for the window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(d.renderer, &info) == 0)
        Log::Info(std::string("render: window renderer '") + info.name + "'" +
                  ((info.flags & SDL_RENDERER_PRESENTVSYNC) ? ", vsync" : ""));
    return device;
}

bool RenderDevice::headless() const { return impl_->window == nullptr; }

int RenderDevice::width() const {
    if (impl_->canvas) return impl_->canvas->width();
    int w = 0, h = 0;
    // Asks for output pixels, not window units; on a high-DPI display the two differ.
    SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
    return w;
}

int RenderDevice::height() const {
    if (impl_->canvas) return impl_->canvas->height();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
    return h;
}

// Forgets all uploads, so the next Draw that needs a texture creates it afresh from its picture.
void RenderDevice::OnDeviceReset() {
    for (auto& [id, t] : impl_->textures)
        if (t) SDL_DestroyTexture(t);
    impl_->textures.clear();
}

void RenderDevice::OnResized() {
    if (impl_->canvas) return;
    // The output size is read afresh every frame; a resize only needs the old picture gone.
    SDL_SetRenderDrawColor(impl_->renderer, 0, 0, 0, 255);
    SDL_RenderClear(impl_->renderer);
}

void RenderDevice::SetFullscreen(bool fullscreen) {
    if (impl_->window) SDL_SetWindowFullscreen(impl_->window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

uint32_t RenderDevice::windowId() const { return impl_->window ? SDL_GetWindowID(impl_->window) : 0; }

// Asks the renderer what it really got, since the vsync request may not have been granted.
bool RenderDevice::vsync() const {
    SDL_RendererInfo info;
    return impl_->renderer && SDL_GetRendererInfo(impl_->renderer, &info) == 0 &&
           (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
}

int RenderDevice::refreshRate() const {
    if (!impl_->window) return 0;
    // The display's current mode: a window may move to a display of another rate.
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(impl_->window);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
    return 0;
}

// Starts a frame: resets the counter, drops dead textures and takes the current letterbox.
// Headless it just notes the colours, as the painting waits for Finish.
void RenderDevice::BeginFrame(Color background, Color barColor) {
    Impl& d = *impl_;
    d.drawCalls = 0;
    d.DropDeadTextures();
    Letterbox lb = letterbox();
    d.canvasArea = {lb.x, lb.y, lb.width, lb.height};
    if (d.canvas) {
        d.pendingBackground = background;
        d.pendingBars = barColor;
        // Resets the count but keeps the entries and their buffers. Draws of an earlier frame that
        // nobody read are discarded here.
        d.pendingUsed = 0;
        d.pendingFrame = true;
        return;
    }
    SDL_RenderSetClipRect(d.renderer, nullptr);
    Rgba8 bar = Rgba8::FromColor(barColor);
    // Without blending the fill replaces what is there, whatever the blend mode was before.
    SDL_SetRenderDrawBlendMode(d.renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(d.renderer, bar.r, bar.g, bar.b, 255);
    // The whole target gets the bar colour first; the background then covers the canvas area,
    // leaving the bars visible.
    SDL_RenderClear(d.renderer);
    Rgba8 bg = Rgba8::FromColor(background);
    SDL_SetRenderDrawColor(d.renderer, bg.r, bg.g, bg.b, 255);
    SDL_RenderFillRect(d.renderer, &d.canvasArea);
}

void RenderDevice::Draw(const DrawList& list, const PixelMap& toPixels) {
    Impl& d = *impl_;
    const auto& src = list.vertices();
    if (list.items().empty() || src.empty()) return;
    if (d.canvas) {
        // Reusing the entries keeps their buffers, so a steady run allocates nothing here.
        if (d.pendingUsed == d.pending.size()) d.pending.emplace_back();
        Impl::PendingDraw& p = d.pending[d.pendingUsed++];
        // A copy, because the caller may change its list before the frame is rasterised.
        p.list = list;
        p.toPixels = toPixels;
        p.textureIds.clear();
        for (const DrawItem& item : list.items()) {
            // The id is taken now because the pointer cannot be followed once the texture has been
            // freed.
            p.textureIds.push_back(item.texture ? item.texture->id() : 0);
            // Headless counts one call per drawable item, while the windowed path counts one per
            // batch, so the two figures can differ for the same list.
            if (item.texture && item.indexCount) ++d.drawCalls;
        }
        return;
    }
    // All vertices are converted once, since the indices of every batch refer to this one array.
    d.vertices.resize(src.size());
    auto byte = [](float v) { return static_cast<Uint8>(v <= 0 ? 0 : v >= 1 ? 255 : v * 255.0f + 0.5f); };
    for (size_t i = 0; i < src.size(); ++i) {
        const Vertex2D& v = src[i];
        SDL_Vertex& o = d.vertices[i];
        Vector2 p = toPixels.Apply(v.position);
        o.position = {p.x, p.y};
        o.tex_coord = {v.uv.x, v.uv.y};
        o.color = {byte(v.color.r), byte(v.color.g), byte(v.color.b), byte(v.color.a)};
    }
    // Maps a clip to whole pixels, rounding outward so that partly covered pixels stay in: edges
    // at 10.3 and 20.2 give 10 to 21. The min and max are needed because mapping may flip an axis
    // and swap the corners.
    auto clipRect = [&](const std::optional<Rect>& clip) {
        if (!clip) return d.canvasArea;
        Vector2 a = toPixels.Apply({clip->x, clip->y});
        Vector2 b = toPixels.Apply({clip->x + clip->width, clip->y + clip->height});
        int x0 = static_cast<int>(std::floor(std::min(a.x, b.x))), x1 = static_cast<int>(std::ceil(std::max(a.x, b.x)));
        int y0 = static_cast<int>(std::floor(std::min(a.y, b.y))), y1 = static_cast<int>(std::ceil(std::max(a.y, b.y)));
        SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
        SDL_Rect out;
        if (!SDL_IntersectRect(&r, &d.canvasArea, &out)) out = {0, 0, 0, 0};
        return out;
    };

    const auto& items = list.items();
    const auto& indices = list.indices();
    size_t i = 0;
    while (i < items.size()) {
        const DrawItem& first = items[i];
        d.indices.clear();
        size_t j = i;
        // Joins only neighbours with equal texture and clip, which keeps the painting order:
        // textures A, A, B, A under one clip make three batches.
        for (; j < items.size() && items[j].texture == first.texture && items[j].clip == first.clip; ++j)
            for (uint32_t k = 0; k < items[j].indexCount; ++k)
                d.indices.push_back(static_cast<int>(indices[items[j].firstIndex + k]));
        // Moved on before the checks below, so a skipped batch is not met again.
        i = j;
        SDL_Rect clip = clipRect(first.clip);
        if (clip.w <= 0 || clip.h <= 0 || d.indices.empty() || !first.texture) continue;
        SDL_RenderSetClipRect(d.renderer, &clip);
        // Comes after the clip test, so a texture whose batches are all clipped away is not
        // uploaded.
        SDL_Texture* tex = d.Upload(*first.texture);
        if (!tex) continue;
        SDL_RenderGeometry(d.renderer, tex, d.vertices.data(), static_cast<int>(d.vertices.size()), d.indices.data(),
                           static_cast<int>(d.indices.size()));
        ++d.drawCalls;
    }
    // Lifts the clip, so the last batch's rectangle does not limit later drawing.
    SDL_RenderSetClipRect(d.renderer, nullptr);
}

// Paints the stored frame into the canvas: bars, background, then the lists in the order they were
// drawn. It does nothing in windowed mode or when the frame is already painted.
void RenderDevice::Finish() const {
    Impl& d = *impl_;
    if (!d.canvas || !d.pendingFrame) return;
    d.pendingFrame = false;
    SoftwareRasterizer r(*d.canvas);
    const SDL_Rect& a = d.canvasArea;
    // When the canvas area fills the whole picture there are no bars, and the background alone
    // covers the old pixels.
    if (a.w != d.canvas->width() || a.h != d.canvas->height())
        r.Fill({0, 0, d.canvas->width(), d.canvas->height()}, Rgba8::FromColor(d.pendingBars.WithAlpha(1)));
    r.Fill({a.x, a.y, a.w, a.h}, Rgba8::FromColor(d.pendingBackground.WithAlpha(1)));
    for (size_t i = 0; i < d.pendingUsed; ++i) {
        Impl::PendingDraw& p = d.pending[i];
        auto& items = p.list.items();
        // Clears pointers to textures freed since Draw, judged by the stored id. DrawSoftware
        // skips items without a texture, so the dead pointer is not followed.
        for (size_t k = 0; k < items.size(); ++k)
            if (items[k].texture && !Texture::IsAlive(p.textureIds[k])) items[k].texture = nullptr;
        DrawSoftware(p.list, p.toPixels);
    }
}

void RenderDevice::DrawSoftware(const DrawList& list, const PixelMap& toPixels) const {
    Impl& d = *impl_;
    const auto& src = list.vertices();
    // A scratch buffer kept between calls; its contents matter only during this one.
    std::vector<Vertex2D>& px = d.softVertices;
    px.resize(src.size());
    for (size_t i = 0; i < src.size(); ++i) px[i] = {toPixels.Apply(src[i].position), src[i].uv, src[i].color};
    SoftwareRasterizer raster(*d.canvas);
    const PixelRect area{d.canvasArea.x, d.canvasArea.y, d.canvasArea.w, d.canvasArea.h};
    for (const DrawItem& item : list.items()) {
        if (!item.texture || item.indexCount == 0) continue;
        PixelRect clip = area;
        if (item.clip) {
            Vector2 a = toPixels.Apply({item.clip->x, item.clip->y});
            Vector2 b = toPixels.Apply({item.clip->x + item.clip->width, item.clip->y + item.clip->height});
            // Edges snap to the nearest pixel: 10.3 and 20.2 give 10 to 20.
            int x0 = static_cast<int>(std::lround(std::min(a.x, b.x))), x1 = static_cast<int>(std::lround(std::max(a.x, b.x)));
            int y0 = static_cast<int>(std::lround(std::min(a.y, b.y))), y1 = static_cast<int>(std::lround(std::max(a.y, b.y)));
            x0 = std::max(x0, area.x);
            y0 = std::max(y0, area.y);
            x1 = std::min(x1, area.x + area.w);
            y1 = std::min(y1, area.y + area.h);
            // A clip wholly outside the area would give a negative size, which becomes zero here.
            clip = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
        }
        // Indices count from the start of the list's vertices, so the vertex pointer is not
        // offset, unlike the index pointer.
        raster.DrawTriangles(*item.texture, px.data(), list.indices().data() + item.firstIndex, item.indexCount, clip);
    }
}

void RenderDevice::Present() {
    // A headless frame stays pending, and its pixels can still be read after this call.
    if (impl_->canvas) return;
    if (impl_->window) SDL_RenderPresent(impl_->renderer);
    else SDL_RenderFlush(impl_->renderer);
}

// Returns a copy that the caller may change freely. With a window, call it before Present, because
// SDL treats the back buffer as invalid afterwards.
std::optional<Image> RenderDevice::ReadPixels() const {
    Impl& d = *impl_;
    if (d.canvas) {
        Finish();
        return *d.canvas;
    }
    // SDL queues draw commands, so they are flushed before the pixels are read.
    SDL_RenderFlush(d.renderer);
    int w = width(), h = height();
    if (w <= 0 || h <= 0) return std::nullopt;
    Image img(w, h);
    if (d.surface) {
        SDL_LockSurface(d.surface);
        for (int y = 0; y < h; ++y)
            std::memcpy(&img.pixels()[static_cast<size_t>(y) * w],
                        static_cast<const uint8_t*>(d.surface->pixels) + static_cast<size_t>(y) * d.surface->pitch,
                        static_cast<size_t>(w) * 4);
        SDL_UnlockSurface(d.surface);
    } else if (SDL_RenderReadPixels(d.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, img.pixels().data(), w * 4) != 0) {
        Log::Error(std::string("render: cannot read the frame back: ") + SDL_GetError());
        return std::nullopt;
    }
    for (auto& p : img.pixels()) p.a = 255;  // the frame is opaque; the back end may leave alpha unset
    return img;
}

int RenderDevice::drawCalls() const { return impl_->drawCalls; }

}  // namespace rb
