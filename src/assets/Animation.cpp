// The animation as a whole: construction from decoded directions (every frame of a direction placed on
// one canvas and packed), the live-animation registry, the direction names and their fallbacks,
// recoloured copies, comparison, moves and destruction.

#include "assets/Animation.h"

#include "assets/AnimationShared.h"
#include "assets/FramePacker.h"
#include "foundation/HookList.h"
#include "foundation/Pallet.h"
#include "render/TextureTags.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace kx1 {

namespace {

// Doubles as the alpha mask that makes a palette colour opaque and as plain black for shadow
// pixels.
constexpr uint32_t kOpaque = 0xFF000000u;
constexpr uint32_t kMagenta = 0xFFFF00FFu;
// A direction's width and height are stored in 16 bits, where 65536 would turn into 0.
constexpr int64_t kCanvasLimit = 65536;

// candidates() lists only these ten names, so a lone direction under any other is filed as N by
// the constructor.
bool isCompassName(const std::string& name) {
    static const char* const kNames[] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW", "G", "H"};
    return std::any_of(std::begin(kNames), std::end(kNames), [&](const char* n) { return name == n; });
}

// One record drawn onto a canvas: its top-left corner there.
struct Placed {
    const AniFile::Frame* frame;
    int64_t left, top;
};

// How the pixels of a direction's records get their colours.
struct Colouring {
    const Pallet* palette;
    bool shadowIndex;    // index 1 is the baked shadow
    bool magentaWithout; // without a palette every run pixel is magenta (not over a background)
};

// Puts row `row` of the canvas from the records, later records over earlier ones, then packs it.
void drawRow(FramePacker& packer, int64_t row, int64_t canvasWidth, const Placed* records, size_t count,
             const Colouring& how) {
    for (size_t i = 0; i < count; ++i) {
        const AniFile::Frame& f = *records[i].frame;
        // Record rows are counted from the record's own top: with top 3, canvas row 5 shows its
        // row 2. A record that does not reach this row is passed over.
        int64_t sourceRow = row - records[i].top;
        if (!f.rows || sourceRow < 0 || sourceRow >= f.height)
            continue;
        const AniFile::Row& r = f.rows[sourceRow];
        if (!r.runs)
            continue;
        int64_t x = records[i].left;
        for (uint32_t k = 0; k < r.runCount; ++k) {
            const AniFile::Run& run = r.runs[k];
            x += run.skip;
            // Clipping moves the ends of the run but not x, so p - x still finds the right pixel.
            // A run of 5 starting at x -2 paints columns 0 to 2 with its pixels 2 to 4.
            int64_t from = std::max<int64_t>(x, 0), to = std::min<int64_t>(x + run.count, canvasWidth);
            if (f.noPixels) {
                for (int64_t p = from; p < to; ++p)
                    packer.put(static_cast<int>(p), kOpaque, true);
            } else if (how.palette) {
                if (run.pixels)
                    for (int64_t p = from; p < to; ++p) {
                        uint8_t index = run.pixels[p - x];
                        packer.put(static_cast<int>(p), how.palette->colors[index] | kOpaque,
                                   how.shadowIndex && index == 1);
                    }
            } else if (how.magentaWithout) {
                for (int64_t p = from; p < to; ++p)
                    packer.put(static_cast<int>(p), kMagenta, false);
            }
            x += run.count;
        }
    }
    packer.packRow(static_cast<int>(row));
}

Animation::Statics animationStatics;

} // namespace

Animation::Statics& Animation::statics() {
    return animationStatics;
}

uint32_t& Animation::frameCounter = animationStatics.frameCounter;
int32_t& Animation::hdLevel = animationStatics.hdLevel;
int32_t& Animation::hdEpoch = animationStatics.hdEpoch;
bool& Animation::hdDeferred = animationStatics.hdDeferred;
double& Animation::hdBuildMs = animationStatics.hdBuildMs;
float& Animation::zoom = animationStatics.zoom;
bool& Animation::zoomedInAllowed = animationStatics.zoomedInAllowed;
bool& Animation::layerDrawing = animationStatics.layerDrawing;
SDL_ScaleMode& Animation::defaultScaleMode = animationStatics.defaultScaleMode;
bool& Animation::lightingActive = animationStatics.lightingActive;
bool& Animation::snapToPixels = animationStatics.snapToPixels;
Animation::DrawObserver& Animation::drawObserver = animationStatics.drawObserver;

