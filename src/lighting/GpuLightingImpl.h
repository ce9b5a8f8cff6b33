#pragma once
// The inside of GpuLighting: its OpenGL entry points, programs, buffers, caches and the state guard. Shared by
// GpuLighting.cpp (readiness, uploads and the receiver draws) and GpuLightingAtlas.cpp (the compute pass).

#include "lighting/GpuLighting.h"

#include <SDL_opengl.h>

#include <array>

namespace kx1 {

namespace gpulighting {

// The shader sources: the shared shadow lookup, the ground and surface stages, the atlas compute pass.
extern const char* const shadowSource;
extern const char* const groundVertexSource;
extern const char* const colourFragmentSource;
extern const char* const surfaceVertexSource;
extern const char* const surfaceGeometrySource;
extern const char* const surfaceFragmentSource;
extern const char* const atlasComputeSource;

} // namespace gpulighting

struct GpuLighting::Impl {
    struct Gl {
        void(APIENTRY* GetIntegerv)(GLenum, GLint*) = nullptr;
        GLboolean(APIENTRY* IsEnabled)(GLenum) = nullptr;
        void(APIENTRY* Enable)(GLenum) = nullptr;
        void(APIENTRY* Disable)(GLenum) = nullptr;
        void(APIENTRY* Viewport)(GLint, GLint, GLsizei, GLsizei) = nullptr;
        void(APIENTRY* Scissor)(GLint, GLint, GLsizei, GLsizei) = nullptr;
        void(APIENTRY* DrawElements)(GLenum, GLsizei, GLenum, const void*) = nullptr;
        void(APIENTRY* DrawArrays)(GLenum, GLint, GLsizei) = nullptr;
        void(APIENTRY* BindTexture)(GLenum, GLuint) = nullptr;
        void(APIENTRY* ActiveTexture)(GLenum) = nullptr;
        void(APIENTRY* Uniform1i)(GLint, GLint) = nullptr;
        void(APIENTRY* GetIntegeri_v)(GLenum, GLuint, GLint*) = nullptr;
        void(APIENTRY* GenBuffers)(GLsizei, GLuint*) = nullptr;
        void(APIENTRY* DeleteBuffers)(GLsizei, const GLuint*) = nullptr;
        void(APIENTRY* BindBuffer)(GLenum, GLuint) = nullptr;
        void(APIENTRY* BufferData)(GLenum, GLsizeiptr, const void*, GLenum) = nullptr;
        void(APIENTRY* BindBufferBase)(GLenum, GLuint, GLuint) = nullptr;
        void(APIENTRY* DispatchCompute)(GLuint, GLuint, GLuint) = nullptr;
        void(APIENTRY* MemoryBarrier)(GLbitfield) = nullptr;
        void(APIENTRY* GenVertexArrays)(GLsizei, GLuint*) = nullptr;
        void(APIENTRY* DeleteVertexArrays)(GLsizei, const GLuint*) = nullptr;
        void(APIENTRY* BindVertexArray)(GLuint) = nullptr;
        void(APIENTRY* EnableVertexAttribArray)(GLuint) = nullptr;
        void(APIENTRY* VertexAttribPointer)(GLuint, GLint, GLenum, GLboolean, GLsizei, const void*) = nullptr;
        GLuint(APIENTRY* CreateShader)(GLenum) = nullptr;
        void(APIENTRY* ShaderSource)(GLuint, GLsizei, const GLchar* const*, const GLint*) = nullptr;
        void(APIENTRY* CompileShader)(GLuint) = nullptr;
        void(APIENTRY* GetShaderiv)(GLuint, GLenum, GLint*) = nullptr;
        void(APIENTRY* GetShaderInfoLog)(GLuint, GLsizei, GLsizei*, GLchar*) = nullptr;
        void(APIENTRY* DeleteShader)(GLuint) = nullptr;
        GLuint(APIENTRY* CreateProgram)() = nullptr;
        void(APIENTRY* AttachShader)(GLuint, GLuint) = nullptr;
        void(APIENTRY* LinkProgram)(GLuint) = nullptr;
        void(APIENTRY* GetProgramiv)(GLuint, GLenum, GLint*) = nullptr;
        void(APIENTRY* GetProgramInfoLog)(GLuint, GLsizei, GLsizei*, GLchar*) = nullptr;
        void(APIENTRY* DeleteProgram)(GLuint) = nullptr;
        void(APIENTRY* UseProgram)(GLuint) = nullptr;
        GLint(APIENTRY* GetUniformLocation)(GLuint, const GLchar*) = nullptr;
        void(APIENTRY* Uniform1f)(GLint, GLfloat) = nullptr;
        void(APIENTRY* Uniform2f)(GLint, GLfloat, GLfloat) = nullptr;
        void(APIENTRY* Uniform4f)(GLint, GLfloat, GLfloat, GLfloat, GLfloat) = nullptr;
        void(APIENTRY* BlendFuncSeparate)(GLenum, GLenum, GLenum, GLenum) = nullptr;
        void(APIENTRY* BlendEquationSeparate)(GLenum, GLenum) = nullptr;
        void(APIENTRY* GenQueries)(GLsizei, GLuint*) = nullptr;
        void(APIENTRY* DeleteQueries)(GLsizei, const GLuint*) = nullptr;
        void(APIENTRY* QueryCounter)(GLuint, GLenum) = nullptr;
        void(APIENTRY* GetQueryObjectiv)(GLuint, GLenum, GLint*) = nullptr;
        void(APIENTRY* GetQueryObjectui64v)(GLuint, GLenum, GLuint64*) = nullptr;
        // Not required: only the atlas read-back of the checks uses it.
        void(APIENTRY* GetBufferSubData)(GLenum, GLintptr, GLsizeiptr, void*) = nullptr;
    };

