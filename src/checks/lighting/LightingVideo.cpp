#include "checks/lighting/LightingVideo.h"

#include "foundation/ResourceManager.h"
#include "render/RenderScale.h"
#include "ui/FontManager.h"

#include <cinttypes>

namespace kx1 {

namespace {

constexpr int kCaptionFont = 25001;
constexpr int kCaptionSize = 25002;
constexpr uint32_t kCaptionColour = 0xFFACE8FFu; // bytes R 255, G 232, B 172, A 255

SDL_Texture* captionTexture(ResourceManager* resources, SDL_Renderer* renderer, const std::string& text) {
    FontManager* fonts = resources ? resources->fontManager() : nullptr;
    return fonts ? fonts->renderText(renderer, kCaptionFont, text, kCaptionColour, kCaptionSize, true) : nullptr;
}

} // namespace

LightingVideoStream::LightingVideoStream(SDL_Renderer* renderer, ResourceManager* resources,
                                         LightingVideoVariant variant, std::FILE* out)
    : renderer_(renderer), resources_(resources), variant_(variant), out_(out) {}

LightingVideoStream::~LightingVideoStream() = default;

bool LightingVideoStream::startVideoStream(int frameCount) {
    started_ = false;
    int w = 0, h = 0;
    if (!renderer_ || !out_ || SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0)
        return false;
    if (variant_.refuseOddSize && (w % 2 != 0 || h % 2 != 0))
        return false;
    if (SDL_Window* window = SDL_RenderGetWindow(renderer_))
        SDL_HideWindow(window);
    // Standard output has no text mode here: the bytes go out as they are.
    if (std::fprintf(out_, "\nKX_LIGHTING_FRAMES %d %d %d %d\n", w, h, 24, frameCount) < 0 || std::fflush(out_) != 0)
        return false;
    width_ = w;
    height_ = h;
    frame_.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    captionText_.clear();
    captionCached_ = false;
    started_ = true;
    return true;
}

void LightingVideoStream::drawReviewCaption(const std::string& text) {
    if (!captionCached_ || text != captionText_) {
        captionText_ = text;
        captionCached_ = true;
        ++captionRenders_;
    }
    // The font manager keeps the rendered text; asking again for the same one is a cache lookup. The HUD pass
    // leaves its interface scale there every frame, so the scale goes back to 1 before each lookup: otherwise
    // only a caption's first frame would show it at its own size.
    if (variant_.captionScaleOne && resources_ && resources_->fontManager())
        resources_->fontManager()->scale = 1.0f;
    SDL_Texture* texture = captionTexture(resources_, renderer_, captionText_);
    int w = 0, h = 0;
    if (!texture || SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) != 0)
        return;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, 20, 35, 28, 235);
    const SDL_Rect box{195, height_ - 90, w + 24, h + 18};
    RenderScale::fillRect(renderer_, &box);
    const SDL_Rect place{207, height_ - 81, w, h};
    RenderScale::renderTexture(renderer_, texture, nullptr, &place);
}

bool LightingVideoStream::writeVideoFrame(int index) {
    if (!started_)
        return false;
    if (variant_.pumpEvents)
        SDL_PumpEvents();
    int w = 0, h = 0;
    // The buffer holds one frame of the announced size: an output that changed size is a failed frame.
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w != width_ || h != height_)
        return false;
    const SDL_Rect whole{0, 0, width_, height_};
    if (RenderScale::readPixels(renderer_, &whole, SDL_PIXELFORMAT_ARGB8888, frame_.data(), width_ * 4) != 0)
        return false;
    if (std::fwrite(frame_.data(), 4, frame_.size(), out_) != frame_.size())
        return false;
    if (variant_.flushEvery24 && index % 24 == 0)
        std::fflush(out_);
    return true;
}

void LightingVideoStream::finish() {
    if (out_)
        std::fflush(out_);
}

} // namespace kx1