Animation::Shared& Animation::shared() {
    // Never destroyed: animations may end after static destruction has begun.
    static Shared* state = new Shared;
    return *state;
}

// The lock guards the live set against animations being built or destroyed on other threads; the
// destructor takes the same one.
void Animation::enlist() {
    std::lock_guard<std::mutex> lock(shared().registryMutex);
    shared().live.insert(this);
}

Animation::Animation() : serial(shared().serials.fetch_add(1)) {
    enlist();
}

// Takes over the directions: addDirection() frees each one, so the pointers in the caller's map
// are spent afterwards. directionCount counts the map's entries, including any that addDirection()
// then turns away.
Animation::Animation(const AniFile::DirectionMap& directions)
    : serial(shared().serials.fetch_add(1)), lastDirection(6), frameTime(100) {
    directionCount = static_cast<int32_t>(directions.size());
    if (directions.size() == 1 && !isCompassName(directions.begin()->first)) {
        addDirection("N", directions.begin()->second);
    } else {
        for (const auto& [name, direction] : directions)
            addDirection(name, direction);
    }
    packLooseSources();
    // Registered once complete, so that a walk over the live animations (the statistics) never reads one
    // that another thread is still building.
    enlist();
}

// Draws all frames of one direction onto canvases of one size and packs them, so a single origin
// serves the whole direction. Unless it is null, d is freed on every way out. Without an extra
// frame the canvas starts from the stored size and grows; with one it is the box around all
// records, and the extra record is painted beneath each frame.
void Animation::addDirection(const std::string& name, AniFile::Direction* d) {
    if (!d)
        return;
    if (d->frameCount == 0 || !d->frames) {
        AniFile::freeDirection(d);
        return;
    }
    const uint32_t records = d->frameCount + (d->hasExtraFrame ? 1 : 0);
    const AniFile::Frame* frames = d->frames;

    Colouring how{d->palette, false, !d->hasExtraFrame};
    // Index 1 counts as shadow when its colour is black, whatever its top byte says; a palette of
    // fewer than two colours has no index 1.
    how.shadowIndex = how.palette && how.palette->count >= 2 && (how.palette->colors[1] & 0x00FFFFFF) == 0;
    if (how.shadowIndex)
        hasShadowPixels = true;
    for (uint32_t i = 0; i < records; ++i)
        if (frames[i].noPixels)
            hasShadowPixels = true;

    frameTime = d->frameTime;
    hasExtraFrame = d->hasExtraFrame != 0;
    maxFrames = std::max(maxFrames, static_cast<int32_t>(d->frameCount));
    // A direction turned down below for its size leaves this entry empty and without packed data;
    // recoloured() passes over such empty lists.
    sources[name].clear();
    std::vector<Spans>& spans = shadowSpans[name];
    spans.clear();

    FramePacker packer;
    if (!d->hasExtraFrame) {
        int64_t cw = d->width, ch = d->height;
        for (uint32_t i = 0; i < d->frameCount; ++i) {
            const AniFile::Frame& f = frames[i];
            // A frame wider than the canvas asks for room to sit off centre on either side: width
            // 40 with x 25 gives 40 + 2 * (5 + 1) = 52.
            if (f.width > cw)
                cw = f.width + 2 * (std::llabs(f.x - f.width / 2) + 1);
            if (f.height > ch)
                ch = f.height + 2 * (std::llabs(f.y - f.height / 2) + 1);
        }
        const AniFile::Frame& f0 = frames[0];
        // The anchor is the canvas point that each frame's own x and y are laid on, chosen so that
        // the first frame sits in the middle. With cw 52, width 40 and x 25 it is 26 - 20 + 25 =
        // 31, so that frame covers columns 6 to 45.
        const int64_t ax = static_cast<int16_t>(cw / 2 - f0.width / 2 + f0.x);
        const int64_t ay = static_cast<int16_t>(ch / 2 - f0.height / 2 + f0.y);
        int64_t minLeft = 0, minTop = 0, maxRight = cw, maxBottom = ch;
        // Other frames may stick out, so the canvas grows to hold them; it does not shrink, as the
        // limits start from 0 and cw. With the anchor at 31, a frame with x 35 begins at -4, which
        // moves the origin to 35.
        for (uint32_t i = 0; i < d->frameCount; ++i) {
            int64_t left = ax - frames[i].x, top = ay - frames[i].y;
            minLeft = std::min(minLeft, left);
            minTop = std::min(minTop, top);
            maxRight = std::max(maxRight, left + frames[i].width);
            maxBottom = std::max(maxBottom, top + frames[i].height);
        }
        const int64_t w = maxRight - minLeft, h = maxBottom - minTop;
        if (w >= kCanvasLimit || h >= kCanvasLimit) {
            AniFile::freeDirection(d);
            return;
        }
        const int64_t canvasW = std::max<int64_t>(w, 1), canvasH = std::max<int64_t>(h, 1);
        d->width = static_cast<uint16_t>(canvasW);
        d->height = static_cast<uint16_t>(canvasH);
        const Point origin{static_cast<int32_t>(ax - minLeft), static_cast<int32_t>(ay - minTop)};
        origins[name] = origin;
        centreOffsets[name] = {f0.width / 2 - origin.first, f0.height / 2 - origin.second};
        for (uint32_t i = 0; i < d->frameCount; ++i) {
            Placed placed{&frames[i], origin.first - frames[i].x, origin.second - frames[i].y};
            packer.beginFrame(static_cast<int>(canvasW), static_cast<int>(canvasH));
            for (int64_t row = 0; row < canvasH; ++row)
                drawRow(packer, row, canvasW, &placed, 1, how);
            spans.push_back(packer.finishFrame());
        }
    } else {
        // Here records are placed by their x and y alone, and the box starts from the first record
        // rather than from 0. A background with x 10 and width 30 spans -10 to 20, so the origin
        // is 10 and a frame with x 4 starts at column 6.
        int64_t minLeft = -frames[0].x, minTop = -frames[0].y;
        int64_t maxRight = minLeft + frames[0].width, maxBottom = minTop + frames[0].height;
        for (uint32_t i = 0; i < records; ++i) {
            int64_t left = -frames[i].x, top = -frames[i].y;
            minLeft = std::min(minLeft, left);
            minTop = std::min(minTop, top);
            maxRight = std::max(maxRight, left + frames[i].width);
            maxBottom = std::max(maxBottom, top + frames[i].height);
        }
        const int64_t w = std::max<int64_t>(maxRight - minLeft, 1), h = std::max<int64_t>(maxBottom - minTop, 1);
        if (w >= kCanvasLimit) {
            AniFile::freeDirection(d);
            return;
        }
        origins[name] = {static_cast<int32_t>(-minLeft), static_cast<int32_t>(-minTop)};
        centreOffsets[name] = {static_cast<int32_t>(w / 2 + minLeft), static_cast<int32_t>(h / 2 + minTop)};
        const AniFile::Frame& background = frames[d->frameCount];
        for (uint32_t i = 0; i < d->frameCount; ++i) {
            // Order matters: drawRow() lets later records cover earlier ones, so the background
            // comes first.
            Placed placed[2] = {{&background, -background.x - minLeft, -background.y - minTop},
                                {&frames[i], -frames[i].x - minLeft, -frames[i].y - minTop}};
            packer.beginFrame(static_cast<int>(w), static_cast<int>(h));
            for (int64_t row = 0; row < h; ++row)
                drawRow(packer, row, w, placed, 2, how);
            spans.push_back(packer.finishFrame());
        }
    }
    packed[name] = packer.take();
    // Empty slots, one per frame; the pixels stay in packed until a frame is unpacked into its
    // slot.
    sources[name].assign(d->frameCount, nullptr);
    // Freed last, since the frames and the palette are reached through it until here.
    AniFile::freeDirection(d);
}

