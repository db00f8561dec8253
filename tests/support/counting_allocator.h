// Counts the bytes a test program holds through operator new, for tests that bound the
// memory a piece of work builds. Link the object library lumo_test_counting_allocator:
// it replaces the global operator new and delete of the program.
//
//   PeakAllocation peak;
//   ReadSomething(answer);
//   EXPECT_LT(peak.Bytes(), 4 * answer.size());
#pragma once

#include <cstddef>

namespace lumo::testing {

// The most bytes held at once, above what was held at construction, by the thread-blind
// allocator count while this object lives.
class PeakAllocation {
 public:
  PeakAllocation();
  size_t Bytes() const;

 private:
  size_t start_;
};

// malloc and free that the count sees, for C libraries that take allocation hooks.
void* CountedMalloc(size_t size);
void CountedFree(void* block);

}  // namespace lumo::testing
