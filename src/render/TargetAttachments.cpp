/*
 * Takes the outgoing target texture off SDL's framebuffer by calling OpenGL directly.
 * noteTargetBound records the context that was current when a target was bound, and
 * detachOutgoingTarget acts only while that same context is current, so a renderer with no noted
 * target is left alone. Both share one map entry per renderer, made on first use.
 */
#include "render/TargetAttachments.h"

#include "render/RenderScale.h"

#include <SDL_opengl.h>

#include <cstring>
#include <unordered_map>

namespace kx1 {

namespace RenderScale {

namespace {

struct GlTargets {
    bool gl = false;
    SDL_GLContext context = nullptr; // current when SDL last bound a target of the renderer
};

std::unordered_map<SDL_Renderer*, GlTargets>& renderers() {
    static std::unordered_map<SDL_Renderer*, GlTargets> map;
    return map;
}

using GetIntegervFn = void(APIENTRY*)(GLenum, GLint*);
using FramebufferTextureFn = void(APIENTRY*)(GLenum, GLenum, GLenum, GLuint, GLint);

uint64_t detached = 0;

GlTargets& entry(SDL_Renderer* renderer) {
    // Registered once, by the first call. Without the erase, a later renderer at the same address
    // would inherit the old one's driver flag and context.
    static const int token = watchRenderers([](SDL_Renderer* gone) { renderers().erase(gone); });
    (void)token;
    // The driver name is looked up only when the entry is new; later calls reuse the stored
    // answer.
    auto [it, made] = renderers().try_emplace(renderer);
    if (made) {
        SDL_RendererInfo info{};
        it->second.gl = SDL_GetRendererInfo(renderer, &info) == 0 && info.name &&
                        (std::strcmp(info.name, "opengl") == 0 || std::strcmp(info.name, "opengles2") == 0);
    }
    return it->second;
}

} // namespace

bool usesGlFramebuffers(SDL_Renderer* renderer) {
    return renderer && entry(renderer).gl;
}

void noteTargetBound(SDL_Renderer* renderer) {
    if (!renderer)
        return;
    GlTargets& t = entry(renderer);
    if (t.gl)
        t.context = SDL_GL_GetCurrentContext();
}

void detachOutgoingTarget(SDL_Renderer* renderer) {
    if (!renderer)
        return;
    GlTargets& t = entry(renderer);
    if (!t.gl || !t.context)
        return;
    // Queued draws still belong to the outgoing texture, so they must reach it before it is
    // detached.
    SDL_RenderFlush(renderer);
    if (SDL_GL_GetCurrentContext() != t.context)
        return;
    static const auto getIntegerv = reinterpret_cast<GetIntegervFn>(SDL_GL_GetProcAddress("glGetIntegerv"));
    static const auto framebufferTexture = [] {
        void* f = SDL_GL_GetProcAddress("glFramebufferTexture2D");
        if (!f)
            f = SDL_GL_GetProcAddress("glFramebufferTexture2DEXT");
        return reinterpret_cast<FramebufferTextureFn>(f);
    }();
    if (!getIntegerv || !framebufferTexture)
        return;
    GLint bound = 0;
    getIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    // Binding 0 is the default framebuffer, which has no texture attachment to remove.
    if (bound == 0)
        return;
    framebufferTexture(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    ++detached;
}

uint64_t detachedTargets() {
    return detached;
}

} // namespace RenderScale

} // namespace kx1