// The names to try for a direction, best first, with true where the picture must be mirrored; a
// null name ends the list. NE, for instance, tries NE, then NW mirrored, then N. Rows follow the
// enum's numbers, in the same order as the names in compassName(), so the two must change
// together.
const Animation::Candidate* Animation::candidates(CompassDirection direction) {
    static const Candidate kTable[10][5] = {
        {{"NE", false}, {"NW", true}, {"N", false}, {nullptr, false}},
        {{"SE", false}, {"SW", true}, {"E", false}, {"S", false}, {nullptr, false}},
        {{"SW", false}, {"SE", true}, {"W", false}, {"S", false}, {nullptr, false}},
        {{"NW", false}, {"NE", true}, {"N", false}, {nullptr, false}},
        {{"N", false}, {"NE", false}, {"NW", false}, {nullptr, false}},
        {{"E", false}, {"W", true}, {"SE", false}, {"NE", false}, {nullptr, false}},
        {{"S", false}, {"SE", false}, {"SW", false}, {"N", false}, {nullptr, false}},
        {{"W", false}, {"E", true}, {"SW", false}, {"NW", false}, {nullptr, false}},
        {{"H", false}, {"N", false}, {nullptr, false}},
        {{"G", false}, {"N", false}, {nullptr, false}},
    };
    int d = static_cast<int>(direction);
    return d >= 0 && d < 10 ? kTable[d] : nullptr;
}

