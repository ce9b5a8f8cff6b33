#include "render/D3D11.h"

namespace kx1 {

namespace D3D11 {

namespace {

bool tried = false;
bool available = false;

} // namespace

bool init(SDL_Renderer*) {
    if (tried)
        return available;
    tried = true;
    // Only a "direct3d11" renderer has a device to take, and no renderer of this platform is one.
    available = false;
    return available;
}

ID3D11Device* device() {
    return nullptr;
}

ID3D11DeviceContext* context() {
    return nullptr;
}

ID3D11Device* deviceOf(SDL_Renderer*) {
    return nullptr;
}

ID3DBlob* compile(const std::string&, const std::string&, std::string& error) {
    error = "no shader compiler";
    return nullptr;
}

std::unique_ptr<StateBackup> saveState() {
    return std::make_unique<StateBackup>();
}

void restoreState(std::unique_ptr<StateBackup>) {}

ID3D11RenderTargetView* flushAndGetTarget(SDL_Renderer*) {
    return nullptr;
}

// The uploads apply only to a "direct3d11" renderer, which this platform never makes.
void enableOwnUploads(SDL_Renderer*) {}

SDL_Texture* createTextureFromSurface(SDL_Renderer*, SDL_Surface*) {
    return nullptr;
}

bool updateTexture(SDL_Texture*, const SDL_Rect*, const void*, int) {
    return false;
}

ID3D11ShaderResourceView* shaderView(SDL_Texture*) {
    return nullptr;
}

} // namespace D3D11

} // namespace kx1