    // Saves the GL state SDL's renderer relies on; puts it back when it goes. With `textureTouched` set, unit 0
    // ends with no 2D texture and 2D texturing off (the state SDL expects after a texture was unbound through it).
    struct GlStateGuard {
        explicit GlStateGuard(const Gl& gl);
        ~GlStateGuard();
        GlStateGuard(const GlStateGuard&) = delete;
        GlStateGuard& operator=(const GlStateGuard&) = delete;

        const Gl& gl;
        bool textureTouched = false;
        GLint program = 0, vertexArray = 0, arrayBuffer = 0, storageBuffer = 0, storage[7] = {};
        GLint activeTexture = GL_TEXTURE0, texture2d = 0;
        bool texture2dEnabled = false;
        GLint viewport[4] = {}, scissorBox[4] = {}, blend[4] = {}, equation[2] = {};
        bool blending = false, depthTest = false, cullFace = false, scissor = false;
    };

    struct IndexCacheEntry {
        GLuint buffer = 0;
        uint64_t lastUse = 0;
        std::vector<uint32_t> indices;
    };
    struct TimerSlot {
        GLuint start = 0, end = 0;
        bool pending = false;
    };

    Gl gl;
    SDL_Renderer* renderer = nullptr;
    SDL_GLContext context = nullptr;
    bool attempted = false, isReady = false, atlasAttempted = false;
    std::string status = "not initialized";
    GLuint groundProgram = 0, surfaceProgram = 0, facesBuffer = 0, vertexArray = 0, groundVertices = 0;
    GLuint finalHeights[2] = {0, 0}, finalOwners[2] = {0, 0};
    GLuint atlasProgram = 0;
    GLuint staticHeights[2] = {0, 0}, staticOwners[2] = {0, 0}, staticCasters = 0, dynamicCasters = 0, ranks = 0;
    int32_t finalResolution[2] = {0, 0}, staticResolution[2] = {0, 0}, ranksResolution = 0;
    uint64_t staticBuiltGeneration[2] = {0, 0}, staticUploadedGeneration = 0;
    AtlasView built[2], current[2];
    // The casters' opacity by owner id, as the processor maps weigh their texels; owners past it count as 1.
    GLuint opacityBuffer = 0;
    std::vector<float> opacityUploaded;
    int32_t opacityCount = 0;
    float sunBlend = 0, sunStrength = 0;
    std::array<IndexCacheEntry, 8> indexCache;
    uint64_t vertexKey = 0;
    size_t vertexCount = 0;
    uint64_t useTick = 0, atlasBytes = 0;
    std::array<TimerSlot, 8> timers;
    uint64_t frameTick = 0;
    Stats stats;

    Impl();
    ~Impl();

    bool loadEntryPoints();
    // The compiled shader, or 0 with the compiler's log in the status.
    GLuint compileShader(GLenum type, const std::string& source);
    // The linked program of the shaders (deleted here), or 0 with the linker's log in the status.
    GLuint linkProgram(std::initializer_list<GLuint> shaders);
    // The viewport, scissor and target uniforms of the current target, from the render-scale layer's view.
    void setTargetUniforms(GLuint program);
    // The current views, the final atlases on bindings 0 to 3 and the blend of the program's shadow code.
    void bindShadowInputs(GLuint program, float strength);
    // Puts the opacity table on the card when it differs from the one there (null: every owner opaque).
    void uploadOpacity(const std::vector<float>* table);
    void uniform1i(GLuint program, const char* name, int value);
    void uniform1f(GLuint program, const char* name, float value);
    void uniform2f(GLuint program, const char* name, float x, float y);
    void uniform4f(GLuint program, const char* name, float x, float y, float z, float w);
    // Gives the buffer `bytes` of storage (at least 4) with the data, or zeros when data is null.
    void bufferData(GLenum target, GLuint buffer, size_t bytes, const void* data, GLenum usage);
    // The blend of the receivers: shadow alpha over the target.
    void receiverBlend();
};

} // namespace kx1