std::string Animation::compassName(CompassDirection direction) {
    static const char* const kNames[] = {"NE", "SE", "SW", "NW", "N", "E", "S", "W", "H", "G"};
    int d = static_cast<int>(direction);
    return d >= 0 && d < 10 ? kNames[d] : "N";
}

// Looks a direction up once and remembers the answer: state 0 is not asked yet, 1 found, -1 none.
// lastMirrored is set again on cached answers, so it reflects this call either way. addDirection()
// does not reset these entries, so directions have to be in before the first lookup.
const Animation::DirectionInfo* Animation::directionInfo(CompassDirection direction) {
    int d = static_cast<int>(direction);
    if (d < 0 || d >= 10)
        return nullptr;
    DirectionInfo& info = directionInfos[static_cast<size_t>(d)];
    if (info.state == 0) {
        std::string name = directionName(direction, origins);
        if (name.empty()) {
            info.state = -1;
            info.mirrored = 0;
        } else {
            info.state = 1;
            info.mirrored = lastMirrored;
            info.origin = origins[name];
        }
    }
    lastMirrored = info.mirrored;
    return info.state == 1 ? &info : nullptr;
}

// The same caching for sources. The cache is dropped when the number of directions changes; an
// exchange of directions at equal count needs a reset by hand, as takeOver() does. The pointer
// returned leads into the cache and holds until that is reset.
const std::string* Animation::sourceKey(CompassDirection direction) {
    const int d = static_cast<int>(direction);
    if (d < 0 || d >= 10) {
        lastMirrored = 0;
        return nullptr;
    }
    if (sourceNameCount != sources.size()) {
        sourceNames = {};
        sourceNameCount = sources.size();
    }
    SourceName& slot = sourceNames[static_cast<size_t>(d)];
    if (slot.state == 0) {
        slot.name = directionName(direction, sources);
        slot.state = slot.name.empty() ? -1 : 1;
        slot.mirrored = lastMirrored;
    }
    lastMirrored = slot.mirrored;
    return slot.state == 1 ? &slot.name : nullptr;
}

// Asks for the exact name with no fallback, and gives 0, 0 when the direction is absent. Either
// pointer may be null.
void Animation::directionOffset(CompassDirection direction, int* x, int* y) const {
    auto it = centreOffsets.find(compassName(direction));
    int ox = 0, oy = 0;
    if (it != centreOffsets.end()) {
        ox = it->second.first;
        oy = it->second.second;
    }
    if (x)
        *x = ox;
    if (y)
        *y = oy;
}

bool Animation::hasDirection(CompassDirection direction) {
    return sourceKey(direction) || !directionName(direction, normalTextures).empty();
}

