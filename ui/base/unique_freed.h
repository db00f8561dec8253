// UniqueFreed<T, Free>: the one owner of a C object that cannot be shared, only freed.
// Header only and free of any library, so every layer and the program use this one
// deleter style (reference-counted objects: ScopedRef, scoped_ref.h).
#pragma once

#include <memory>

namespace Nimbo {

// Frees an object with `Free`, for UniqueFreed.
template <typename T, auto Free>
struct FreeWith {
  void operator()(T* object) const { Free(object); }
};

template <typename T, auto Free>
using UniqueFreed = std::unique_ptr<T, FreeWith<T, Free>>;

}  // namespace Nimbo
