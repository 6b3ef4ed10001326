#include "platform/core/Memory.h"

#include <malloc.h>

namespace plat {

// glibc maps blocks of at least 128 KiB on their own, but raises that threshold each time such a
// block is freed (up to 32 MiB). After a few scenes every decoded sound and raster then lands in the
// heap or a worker's arena, and the pages that scene left behind stay resident between the live
// blocks. A fixed threshold turns that adjustment off. Measured with bench_memory (five rounds of
// both games, resident memory at the game selection): up to 49 MB above the first round with the
// default, within 2 MB with the threshold fixed at 128 KiB; frame times (bench_screens) unchanged.
void Memory::keepLargeBlocksMapped() {
  mallopt(M_MMAP_THRESHOLD, static_cast<int>(kMappedFrom));
}

}  // namespace plat