// Prefers the texture's logical size, then the unpacked surface, then the packed frame. When
// nothing is found, w and h are left untouched, so a caller has to set them beforehand, as
// frameBounds() does with 0.
void Animation::frameSize(CompassDirection direction, int* w, int* h) {
    std::string name = directionName(direction, normalTextures);
    if (!name.empty()) {
        const TextureList& list = normalTextures.find(name)->second;
        if (!list.empty()) {
            if (currentFrame < 0 || static_cast<size_t>(currentFrame) >= list.size())
                return;
            if (SDL_Texture* t = list[static_cast<size_t>(currentFrame)]) {
                textureLogicalSize(t, w, h);
                return;
            }
        }
    } else if (const std::string* source = sourceKey(direction)) {
        name = *source;
    } else {
        return;
    }
    auto slots = sources.find(name);
    if (slots == sources.end() || currentFrame < 0 || static_cast<size_t>(currentFrame) >= slots->second.size())
        return;
    int sw = 0, sh = 0;
    if (SDL_Surface* unpacked = slots->second[static_cast<size_t>(currentFrame)]) {
        if (w)
            *w = unpacked->w;
        if (h)
            *h = unpacked->h;
    } else if (sourceFrameSize(name, currentFrame, &sw, &sh)) {
        if (w)
            *w = sw;
        if (h)
            *h = sh;
    }
}

bool Animation::frameBounds(float x, float y, CompassDirection direction, float* left, float* top, float* right,
                            float* bottom) {
    const DirectionInfo* info = directionInfo(direction);
    if (!info)
        return false;
    const bool mirrored = info->mirrored == 1;
    const Point origin = info->origin;
    int w = 0, h = 0;
    frameSize(direction, &w, &h);
    if (w <= 0 || h <= 0)
        return false;
    // Mirroring puts the origin as far from the right edge as it was from the left. With x 100,
    // width 40 and origin 10 the plain frame starts at 90, the mirrored one at 100 - 30 = 70.
    float l = x - static_cast<float>(mirrored ? w - origin.first : origin.first);
    float t = y - static_cast<float>(origin.second);
    if (left)
        *left = l;
    if (top)
        *top = t;
    if (right)
        *right = l + static_cast<float>(w);
    if (bottom)
        *bottom = t + static_cast<float>(h);
    return true;
}

// Builds a new animation, owned by the caller, from the packed pixels with each colour passed
// through the map. Shadow spans and origins are copied as they are, since no pixel moves; textures
// are not copied. The result is null when a direction with frames has no packed data.
Animation* Animation::recoloured(const ColourMap& map) {
    for (const auto& [name, slots] : sources)
        if (!slots.empty() && !packed.count(name))
            return nullptr;
    Animation* copy = new Animation();
    copy->lastDirection = 6;
    copy->centreOffsets = centreOffsets;
    copy->directionCount = directionCount;
    copy->isUi = isUi;
    copy->isWorld = isWorld;
    copy->folder = folder;
    copy->sourceName = sourceName;
    copy->frameTime = frameTime;
    copy->hasExtraFrame = hasExtraFrame;
    copy->maxFrames = maxFrames;
    copy->hasShadowPixels = hasShadowPixels;
    copy->usesRealShadows = usesRealShadows;
    copy->shadowSpans = shadowSpans;
    copy->origins = origins;
    for (const auto& [name, slots] : sources)
        copy->sources[name].assign(slots.size(), nullptr);
    for (const auto& [name, direction] : packed) {
        PackedDirection p = direction;
        if (p.paletted) {
            for (uint32_t& c : p.palette)
                c = map(c);
        } else {
            for (PackedFrame& f : p.frames) {
                std::vector<uint8_t>& b = f.bytes;
                const size_t size = b.size();
                size_t at = 0;
                // Packed rows without a palette: two bytes of run count, then for each run two
                // bytes passed over here, two bytes of length and four bytes per pixel, low byte
                // first. Length bytes 3 and 1 make 3 + 256 = 259. A run of 3 pixels takes 4 + 12 =
                // 16 bytes. The size tests end the walk when the bytes run out.
                for (int32_t row = 0; row < f.height && at + 2 <= size; ++row) {
                    uint32_t runs = b[at] | (b[at + 1] << 8);
                    at += 2;
                    for (uint32_t k = 0; k < runs && at + 4 <= size; ++k) {
                        uint32_t length = b[at + 2] | (b[at + 3] << 8);
                        at += 4;
                        for (uint32_t j = 0; j < length && at + 4 <= size; ++j, at += 4) {
                            uint32_t c;
                            // Pixels may lie at any byte address, so they are copied out and back
                            // rather than read through a uint32_t pointer.
                            std::memcpy(&c, &b[at], 4);
                            c = SDL_SwapLE32(map(SDL_SwapLE32(c)));
                            std::memcpy(&b[at], &c, 4);
                        }
                    }
                }
            }
        }
        copy->packed[name] = std::move(p);
    }
    return copy;
}

