// The Lab's view: the choice of what it shows, the commands of the view, the camera and the mouse, the drawing
// of the scene, the height map and the art view, and the frames sent to the app.

#include "lab/LabViews.h"

#include "assets/Animation.h"
#include "foundation/LabTrace.h"
#include "foundation/ResourceManager.h"
#include "lab/LabApp.h"
#include "lab/LabJson.h"
#include "render/RenderScale.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace kx1 {

namespace {

// NaN has to be caught first, because std::clamp would hand it straight back. The clamping is done
// in double so that a huge number is cut to the bound before it is narrowed: 1e300 with a high of
// 8 gives 8.
float clampFloat(double v, float low, float high, float fallback) {
    return std::isnan(v) ? fallback : static_cast<float>(std::clamp(v, double(low), double(high)));
}

// The ground height under a world point: the mean of the four corners of its tile, 0 off the map.
int groundHeight(const World& world, float x, float y) {
    // floor, not a plain cast: a cast would turn -0.3 into 0 and take a point just off the map for
    // one on its first tile.
    const WorldMap::Tile* t = world.map.tile(int(std::floor(x)), int(std::floor(y)));
    if (!t)
        return 0;
    // Dividing by 4.0 and then casting drops the fraction toward zero: corners 1, 1, 1 and 2 give
    // 1.25, so 1.
    return int((t->corner[0] + t->corner[1] + t->corner[2] + t->corner[3]) / 4.0);
}

// The ground height goes into the projection, so on a hill the pixel lies on the slope and not
// where flat ground would be.
World::ScreenPoint pixelOf(const World& world, float x, float y) {
    return world.worldToScreen(x, y, float(groundHeight(world, x, y)));
}

// True within 24 pixels of a border and also anywhere outside the rectangle. With a scene 1600
// wide at 0, x = 24 and x = 1576 still pass as inside, while 23 and 1577 count as near.
bool nearEdge(const SDL_Rect& r, int px, int py) {
    return px < r.x + 24 || py < r.y + 24 || px > r.x + r.w - 24 || py > r.y + r.h - 24;
}

// Runs a mouse action on a scene of a usable size: before the app has sized the scene, a 1600 x 900 scene at
// the origin stands in for it.
void withSceneView(LabApp& lab, const std::function<void()>& action) {
    // A reference to the shared rectangle: what is assigned to it below is also what the action
    // reads through lab.views.sceneRect.
    SDL_Rect& scene = lab.views.sceneRect;
    if (scene.w >= 640 && scene.h >= 400) {
        action();
        return;
    }
    const SDL_Rect kept = scene;
    scene = {0, 0, 1600, 900};
    lab.world->setViewport(scene, 1.0f);
    action();
    // The rectangle and the world's viewport are put back together; restoring just one would leave
    // the mouse pixels and the projection working from different sizes.
    scene = kept;
    lab.world->setViewport(scene, 1.0f);
}

// Rounds toward zero on both sides of it: 2.7 gives 2 and -2.7 gives -2, where floor would give
// -3.
int truncated(double v) {
    return saturateInt(std::trunc(v));
}

void cmdView(LabApp& lab, const Json& r) {
    const std::string mode = stringMember(r, "mode", "scene");
    const std::string what = stringMember(r, "what");
    lab.view(mode.c_str(), what.c_str());
}

// Two ways to set the frame: a non-zero "step" moves on from the current one, otherwise "value"
// sets it outright. With neither, the value is -1, which means that the animation plays by the
// clock.
void cmdArtFrame(LabApp& lab, const Json& r) {
    LabViews& v = lab.views;
    const double step = numberMember(r, "step", 0);
    // NaN compares unequal to 0, so without its own test it would be taken for a step.
    if (step != 0 && !std::isnan(step)) {
        std::vector<Animation*> list = v.viewLayers;
        if (list.empty())
            list.push_back(v.viewAnimation);
        // The longest layer sets the length of the cycle, so stepping reaches all its frames;
        // drawArtView wraps the same number for the shorter layers. With no animation the length
        // stays 1 and the frame becomes 0.
        int n = 1;
        for (Animation* a : list)
            if (a)
                n = std::max(n, int(a->maxFrames));
        v.artFrame = stepArtFrame(v.artFrame, saturateInt(step), n);
    } else {
        v.artFrame = saturateInt(numberMember(r, "value", -1), -1);
    }
    lab.logLine(v.artFrame < 0 ? "view: playing" : "view: frame " + std::to_string(v.artFrame));
}

// The distances come in as screen pixels and are divided by the zoom to become camera units;
// subtracting them makes the picture follow the drag. At zoom 1.25 a dx of 30 moves a camera at x
// = 100 to 76. The lower limit of 0.1 keeps the division away from zero.
void cmdPan(LabApp& lab, const Json& r) {
    const double z = std::max(double(programZoom()), 0.1);
    const double dx = numberMember(r, "dx", 0), dy = numberMember(r, "dy", 0);
    auto [x, y] = lab.world->getCamera();
    lab.world->setCamera(saturateInt(x - std::trunc(dx / z), x), saturateInt(y - std::trunc(dy / z), y));
}

void cmdZoom(LabApp& lab, const Json& r) {
    float& zoom = programZoom();
    // The two factors are reciprocals, so one step in and one step out return to the same zoom,
    // unless a limit cut the first: 3.5 goes to 4 and not 4.375, then back to 3.2. A missing or
    // zero "dir" zooms out.
    zoom = std::clamp(numberMember(r, "dir", 0) > 0 ? zoom * 1.25f : zoom * 0.8f, 0.25f, 4.0f);
}

// Turns an output pixel into an unzoomed one relative to the scene's corner: x = 300 with the
// scene at 50 and a zoom of 1.25 gives 200.
int pickAnimal(LabApp& lab, int x, int y) {
    const float z = programZoom() > 0 ? programZoom() : 1.0f;
    const float px = float(x - lab.views.sceneRect.x) / z, py = float(y - lab.views.sceneRect.y) / z;
    WorldRenderer& view = lab.world->renderer;
    const float kept = view.zoom;
    // The renderer passed to pick has to carry the same zoom that the pixel was divided by. Its
    // own value is put back afterwards, since the renderer is shared with the drawing.
    view.zoom = z;
    const int id = lab.world->animals.pick(px, py, view, lab.world->map);
    view.zoom = kept;
    return id;
}

void cmdMouseWorld(LabApp& lab, const Json& r) {
    const float wx = float(numberMember(r, "wx", 0)), wy = float(numberMember(r, "wy", 0));
    const std::string ev = stringMember(r, "ev");
    withSceneView(lab, [&] {
        World::ScreenPoint p = pixelOf(*lab.world, wx, wy);
        // Centring moves the camera, so the pixel worked out before it no longer belongs to the
        // point and is computed again.
        if (nearEdge(lab.views.sceneRect, p.x, p.y)) {
            lab.world->centerOn(wx, wy);
            p = pixelOf(*lab.world, wx, wy);
        }
        // The move comes first, so that the pointer is already at the pixel when the event itself
        // arrives there.
        mouseEvent(lab, "move", p.x, p.y);
        mouseEvent(lab, ev, p.x, p.y);
    });
}

void cmdMouseTile(LabApp& lab, const Json& r) {
    const double tx = numberMember(r, "tx", 0), ty = numberMember(r, "ty", 0);
    const bool exact = flagMember(r, "exact");
    // Whole tile numbers aim at the middle of the tile: 12, 7 becomes 12.5, 7.5. With "exact" the
    // numbers are taken as they are, fractions included.
    const float x = float(exact ? tx : tx + 0.5), y = float(exact ? ty : ty + 0.5);
    const std::string ev = stringMember(r, "ev");
    withSceneView(lab, [&] {
        World::ScreenPoint p = pixelOf(*lab.world, x, y);
        if (nearEdge(lab.views.sceneRect, p.x, p.y)) {
            lab.world->centerOn(x, y);
            p = pixelOf(*lab.world, x, y);
            lab.logLine("mouseTile: brought " + std::to_string(truncated(x)) + "," + std::to_string(truncated(y)) +
                        " into view");
        }
        int sx = p.x, sy = p.y;
        // A press records its pixel, and a later event that carries "dy" is placed relative to
        // that pixel instead of the tile. A vertical drag therefore stays in one screen column:
        // pressed at y = 400, a dy of -32 at zoom 1.25 lands at 360. On the press itself "dy" is
        // ignored.
        if (ev == "down") {
            lab.views.pressX = sx;
            lab.views.pressY = sy;
        } else if (r["dy"].kind != 0) {
            const float zoom = lab.world->renderer.zoom > 0 ? lab.world->renderer.zoom : 1.0f;
            sx = lab.views.pressX;
            sy = lab.views.pressY + truncated(zoom * numberMember(r, "dy", 0));
        }
        mouseEvent(lab, "move", sx, sy);
        // A "move" has already been sent by the line above and must not go out twice.
        if (ev != "move")
            mouseEvent(lab, ev, sx, sy);
    });
}

// A name not listed here changes nothing, yet viewCommand still reports the word as handled.
// "paths" is the one switch kept in the world; the others are the Lab's own.
void cmdOverlay(LabApp& lab, const Json& r) {
    const std::string name = stringMember(r, "name");
    const bool on = flagMember(r, "on");
    LabViews& v = lab.views;
    if (name == "grid")
        v.showGrid = on;
    else if (name == "exhibits")
        v.showExhibits = on;
    else if (name == "paths")
        lab.world->pathDebug = on;
    else if (name == "routes")
        v.showRoutes = on;
    else if (name == "footprints")
        v.showFootprints = on;
}

// Animations the resources have since deleted (a reload of the game's data) are forgotten, not used.
void forgetStaleArt(LabApp& lab) {
    LabViews& v = lab.views;
    // The generation number tells whether the resources have dropped their animations since these
    // pointers were stored. While it is unchanged the call costs one comparison, so it can run on
    // each draw of the art view.
    if (!lab.resources || v.ownedGeneration == lab.resources->animationGeneration())
        return;
    // The pointers are dropped without delete: their objects are already gone, and deleting them
    // here would free them twice.
    v.viewOwned.clear();
    v.viewLayers.clear();
    v.viewLayerNames.clear();
    v.viewAnimation = nullptr;
    v.ownedGeneration = lab.resources->animationGeneration();
}

// Finds a species by the path of its .ai file, so "lion" is looked up as "animals/lion.ai". Gives
// null for an index outside the list; callers have to test for that.
const Animals::Type* speciesType(LabApp& lab, const std::string& species) {
    const int type = lab.world->animals.typeIndex("animals/" + species + ".ai");
    if (type < 0 || size_t(type) >= lab.world->animals.types.size())
        return nullptr;
    return &lab.world->animals.types[size_t(type)];
}

} // namespace

