#pragma once
// The lighting gallery: buildings photographed one by one on a blank map in the morning, in the afternoon and at
// night from all four view directions, for reviewing their lighting picture by picture ("gallery/", with
// "gallery.csv" and "gallery-checks.txt"); and, with KX_LIGHTING_GALLERY=scene, one small fixed scene of plants,
// a building, animals, guests and a keeper at three hours from four directions ("scene/").

#include <SDL.h>

#include <string>
#include <vector>

namespace kx1 {

class ResourceManager;
class World;

namespace LightingGallery {

constexpr int kFrameW = 1280, kFrameH = 720;
constexpr int kPictureW = 560, kPictureH = 480;
// The middle 560 columns and the top 480 rows: the item's ground point, at the frame's centre, lands at
// (280, 360) of the picture.
constexpr SDL_Rect kCrop{360, 0, kPictureW, kPictureH};
constexpr int kMapWidth = 196;
constexpr double kHours[3] = {9.0, 16.5, 0.0};

struct Cell {
    float x = 0, y = 0;
};

// Catalogue names that begin with `prefix` and, when `only` is not empty, contain it anywhere; sorted by bytes,
// without duplicates.
std::vector<std::string> candidates(const std::vector<std::string>& names, const std::string& prefix,
                                    const std::string& only);
// Rows of 12 items 14 tiles apart, with a free row of cells above and below.
int mapHeight(int candidates);
Cell cell(int index);
// "night" for hour 0, "morning" before noon, "afternoon" from noon.
const char* timeWord(double hour);
// Each candidate's picture stem: the file-safe form of its whole name, with a number added where two names
// come out alike, so that no candidate's pictures replace another's.
std::vector<std::string> pictureStems(const std::vector<std::string>& names);
std::string pictureName(const std::string& stem, int turn, double hour);
// The scene's picture path under the output folder, "/scene/r0-08.0.png".
std::string scenePicture(int turn, double hour);
// Reads `rect` of the output into a picture of its size; false when the read-back failed or the output does not
// hold the whole rectangle. With `wholeFrame` the output must be exactly the rectangle's size.
bool readPicture(SDL_Renderer* renderer, const SDL_Rect& rect, SDL_Surface* picture, bool wholeFrame);

} // namespace LightingGallery

// One frame of the world alone over the whole 1280 x 720 output, not presented.
void drawGalleryFrame(World& world, SDL_Renderer* renderer);
// 0 when at least one candidate was placed and every picture of the placed ones, the table and the report were
// saved, else 1 (a table or report that could not be written is logged with its path).
int runLightingGallery(World& world, ResourceManager* resources, SDL_Renderer* renderer, const std::string& outDir);
// 0 when all 12 pictures were saved, else 1.
int runLightingScene(World& world, SDL_Renderer* renderer, const std::string& outDir);

} // namespace kx1
