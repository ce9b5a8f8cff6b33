/*
 * Compresses RGBA pictures into 16-byte BC7 blocks by trial, and decodes those blocks to measure
 * the trials. `encode` shares the block rows among workers, and each block goes through
 * `encodeBlock`, which starts with mode 6 and lets other modes replace it when their decoded error
 * is lower. Each trial fits a line through a pixel subset's colours, quantises its two ends, picks
 * an index per pixel, refines, and packs the result bit by bit. The decoder reads fields in the
 * order the packers write them, so a layout change has to be made on both sides. Threads share
 * just the partition table, which is built once.
 */
#include "render/Bc7Encoder.h"

#include "render/ArtScalerWorkers.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>

namespace kx1 {

namespace Bc7Encoder {

namespace {

// The format's two-subset partitions, pixel 0 first ("1" = second subset).
constexpr const char* kPartitionTexts[64] = {
    "0011001100110011", "0001000100010001", "0111011101110111", "0001001100110111", "0000000100010011",
    "0011011101111111", "0001001101111111", "0000000100110111", "0000000000010011", "0011011111111111",
    "0000000101111111", "0000000000010111", "0001011111111111", "0000000011111111", "0000111111111111",
    "0000000000001111", "0000100011101111", "0111000100000000", "0000000010001110", "0111001100010000",
    "0011000100000000", "0000100011001110", "0000000010001100", "0111001100110001", "0011000100010000",
    "0000100010001100", "0110011001100110", "0011011001101100", "0001011111101000", "0000111111110000",
    "0111000110001110", "0011100110011100", "0101010101010101", "0000111100001111", "0101101001011010",
    "0011001111001100", "0011110000111100", "0101010110101010", "0110100101101001", "0101101010100101",
    "0111001111001110", "0001001111001000", "0011001001001100", "0011101111011100", "0110100110010110",
    "0011110011000011", "0110011010011001", "0000011001100000", "0100111001000000", "0010011100100000",
    "0000001001110010", "0000010011100100", "0110110010010011", "0011011011001001", "0110001110011100",
    "0011100111000110", "0110110011001001", "0110001100111001", "0111111010000001", "0001100011100111",
    "0000111100110011", "0011001111110000", "0010001011101110", "0100010001110111",
};

// The anchor pixel of the second subset of each two-subset partition.
constexpr uint8_t kSecondAnchor[64] = {
    15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 2,  8, 2,  2, 8,
    8,  15, 2,  8,  2,  2,  8,  8,  2,  2,  15, 15, 6,  8,  2,  8,  15, 15, 2, 8,  2, 2,
    2,  15, 15, 6,  6,  2,  6,  8,  15, 15, 2,  2,  15, 15, 15, 15, 15, 2,  2, 15,
};

// Interpolation weights in 64ths, by index width. Each table is symmetric: entry i and entry top -
// i add up to 64 (21 + 43, 9 + 55, 30 + 34). `fitSubset` relies on this when it swaps the
// endpoints and mirrors the indices, since the palette then holds the same colours in reverse
// order.
constexpr int kWeights2[4] = {0, 21, 43, 64};
constexpr int kWeights3[8] = {0, 9, 18, 27, 37, 46, 55, 64};
constexpr int kWeights4[16] = {0, 4, 9, 13, 17, 21, 26, 30, 34, 38, 43, 47, 51, 55, 60, 64};

const int* weightsFor(int indexBits) {
    return indexBits == 2 ? kWeights2 : indexBits == 3 ? kWeights3 : kWeights4;
}

// A quantised value of `bits` bits expanded to 8 as the format does: moved to the top of the byte, its top
// bits repeated below.
inline int expand(int value, int bits) {
    // With 7 bits, 127 becomes 254, and its top bit repeated below makes 255, so the largest code
    // reaches full white. With 6 bits, 25 becomes 100 | 1 = 101. With 8 bits the value comes back
    // unchanged.
    value <<= 8 - bits;
    return value | (value >> bits);
}

// Adding 32 before the shift rounds to nearest: endpoints 10 and 20 with weight 21 give (430 + 420
// + 32) >> 6 = 13. Weights 0 and 64 return the endpoints exactly.
inline int interpolate(int e0, int e1, int weight) {
    return ((64 - weight) * e0 + weight * e1 + 32) >> 6;
}

// The p-bit is an extra lowest bit below every channel code of an endpoint. Shared means one bit
// for both endpoints of a subset, Unique one bit for each endpoint.
enum class PBits { None, Shared, Unique };

// What one subset fit works on: which channels (0 R .. 3 A), the endpoint bits without the p-bit, the
// p-bit kind and the index bits.
struct FitSpec {
    // Maps a fitted slot to a byte of the pixel. Entries from `channelCount` on are filler and are
    // not read.
    int channels[4];
    int channelCount;
    int endpointBits;
    PBits pbits;
    int indexBits;
};

// Each spec sets the field widths that the packers and `decodeBlock` use, so the fields of a block
// add up to exactly 128 bits. Mode 1, for instance: 2 mode + 6 partition + 72 endpoint + 2 p-bits
// + 46 index bits.
constexpr FitSpec kMode6{{0, 1, 2, 3}, 4, 7, PBits::Unique, 4};
constexpr FitSpec kMode5Colour{{0, 1, 2, 0}, 3, 7, PBits::None, 2};
// Alpha is the only fitted channel here, so its results land in slot 0 and not in slot 3.
constexpr FitSpec kMode5Alpha{{3, 0, 0, 0}, 1, 8, PBits::None, 2};
constexpr FitSpec kMode1{{0, 1, 2, 0}, 3, 6, PBits::Shared, 3};
constexpr FitSpec kMode3{{0, 1, 2, 0}, 3, 7, PBits::Unique, 2};
constexpr FitSpec kMode7{{0, 1, 2, 3}, 4, 5, PBits::Unique, 2};

// The fitted pixels of one subset.
struct Members {
    uint8_t pixel[16];
    int count = 0;
};

// The result of fitting one subset: quantised endpoints per fitted channel (without the p-bit), the
// endpoints' p-bits, an index per pixel number (members only) and the summed squared error.
struct SubsetFit {
    int q[2][4] = {};
    int p[2] = {};
    uint8_t index[16] = {};
    int error = 0;
};

// Endpoints as floats, per fitted channel.
struct Endpoints {
    float e[2][4] = {};
};

// Finds the subset's main colour axis by power iteration on the covariance matrix, then takes the
// outermost projections of the pixels on that axis as endpoints. The subset must have at least one
// pixel, because the sums are divided by its count.
void principalEndpoints(const uint8_t* px, const Members& m, const FitSpec& spec, Endpoints& out) {
    const int c = spec.channelCount;
    double mean[4] = {};
    for (int i = 0; i < m.count; ++i)
        for (int k = 0; k < c; ++k)
            mean[k] += px[m.pixel[i] * 4 + spec.channels[k]];
    for (int k = 0; k < c; ++k)
        mean[k] /= m.count;
    double cov[4][4] = {};
    for (int i = 0; i < m.count; ++i) {
        double d[4];
        for (int k = 0; k < c; ++k)
            d[k] = px[m.pixel[i] * 4 + spec.channels[k]] - mean[k];
        for (int a = 0; a < c; ++a)
            for (int b = 0; b < c; ++b)
                cov[a][b] += d[a] * d[b];
    }
    for (int a = 0; a < c; ++a)
        for (int b = 0; b < c; ++b)
            cov[a][b] /= m.count;
    auto atMean = [&] {
        for (int k = 0; k < c; ++k)
            out.e[0][k] = out.e[1][k] = static_cast<float>(mean[k]);
    };
    int largest = 0;
    for (int k = 1; k < c; ++k)
        if (cov[k][k] > cov[largest][largest])
            largest = k;
    // With practically no variance there is no axis to find, so both endpoints become the mean
    // colour.
    if (cov[largest][largest] < 0.001) {
        atMean();
        return;
    }
    // Starting from the row of the channel that varies most gives a vector with a component along
    // the main axis. A fixed start could be orthogonal to it and never turn towards it.
    double v[4];
    for (int k = 0; k < c; ++k)
        v[k] = cov[largest][k];
    for (int round = 0; round < 8; ++round) {
        double w[4] = {};
        double norm = 0;
        for (int a = 0; a < c; ++a) {
            for (int b = 0; b < c; ++b)
                w[a] += cov[a][b] * v[b];
            norm += w[a] * w[a];
        }
        norm = std::sqrt(norm);
        // Guards the division below; a vanished vector has no direction.
        if (norm < 1e-6) {
            atMean();
            return;
        }
        for (int k = 0; k < c; ++k)
            v[k] = w[k] / norm;
    }
    // `lo` and `hi` are signed distances from the mean along the unit axis. Greys 10 and 20 have
    // mean 15 and distances of about -8.66 and 8.66, which lead back to 10 and 20 in each channel.
    double lo = 0, hi = 0;
    for (int i = 0; i < m.count; ++i) {
        double t = 0;
        for (int k = 0; k < c; ++k)
            t += (px[m.pixel[i] * 4 + spec.channels[k]] - mean[k]) * v[k];
        if (i == 0 || t < lo)
            lo = t;
        if (i == 0 || t > hi)
            hi = t;
    }
    for (int k = 0; k < c; ++k) {
        // The axis can leave the colour cube before it reaches the outermost projection, so each
        // channel is clamped to the byte range.
        out.e[0][k] = static_cast<float>(std::clamp(mean[k] + v[k] * lo, 0.0, 255.0));
        out.e[1][k] = static_cast<float>(std::clamp(mean[k] + v[k] * hi, 0.0, 255.0));
    }
}

// The candidate nearest to `value` among the five codes around its rounded position; its squared error in
// `error`. pbit < 0: the mode has none.
int quantizeChannels(float value, int bits, int pbit, int& error) {
    const int top = (1 << bits) - 1;
    // This position ignores the p-bit and the repeated bits of `expand`, so the nearest code may
    // be a neighbour; hence the search two codes either way. For value 100 with 5 bits the centre
    // is 12: p-bit 1 expands it to 101 (error 1), p-bit 0 to 97 (error 9).
    const int centre = std::clamp(static_cast<int>(static_cast<float>(top) * value / 255.0f + 0.5f), 0, top);
    const int target = static_cast<int>(value + 0.5f);
    int best = centre;
    error = 1 << 30;
    for (int cand = std::max(centre - 2, 0); cand <= std::min(centre + 2, top); ++cand) {
        const int e = pbit >= 0 ? expand(cand << 1 | pbit, bits + 1) : expand(cand, bits);
        const int err = (target - e) * (target - e);
        // The strict comparison keeps the lower code on a tie.
        if (err < error) {
            error = err;
            best = cand;
        }
    }
    return best;
}

// One endpoint quantised with the p-bit given; answers the error over its channels.
int quantizeEndpoint(const FitSpec& spec, const float* e, int pbit, int* q) {
    int total = 0;
    for (int k = 0; k < spec.channelCount; ++k) {
        int err = 0;
        q[k] = quantizeChannels(e[k], spec.endpointBits, pbit, err);
        total += err;
    }
    return total;
}

// Tries both p-bit values where the mode has them and keeps the one with the smaller endpoint
// error; a tie keeps 0. This compares the endpoints only, as the pixels are not measured until
// `chooseIndices`.
void quantizeEndpoints(const FitSpec& spec, const Endpoints& ep, SubsetFit& fit) {
    switch (spec.pbits) {
    case PBits::None:
        for (int end = 0; end < 2; ++end)
            quantizeEndpoint(spec, ep.e[end], -1, fit.q[end]);
        fit.p[0] = fit.p[1] = 0;
        break;
    case PBits::Unique:
        // Each endpoint chooses its own p-bit, so the two ends are decided independently.
        for (int end = 0; end < 2; ++end) {
            int q1[4];
            const int e0 = quantizeEndpoint(spec, ep.e[end], 0, fit.q[end]);
            const int e1 = quantizeEndpoint(spec, ep.e[end], 1, q1);
            fit.p[end] = 0;
            if (e1 < e0) {
                std::memcpy(fit.q[end], q1, sizeof q1);
                fit.p[end] = 1;
            }
        }
        break;
    case PBits::Shared: {
        int q1[2][4];
        // One bit serves both ends, so the errors of both are added before choosing; the better
        // bit for one end alone may lose.
        const int e0 = quantizeEndpoint(spec, ep.e[0], 0, fit.q[0]) + quantizeEndpoint(spec, ep.e[1], 0, fit.q[1]);
        const int e1 = quantizeEndpoint(spec, ep.e[0], 1, q1[0]) + quantizeEndpoint(spec, ep.e[1], 1, q1[1]);
        fit.p[0] = fit.p[1] = 0;
        if (e1 < e0) {
            std::memcpy(fit.q, q1, sizeof q1);
            fit.p[0] = fit.p[1] = 1;
        }
        break;
    }
    }
}

// The 8-bit endpoint values of a quantised fit.
void expandedEndpoints(const FitSpec& spec, const SubsetFit& fit, int out[2][4]) {
    const bool hasP = spec.pbits != PBits::None;
    const int bits = spec.endpointBits + (hasP ? 1 : 0);
    for (int end = 0; end < 2; ++end)
        for (int k = 0; k < spec.channelCount; ++k)
            out[end][k] = expand(hasP ? (fit.q[end][k] << 1 | fit.p[end]) : fit.q[end][k], bits);
}

// Builds the palette that the decoder will build from the same codes, then compares every pixel
// with every entry. `fit.error` is therefore the real decoded error over the fitted channels. On a
// tie the lower index wins, and only the entries of member pixels are written.
int chooseIndices(const uint8_t* px, const Members& m, const FitSpec& spec, SubsetFit& fit) {
    int e[2][4];
    expandedEndpoints(spec, fit, e);
    const int entries = 1 << spec.indexBits;
    const int* weights = weightsFor(spec.indexBits);
    int palette[16][4];
    for (int i = 0; i < entries; ++i)
        for (int k = 0; k < spec.channelCount; ++k)
            palette[i][k] = interpolate(e[0][k], e[1][k], weights[i]);
    int total = 0;
    for (int n = 0; n < m.count; ++n) {
        const uint8_t* p = px + m.pixel[n] * 4;
        int best = 0, bestErr = 1 << 30;
        for (int i = 0; i < entries; ++i) {
            int err = 0;
            for (int k = 0; k < spec.channelCount; ++k) {
                const int d = p[spec.channels[k]] - palette[i][k];
                err += d * d;
            }
            if (err < bestErr) {
                bestErr = err;
                best = i;
            }
        }
        fit.index[m.pixel[n]] = static_cast<uint8_t>(best);
        total += bestErr;
    }
    fit.error = total;
    return total;
}

// The least-squares endpoints for the fit's indices; false when the indices leave them undetermined.
bool refitEndpoints(const uint8_t* px, const Members& m, const FitSpec& spec, const SubsetFit& fit, Endpoints& out) {
    const int* weights = weightsFor(spec.indexBits);
    double a = 0, b = 0, c = 0;
    double x[4] = {}, y[4] = {};
    // Each pixel is modelled as (1 - w) * e0 + w * e1 with w fixed by its index. The sums form two
    // equations per channel: a * e0 + c * e1 = x and c * e0 + b * e1 = y.
    for (int n = 0; n < m.count; ++n) {
        const double w = weights[fit.index[m.pixel[n]]] / 64.0;
        a += (1 - w) * (1 - w);
        b += w * w;
        c += (1 - w) * w;
        for (int k = 0; k < spec.channelCount; ++k) {
            const double v = px[m.pixel[n] * 4 + spec.channels[k]];
            x[k] += (1 - w) * v;
            y[k] += w * v;
        }
    }
    // The determinant equals the sum of the squared weight differences over all pixel pairs. It is
    // 0 when every pixel has the same index; two different indices give at least (4 / 64)², about
    // 0.0039, which passes the test.
    const double det = a * b - c * c;
    if (std::fabs(det) < 0.0001)
        return false;
    for (int k = 0; k < spec.channelCount; ++k) {
        out.e[0][k] = static_cast<float>(std::clamp((b * x[k] - c * y[k]) / det, 0.0, 255.0));
        out.e[1][k] = static_cast<float>(std::clamp((a * y[k] - c * x[k]) / det, 0.0, 255.0));
    }
    return true;
}

// Fits one subset from start to finish: axis endpoints, quantisation, indices, then up to two
// refits. `anchor` must be a member of the subset, since its index decides the final swap.
void fitSubset(const uint8_t* px, const Members& m, const FitSpec& spec, int anchor, SubsetFit& fit) {
    Endpoints ep;
    principalEndpoints(px, m, spec, ep);
    quantizeEndpoints(spec, ep, fit);
    chooseIndices(px, m, spec, fit);
    for (int round = 0; round < 2 && fit.error > 0; ++round) {
        Endpoints refit;
        if (!refitEndpoints(px, m, spec, fit, refit))
            break;
        SubsetFit next;
        quantizeEndpoints(spec, refit, next);
        chooseIndices(px, m, spec, next);
        // A refit is optimal before rounding, yet its quantised form can be worse, so it replaces
        // the fit only when the measured error drops.
        if (next.error >= fit.error)
            break;
        fit = next;
    }
    // The anchor's index is stored without its top bit, so that bit must be 0. With 4-bit indices
    // an anchor at 12 becomes 15 - 12 = 3 once the endpoints are swapped. The p-bits move with
    // their endpoints, and the colours and `fit.error` stay the same.
    const int top = (1 << spec.indexBits) - 1;
    if (fit.index[anchor] > top / 2) {
        std::swap(fit.q[0], fit.q[1]);
        std::swap(fit.p[0], fit.p[1]);
        for (int n = 0; n < m.count; ++n)
            fit.index[m.pixel[n]] = static_cast<uint8_t>(top - fit.index[m.pixel[n]]);
    }
}

Members allPixels() {
    Members m;
    for (int i = 0; i < 16; ++i)
        m.pixel[m.count++] = static_cast<uint8_t>(i);
    return m;
}

// Both subsets receive at least one pixel in every partition: pixel 0 is in the first throughout
// the table, and the second anchor is in the second.
void splitPartition(int partition, Members& first, Members& second) {
    const uint16_t mask = partitionMasks()[static_cast<size_t>(partition)];
    first.count = second.count = 0;
    for (int i = 0; i < 16; ++i) {
        Members& m = (mask >> i) & 1 ? second : first;
        m.pixel[m.count++] = static_cast<uint8_t>(i);
    }
}

// Fills the 128 bits of a block from the lowest bit of byte 0 up.
class BitWriter {
public:
    // The block is cleared first because `put` only sets bits and never clears one.
    explicit BitWriter(uint8_t* out) : out_(out) { std::memset(out_, 0, 16); }
    void put(uint32_t value, int bits) {
        for (int i = 0; i < bits; ++i, ++pos_)
            if ((value >> i) & 1)
                out_[pos_ >> 3] |= static_cast<uint8_t>(1u << (pos_ & 7));
    }

private:
    uint8_t* out_;
    int pos_ = 0;
};

// The mirror of `BitWriter`: the first bit read becomes the lowest bit of the value.
class BitReader {
public:
    explicit BitReader(const uint8_t* in) : in_(in) {}
    int get(int bits) {
        int value = 0;
        for (int i = 0; i < bits; ++i, ++pos_)
            value |= ((in_[pos_ >> 3] >> (pos_ & 7)) & 1) << i;
        return value;
    }

private:
    const uint8_t* in_;
    int pos_ = 0;
};

bool identicalPixels(const uint8_t* px) {
    for (int i = 1; i < 16; ++i)
        if (std::memcmp(px, px + i * 4, 4) != 0)
            return false;
    return true;
}

bool opaque(const uint8_t* px) {
    for (int i = 0; i < 16; ++i)
        if (px[i * 4 + 3] != 255)
            return false;
    return true;
}

// One encode of a picture: its pixels, the output and the share of rows of each thread.
struct Job {
    const uint8_t* pixels;
    int pitch;
    int blocksAcross;
    int blockRows;
    uint8_t* blocks;
    int threads;
    bool quality;
};

// Handles rows `first`, `first` + `threads`, `first` + 2 * `threads` and so on. Shares 0 to
// `threads` - 1 together cover each row once and write separate 16-byte ranges, so they need no
// lock.
void encodeBlockRow(const Job& job, int first) {
    for (int by = first; by < job.blockRows; by += job.threads) {
        for (int bx = 0; bx < job.blocksAcross; ++bx) {
            uint8_t block[64];
            // Gathers the 4x4 pixels into one contiguous block; `pitch` counts bytes from one
            // picture row to the next, and 16 bytes are four pixels.
            for (int row = 0; row < 4; ++row)
                std::memcpy(block + row * 16,
                            job.pixels + static_cast<size_t>(by * 4 + row) * static_cast<size_t>(job.pitch) +
                                static_cast<size_t>(bx) * 16,
                            16);
            encodeBlock(block, job.blocks + 16 * (static_cast<size_t>(by) * job.blocksAcross + bx), job.quality);
        }
    }
}

} // namespace

const std::array<uint16_t, 64>& partitionMasks() {
    // A function-local static is initialised once even when several threads arrive together. The
    // first text, 0011 repeated four times, becomes 0xCCCC because character i maps to bit i.
    static const std::array<uint16_t, 64> masks = [] {
        std::array<uint16_t, 64> out{};
        for (size_t p = 0; p < 64; ++p)
            for (int i = 0; i < 16; ++i)
                if (kPartitionTexts[p][i] == '1')
                    out[p] = static_cast<uint16_t>(out[p] | (1u << i));
        return out;
    }();
    return masks;
}

int secondAnchor(int partition) {
    return kSecondAnchor[partition & 63];
}

void encodeMode6(const uint8_t pixels[64], uint8_t block[16]) {
    SubsetFit fit;
    fitSubset(pixels, allPixels(), kMode6, 0, fit);
    BitWriter w(block);
    // The mode number is written as that many zero bits followed by a one, so mode 6 takes 7 bits.
    w.put(1u << 6, 7);
    for (int k = 0; k < 4; ++k) {
        w.put(static_cast<uint32_t>(fit.q[0][k]), 7);
        w.put(static_cast<uint32_t>(fit.q[1][k]), 7);
    }
    w.put(static_cast<uint32_t>(fit.p[0]), 1);
    w.put(static_cast<uint32_t>(fit.p[1]), 1);
    // Pixel 0 is the anchor; `fitSubset` has brought its index down to 7 or less, so 3 bits hold
    // it.
    for (int i = 0; i < 16; ++i)
        w.put(fit.index[i], i == 0 ? 3 : 4);
}

void encodeMode5(const uint8_t pixels[64], uint8_t block[16]) {
    // Colour and alpha are fitted separately and have their own indices, so alpha may vary
    // independently of the colour. Pixel 0 is the anchor of both index sets.
    const Members all = allPixels();
    SubsetFit colour, alpha;
    fitSubset(pixels, all, kMode5Colour, 0, colour);
    fitSubset(pixels, all, kMode5Alpha, 0, alpha);
    BitWriter w(block);
    w.put(1u << 5, 6);
    w.put(0, 2); // rotation
    for (int k = 0; k < 3; ++k) {
        w.put(static_cast<uint32_t>(colour.q[0][k]), 7);
        w.put(static_cast<uint32_t>(colour.q[1][k]), 7);
    }
    w.put(static_cast<uint32_t>(alpha.q[0][0]), 8);
    w.put(static_cast<uint32_t>(alpha.q[1][0]), 8);
    for (int i = 0; i < 16; ++i)
        w.put(colour.index[i], i == 0 ? 1 : 2);
    for (int i = 0; i < 16; ++i)
        w.put(alpha.index[i], i == 0 ? 1 : 2);
}

void encodePartitioned(const uint8_t pixels[64], int mode, int partition, uint8_t block[16]) {
    // `mode` must be 1, 3 or 7, as the layout falls back to mode 7 while the prefix is still
    // written from `mode`. Modes 1 and 3 store no alpha and decode it as 255.
    const FitSpec& spec = mode == 1 ? kMode1 : mode == 3 ? kMode3 : kMode7;
    partition &= 63;
    Members first, second;
    splitPartition(partition, first, second);
    const int anchor2 = secondAnchor(partition);
    SubsetFit fit[2];
    fitSubset(pixels, first, spec, 0, fit[0]);
    fitSubset(pixels, second, spec, anchor2, fit[1]);
    const uint16_t mask = partitionMasks()[static_cast<size_t>(partition)];

    BitWriter w(block);
    w.put(1u << mode, mode + 1);
    w.put(static_cast<uint32_t>(partition), 6);
    // Endpoints are grouped by channel first, then subset, then end: all four red values precede
    // the first green one.
    for (int k = 0; k < spec.channelCount; ++k)
        for (int s = 0; s < 2; ++s)
            for (int end = 0; end < 2; ++end)
                w.put(static_cast<uint32_t>(fit[s].q[end][k]), spec.endpointBits);
    if (spec.pbits == PBits::Shared) {
        w.put(static_cast<uint32_t>(fit[0].p[0]), 1);
        w.put(static_cast<uint32_t>(fit[1].p[0]), 1);
    } else {
        for (int s = 0; s < 2; ++s)
            for (int end = 0; end < 2; ++end)
                w.put(static_cast<uint32_t>(fit[s].p[end]), 1);
    }
    for (int i = 0; i < 16; ++i) {
        const int s = (mask >> i) & 1;
        const bool anchor = i == 0 || i == anchor2;
        w.put(fit[s].index[i], spec.indexBits - (anchor ? 1 : 0));
    }
}

// Scores a partition by the scatter that remains off each subset's best line: total variance minus
// the largest eigenvalue, summed over both subsets. No block is encoded for this, so the order is
// an estimate. `best` needs room for the clamped `count`.
int rankPartitions(const uint8_t pixels[64], int channels, int count, int* best) {
    const int c = std::clamp(channels, 1, 4);
    count = std::clamp(count, 0, 64);
    double score[64];
    for (int p = 0; p < 64; ++p) {
        Members subsets[2];
        splitPartition(p, subsets[0], subsets[1]);
        score[p] = 0;
        for (const Members& m : subsets) {
            if (m.count < 2)
                continue;
            double mean[4] = {};
            for (int i = 0; i < m.count; ++i)
                for (int k = 0; k < c; ++k)
                    mean[k] += pixels[m.pixel[i] * 4 + k];
            for (int k = 0; k < c; ++k)
                mean[k] /= m.count;
            // The sums are not divided by the pixel count, so a larger subset weighs more in the
            // score.
            double s[4][4] = {};
            for (int i = 0; i < m.count; ++i) {
                double d[4];
                for (int k = 0; k < c; ++k)
                    d[k] = pixels[m.pixel[i] * 4 + k] - mean[k];
                for (int a = 0; a < c; ++a)
                    for (int b = 0; b < c; ++b)
                        s[a][b] += d[a] * d[b];
            }
            double trace = 0;
            int largest = 0;
            for (int k = 0; k < c; ++k) {
                trace += s[k][k];
                if (s[k][k] > s[largest][largest])
                    largest = k;
            }
            // Power iteration from the largest-variance channel's row: unlike a fixed start vector it is never
            // orthogonal to the principal axis (colours that differ along (0, 1, -1) included), and it vanishes
            // only for a subset without variance.
            double v[4], norm = 0;
            for (int k = 0; k < c; ++k) {
                v[k] = s[largest][k];
                norm += v[k] * v[k];
            }
            norm = std::sqrt(norm);
            double estimate = 0;
            if (norm >= 1e-6) {
                for (int k = 0; k < c; ++k)
                    v[k] /= norm;
                for (int round = 0; round < 4; ++round) {
                    double w[4] = {};
                    double n = 0;
                    for (int a = 0; a < c; ++a) {
                        for (int b = 0; b < c; ++b)
                            w[a] += s[a][b] * v[b];
                        n += w[a] * w[a];
                    }
                    // `v` has unit length, so the length of s * v approximates the largest
                    // eigenvalue. Four rounds may leave it slightly low.
                    estimate = std::sqrt(n);
                    if (estimate < 1e-6)
                        break;
                    for (int k = 0; k < c; ++k)
                        v[k] = w[k] / estimate;
                }
            }
            // For a subset without variance both terms are practically 0. The clamp stops rounding
            // from producing a negative score.
            score[p] += std::max(trace - estimate, 0.0);
        }
    }
    bool picked[64] = {};
    // Selects the lowest remaining score each time. As `count` is at most 64, an unpicked
    // partition is always left and `choice` is valid.
    for (int n = 0; n < count; ++n) {
        int choice = -1;
        for (int p = 0; p < 64; ++p)
            if (!picked[p] && (choice < 0 || score[p] < score[choice]))
                choice = p;
        picked[choice] = true;
        best[n] = choice;
    }
    return count;
}

void encodeBlock(const uint8_t pixels[64], uint8_t block[16], bool quality) {
    // Mode 6 stores all four channels, so `block` holds a valid result whichever return is taken
    // below.
    encodeMode6(pixels, block);
    if (!quality || identicalPixels(pixels))
        return;
    int error = blockError(pixels, block);
    // The error sums 64 channel values, so 256 equals an average deviation of 2 levels (64 * 2²).
    // Blocks at or below that skip the much slower search.
    if (error <= 256)
        return;
    uint8_t candidate[16];
    auto keepIfBetter = [&] {
        const int e = blockError(pixels, candidate);
        if (e < error) {
            std::memcpy(block, candidate, 16);
            error = e;
        }
    };
    int best[2];
    // Each of the two best partitions is tried once; a search that reached no error stops.
    if (opaque(pixels)) {
        // Modes 1 and 3 are tried on opaque blocks only, because they cannot store alpha; the
        // ranking then looks at the three colour channels alone.
        rankPartitions(pixels, 3, 2, best);
        for (int p : best)
            for (int mode : {1, 3}) {
                if (error == 0)
                    return;
                encodePartitioned(pixels, mode, p, candidate);
                keepIfBetter();
            }
        return;
    }
    // With alpha in play the candidates are mode 5, which indexes alpha separately, and mode 7,
    // the partitioned mode that stores it.
    encodeMode5(pixels, candidate);
    keepIfBetter();
    rankPartitions(pixels, 4, 2, best);
    for (int p : best) {
        if (error == 0)
            return;
        encodePartitioned(pixels, 7, p, candidate);
        keepIfBetter();
    }
}

bool decodeBlock(const uint8_t block[16], uint8_t pixels[64]) {
    // The mode is the position of the lowest set bit, and counting trailing zeros is undefined for
    // 0, so this test must come first.
    if (block[0] == 0)
        return false;
    const int mode = __builtin_ctz(block[0]);
    if (mode != 1 && mode != 3 && mode != 5 && mode != 6 && mode != 7)
        return false;
    BitReader r(block);
    r.get(mode + 1);
    // Pixels are decoded here and copied out only on success, so a rejected block leaves the
    // caller's buffer as it was.
    uint8_t out[64];

    if (mode == 5 || mode == 6) {
        int rotation = 0;
        int e[2][4];
        if (mode == 5) {
            rotation = r.get(2);
            for (int k = 0; k < 3; ++k)
                for (int end = 0; end < 2; ++end)
                    e[end][k] = expand(r.get(7), 7);
            for (int end = 0; end < 2; ++end)
                e[end][3] = r.get(8);
            // All colour indices precede the alpha indices in the block, so both sets are read
            // before a pixel can be assembled.
            int colour[16], alpha[16];
            for (int i = 0; i < 16; ++i)
                colour[i] = r.get(i == 0 ? 1 : 2);
            for (int i = 0; i < 16; ++i)
                alpha[i] = r.get(i == 0 ? 1 : 2);
            for (int i = 0; i < 16; ++i) {
                for (int k = 0; k < 3; ++k)
                    out[i * 4 + k] = static_cast<uint8_t>(interpolate(e[0][k], e[1][k], kWeights2[colour[i]]));
                out[i * 4 + 3] = static_cast<uint8_t>(interpolate(e[0][3], e[1][3], kWeights2[alpha[i]]));
                // Rotation 1, 2 or 3 exchanges alpha with red, green or blue after interpolation.
                // `encodeMode5` always writes 0.
                if (rotation > 0)
                    std::swap(out[i * 4 + 3], out[i * 4 + rotation - 1]);
            }
        } else {
            int q[2][4];
            for (int k = 0; k < 4; ++k)
                for (int end = 0; end < 2; ++end)
                    q[end][k] = r.get(7);
            // The p-bits follow all the endpoint codes, so the codes wait in `q` until they can be
            // expanded.
            const int p0 = r.get(1), p1 = r.get(1);
            for (int k = 0; k < 4; ++k) {
                e[0][k] = expand(q[0][k] << 1 | p0, 8);
                e[1][k] = expand(q[1][k] << 1 | p1, 8);
            }
            for (int i = 0; i < 16; ++i) {
                const int index = r.get(i == 0 ? 3 : 4);
                for (int k = 0; k < 4; ++k)
                    out[i * 4 + k] = static_cast<uint8_t>(interpolate(e[0][k], e[1][k], kWeights4[index]));
            }
        }
        std::memcpy(pixels, out, 64);
        return true;
    }

    const FitSpec& spec = mode == 1 ? kMode1 : mode == 3 ? kMode3 : kMode7;
    const int partition = r.get(6);
    const uint16_t mask = partitionMasks()[static_cast<size_t>(partition)];
    const int anchor2 = secondAnchor(partition);
    int q[2][2][4] = {};
    for (int k = 0; k < spec.channelCount; ++k)
        for (int s = 0; s < 2; ++s)
            for (int end = 0; end < 2; ++end)
                q[s][end][k] = r.get(spec.endpointBits);
    int p[2][2];
    if (spec.pbits == PBits::Shared) {
        p[0][0] = p[0][1] = r.get(1);
        p[1][0] = p[1][1] = r.get(1);
    } else {
        for (int s = 0; s < 2; ++s)
            for (int end = 0; end < 2; ++end)
                p[s][end] = r.get(1);
    }
    int e[2][2][4];
    for (int s = 0; s < 2; ++s)
        for (int end = 0; end < 2; ++end) {
            for (int k = 0; k < spec.channelCount; ++k)
                e[s][end][k] = expand(q[s][end][k] << 1 | p[s][end], spec.endpointBits + 1);
            // Both endpoints get alpha 255, and interpolating between equal values returns 255 for
            // any weight, so these modes decode as opaque.
            if (spec.channelCount == 3)
                e[s][end][3] = 255;
        }
    const int* weights = weightsFor(spec.indexBits);
    for (int i = 0; i < 16; ++i) {
        const int s = (mask >> i) & 1;
        const int index = r.get(spec.indexBits - (i == 0 || i == anchor2 ? 1 : 0));
        for (int k = 0; k < 4; ++k)
            out[i * 4 + k] = static_cast<uint8_t>(interpolate(e[s][0][k], e[s][1][k], weights[index]));
    }
    std::memcpy(pixels, out, 64);
    return true;
}

int blockError(const uint8_t pixels[64], const uint8_t block[16]) {
    uint8_t decoded[64];
    // The largest real error is 64 * 255² = 4161600, far below 2^30, so an undecodable candidate
    // loses to any decodable block.
    if (!decodeBlock(block, decoded))
        return 1 << 30;
    int total = 0;
    for (int i = 0; i < 64; ++i) {
        const int d = pixels[i] - decoded[i];
        total += d * d;
    }
    return total;
}

void encode(const uint8_t* pixels, int width, int height, int pitch, uint8_t* blocks, int threads, bool quality) {
    const int across = width / 4, rows = height / 4;
    if (across < 1 || rows < 1 || !pixels || !blocks)
        return;
    // Builds the table before the workers start, so they do not wait on its initialisation.
    partitionMasks();
    // The hardware count may be reported as 0, which the clamp turns into 1. The later limit works
    // on block rows: a height of 64 gives 16 rows and at most 4 threads, while fewer than 4 rows
    // give 0, raised to 1.
    if (threads <= 0)
        threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 16);
    // At least four block rows per thread.
    threads = std::clamp(std::min(threads, rows / 4), 1, 16);
    const Job job{pixels, pitch, across, rows, blocks, threads, quality};
    // `threads` must match `job.threads`, the step between the rows of a share, or rows would be
    // skipped or done twice. The lambda refers to `job` on this stack frame, so every share has to
    // finish before the function returns.
    RowWorkers::run(threads, [&](int share) { encodeBlockRow(job, share); });
}

} // namespace Bc7Encoder

} // namespace kx1
