#pragma once
// BC7 block compression on the processor: 32-bit RGBA pictures (bytes R, G, B, A in memory) become 16-byte
// blocks of 4x4 pixels in modes 1, 3, 5, 6 or 7, spread over the row workers; and the standard decoding of
// those modes, for error measurement and round-trip checks. The encoder keeps no state beyond the
// partition table, so several encodes may run at once.

#include <array>
#include <cstdint>

namespace kx1 {

namespace Bc7Encoder {

// Encodes (width / 4) x (height / 4) blocks in row-major block order into `blocks`, which the caller sizes;
// a remainder of fewer than 4 columns or rows is ignored. threads 0 or less: chosen from the hardware.
// Returns when every block is written; the bytes do not depend on the thread count.
void encode(const uint8_t* pixels, int width, int height, int pitch, uint8_t* blocks, int threads, bool quality);

// One block from its 16 pixels in row-major order (64 bytes).
void encodeBlock(const uint8_t pixels[64], uint8_t block[16], bool quality);

// Standard decoding of modes 1, 3, 5 (every rotation), 6 and 7; false, with the pixels untouched, for any
// other mode and for a first byte of 0.
bool decodeBlock(const uint8_t block[16], uint8_t pixels[64]);

// The summed squared difference of all four channels over the 16 pixels; 2^30 when the block cannot be
// decoded.
int blockError(const uint8_t pixels[64], const uint8_t block[16]);

// The search's steps, open for tests.
void encodeMode6(const uint8_t pixels[64], uint8_t block[16]);
void encodeMode5(const uint8_t pixels[64], uint8_t block[16]);
// Mode 1, 3 or 7 with the two-subset partition 0..63.
void encodePartitioned(const uint8_t pixels[64], int mode, int partition, uint8_t block[16]);
// The `count` (1..64) partitions whose subsets lie closest to a line in the first `channels` (3 or 4)
// channels, best first; the lower number wins on equal scores. Answers how many were written.
int rankPartitions(const uint8_t pixels[64], int channels, int count, int* best);
// Bit i set: pixel i belongs to the second subset.
const std::array<uint16_t, 64>& partitionMasks();
// The pixel of the second subset whose index is stored one bit shorter.
int secondAnchor(int partition);

} // namespace Bc7Encoder

} // namespace kx1
