#pragma once
// Drawing with own shaders on the device of SDL's Direct3D 11 renderer, and own texture uploads for it.
// This platform has no Direct3D 11: `init` answers false, no device or context is ever taken, and every
// operation gives the answer for a missing device, so that callers take their other paths.

#include <SDL.h>

#include <memory>
#include <string>

struct ID3D11Device;
struct ID3D11DeviceContext;
struct ID3D11RenderTargetView;
struct ID3D11ShaderResourceView;
struct ID3DBlob;

namespace kx1 {

namespace D3D11 {

// The pipeline state captured around foreign drawing.
struct StateBackup {
    unsigned viewportCount = 16;
    unsigned scissorCount = 16;
};

// Runs once per run; later calls answer the first answer whatever the renderer.
bool init(SDL_Renderer* renderer);
ID3D11Device* device();
ID3D11DeviceContext* context();
ID3D11Device* deviceOf(SDL_Renderer* renderer);
// Null with "no shader compiler" in `error`.
ID3DBlob* compile(const std::string& source, const std::string& profile, std::string& error);
std::unique_ptr<StateBackup> saveState();
void restoreState(std::unique_ptr<StateBackup> backup);
ID3D11RenderTargetView* flushAndGetTarget(SDL_Renderer* renderer);
// The own uploads of a "direct3d11" renderer; nothing here, where SDL makes every texture.
void enableOwnUploads(SDL_Renderer* renderer);
SDL_Texture* createTextureFromSurface(SDL_Renderer* renderer, SDL_Surface* surface);
bool updateTexture(SDL_Texture* texture, const SDL_Rect* rect, const void* pixels, int pitch);
ID3D11ShaderResourceView* shaderView(SDL_Texture* texture);

} // namespace D3D11

} // namespace kx1
