// The processor's shadow triangles. Vertices become whole output pixels in halves, as SDL's software renderer
// takes them; pixels are sampled at their centres with the top-left rule; a pixel's alpha and texel are the
// barycentric blends of the corners', floored, stepped along each row without a division per pixel.

#include "lighting/ShadowRaster.h"

#include "lighting/WorkerPool.h"
#include "render/RenderScale.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace kx1 {

namespace {

int64_t cross(int ax, int ay, int bx, int by, int cx, int cy) {
    return int64_t{bx - ax} * (cy - ay) - int64_t{by - ay} * (cx - ax);
}

// The top-left rule of an edge from a to b.
bool topLeft(int ax, int ay, int bx, int by, bool clockwise) {
    if (clockwise)
        return (ay == by && ax < bx) || by < ay;
    return (ay == by && bx < ax) || ay < by;
}

// floor(n / d) for d > 0, with its remainder, and its steps by a fixed increment.
struct Stepper {
    int64_t quotient = 0, remainder = 0, stepQuotient = 0, stepRemainder = 0, divisor = 1;
    static void split(int64_t n, int64_t d, int64_t& q, int64_t& r) {
        q = n / d;
        r = n % d;
        if (r < 0) {
            r += d;
            --q;
        }
    }
    Stepper() = default;
    Stepper(int64_t start, int64_t step, int64_t d) : divisor(d) {
        split(start, d, quotient, remainder);
        split(step, d, stepQuotient, stepRemainder);
    }
    void advance() { step(*this); }
    // `n` steps at once by another stepper's increment over the same divisor.
    void jump(const Stepper& by, int64_t n) {
        quotient += n * by.stepQuotient;
        remainder += n * by.stepRemainder;
        quotient += remainder / divisor;
        remainder %= divisor;
    }
    // One step by another stepper's increment over the same divisor. Without a branch: whether the remainder
    // wraps follows the triangle's slopes and defeats prediction, pixel after pixel.
    void step(const Stepper& by) {
        quotient += by.stepQuotient;
        remainder += by.stepRemainder;
        const int64_t wrap = -static_cast<int64_t>(remainder >= divisor);
        quotient -= wrap;
        remainder -= divisor & wrap;
    }
};

// Each byte of a pixel times k (at most 255) over 256, and exactly over 255: two bytes at a time in 16-bit
// lanes, which their products (at most 65025) cannot leave. x / 255 is (x + 1 + x / 256) / 256 over that range.
inline uint32_t scaleBytes(uint32_t p, uint32_t k) {
    return ((((p & 0x00FF00FFu) * k) >> 8) & 0x00FF00FFu) | ((((p >> 8) & 0x00FF00FFu) * k) & 0xFF00FF00u);
}
inline uint32_t scaleBytesExact(uint32_t p, uint32_t k) {
    auto over255 = [](uint32_t lanes) {
        return ((lanes + 0x00010001u + ((lanes >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    };
    return over255((p & 0x00FF00FFu) * k) | over255(((p >> 8) & 0x00FF00FFu) * k) << 8;
}

// The pixels whose centres a triangle's corners (in half pixels) may cover: the rectangle the raster visits for
// it, and so the part of a texture target a flush reads for it.
template <class Corner> SDL_Rect pixelBox(const Corner& a, const Corner& b, const Corner& c) {
    const int minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
    const int minY = std::min({a.y, b.y, c.y}), maxY = std::max({a.y, b.y, c.y});
    return {minX >> 1, minY >> 1, (maxX - minX) >> 1, (maxY - minY) >> 1};
}

// Four bytes a pixel with red, green and blue (and, with `alpha`, any alpha) each a whole byte: what the raster
// reads and writes.
bool wholeByteChannels(const SDL_PixelFormat& f, bool alpha) {
    return f.BytesPerPixel == 4 && !f.Rloss && !f.Gloss && !f.Bloss && f.Rshift % 8 == 0 && f.Gshift % 8 == 0 &&
           f.Bshift % 8 == 0 && (!alpha || !f.Amask || (!f.Aloss && f.Ashift % 8 == 0));
}

} // namespace

uint32_t* ShadowStore::take(size_t count) {
    largest_ = std::max(largest_, count);
    if (count > capacity_) {
        // An eighth to spare, so that a frame a little larger than the last does not grow it again. What the
        // room held is not needed: every flush reads its pixels anew.
        release();
        const size_t room = count + count / 8;
        pixels_ = std::make_unique_for_overwrite<uint32_t[]>(room);
        capacity_ = room;
    }
    return pixels_.get();
}

void ShadowStore::settle() {
    if (largest_ == 0 || capacity_ > largest_ + largest_ / 2)
        release();
    largest_ = 0;
}

void ShadowStore::release() {
    pixels_.reset();
    capacity_ = 0;
}

bool ShadowRaster::begin(SDL_Renderer* renderer, ShadowStore* store) {
    end();
    SDL_Surface* surface = renderer ? RenderScale::outputSurface(renderer) : nullptr;
    if (!surface)
        return store && renderer && beginTexture(renderer, store);
    const SDL_PixelFormat* f = surface->format;
    if (!surface->pixels || !wholeByteChannels(*f, false))
        return false;
    if (SDL_MUSTLOCK(surface)) {
        if (SDL_LockSurface(surface) != 0)
            return false;
        locked_ = true;
    }
    surface_ = surface;
    pixels_ = static_cast<uint32_t*>(surface->pixels);
    pitch_ = surface->pitch / 4;
    setFormat(*f);
    setClip(renderer, surface->w, surface->h);
    reachable_ = true;
    return true;
}

bool ShadowRaster::beginPixels(SDL_Surface* picture) {
    end();
    if (!picture || !picture->pixels || SDL_MUSTLOCK(picture) || !wholeByteChannels(*picture->format, true))
        return false;
    const SDL_PixelFormat* f = picture->format;
    surface_ = picture;
    pixels_ = static_cast<uint32_t*>(picture->pixels);
    pitch_ = picture->pitch / 4;
    setFormat(*f);
    alphaMask_ = f->Amask;
    alphaShift_ = f->Ashift;
    originX_ = originY_ = 0;
    clip_ = {0, 0, picture->w, picture->h};
    scaleX_ = scaleY_ = 1;
    reachable_ = true;
    return true;
}

bool ShadowRaster::beginTexture(SDL_Renderer* renderer, ShadowStore* store) {
    SDL_Texture* texture = SDL_GetRenderTarget(renderer);
    SDL_RendererInfo info;
    uint32_t format = 0;
    int access = 0, w = 0, h = 0;
    if (!texture || SDL_GetRendererInfo(renderer, &info) != 0 || !(info.flags & SDL_RENDERER_SOFTWARE) ||
        SDL_QueryTexture(texture, &format, &access, &w, &h) != 0)
        return false;
    SDL_PixelFormat* f = SDL_AllocFormat(format);
    if (!f)
        return false;
    const bool usable = wholeByteChannels(*f, true);
    if (usable) {
        setFormat(*f);
        // SDL's blend writes the target's alpha; a frame's output surface keeps its own.
        alphaMask_ = f->Amask;
        alphaShift_ = f->Ashift;
    }
    SDL_FreeFormat(f);
    if (!usable)
        return false;
    renderer_ = renderer;
    texture_ = texture;
    format_ = format;
    store_ = store;
    setClip(renderer, w, h);
    reachable_ = true;
    return true;
}

void ShadowRaster::setFormat(const SDL_PixelFormat& f) {
    keepMask_ = ~(f.Rmask | f.Gmask | f.Bmask);
    shifts_[0] = f.Rshift;
    shifts_[1] = f.Gshift;
    shifts_[2] = f.Bshift;
    alphaMask_ = 0;
}

void ShadowRaster::setClip(SDL_Renderer* renderer, int outputW, int outputH) {
    // What SDL's software renderer clips to: the viewport, within it the clip rectangle, within the output.
    SDL_Rect viewport{0, 0, 0, 0};
    SDL_RenderGetViewport(renderer, &viewport);
    originX_ = viewport.x;
    originY_ = viewport.y;
    SDL_Rect clip = viewport;
    if (SDL_RenderIsClipEnabled(renderer)) {
        SDL_Rect inner{0, 0, 0, 0};
        SDL_RenderGetClipRect(renderer, &inner);
        inner.x += viewport.x;
        inner.y += viewport.y;
        if (!SDL_IntersectRect(&viewport, &inner, &clip))
            clip = {0, 0, 0, 0};
    }
    const SDL_Rect whole{0, 0, outputW, outputH};
    if (!SDL_IntersectRect(&clip, &whole, &clip_))
        clip_ = {0, 0, 0, 0};
    const RenderScale::View& view = RenderScale::state(renderer).current;
    scaleX_ = view.scaleX;
    scaleY_ = view.scaleY;
}

void ShadowRaster::endLater() {
    if (later_.pending())
        return;
    if (queued_.empty() || !reachable_ || texture_ || locked_ || clip_.w <= 0 || clip_.h <= 0) {
        end();
        return;
    }
    later_.start([this] {
        try {
            drawKept();
        } catch (...) {
            laterError_ = std::current_exception();
            queued_.clear();
        }
    });
}

void ShadowRaster::finish() {
    if (!later_.pending())
        return;
    later_.wait();
    end();
    if (std::exception_ptr error = std::exchange(laterError_, nullptr))
        std::rethrow_exception(error);
}

void ShadowRaster::abandon() noexcept {
    queued_.clear();
    end();
}

void ShadowRaster::end() {
    if (later_.pending()) {
        finish();
        return;
    }
    flush();
    if (locked_ && surface_)
        SDL_UnlockSurface(surface_);
    locked_ = false;
    reachable_ = false;
    surface_ = nullptr;
    renderer_ = nullptr;
    texture_ = nullptr;
    store_ = nullptr;
    storePixels_ = nullptr;
    pixels_ = nullptr;
}

ShadowRaster::Corner ShadowRaster::corner(const SDL_Vertex& v, const ShadowTexels* texels) const {
    Corner c;
    c.x = 2 * (static_cast<int>(v.position.x * scaleX_) + originX_);
    c.y = 2 * (static_cast<int>(v.position.y * scaleY_) + originY_);
    if (texels) {
        c.u = static_cast<int>(v.tex_coord.x * static_cast<float>(texels->width));
        c.v = static_cast<int>(v.tex_coord.y * static_cast<float>(texels->height));
    }
    c.alpha = v.color.a;
    c.colour[0] = v.color.r;
    c.colour[1] = v.color.g;
    c.colour[2] = v.color.b;
    return c;
}

void ShadowRaster::shade(const SDL_Vertex* vertices, const int* indices, size_t indexCount) {
    queue(vertices, indices, indexCount);
    flush();
}

void ShadowRaster::shadeSprite(const SDL_Vertex (&quad)[4], const ShadowTexels& texels) {
    queueSprite(quad, texels);
    flush();
}

void ShadowRaster::queue(const SDL_Vertex* vertices, const int* indices, size_t indexCount) {
    if (!reachable_ || !vertices)
        return;
    for (size_t i = 0; i + 2 < indexCount; i += 3) {
        const int a = indices ? indices[i] : static_cast<int>(i),
                  b = indices ? indices[i + 1] : static_cast<int>(i + 1);
        const int c = indices ? indices[i + 2] : static_cast<int>(i + 2);
        // A triangle clear at all three corners is clear at every pixel: it would leave them all as they are.
        if (vertices[a].color.a == 0 && vertices[b].color.a == 0 && vertices[c].color.a == 0)
            continue;
        queued_.push_back(
            {{corner(vertices[a], nullptr), corner(vertices[b], nullptr), corner(vertices[c], nullptr)}, nullptr});
    }
}

void ShadowRaster::queueSprite(const SDL_Vertex (&quad)[4], const ShadowTexels& texels) {
    if (!reachable_ || texels.width <= 0 || texels.height <= 0 ||
        texels.alpha.size() != static_cast<size_t>(texels.width) * static_cast<size_t>(texels.height))
        return;
    const Corner c[4] = {corner(quad[0], &texels), corner(quad[1], &texels), corner(quad[2], &texels),
                         corner(quad[3], &texels)};
    queued_.push_back({{c[0], c[1], c[2]}, &texels});
    queued_.push_back({{c[0], c[2], c[3]}, &texels});
}

void ShadowRaster::queuePainted(const SDL_Vertex* polygon, size_t count, const ShadowTexels& texels) {
    if (!reachable_ || !polygon || count < 3 || texels.width <= 0 || texels.height <= 0 ||
        texels.alpha.size() != static_cast<size_t>(texels.width) * static_cast<size_t>(texels.height))
        return;
    // Corners land on whole pixels, and pixel centres lie between them: a triangle without area covers none.
    const Corner first = corner(polygon[0], &texels);
    Corner previous = corner(polygon[1], &texels);
    for (size_t i = 2; i < count; ++i) {
        const Corner next = corner(polygon[i], &texels);
        if (cross(first.x, first.y, previous.x, previous.y, next.x, next.y) != 0)
            queued_.push_back({{first, previous, next}, &texels, true});
        previous = next;
    }
}

uint64_t ShadowRaster::heldBytes() const {
    return queued_.capacity() * sizeof(Queued) +
           (bandStart_.capacity() + bandTriangles_.capacity()) * sizeof(uint32_t) + tiles_.capacity() +
           spans_.capacity() * sizeof(SDL_Rect) + (bandSpans_.capacity() + spanStart_.capacity()) * sizeof(size_t);
}

void ShadowRaster::release() {
    end();
    std::vector<Queued>().swap(queued_);
    std::vector<uint32_t>().swap(bandStart_);
    std::vector<uint32_t>().swap(bandTriangles_);
    std::vector<uint8_t>().swap(tiles_);
    std::vector<SDL_Rect>().swap(spans_);
    std::vector<size_t>().swap(bandSpans_);
    std::vector<size_t>().swap(spanStart_);
}

void ShadowRaster::flush() {
    if (queued_.empty())
        return;
    if (!reachable_ || clip_.w <= 0 || clip_.h <= 0) {
        queued_.clear();
        return;
    }
    if (!texture_) {
        drawKept();
        return;
    }
    // A texture target: the store covers the clip; only the tiles the kept triangles' boxes reach are read into
    // it, drawn and written back, as runs of tiles along each band of rows.
    const int columns = (clip_.w + kTileW - 1) / kTileW, rows = (clip_.h + kTileH - 1) / kTileH;
    tiles_.assign(static_cast<size_t>(columns) * static_cast<size_t>(rows), 0);
    for (const Queued& q : queued_) {
        const SDL_Rect box = pixelBox(q.corners[0], q.corners[1], q.corners[2]);
        SDL_Rect in;
        if (!SDL_IntersectRect(&box, &clip_, &in))
            continue;
        const int c0 = (in.x - clip_.x) / kTileW, c1 = (in.x + in.w - 1 - clip_.x) / kTileW;
        for (int r = (in.y - clip_.y) / kTileH; r <= (in.y + in.h - 1 - clip_.y) / kTileH; ++r)
            std::fill_n(&tiles_[static_cast<size_t>(r) * static_cast<size_t>(columns) + static_cast<size_t>(c0)],
                        c1 - c0 + 1, uint8_t{1});
    }
    spans_.clear();
    bandSpans_.assign(static_cast<size_t>(rows) + 1, 0);
    for (int r = 0; r < rows; ++r) {
        bandSpans_[static_cast<size_t>(r)] = spans_.size();
        for (int c = 0; c < columns;) {
            if (!tiles_[static_cast<size_t>(r) * static_cast<size_t>(columns) + static_cast<size_t>(c)]) {
                ++c;
                continue;
            }
            const int first = c;
            while (c < columns &&
                   tiles_[static_cast<size_t>(r) * static_cast<size_t>(columns) + static_cast<size_t>(c)])
                ++c;
            const int x = clip_.x + first * kTileW, y = clip_.y + r * kTileH;
            spans_.push_back(
                {x, y, std::min(c * kTileW, clip_.w) - first * kTileW, std::min(kTileH, clip_.y + clip_.h - y)});
        }
    }
    bandSpans_[static_cast<size_t>(rows)] = spans_.size();
    // The spans one after another in the store, each band's spans from left to right.
    size_t total = 0;
    spanStart_.resize(spans_.size());
    for (size_t i = 0; i < spans_.size(); ++i) {
        spanStart_[i] = total;
        total += static_cast<size_t>(spans_[i].w) * static_cast<size_t>(spans_[i].h);
    }
    if (total == 0) {
        queued_.clear();
        return;
    }
    storePixels_ = store_->take(total);
    if (!RenderScale::readOutputPixels(renderer_, spans_.data(), spans_.size(), format_, storePixels_)) {
        queued_.clear();
        return;
    }
    drawKept();
    for (size_t i = 0; i < spans_.size(); ++i)
        SDL_UpdateTexture(texture_, &spans_[i], storePixels_ + spanStart_[i], spans_[i].w * 4);
}

uint32_t* ShadowRaster::pixelAt(int x, int y, int& stride) const {
    if (!texture_) {
        stride = pitch_;
        return pixels_ + static_cast<ptrdiff_t>(y) * pitch_ + x;
    }
    // The span of the store that holds the pixel: the last of its band that starts at or left of it.
    const size_t band = static_cast<size_t>((y - clip_.y) / kTileH);
    const auto first = spans_.begin() + static_cast<ptrdiff_t>(bandSpans_[band]);
    const auto last = spans_.begin() + static_cast<ptrdiff_t>(bandSpans_[band + 1]);
    const auto it = std::upper_bound(first, last, x, [](int at, const SDL_Rect& s) { return at < s.x; }) - 1;
    const SDL_Rect& s = *it;
    stride = s.w;
    return storePixels_ + spanStart_[static_cast<size_t>(it - spans_.begin())] +
           static_cast<size_t>(y - s.y) * static_cast<size_t>(s.w) + static_cast<size_t>(x - s.x);
}

void ShadowRaster::drawKept() {
    constexpr int kBandRows = 16;
    const int bands = (clip_.h + kBandRows - 1) / kBandRows;
    if (bands < 2 || queued_.size() < 64) {
        for (const Queued& q : queued_)
            triangle(q);
        queued_.clear();
        return;
    }
    // The bands of rows each triangle's box reaches, as lists of triangles in order.
    auto reach = [&](const Queued& q, int& first, int& last) {
        const int minY = std::min({q.corners[0].y, q.corners[1].y, q.corners[2].y});
        const int maxY = std::max({q.corners[0].y, q.corners[1].y, q.corners[2].y});
        const int top = std::max(minY >> 1, clip_.y);
        const int bottom = std::min((minY >> 1) + ((maxY - minY) >> 1), clip_.y + clip_.h);
        if (top >= bottom)
            return false;
        first = (top - clip_.y) / kBandRows;
        last = (bottom - 1 - clip_.y) / kBandRows;
        return true;
    };
    bandStart_.assign(static_cast<size_t>(bands) + 1, 0);
    for (const Queued& q : queued_) {
        int first = 0, last = 0;
        if (reach(q, first, last))
            for (int b = first; b <= last; ++b)
                ++bandStart_[static_cast<size_t>(b) + 1];
    }
    for (size_t b = 1; b < bandStart_.size(); ++b)
        bandStart_[b] += bandStart_[b - 1];
    bandTriangles_.resize(bandStart_.back());
    std::vector<uint32_t> fill(bandStart_.begin(), bandStart_.end() - 1);
    for (size_t i = 0; i < queued_.size(); ++i) {
        int first = 0, last = 0;
        if (reach(queued_[i], first, last))
            for (int b = first; b <= last; ++b)
                bandTriangles_[fill[static_cast<size_t>(b)]++] = static_cast<uint32_t>(i);
    }
    parallelFor(
        static_cast<size_t>(bands),
        [&](size_t begin, size_t end) {
            for (size_t b = begin; b < end; ++b) {
                SDL_Rect band = clip_;
                band.y = clip_.y + static_cast<int>(b) * kBandRows;
                band.h = std::min(kBandRows, clip_.y + clip_.h - band.y);
                for (uint32_t k = bandStart_[b]; k < bandStart_[b + 1]; ++k) {
                    const Queued& q = queued_[bandTriangles_[k]];
                    triangle(q, band);
                }
            }
        },
        1);
    queued_.clear();
}

void ShadowRaster::triangle(const Queued& q, const SDL_Rect& clip) {
    if (q.painted)
        triangle<true>(q.corners[0], q.corners[1], q.corners[2], q.texels, clip);
    else
        triangle<false>(q.corners[0], q.corners[1], q.corners[2], q.texels, clip);
}

template <bool Painted>
void ShadowRaster::triangle(Corner d0, Corner d1, Corner d2, const ShadowTexels* texels, const SDL_Rect& clip) {
    int64_t area = cross(d0.x, d0.y, d1.x, d1.y, d2.x, d2.y);
    if (area == 0)
        return;
    // The texel coordinates reach their largest value only on the far edge: that value is the last texel.
    if (texels) {
        for (int Corner::*axis : {&Corner::u, &Corner::v}) {
            const int lo = std::min({d0.*axis, d1.*axis, d2.*axis}), hi = std::max({d0.*axis, d1.*axis, d2.*axis});
            if (hi > lo)
                for (Corner* k : {&d0, &d1, &d2})
                    if (k->*axis == hi)
                        --(k->*axis);
        }
    }
    const SDL_Rect box = pixelBox(d0, d1, d2);
    SDL_Rect rect;
    if (!SDL_IntersectRect(&box, &clip, &rect))
        return;
    const bool clockwise = area > 0;
    const int sign = clockwise ? 1 : -1;
    area = std::llabs(area);
    // Steps of the three edge functions per pixel along x and per row.
    const int64_t stepX[3] = {int64_t{sign} * 2 * (d1.y - d2.y), int64_t{sign} * 2 * (d2.y - d0.y),
                              int64_t{sign} * 2 * (d0.y - d1.y)};
    const int64_t stepY[3] = {int64_t{sign} * 2 * (d2.x - d1.x), int64_t{sign} * 2 * (d0.x - d2.x),
                              int64_t{sign} * 2 * (d1.x - d0.x)};
    const int px = rect.x * 2 + 1, py = rect.y * 2 + 1;
    int64_t row[3] = {sign * cross(d1.x, d1.y, d2.x, d2.y, px, py), sign * cross(d2.x, d2.y, d0.x, d0.y, px, py),
                      sign * cross(d0.x, d0.y, d1.x, d1.y, px, py)};
    const int64_t bias[3] = {topLeft(d1.x, d1.y, d2.x, d2.y, clockwise) ? 0 : -1,
                             topLeft(d2.x, d2.y, d0.x, d0.y, clockwise) ? 0 : -1,
                             topLeft(d0.x, d0.y, d1.x, d1.y, clockwise) ? 0 : -1};
    // Alpha = (w0 a0 + w1 a1 + w2 a2) / area; texel = (w0 (s0 - s2) + w1 (s1 - s2) + s2 area) / area.
    auto weighted = [&](const int64_t(&w)[3], int64_t k0, int64_t k1, int64_t k2, int64_t constant) {
        return w[0] * k0 + w[1] * k1 + w[2] * k2 + constant;
    };
    const uint32_t keep = keepMask_ & ~alphaMask_, alphaMask = alphaMask_, rgb = ~keepMask_;
    const int alphaShift = alphaShift_;
    // The blends at the rectangle's first pixel, stepped down the rows and along each row without a division.
    Stepper alphaRow(weighted(row, d0.alpha, d1.alpha, d2.alpha, 0), weighted(stepY, d0.alpha, d1.alpha, d2.alpha, 0),
                     area);
    const Stepper alphaAlong(0, weighted(stepX, d0.alpha, d1.alpha, d2.alpha, 0), area);
    Stepper uRow(0, 0, area), vRow(0, 0, area), uAlong(0, 0, area), vAlong(0, 0, area);
    if (texels) {
        uRow = Stepper(weighted(row, d0.u - d2.u, d1.u - d2.u, 0, int64_t{d2.u} * area),
                       weighted(stepY, d0.u - d2.u, d1.u - d2.u, 0, 0), area);
        vRow = Stepper(weighted(row, d0.v - d2.v, d1.v - d2.v, 0, int64_t{d2.v} * area),
                       weighted(stepY, d0.v - d2.v, d1.v - d2.v, 0, 0), area);
        uAlong = Stepper(0, weighted(stepX, d0.u - d2.u, d1.u - d2.u, 0, 0), area);
        vAlong = Stepper(0, weighted(stepX, d0.v - d2.v, d1.v - d2.v, 0, 0), area);
    }
    // A painted triangle's red, green and blue, blended as its alpha is.
    Stepper colourRow[3], colourAlong[3];
    if constexpr (Painted)
        for (int k = 0; k < 3; ++k) {
            colourRow[k] = Stepper(weighted(row, d0.colour[k], d1.colour[k], d2.colour[k], 0),
                                   weighted(stepY, d0.colour[k], d1.colour[k], d2.colour[k], 0), area);
            colourAlong[k] = Stepper(0, weighted(stepX, d0.colour[k], d1.colour[k], d2.colour[k], 0), area);
        }
    const int64_t tw = texels ? texels->width : 0, th = texels ? texels->height : 0;
    const uint8_t* texel = texels ? texels->alpha.data() : nullptr;
    // The rectangle's first pixel of each row, looked up again where a store's band of spans begins.
    int stride = 0;
    uint32_t* out = nullptr;
    for (int y = 0; y < rect.h; ++y) {
        if (y == 0 || (texture_ && (rect.y + y - clip_.y) % kTileH == 0))
            out = pixelAt(rect.x, rect.y + y, stride);
        else
            out += stride;
        // The run of the row inside all three edges, from the edge functions' values at its start and steps.
        int64_t first = 0, last = rect.w - 1;
        for (int e = 0; e < 3; ++e) {
            const int64_t w = row[e] + bias[e], step = stepX[e];
            if (step > 0)
                first = std::max(first, w >= 0 ? 0 : (-w + step - 1) / step);
            else if (step < 0)
                last = std::min(last, w < 0 ? -1 : w / -step);
            else if (w < 0)
                last = -1;
        }
        Stepper alpha = alphaRow, u = uRow, v = vRow;
        Stepper colour[3] = {colourRow[0], colourRow[1], colourRow[2]};
        // The next row's pixels are asked for while this row is drawn: rows lie far apart in the frame, and
        // waiting for each one's memory costs more than its blends. Its run starts and ends near this one's.
        if (first <= last && y + 1 < rect.h && !(texture_ && (rect.y + y + 1 - clip_.y) % kTileH == 0)) {
            __builtin_prefetch(out + stride + first, 1);
            __builtin_prefetch(out + stride + last, 1);
        }
        if (first <= last) {
            alpha.jump(alphaAlong, first);
            if (texels) {
                u.jump(uAlong, first);
                v.jump(vAlong, first);
            }
            if constexpr (Painted)
                for (int k = 0; k < 3; ++k)
                    colour[k].jump(colourAlong[k], first);
        }
        for (int64_t x = first; x <= last; ++x) {
            const uint32_t a = static_cast<uint32_t>(std::clamp<int64_t>(alpha.quotient, 0, 255));
            uint32_t& p = out[x];
            if (texels) {
                // A texel modulated by the corners' alpha, blended as SDL's general blit does. A painted texel is
                // white: the corners' colour, premultiplied by its alpha, adds onto the scaled pixel. A texel of
                // alpha 0 leaves the pixel.
                const int64_t tu = std::clamp<int64_t>(u.quotient, 0, tw - 1);
                const int64_t tv = std::clamp<int64_t>(v.quotient, 0, th - 1);
                const uint32_t s = texel[tv * tw + tu] * a / 255;
                if (s != 0) {
                    const uint32_t scaled = scaleBytesExact(p, 255 - s);
                    uint32_t result = p & keep;
                    if constexpr (Painted) {
                        for (int k = 0; k < 3; ++k) {
                            uint32_t c = static_cast<uint32_t>(std::clamp<int64_t>(colour[k].quotient, 0, 255));
                            if (s < 255)
                                c = c * s / 255;
                            result |= (c + ((scaled >> shifts_[k]) & 0xFF)) << shifts_[k];
                        }
                    } else {
                        result |= scaled & rgb;
                    }
                    if (alphaMask)
                        result |= (s + ((scaled & alphaMask) >> alphaShift)) << alphaShift;
                    p = result;
                }
                if constexpr (Painted)
                    for (int k = 0; k < 3; ++k)
                        colour[k].step(colourAlong[k]);
            } else if (a == 255) {
                p = (p & keep) | alphaMask;
            } else if (a != 0) {
                // The temporary picture's pixel blended in as SDL's alpha blitter does.
                const uint32_t scaled = scaleBytes(p, 255 - a);
                uint32_t result = (p & keep) | (scaled & rgb);
                if (alphaMask)
                    result |= (a - 1 + ((scaled & alphaMask) >> alphaShift)) << alphaShift;
                p = result;
            }
            alpha.step(alphaAlong);
            if (texels) {
                u.step(uAlong);
                v.step(vAlong);
            }
        }
        row[0] += stepY[0];
        row[1] += stepY[1];
        row[2] += stepY[2];
        alphaRow.advance();
        if (texels) {
            uRow.advance();
            vRow.advance();
        }
        if constexpr (Painted)
            for (Stepper& c : colourRow)
                c.advance();
    }
}

} // namespace kx1
