// PreparedImageCache: images drawn again at the same size and state (scaled, tiled,
// faded nine-grids) kept ready at that size, so that a repaint is one plain blit instead
// of filtering and blending every piece again. Bounded in bytes and entries; an entry
// goes with its source surface, and writers that change a source's pixels in place call
// Forget.
#pragma once

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "ui/base/scoped_ref.h"
#include "ui/base/win_types.h"

namespace Nimbo {

// What a prepared picture depends on: the source, its part and corners, the size drawn
// and every setting that changes a pixel.
struct PreparedImageKey {
  cairo_surface_t* source = nullptr;
  RECT part{};
  RECT corner{};
  int32_t width = 0;
  int32_t height = 0;
  uint8_t fade = 255;
  bool blend = false;
  bool hole = false;
  uint8_t tiling = 0;

  bool operator==(const PreparedImageKey& other) const;
};

struct PreparedImageKeyHash {
  size_t operator()(const PreparedImageKey& key) const;
};

class PreparedImageCache {
 public:
  // Draws the picture into a context on a transparent surface of the key's size.
  using Painter = std::function<void(cairo_t*)>;

  // The cache holds at most `budgetBytes` of pictures and `maxEntries` of them; one
  // picture may take at most half the budget.
  PreparedImageCache(size_t budgetBytes, size_t maxEntries);
  ~PreparedImageCache();
  PreparedImageCache(const PreparedImageCache&) = delete;
  PreparedImageCache& operator=(const PreparedImageCache&) = delete;

  // The one the render engine draws through.
  static PreparedImageCache& Shared();

  // The prepared picture for `key`, painted by `paint` when missing. Null the first time
  // a key is asked for (a size met once, as while a window is resized, is not worth a
  // copy) and for pictures larger than allowed: the caller then draws directly.
  CairoSurfacePtr Find(const PreparedImageKey& key, const Painter& paint);
  // Drops every picture made from `source`.
  void Forget(cairo_surface_t* source);

  size_t Bytes() const;
  size_t Count() const;

 private:
  struct SourceWatch;
  static void SourceGone(void* watch);

  struct Entry {
    PreparedImageKey key;
    CairoSurfacePtr picture;
    size_t bytes = 0;
  };
  using Entries = std::list<Entry>;

  void WatchSource(cairo_surface_t* source);
  void EvictUntilFits(size_t incoming);
  void Erase(Entries::iterator entry);
  bool SeenBefore(const PreparedImageKey& key);

  const size_t budget_;
  const size_t maxEntries_;
  mutable std::mutex mutex_;
  Entries entries_;  // most recently used first
  std::unordered_map<PreparedImageKey, Entries::iterator, PreparedImageKeyHash> index_;
  std::list<PreparedImageKey> seen_;  // keys asked for once, most recent first
  size_t bytes_ = 0;
  std::vector<cairo_surface_t*> watched_;  // sources that tell this cache when they go
  cairo_user_data_key_t watchKey_{};
};

// Forgets `source` in the shared cache: for code that rewrites an image's pixels.
void ForgetPreparedImages(cairo_surface_t* source);

}  // namespace Nimbo