// Only viewOwned is walked: the entries of viewLayers are also in it, so deleting both would free
// them twice. ownedFrom stays null until artByName has loaded something.
LabViews::~LabViews() {
    // A reload of the game's data has already deleted the animations of an older generation.
    if (ownedFrom && ownedFrom->animationGeneration() == ownedGeneration)
        for (Animation* a : viewOwned)
            delete a;
    releaseTextures();
}

// Has to run while the renderer that made the textures still exists, because SDL destroys a
// renderer's textures along with it. The pointers are cleared so that a second call does nothing
// and the next draw makes new textures.
void LabViews::releaseTextures() {
    if (artTexture)
        SDL_DestroyTexture(artTexture);
    if (heightMapTexture)
        SDL_DestroyTexture(heightMapTexture);
    artTexture = heightMapTexture = nullptr;
    heightMapWidth = heightMapHeight = 0;
}

// Steps from frame f by s within n frames, wrapping both ways. From 0 by -1 in 8 frames, the
// remainder is -1, plus 8 is 7. A playing view (f = -1) counts from 0, and an n below 1 is taken
// as 1. The sum is held in 64 bits so that a very large step cannot overflow it.
int stepArtFrame(int f, int s, int n) {
    n = std::max(n, 1);
    const long long sum = (long long)s + std::max(f, 0);
    return int((sum % n + n) % n);
}