bool Animation::sameFrames(Animation& other) {
    if (frameTime != other.frameTime || maxFrames != other.maxFrames || hasExtraFrame != other.hasExtraFrame ||
        hasShadowPixels != other.hasShadowPixels || usesRealShadows != other.usesRealShadows ||
        isWorld != other.isWorld || isUi != other.isUi || folder != other.folder || sourceName != other.sourceName)
        return false;
    if (shadowSpans != other.shadowSpans || origins != other.origins || centreOffsets != other.centreOffsets)
        return false;
    if (sources.size() != other.sources.size())
        return false;
    // Equal counts plus every name found on the other side mean that both have the same
    // directions; this is settled before any frame is fetched.
    for (const auto& [name, slots] : sources) {
        auto it = other.sources.find(name);
        if (it == other.sources.end() || it->second.size() != slots.size())
            return false;
    }
    for (auto& [name, slots] : sources) {
        for (uint32_t i = 0; i < slots.size(); ++i) {
            SDL_Surface* a = sourceFrame(name, i);
            SDL_Surface* b = other.sourceFrame(name, i);
            if (!a || !b) {
                if (a != b)
                    return false;
                continue;
            }
            if (a->w != b->w || a->h != b->h || a->format->format != b->format->format)
                return false;
            // Rows are compared by their pixels, not their pitch, as padding bytes may differ
            // between surfaces.
            const size_t rowBytes = static_cast<size_t>(a->w) * a->format->BytesPerPixel;
            for (int y = 0; y < a->h; ++y)
                if (std::memcmp(static_cast<const uint8_t*>(a->pixels) + static_cast<size_t>(y) * a->pitch,
                                static_cast<const uint8_t*>(b->pixels) + static_cast<size_t>(y) * b->pitch,
                                rowBytes) != 0)
                    return false;
        }
    }
    return true;
}

// Empties the animation so that the move assignment can fill it again. releaseCallback is not
// called, as the object lives on. The slots are set to null because the lists themselves stay.
void Animation::releaseEverything() {
    releaseSources();
    releaseZoomedInTextures();
    trimArtCache(this);
    for (auto& [name, slots] : sources)
        for (SDL_Surface*& s : slots) {
            SDL_FreeSurface(s);
            s = nullptr;
        }
    for (TextureSet* set : {&normalTextures, &zoomedInTextures})
        for (auto& [name, list] : *set)
            for (SDL_Texture* t : list)
                if (t)
                    SDL_DestroyTexture(t);
    normalTextures.clear();
    zoomedInTextures.clear();
    ++textureGeneration;
}

