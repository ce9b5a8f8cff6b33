#pragma once
// A map body read aside from the world it is meant for: the whole body is read and checked first, and the world
// changes only when nothing failed, so that a refused save or design leaves the world as it was.

#include "objects/Fences.h"
#include "objects/PlacedObjects.h"
#include "worldcore/Walkways.h"
#include "worldcore/WorldMap.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kx1 {

class World;

namespace SaveGame {

class Reader;

struct MapBody {
    WorldMap map;
    WalkwayMap walkways;
    // The fences' grids are sized from the map.
    int width = 0, height = 0;
    std::vector<uint8_t> insideGrid;
    std::map<Fences::Edge, Fences::Piece> pieces;
    // The second pieces of the world's edges that the body has a piece on; the body does not carry them.
    std::map<Fences::Edge, Fences::Piece> stackedPieces;
    std::vector<Fences::Exhibit> exhibits;
    int nextPieceId = 0, lastExhibitId = 0, nextExhibitNumber = 1;
    std::vector<Fences::Filter> filters;
    std::vector<PlacedObjects::Object> objects;
    int nextObjectId = 1;
    double objectClock = 0;
    std::map<std::string, int> nameCounts;
};

// Reads a body with the version of the stream that holds it, over the world's data and map (the world itself is
// not changed); false for a damaged body or missing content.
bool decodeMapBody(Reader& reader, World& world, uint32_t version, MapBody& body);
// Exchanges the body with the world's ground, paths, fences, exhibits, filters and placed objects: after one call
// the world holds the body and the body what the world held, which a second call puts back.
void exchangeMapBody(MapBody& body, World& world);

} // namespace SaveGame

} // namespace kx1