// Runs one command word of the view. False means that the word is not one of these, not that a
// command failed: "focusSel" without a selection point returns true and leaves the camera alone.
bool viewCommand(LabApp& lab, const std::string& word, const Json& r) {
    LabViews& v = lab.views;
    if (word == "view") {
        cmdView(lab, r);
    } else if (word == "turn") {
        v.artFacing = (v.artFacing + 1) % 4;
    } else if (word == "artZoom") {
        // A missing value and NaN both give 3; 20 is cut to 8 and 0.1 raised to 0.5.
        v.artZoom = clampFloat(numberMember(r, "value", 3), 0.5f, 8.0f, 3.0f);
    } else if (word == "artFrame") {
        cmdArtFrame(lab, r);
    } else if (word == "pan") {
        cmdPan(lab, r);
    } else if (word == "zoom") {
        cmdZoom(lab, r);
    } else if (word == "rotate") {
        lab.world->rotateView(1);
    } else if (word == "focus") {
        lab.focusAnimal(saturateInt(numberMember(r, "animal", -1), -1));
    } else if (word == "focusLab") {
        lab.world->centerOn(float(lab.exhibitX) + float(lab.exhibitWidth) * 0.5f,
                            float(lab.exhibitY) + float(lab.exhibitHeight) * 0.5f);
    } else if (word == "focusSel") {
        float x = 0, y = 0;
        if (selectionPoint(lab, x, y))
            lab.world->centerOn(x, y);
    } else if (word == "pick") {
        const int id = pickAnimal(lab, saturateInt(numberMember(r, "x", 0)), saturateInt(numberMember(r, "y", 0)));
        // The answer is sent whatever the pick returned, so the app can wait for a reply to its
        // "pick".
        lab.sendLine("{\"t\":\"picked\",\"animal\":" + std::to_string(id) + "}");
    } else if (word == "mouse") {
        mouseEvent(lab, stringMember(r, "ev"), saturateInt(numberMember(r, "x", 0)),
                   saturateInt(numberMember(r, "y", 0)));
    } else if (word == "mouseWorld") {
        cmdMouseWorld(lab, r);
    } else if (word == "mouseTile") {
        cmdMouseTile(lab, r);
    } else if (word == "overlay") {
        cmdOverlay(lab, r);
    } else {
        return false;
    }
    return true;
}

