// Small owners of C objects: reference-counted ones (cairo surfaces, contexts, regions and
// patterns here; GObjects in gobject_ptr.h) and ones that are only freed (UniqueFreed,
// unique_freed.h), so that no ordinary code calls a destroy, unref or free function by hand.
#pragma once

#include <cairo.h>

#include <utility>

#include "ui/base/unique_freed.h"

namespace Nimbo {

// Holds one reference to a T, released with Unref; copies take a reference of their own.
template <typename T, T* (*Ref)(T*), void (*Unref)(T*)>
class ScopedRef {
 public:
  ScopedRef() = default;
  // Takes over a reference the caller owns (what a create or new function returns).
  explicit ScopedRef(T* adopted) : object_(adopted) {}
  // Takes a reference of its own to an object someone else holds.
  static ScopedRef Share(T* object) { return ScopedRef(object != nullptr ? Ref(object) : nullptr); }

  ScopedRef(const ScopedRef& other)
      : object_(other.object_ != nullptr ? Ref(other.object_) : nullptr) {}
  ScopedRef(ScopedRef&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  ScopedRef& operator=(ScopedRef other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~ScopedRef() {
    if (object_ != nullptr) Unref(object_);
  }

  T* get() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }
  // Drops the reference held (if any) and adopts `adopted`.
  void reset(T* adopted = nullptr) { ScopedRef(adopted).swap(*this); }
  void swap(ScopedRef& other) noexcept { std::swap(object_, other.object_); }

 private:
  T* object_ = nullptr;
};

using CairoSurfacePtr = ScopedRef<cairo_surface_t, cairo_surface_reference, cairo_surface_destroy>;
using CairoContextPtr = ScopedRef<cairo_t, cairo_reference, cairo_destroy>;
using CairoRegionPtr = ScopedRef<cairo_region_t, cairo_region_reference, cairo_region_destroy>;
using CairoPatternPtr = ScopedRef<cairo_pattern_t, cairo_pattern_reference, cairo_pattern_destroy>;
using CairoFontOptionsPtr = UniqueFreed<cairo_font_options_t, cairo_font_options_destroy>;

}  // namespace Nimbo
