/*
 * Replaces the global operator new and delete so that each block taken through them, or through
 * CountedMalloc, is counted by its usable size in a process-wide live total that also tracks its
 * highest value. PeakAllocation resets that high mark to the live total when constructed and
 * reports how far it has risen since.
 */
#include "tests/support/counting_allocator.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<size_t> liveBytes{0};
std::atomic<size_t> peakBytes{0};

void* Allocate(size_t size) {
  // A zero-byte request still gets a real, distinct block, so new of size zero never returns null.
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) throw std::bad_alloc();
  size_t live = liveBytes += malloc_usable_size(block);
  size_t peak = peakBytes.load();
  // Raises the peak only while this live total exceeds it; a failed exchange reloads `peak`, so
  // racing threads at 100 and 120 bytes leave 120.
  while (live > peak && !peakBytes.compare_exchange_weak(peak, live)) {
  }
  return block;
}

void Release(void* block) noexcept {
  if (block == nullptr) return;
  liveBytes -= malloc_usable_size(block);
  std::free(block);
}

}  // namespace

void* operator new(size_t size) {
  return Allocate(size);
}
void* operator new[](size_t size) {
  return Allocate(size);
}
void operator delete(void* block) noexcept {
  Release(block);
}
void operator delete[](void* block) noexcept {
  Release(block);
}
void operator delete(void* block, size_t) noexcept {
  Release(block);
}
void operator delete[](void* block, size_t) noexcept {
  Release(block);
}

namespace lumo::testing {

PeakAllocation::PeakAllocation() : start_(liveBytes.load()) {
  // The peak is shared, so constructing a second PeakAllocation resets the mark that an earlier
  // one reads.
  peakBytes = start_;
}

size_t PeakAllocation::Bytes() const {
  return peakBytes.load() - start_;
}

void* CountedMalloc(size_t size) {
  try {
    return Allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void CountedFree(void* block) {
  Release(block);
}

}  // namespace lumo::testing