void LabApp::view(const char* kind, const char* name) {
    LabViews& v = views;
    // Must come before anything below touches the old art: the "anim" branch deletes what
    // viewOwned holds, and after a reload those objects have already been deleted by the
    // resources.
    forgetStaleArt(*this);
    viewKind = kind ? kind : "scene";
    viewName = name ? name : "";
    // One place in the box is kept for the closing zero: a box of 64 characters would take the
    // first 63 of a longer name. viewName itself keeps the whole text.
    const size_t cut = std::min(viewName.size(), v.viewNameBox.size() - 1);
    std::copy_n(viewName.begin(), cut, v.viewNameBox.begin());
    v.viewNameBox[cut] = 0;
    // The old choice is cleared for all kinds of view. A kind without a branch below, such as
    // "heightmap", is left with no animation, and the "anim" branch can delete the old art without
    // a pointer to it remaining here.
    v.viewAnimation = nullptr;
    v.viewLayers.clear();
    v.viewLayerNames.clear();
    if (viewKind == "sprite") {
        v.viewAnimation = resources ? resources->ownAnimation(viewName) : nullptr;
    } else if (viewKind == "animal") {
        const int type = world->animals.typeIndex("animals/" + viewName + ".ai");
        if (type >= 0)
            v.viewAnimation = world->animals.previewArt(type, false);
        sendViewAnims(*this, viewName);
    } else if (viewKind == "anim") {
        // The name has the form species|animation|1. "lion|walk|1" asks for walk with its layers
        // and "lion|walk" for walk alone; "lion" leaves the animation name empty. Only an exact
        // "1" at the end turns the layers on.
        const size_t bar = viewName.find('|');
        const std::string species = viewName.substr(0, bar);
        const std::string rest = bar == std::string::npos ? "" : viewName.substr(bar + 1);
        const size_t bar2 = rest.find('|');
        const std::string animation = rest.substr(0, bar2);
        const bool layered = bar2 != std::string::npos && rest.substr(bar2 + 1) == "1";
        if (const Animals::Type* type = speciesType(*this, species)) {
            // Art loaded for an earlier "anim" view is released here, when the next one is chosen,
            // or in the destructor; switching to another kind of view keeps it in viewOwned.
            for (Animation* a : v.viewOwned)
                delete a;
            v.viewOwned.clear();
            v.viewAnimation = artByName(*this, animation);
            if (v.viewAnimation && layered) {
                // The layer names are built from the last part of the animation's path, not from
                // its name in the table: a path ending in "/walk" gives "shadowwalk" and
                // "underwalk". A layer that the species lacks is left out.
                const auto& table = type->animations[0];
                auto it = table.find(animation);
                const std::string path = it == table.end() ? "" : it->second;
                const size_t slash = path.rfind('/');
                const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
                for (const std::string& layer : {"shadow" + base, "under" + base})
                    if (Animation* a = artByName(*this, layer)) {
                        v.viewLayers.push_back(a);
                        v.viewLayerNames.push_back(layer);
                    }
                // The animation itself goes last because drawArtView paints the list in order, and
                // the shadow and under layers belong beneath it.
                v.viewLayers.push_back(v.viewAnimation);
                v.viewLayerNames.push_back(animation);
            }
        }
        // The list of names depends on the species alone, so changing between animations of one
        // species does not send it again.
        if (species != v.viewSpecies)
            sendViewAnims(*this, species);
        logLine("view: " + animation + (v.viewLayers.empty() ? "" : " in layers:") + layerText(*this));
    }
    if ((viewKind == "sprite" || viewKind == "animal" || viewKind == "anim") && !v.viewAnimation)
        logLine("view: no art for " + viewName);
}

