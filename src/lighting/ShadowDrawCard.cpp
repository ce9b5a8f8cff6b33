// The ground's sun shadow drawn by the shadow-surface module's card. Once per sun frame the card gets what
// changed (the points and quads when the receivers were rebuilt, the point sun values when a sun map was
// resampled, the live words and the sun maps every frame) and the order of the receivers worth drawing; every
// call then draws the receivers of that order that its filter accepts. The card samples live points against
// the sun maps itself, so an actor's shadow can fall on a receiver that the static scene leaves in the sun:
// those receivers join the order through the points that use them.

#include "lighting/DayNightLighting.h"
#include "lighting/GpuSurfaces.h"
#include "render/GraphicsQuality.h"
#include "worldcore/WorldRenderer.h"

#include <algorithm>

namespace kx1 {

bool DayNightLighting::receiverOnScreen(const Receiver& q, float originX, float originY) const {
    float lo[2] = {q.screen[0][0], q.screen[0][1]}, hi[2] = {lo[0], lo[1]};
    for (int k = 1; k < 4; ++k)
        for (int a = 0; a < 2; ++a) {
            lo[a] = std::min(lo[a], q.screen[k][a]);
            hi[a] = std::max(hi[a], q.screen[k][a]);
        }
    return !(hi[0] + originX < 0 || lo[0] + originX > viewWidth || hi[1] + originY < 0 || lo[1] + originY > viewHeight);
}

void DayNightLighting::refreshCardGround(float originX, float originY) {
    refreshPointSun();
    const size_t points = receiverPoints.size(), count = receivers.size();

    const uint64_t groundKey = GpuSurfaces::keyFor(groundIdentity).add(receiverGeneration).add(points).add(count).h;
    if (groundKey != GpuSurfaces::groundKey()) {
        std::vector<GpuSurfaces::GroundPoint> cardPoints(points);
        std::vector<GpuSurfaces::Quad> quads(count);
        for (size_t i = 0; i < points; ++i) {
            const ReceiverPoint& p = receiverPoints[i];
            cardPoints[i].world = {p.position.x, p.position.y, p.position.z, 0};
            cardPoints[i].normal = {p.normal.x, p.normal.y, p.normal.z, 0};
        }
        for (size_t r = 0; r < count; ++r) {
            const Receiver& q = receivers[r];
            quads[r] = {q.point[0], q.point[1], q.point[2], q.point[3]};
            for (int k = 0; k < 4; ++k)
                cardPoints[q.point[k]].screen = {q.screen[k][0], q.screen[k][1], 0, 0};
        }
        GpuSurfaces::uploadGround(cardPoints, quads, groundKey);
    }

    const uint64_t sunKey = GpuSurfaces::keyFor(groundIdentity)
                                .add(groundKey)
                                .add(receiverSunGeneration[0])
                                .add(receiverSunGeneration[1])
                                .h;
    if (sunKey != GpuSurfaces::pointSunKey()) {
        std::vector<GpuSurfaces::PointSun> values(points);
        for (size_t i = 0; i < points; ++i)
            values[i] = {receiverPoints[i].sun0, receiverPoints[i].sun1};
        GpuSurfaces::uploadPointSun(values, sunKey);
    }
    gpuGroundKey = groundKey;
    gpuSunKey = sunKey;

    liveBits.assign((points + 31) / 32, 0);
    for (size_t i = 0; i < points; ++i)
        if (liveFlags[i])
            liveBits[i / 32] |= 1u << (i % 32);

    if (sunKey != litSunKey) {
        litSunKey = sunKey;
        // Receivers lit under the previous sun values are cleared first: one left marked would be taken for lit
        // below while no longer in the order, and the live shadows on it would be lost.
        litFlags.assign(count, 0);
        litReceivers.clear();
        for (size_t r = 0; r < count; ++r) {
            for (uint32_t k : receivers[r].point)
                if (receiverPoints[k].sun0 > 0 || receiverPoints[k].sun1 > 0) {
                    litReceivers.push_back(static_cast<uint32_t>(r));
                    litFlags[r] = 1;
                    break;
                }
        }
    }

    if (groundKey != adjacencyKey) {
        adjacencyKey = groundKey;
        pointReceiverStart.assign(points + 1, 0);
        for (const Receiver& q : receivers)
            for (uint32_t k : q.point)
                ++pointReceiverStart[k + 1];
        for (size_t i = 0; i < points; ++i)
            pointReceiverStart[i + 1] += pointReceiverStart[i];
        pointReceivers.resize(pointReceiverStart[points]);
        std::vector<uint32_t> fill(pointReceiverStart.begin(), pointReceiverStart.end() - 1);
        for (size_t r = 0; r < count; ++r)
            for (uint32_t k : receivers[r].point)
                pointReceivers[fill[k]++] = static_cast<uint32_t>(r);
        receiverStamp.assign(count, 0);
        stamp = 0;
    }

    gpuOrder.clear();
    for (uint32_t r : litReceivers)
        if (receiverOnScreen(receivers[r], originX, originY))
            gpuOrder.push_back(r);
    if (++stamp == 0) {
        std::fill(receiverStamp.begin(), receiverStamp.end(), 0u);
        stamp = 1;
    }
    bool appended = false;
    for (size_t i = 0; i < points; ++i) {
        if (!liveFlags[i])
            continue;
        for (uint32_t j = pointReceiverStart[i]; j < pointReceiverStart[i + 1]; ++j) {
            const uint32_t r = pointReceivers[j];
            if (litFlags[r] || receiverStamp[r] == stamp)
                continue;
            receiverStamp[r] = stamp;
            if (receiverOnScreen(receivers[r], originX, originY)) {
                gpuOrder.push_back(r);
                appended = true;
            }
        }
    }
    if (appended)
        std::sort(gpuOrder.begin(), gpuOrder.end());

    gpuReady = GpuSurfaces::groundKey() == groundKey && GpuSurfaces::pointSunKey() == sunKey &&
               GpuSurfaces::uploadLive(liveBits) && GpuSurfaces::uploadSunMaps(sunSlots, sunOpacity, sunVersion);
}

bool DayNightLighting::drawCardGround(SDL_Renderer* target, const WorldRenderer& frameView,
                                      const std::function<bool(float x, float y)>& filter) {
    if (!GraphicsQuality::gpuLighting() || !GpuSurfaces::choose(target))
        return false;
    const auto origin = frameView.worldToScreen(0, 0, 0);
    if (gpuFrame != sunVersion || gpuFrameGeneration != receiverGeneration) {
        gpuFrame = sunVersion;
        gpuFrameGeneration = receiverGeneration;
        refreshCardGround(origin.x, origin.y);
    }
    // Another owner's ground may have reached the card since the refresh; its quads are not this order's.
    if (!gpuReady || GpuSurfaces::groundKey() != gpuGroundKey || GpuSurfaces::pointSunKey() != gpuSunKey)
        return false;
    gpuDrawList.clear();
    for (uint32_t r : gpuOrder) {
        const Receiver& q = receivers[r];
        if (filter && !filter((q.corner[0].x + q.corner[2].x) * 0.5f, (q.corner[0].y + q.corner[2].y) * 0.5f))
            continue;
        gpuDrawList.push_back(r);
    }
    const GpuSurfaces::GroundConstants constants{origin.x, origin.y, sky.sunStrength * 100, sunBlend};
    if (!GpuSurfaces::drawGround(target, gpuDrawList, constants))
        return false;
    drawnShadowQuads = static_cast<uint32_t>(gpuDrawList.size());
    return true;
}

} // namespace kx1
