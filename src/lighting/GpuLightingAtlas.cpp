// The sun atlases on the card: per slot a static pass over the terrain and the static casters, rebuilt only when
// they or the slot's square change, and a dynamic pass that starts from it and adds the moving casters.

#include "lighting/GpuLightingImpl.h"

#include <algorithm>
#include <utility>

namespace kx1 {

namespace {

// At 64 bytes a triangle these limits are 64 MiB of static and 2 MiB of dynamic casters; a longer
// list is refused whole, not cut short.
constexpr size_t kMaxStatic = 1048576, kMaxDynamic = 32768;

// Rounds up to groups of 64: 64 items give 1 group, 65 give 2, and 0 gives 0, for which the phase
// step below dispatches nothing.
GLuint groupsFor(size_t count) {
    return static_cast<GLuint>((count + 63) / 64);
}

} // namespace

// Works in two layers per slot: a static atlas kept between calls, and a final atlas refilled from
// it on every call with the dynamic casters added. The program and its buffers are made on the
// first call that gets this far.
bool GpuLighting::buildSunAtlas(SDL_Renderer* renderer, const LightingAssets::SunDepth& view0,
                                const LightingAssets::SunDepth& view1, float sunBlend, float sunStrength,
                                const std::vector<Triangle>& staticCasters, const std::vector<Triangle>& dynamicCasters,
                                uint64_t staticGeneration, float terrainBase) {
    if (staticCasters.size() > kMaxStatic || dynamicCasters.size() > kMaxDynamic)
        return false;
    if (!ready(renderer))
        return false;
    Impl& m = *impl;
    SDL_RenderFlush(renderer);
    Impl::GlStateGuard guard(m.gl);

    if (!m.atlasProgram) {
        // Set before the attempt, so a failure is final: later calls return false here without
        // compiling again.
        if (m.atlasAttempted)
            return false;
        m.atlasAttempted = true;
        GLint blocks = 0;
        m.gl.GetIntegerv(GL_MAX_COMPUTE_SHADER_STORAGE_BLOCKS, &blocks);
        // A pass binds six storage buffers, at 0 to 5.
        if (blocks < 6)
            return false;
        const GLuint shader = m.compileShader(GL_COMPUTE_SHADER, gpulighting::atlasComputeSource);
        if (!shader) {
            SDL_LogWarn(SDL_LOG_CATEGORY_RENDER, "[GpuLighting] GPU atlas unavailable: %s", m.status.c_str());
            return false;
        }
        // Kept so that a failed link can put back the status text from before it.
        const std::string status = m.status;
        m.atlasProgram = m.linkProgram({shader});
        if (!m.atlasProgram) {
            m.status = status;
            return false;
        }
        for (int k = 0; k < 2; ++k) {
            m.gl.GenBuffers(1, &m.staticHeights[k]);
            m.gl.GenBuffers(1, &m.staticOwners[k]);
        }
        m.gl.GenBuffers(1, &m.staticCasters);
        m.gl.GenBuffers(1, &m.dynamicCasters);
        m.gl.GenBuffers(1, &m.ranks);
    }

    // The generation alone decides the upload. A caller that changes the static list must change
    // the number too, or the card keeps the old triangles while the new count is used.
    if (staticGeneration != m.staticUploadedGeneration) {
        m.bufferData(GL_SHADER_STORAGE_BUFFER, m.staticCasters, staticCasters.size() * sizeof(Triangle),
                     staticCasters.data(), GL_STATIC_DRAW);
        m.stats.uploadBytes += staticCasters.size() * sizeof(Triangle);
        m.staticUploadedGeneration = staticGeneration;
    }
    m.bufferData(GL_SHADER_STORAGE_BUFFER, m.dynamicCasters, dynamicCasters.size() * sizeof(Triangle),
                 dynamicCasters.data(), GL_STREAM_DRAW);
    m.stats.uploadBytes += dynamicCasters.size() * sizeof(Triangle);

    m.sunBlend = sunBlend;
    m.sunStrength = sunStrength;
    m.atlasBytes = 0;
    m.gl.UseProgram(m.atlasProgram);
    m.uniform1f(m.atlasProgram, "terrainBase", terrainBase);

    // When the hour moved on by one step, the static atlas built for the next time serves the current one.
    if (view0.hour != view1.hour && m.built[1].stamp == view0.hour) {
        // The buffers move together with their resolution, generation and header, so that each
        // record still describes its own buffers. With slots built for 10.00 and 10.02 and views
        // now at 10.02 and 10.04, slot 0 takes over the 10.02 atlas and only slot 1 is rebuilt, if
        // nothing else changed. The final buffers stay, as both are refilled below.
        std::swap(m.staticHeights[0], m.staticHeights[1]);
        std::swap(m.staticOwners[0], m.staticOwners[1]);
        std::swap(m.staticResolution[0], m.staticResolution[1]);
        std::swap(m.staticBuiltGeneration[0], m.staticBuiltGeneration[1]);
        std::swap(m.built[0], m.built[1]);
    }

    const LightingAssets::SunDepth* views[2] = {&view0, &view1};
    for (int s = 0; s < 2; ++s) {
        const LightingAssets::SunDepth& v = *views[s];
        const int32_t resolution = std::max(v.resolution, 0);
        const size_t n = static_cast<size_t>(resolution) * resolution;
        // Four bytes per texel, and at least four, so that an empty slot still gets a buffer with
        // storage.
        const size_t bytes = std::max<size_t>(4, 4 * n);
        m.current[s] = AtlasView{resolution, v.originX, v.originY, v.extent, v.shiftX, v.shiftY, v.hour, v.softness};
        // Both slots use this buffer in turn, so it only grows: a smaller slot runs in the larger
        // one.
        if (m.ranksResolution < resolution) {
            m.bufferData(GL_SHADER_STORAGE_BUFFER, m.ranks, bytes, nullptr, GL_DYNAMIC_COPY);
            m.ranksResolution = resolution;
        }
        if (m.staticResolution[s] != resolution) {
            m.bufferData(GL_SHADER_STORAGE_BUFFER, m.staticHeights[s], bytes, nullptr, GL_DYNAMIC_COPY);
            m.bufferData(GL_SHADER_STORAGE_BUFFER, m.staticOwners[s], bytes, nullptr, GL_DYNAMIC_COPY);
            m.staticResolution[s] = resolution;
            // The new storage holds no atlas yet; 0 forces the static pass below, provided that
            // real generations start at 1, as the caller's do.
            m.staticBuiltGeneration[s] = 0;
        }
        if (m.finalResolution[s] != resolution) {
            m.bufferData(GL_SHADER_STORAGE_BUFFER, m.finalHeights[s], bytes, nullptr, GL_DYNAMIC_COPY);
            m.bufferData(GL_SHADER_STORAGE_BUFFER, m.finalOwners[s], bytes, nullptr, GL_DYNAMIC_COPY);
            m.finalResolution[s] = resolution;
        }
        const float span = v.extent;
        m.uniform1i(m.atlasProgram, "size", resolution);
        // The third value is texels per world unit: 1024 texels over a span of 32 give 32.
        m.uniform4f(m.atlasProgram, "atlasParams", v.originX, v.originY, static_cast<float>(resolution) / span, span);
        m.uniform2f(m.atlasProgram, "sunDirection", v.shiftX, v.shiftY);

        // The static pass writes the static pair from the static casters; the other writes the
        // final pair with the static pair as its base. Target and base are always different
        // buffers.
        auto pass = [&](bool fromStatic, size_t count) {
            m.uniform1i(m.atlasProgram, "fromStatic", fromStatic ? 1 : 0);
            m.uniform1i(m.atlasProgram, "triCount", static_cast<int>(count));
            const GLuint target[2] = {fromStatic ? m.finalHeights[s] : m.staticHeights[s],
                                      fromStatic ? m.finalOwners[s] : m.staticOwners[s]};
            const GLuint base[2] = {fromStatic ? m.staticHeights[s] : m.finalHeights[s],
                                    fromStatic ? m.staticOwners[s] : m.finalOwners[s]};
            m.gl.BindBufferBase(GL_SHADER_STORAGE_BUFFER, 0, target[0]);
            m.gl.BindBufferBase(GL_SHADER_STORAGE_BUFFER, 1, target[1]);
            m.gl.BindBufferBase(GL_SHADER_STORAGE_BUFFER, 2, base[0]);
            m.gl.BindBufferBase(GL_SHADER_STORAGE_BUFFER, 3, base[1]);
            m.gl.BindBufferBase(GL_SHADER_STORAGE_BUFFER, 4, fromStatic ? m.dynamicCasters : m.staticCasters);
            m.gl.BindBufferBase(GL_SHADER_STORAGE_BUFFER, 5, m.ranks);
            auto phase = [&](int p, GLuint groups, GLuint rows) {
                m.uniform1i(m.atlasProgram, "phase", p);
                if (groups > 0)
                    m.gl.DispatchCompute(groups, rows, 1);
                // Each phase works on what the one before wrote to the storage buffers, so those
                // writes must be visible before the next dispatch.
                m.gl.MemoryBarrier(GL_SHADER_STORAGE_BARRIER_BIT);
                ++m.stats.atlasDispatches;
            };
            // Phases 0 and 3 run over the texels, 1 and 2 over the triangles in four rows of
            // groups. Without casters only the texel phases run, which still fill the target.
            phase(0, groupsFor(n), 1);
            if (count > 0) {
                phase(1, groupsFor(count), 4);
                phase(2, groupsFor(count), 4);
            }
            phase(3, groupsFor(n), 1);
        };
        const AtlasView& b = m.built[s];
        // A changed resolution needs no test here, since it has already reset the generation to 0.
        if (m.staticBuiltGeneration[s] != staticGeneration || b.stamp != v.hour || b.originX != v.originX ||
            b.originY != v.originY || b.span != span) {
            pass(false, staticCasters.size());
            m.built[s] = m.current[s];
            m.staticBuiltGeneration[s] = staticGeneration;
        }
        pass(true, dynamicCasters.size());
        // Four buffers of four bytes per texel, static and final heights and owners: 16 MiB for a
        // slot of 1024 by 1024. The shared ranks are not counted.
        m.atlasBytes += 16 * n;
    }
    // Only the first view's table is taken; the caller points both headers at the same one.
    m.uploadOpacity(view0.opacity);
    m.status = "hybrid-development: GPU sun atlases and receivers, CPU local lights";
    return true;
}

} // namespace kx1