// Loads one animation of the species named in lab.viewName, which must therefore be set
// beforehand. The result belongs to viewOwned and callers must not delete it. An unknown name, an
// empty path or a missing .ani file gives null.
Animation* artByName(LabApp& lab, const std::string& animation) {
    const size_t bar = lab.viewName.find('|');
    const Animals::Type* type = speciesType(lab, lab.viewName.substr(0, bar));
    if (!type || !lab.resources)
        return nullptr;
    const auto& table = type->animations[0];
    auto it = table.find(animation);
    if (it == table.end() || it->second.empty() || !lab.resources->exists(it->second + ".ani"))
        return nullptr;
    Animation* a = lab.resources->ownAnimation(it->second);
    lab.views.viewOwned.push_back(a);
    // The generation and the manager are noted with the art, so that forgetStaleArt and the
    // destructor can tell later whether these pointers may still be used and deleted.
    lab.views.ownedGeneration = lab.resources->animationGeneration();
    lab.views.ownedFrom = lab.resources;
    return a;
}

std::string layerText(const LabApp& lab) {
    std::string out;
    for (const std::string& name : lab.views.viewLayerNames)
        out += " " + name;
    return out;
}

// Notes the species even without a host, then sends its animation names. An unknown species sends
// an empty list.
void sendViewAnims(LabApp& lab, const std::string& species) {
    lab.views.viewSpecies = species;
    if (!lab.host)
        return;
    std::string list;
    if (const Animals::Type* type = speciesType(lab, species))
        for (const auto& entry : type->animations[0])
            list += (list.empty() ? "" : ",") + jsonString(entry.first);
    lab.sendLine("{\"t\":\"viewAnims\",\"species\":" + jsonString(species) + ",\"anims\":[" + list + "]}");
}

// Drawing.

void drawScene(LabApp& lab) {
    SDL_Renderer* r = lab.renderer;
    if (!r)
        return;
    const SDL_Rect scene = lab.views.sceneRect;
    if (lab.viewKind == "scene") {
        World& world = *lab.world;
        world.setViewport(scene, 1.0f);
        // All three are set on each draw, two of them at least to -1, so that the mark of an
        // earlier selection goes away when the selection changes its kind.
        world.animals.selected = lab.selection.kind == "animal" ? lab.selection.id : -1;
        world.guests.selected = lab.selection.kind == "guest" ? lab.selection.id : -1;
        world.staff.selectedId = lab.selection.kind == "staff" ? lab.selection.id : -1;
        world.draw(r);
        // SDL keeps viewport, clip and scale between calls. They are reset because the overlays
        // and the read-back that follow in sendFrame work on the whole output.
        RenderScale::setViewport(r, nullptr);
        RenderScale::setClipRect(r, nullptr);
        RenderScale::setScale(r, 1, 1);
        return;
    }
    SDL_SetRenderDrawColor(r, 24, 24, 28, 255);
    SDL_RenderClear(r);
    if (lab.viewKind == "heightmap")
        drawHeightMap(lab);
    else
        drawArtView(lab);
}