// Expects this object to hold no surfaces or textures, as the raw pointers in its maps would be
// overwritten without being freed. The move constructor starts out empty, and the assignment calls
// releaseEverything() first.
void Animation::takeOver(Animation& other) {
    // The release callback stays with each object: it names the object that whoever owns it will delete.
    centreOffsets = std::move(other.centreOffsets);
    isUi = std::exchange(other.isUi, false);
    isWorld = std::exchange(other.isWorld, false);
    folder = std::move(other.folder);
    sourceName = std::move(other.sourceName);
    zoomedInTextures = std::move(other.zoomedInTextures);
    zoomedInBytes = std::exchange(other.zoomedInBytes, 0);
    lastZoomedInUse = std::exchange(other.lastZoomedInUse, 0);
    // Swapped rather than copied, so the frames keep their serial and the two objects do not share
    // one.
    std::swap(serial, other.serial);
    hdFactors = std::move(other.hdFactors);
    currentFrame = std::exchange(other.currentFrame, 0);
    lastDirection = std::exchange(other.lastDirection, 4);
    lastMirrored = std::exchange(other.lastMirrored, 0);
    frameTime = std::exchange(other.frameTime, 0);
    hasExtraFrame = std::exchange(other.hasExtraFrame, false);
    maxFrames = std::exchange(other.maxFrames, 0);
    directionCount = std::exchange(other.directionCount, 0);
    sources = std::move(other.sources);
    packed = std::move(other.packed);
    unpackedBytes = std::exchange(other.unpackedBytes, 0);
    lastSourceUse = std::exchange(other.lastSourceUse, 0);
    normalTextures = std::move(other.normalTextures);
    hasShadowPixels = std::exchange(other.hasShadowPixels, false);
    usesRealShadows = std::exchange(other.usesRealShadows, false);
    shadowSpans = std::move(other.shadowSpans);
    litTextures = std::move(other.litTextures);
    litZoomedInTextures = std::move(other.litZoomedInTextures);
    lightMaterials = std::move(other.lightMaterials);
    origins = std::move(other.origins);
    directionInfos = other.directionInfos;
    // The check in sourceKey() goes by count alone and could miss that these are different
    // directions, so both caches are dropped by hand.
    sourceNames = {};
    other.sourceNames = {};
    // A moved-from map is valid but its contents are unspecified, so each is cleared; a texture
    // left in one could be destroyed by both objects.
    for (auto* map : {&other.zoomedInTextures, &other.normalTextures, &other.litTextures, &other.litZoomedInTextures})
        map->clear();
    other.centreOffsets.clear();
    other.hdFactors.clear();
    other.sources.clear();
    other.packed.clear();
    other.shadowSpans.clear();
    other.lightMaterials.clear();
    other.origins.clear();
    other.directionInfos = {};
    // The other's cached texture lists now lie in this object.
    ++other.textureGeneration;
    ++textureGeneration;

    Shared& s = shared();
    // The holder sets store addresses, so an entry has to follow the contents. The live set is
    // left alone, as both objects still exist.
    for (auto* holders : {&s.sourceHolders, &s.zoomedInHolders})
        if (holders->erase(&other))
            holders->insert(this);
}

Animation::Animation(Animation&& other) noexcept : Animation() {
    takeOver(other);
}

Animation& Animation::operator=(Animation&& other) noexcept {
    if (this == &other)
        return *this;
    releaseEverything();
    directionInfos = {};
    takeOver(other);
    return *this;
}

// Leaves the live set first, so a walk under the lock does not meet an animation that is being
// taken apart.
Animation::~Animation() {
    {
        std::lock_guard<std::mutex> lock(shared().registryMutex);
        shared().live.erase(this);
    }
    releaseSources();
    releaseZoomedInTextures();
    trimArtCache(this);
    if (releaseCallback)
        releaseCallback();
    for (auto& [name, slots] : sources)
        for (SDL_Surface* s : slots)
            SDL_FreeSurface(s);
    for (TextureSet* set : {&normalTextures, &zoomedInTextures})
        for (auto& [name, list] : *set)
            for (SDL_Texture* t : list)
                if (t)
                    SDL_DestroyTexture(t);
    // An animation that gave its sources up through discardSources may still be listed.
    shared().sourceHolders.erase(this);
    shared().zoomedInHolders.erase(this);
}

// Reports the hooks that all animations share, grouped by owner; the releaseCallback that an
// animation carries itself is not among them.
void Animation::listHooks(HookList& out) {
    out.owner("Animation::Shared");
    out.add("releaseHook", shared().releaseHook);
    out.owner("Animation::Statics");
    out.add("drawObserver", statics().drawObserver);
}

} // namespace kx1