void drawArtView(LabApp& lab) {
    // A reload may have happened since the view was chosen, so the pointers are checked again
    // before they are drawn.
    forgetStaleArt(lab);
    LabViews& v = lab.views;
    SDL_Renderer* r = lab.renderer;
    if (!v.viewAnimation || !r)
        return;
    if (!v.artTexture) {
        v.artTexture = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 512, 512);
        if (!v.artTexture)
            return;
        // Blending lets the backdrop show through where the art is transparent; nearest scaling
        // keeps the enlarged pixels sharp.
        SDL_SetTextureBlendMode(v.artTexture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(v.artTexture, SDL_ScaleModeNearest);
    }
    // The current target is remembered and put back before the texture is copied: the copy has to
    // go into the frame, not into the texture itself.
    SDL_Texture* previous = RenderScale::getRenderTarget(r);
    RenderScale::setRenderTarget(r, v.artTexture);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
    SDL_RenderClear(r);
    std::vector<Animation*> list = v.viewLayers;
    if (list.empty())
        list.push_back(v.viewAnimation);
    const auto facing = static_cast<CompassDirection>(v.artFacing);
    for (Animation* a : list) {
        if (!a)
            continue;
        // Both lower limits prevent a division by zero. A held frame wraps by the layer's own
        // length, so frame 9 shows as frame 1 in a layer of 4; a playing layer runs at its own
        // frame time.
        const int count = std::max<int>(a->maxFrames, 1);
        const int f = v.artFrame >= 0 ? v.artFrame : int(SDL_GetTicks() / std::max<uint32_t>(a->frameTime, 1));
        a->draw(r, 256, 256, facing, nullptr, f % count);
    }
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, 255, 80, 40, 200);
    // A small cross on 256, 256, the point where all layers are placed. It is drawn into the
    // texture and so grows with the zoom.
    drawScaledLine(r, 252, 256, 260, 256);
    drawScaledLine(r, 256, 252, 256, 260);
    RenderScale::setRenderTarget(r, previous);
    const SDL_Rect& scene = v.sceneRect;
    // The square is centred and may be larger than the scene: at zoom 3 it is 1536 wide, which in
    // a 1600 x 900 scene puts its corner at 32, -318.
    const int side = int(v.artZoom * 512);
    const SDL_Rect dst{scene.x + (scene.w - side) / 2, scene.y + (scene.h - side) / 2, side, side};
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, 60, 90, 60, 255);
    RenderScale::fillRect(r, &scene);
    RenderScale::renderTexture(r, v.artTexture, nullptr, &dst);
}

SDL_Color heightMapColour(int terrain, bool path, bool inExhibit, int mean, int low, int high) {
    static const uint8_t colours[18][3] = {
        {86, 128, 48},   {196, 160, 60},  {220, 200, 140}, {140, 100, 60}, {70, 95, 40},   {130, 95, 70},
        {128, 128, 128}, {170, 165, 150}, {240, 240, 245}, {60, 120, 200}, {40, 90, 170},  {115, 105, 55},
        {150, 190, 230}, {80, 85, 50},    {190, 190, 185}, {70, 70, 75},   {150, 130, 80}, {150, 170, 180}};
    // Brightness runs from 0.6 at the lowest ground to 1.2 at the highest, and is 1 on a flat map.
    // With heights 0 to 10, a mean of 5 gives 0.9, so terrain 0 becomes 77, 115, 43. Bright
    // colours are capped: 245 times 1.2 is 294, stored as 255.
    const double d = high > low ? double(mean - low) * 0.6 / double(high - low) + 0.6 : 1.0;
    const uint8_t path3[3] = {222, 212, 186};
    const uint8_t* base = path ? path3 : colours[std::clamp(terrain, 0, 17)];
    uint8_t c[3];
    for (int i = 0; i < 3; ++i)
        c[i] = uint8_t(std::min(int(base[i] * d), 255));
    // Halving red and blue but not green tints the exhibit green while its terrain can still be
    // told apart: 77, 115, 43 becomes 38, 115, 21.
    if (inExhibit) {
        c[0] /= 2;
        c[2] /= 2;
    }
    return {c[0], c[1], c[2], 255};
}

void drawHeightMap(LabApp& lab) {
    LabViews& v = lab.views;
    SDL_Renderer* r = lab.renderer;
    const World& world = *lab.world;
    const WorldMap& map = world.map;
    const int W = map.width, H = map.height;
    if (W < 1 || H < 1 || !r)
        return;
    // The texture holds one texel per tile: a map of another size gets a texture of its own size.
    if (v.heightMapTexture && (v.heightMapWidth != W || v.heightMapHeight != H)) {
        SDL_DestroyTexture(v.heightMapTexture);
        v.heightMapTexture = nullptr;
    }
    if (!v.heightMapTexture) {
        v.heightMapTexture = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, W, H);
        if (!v.heightMapTexture)
            return;
        SDL_SetTextureScaleMode(v.heightMapTexture, SDL_ScaleModeNearest);
        v.heightMapWidth = W;
        v.heightMapHeight = H;
    }
    // Starting values beyond the expected heights. If no tile is found, low stays above high and
    // heightMapColour falls back to a brightness of 1.
    int low = 1073741824, high = -1073741824;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (const WorldMap::Tile* t = map.tile(x, y)) {
                low = std::min(low, t->corner[0]);
                high = std::max(high, t->corner[0]);
            }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(v.heightMapTexture, nullptr, &pixels, &pitch) != 0)
        return;
    for (int y = 0; y < H; ++y) {
        // Rows are found by the pitch that SDL reports, which may be larger than the width times
        // four. Locked memory is for writing only and may not hold the old picture, so the loop
        // fills all texels.
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + size_t(y) * size_t(pitch));
        for (int x = 0; x < W; ++x) {
            const WorldMap::Tile* t = map.tile(x, y);
            const int mean = t ? (t->corner[0] + t->corner[1] + t->corner[2] + t->corner[3]) / 4 : low;
            const bool inside = x >= lab.exhibitX && x < lab.exhibitX + lab.exhibitWidth && y >= lab.exhibitY &&
                                y < lab.exhibitY + lab.exhibitHeight;
            const SDL_Color c = heightMapColour(t ? t->terrain : 0, map.pathAt(x, y) >= 0, inside, mean, low, high);
            // Packed as one 32-bit number to match ARGB8888, which SDL defines by value and not by
            // byte order.
            row[x] = 0xff000000u | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | uint32_t(c.b);
        }
    }
    SDL_UnlockTexture(v.heightMapTexture);

    const SDL_Rect& scene = v.sceneRect;
    // Pixels per tile, taken from the tighter direction so that the whole map fits: 100 x 100
    // tiles in 1600 x 900 give 9, with 350 pixels free on the left and right.
    const float s = std::min(float(scene.h) / float(H), float(scene.w) / float(W));
    const int left = scene.x + int((float(scene.w) - float(W) * s) / 2);
    const int top = scene.y + int((float(scene.h) - float(H) * s) / 2);
    const SDL_Rect dst{left, top, int(float(W) * s), int(float(H) * s)};
    RenderScale::renderTexture(r, v.heightMapTexture, nullptr, &dst);

    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    // Fence thickness, length and half thickness, with at least one pixel for the first two so
    // that fences stay visible on a large map. At 9 pixels a tile they are 3, 9 and 1.
    const int t = std::max(int(s / 3), 1), L = std::max(int(s + 0.5f), 1), half = t / 2;
    for (const auto& [edge, piece] : world.fences.pieces) {
        const bool tank = piece.type >= 0 && size_t(piece.type) < world.fences.types.size() &&
                          world.fences.types[size_t(piece.type)].tankWall;
        SDL_SetRenderDrawColor(r, tank ? 230 : 40, tank ? 60 : 40, tank ? 50 : 40, 255);
        const int px = int(float(edge.x) * s + float(left)), py = int(float(edge.y) * s + float(top));
        // A piece on side 0 runs down the picture, the others run across; half the thickness is
        // taken off to centre the bar on the tile's edge.
        const SDL_Rect rect = edge.side == 0 ? SDL_Rect{px - half, py, t, L} : SDL_Rect{px, py - half, L, t};
        RenderScale::fillRect(r, &rect);
    }
    for (const PlacedObjects::Object& o : world.objects.objects) {
        if (o.hidden)
            continue;
        const bool foliage = o.subtype == "foliage";
        SDL_SetRenderDrawColor(r, foliage ? 30 : 110, foliage ? 70 : 70, foliage ? 25 : 45, 255);
        // A building is drawn two tiles wide, anything else 0.6 of a tile, with no square below 2
        // pixels: at 9 pixels a tile, 18 and 5.
        const int q = std::max(int(s * (o.entityClass == "building" ? 2.0f : 0.6f)), 2);
        const SDL_Rect rect{int(o.x * s) - q / 2 + left, int(o.y * s) - q / 2 + top, q, q};
        RenderScale::fillRect(r, &rect);
    }
    SDL_SetRenderDrawColor(r, 255, 80, 40, 255);
    // Drawn last so that the Lab's animals lie over fences and objects; an id that no longer has a
    // member is skipped.
    for (int id : lab.labAnimals)
        if (const Animals::Member* m = lab.world->animals.member(id)) {
            const SDL_Rect rect{int(m->x * s) + left - 2, int(m->y * s) + top - 2, 5, 5};
            RenderScale::fillRect(r, &rect);
        }
}

// Frames.

std::string frameHeader(int w, int h) {
    // "n" is the number of bytes that go with the header and must equal the size of the buffer
    // from readFrame: 640 x 480 gives 1228800.
    return "{\"t\":\"frame\",\"fmt\":\"rgba\",\"w\":" + std::to_string(w) + ",\"h\":" + std::to_string(h) +
           ",\"n\":" + std::to_string(size_t(w) * size_t(h) * 4) + "}";
}

// Drawing can leave any alpha in the output; a viewer that honoured it would show the frame partly
// transparent. Alpha is the fourth byte of a pixel, hence the start at 3.
void setOpaque(std::vector<uint8_t>& pixels) {
    for (size_t i = 3; i < pixels.size(); i += 4)
        pixels[i] = 255;
}

// An empty result means failure; a successful one holds at least one pixel, so the two cannot be
// confused. On a little-endian machine ABGR8888 lies in memory as R, G, B, A, the order that the
// header calls "rgba".
std::vector<uint8_t> readFrame(SDL_Renderer* renderer, int w, int h) {
    // The read-back fills exactly the buffer: an output of another size than the one asked for is refused.
    int ow = 0, oh = 0;
    if (w < 1 || h < 1 || SDL_GetRendererOutputSize(renderer, &ow, &oh) != 0 || ow != w || oh != h)
        return {};
    std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 4);
    const SDL_Rect whole{0, 0, w, h};
    if (RenderScale::readPixels(renderer, &whole, SDL_PIXELFORMAT_ABGR8888, pixels.data(), w * 4) != 0)
        return {};
    return pixels;
}

std::string FrameStats::add(uint32_t now, int w, int h, double drawS, double readS, double alphaS, double sendS,
                            size_t n) {
    // The window opens with the first frame, so the time before it does not lower the rate.
    if (!started) {
        started = true;
        windowStart = now;
    }
    draw += drawS;
    readBack += readS;
    alpha += alphaS;
    send += sendS;
    bytes += double(n);
    ++frames;
    // The unsigned difference stays right when the millisecond counter wraps past zero. Until five
    // seconds have gone by, the empty string tells the caller that there is nothing to log.
    if (now - windowStart < 5000)
        return "";
    // From here there are at least 5 seconds and one frame to divide by. 150 frames in 5000 ms
    // read as 30.0 a second, and 0.6 s of drawing among them as 4.0 ms each.
    const double seconds = double(now - windowStart) / 1000.0;
    char line[256];
    std::snprintf(line, sizeof line,
                  "[frames] %.1f a second at %dx%d: draw %.1f ms, read back %.1f, alpha %.1f, send %.1f (%.0f KB)",
                  frames / seconds, w, h, draw * 1000 / frames, readBack * 1000 / frames, alpha * 1000 / frames,
                  send * 1000 / frames, bytes / frames / 1024);
    draw = readBack = alpha = send = bytes = 0;
    frames = 0;
    windowStart = now;
    return line;
}

bool sendFrame(LabApp& lab) {
    // Static, because the sums have to last from one call to the next.
    static FrameStats stats;
    SDL_Renderer* r = lab.renderer;
    if (!r)
        return false;
    if (lab.window) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(lab.window, &ww, &wh);
        if (ww != lab.viewportWidth || wh != lab.viewportHeight)
            SDL_SetWindowSize(lab.window, lab.viewportWidth, lab.viewportHeight);
    }
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(r, &w, &h) != 0 || w <= 0 || h <= 0)
        return false;
    // The output may not have taken the new window size yet. Such a frame is dropped with false
    // instead of being sent in a size the app did not ask for.
    if (w != lab.viewportWidth || h != lab.viewportHeight)
        return false;
    lab.views.sceneRect = {0, 0, w, h};
    // Has to be a named local so that it lasts until the function returns; an unnamed temporary
    // would end on this line, before the drawing.
    LabTrace::Quiet quiet;
    const double frequency = double(SDL_GetPerformanceFrequency());
    const uint64_t t0 = SDL_GetPerformanceCounter();
    drawScene(lab);
    drawOverlays(lab);
    const uint64_t t1 = SDL_GetPerformanceCounter();
    // Read before presenting, since SDL leaves the contents of the back buffer undefined after a
    // present. The time of the present is counted as part of the read-back.
    std::vector<uint8_t> pixels = readFrame(r, w, h);
    if (pixels.empty())
        return false;
    RenderScale::renderPresent(r);
    const uint64_t t2 = SDL_GetPerformanceCounter();
    setOpaque(pixels);
    const uint64_t t3 = SDL_GetPerformanceCounter();
    if (lab.host)
        lab.host->sendFrame(frameHeader(w, h), pixels);
    const uint64_t t4 = SDL_GetPerformanceCounter();
    const std::string line = stats.add(SDL_GetTicks(), w, h, double(t1 - t0) / frequency, double(t2 - t1) / frequency,
                                       double(t3 - t2) / frequency, double(t4 - t3) / frequency, pixels.size());
    if (!line.empty())
        lab.logLine(line);
    return true;
}

} // namespace kx1
