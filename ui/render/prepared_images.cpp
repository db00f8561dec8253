/*
 * Caches pictures that a caller's painter draws from a source surface, keyed by that source and
 * its drawing parameters. Entries sit in a most-recently-used list bounded by total bytes and
 * entry count. A key gets a picture only when it misses a second time while still in a short list
 * of recent misses. Each source with cached pictures carries cairo user data whose destroy
 * callback drops that source's entries. One mutex guards the list, index, miss list and watched
 * sources.
 */
#include "ui/render/prepared_images.h"

#include <algorithm>
#include <functional>

namespace Nimbo {

namespace {

// Enough for the backgrounds of a few large windows and many small controls.
constexpr size_t kSharedBudgetBytes = size_t{32} << 20;
constexpr size_t kSharedMaxEntries = 1024;

size_t RectHash(const RECT& r) {
  // Two 32-bit values share one 64-bit word. Casting the low one to uint32_t stops a negative
  // value's sign bits from covering the high one.
  size_t h = std::hash<int64_t>()((int64_t{r.left} << 32) ^ static_cast<uint32_t>(r.top));
  return h * 31 + std::hash<int64_t>()((int64_t{r.right} << 32) ^ static_cast<uint32_t>(r.bottom));
}

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

// The user data a watched source holds: which cache to tell when it goes.
struct PreparedImageCache::SourceWatch {
  PreparedImageCache* cache;
  cairo_surface_t* source;
};

// Cairo runs this when the source surface is destroyed or its watch is replaced. Forget takes the
// lock itself, so watched_ is updated in a separate locked step.
void PreparedImageCache::SourceGone(void* data) {
  auto* watch = static_cast<SourceWatch*>(data);
  PreparedImageCache& cache = *watch->cache;
  cache.Forget(watch->source);
  {
    const std::lock_guard lock(cache.mutex_);
    std::erase(cache.watched_, watch->source);
  }
  delete watch;
}

bool PreparedImageKey::operator==(const PreparedImageKey& other) const {
  return source == other.source && SameRect(part, other.part) && SameRect(corner, other.corner) &&
         width == other.width && height == other.height && fade == other.fade &&
         blend == other.blend && hole == other.hole && tiling == other.tiling;
}

size_t PreparedImageKeyHash::operator()(const PreparedImageKey& key) const {
  size_t h = std::hash<const void*>()(key.source);
  h = h * 31 + RectHash(key.part);
  h = h * 31 + RectHash(key.corner);
  h = h * 31 + std::hash<int64_t>()((int64_t{key.width} << 32) ^ static_cast<uint32_t>(key.height));
  return h * 31 + (size_t{key.fade} << 8 | size_t{key.blend} << 1 | size_t{key.hole} << 2 |
                   size_t{key.tiling} << 3);
}

PreparedImageCache::PreparedImageCache(size_t budgetBytes, size_t maxEntries)
    : budget_(budgetBytes), maxEntries_(std::max<size_t>(maxEntries, 1)) {}

PreparedImageCache::~PreparedImageCache() {
  std::vector<cairo_surface_t*> watched;
  {
    const std::lock_guard lock(mutex_);
    // A copy is taken because each reset below runs SourceGone, which locks mutex_ and erases from
    // watched_.
    watched = watched_;
  }
  // Each source drops its watch, which forgets it here and frees the watch.
  for (cairo_surface_t* source : watched)
    cairo_surface_set_user_data(source, &watchKey_, nullptr, nullptr);
}

PreparedImageCache& PreparedImageCache::Shared() {
  // Never destroyed: images held by other statics may go after it at exit and still
  // tell it so.
  static auto* cache = new PreparedImageCache(kSharedBudgetBytes, kSharedMaxEntries);
  return *cache;
}

CairoSurfacePtr PreparedImageCache::Find(const PreparedImageKey& key, const Painter& paint) {
  if (key.source == nullptr || key.width <= 0 || key.height <= 0) return {};
  const size_t bytes = size_t(key.width) * size_t(key.height) * 4;
  // A picture larger than half the budget is never cached. With the shared 32 MiB budget, 2100 ×
  // 2100 (17,640,000 bytes) is refused.
  if (bytes > budget_ / 2) return {};
  const std::lock_guard lock(mutex_);
  if (const auto found = index_.find(key); found != index_.end()) {
    // Moves the hit to the front without invalidating the iterator stored in index_.
    entries_.splice(entries_.begin(), entries_, found->second);
    return found->second->picture;
  }
  // A first miss only records the key and returns null.
  if (!SeenBefore(key)) return {};

  CairoSurfacePtr picture(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, key.width, key.height));
  if (cairo_surface_status(picture.get()) != CAIRO_STATUS_SUCCESS) return {};
  {
    const CairoContextPtr cr(cairo_create(picture.get()));
    // The painter runs while the lock is held.
    paint(cr.get());
  }
  cairo_surface_flush(picture.get());
  // Evicting before inserting keeps bytes_ within the budget. Since a picture is at most half the
  // budget, room can always be made.
  EvictUntilFits(bytes);
  WatchSource(key.source);
  entries_.push_front(Entry{key, picture, bytes});
  index_.emplace(key, entries_.begin());
  bytes_ += bytes;
  return picture;
}

bool PreparedImageCache::SeenBefore(const PreparedImageKey& key) {
  const auto found = std::find(seen_.begin(), seen_.end(), key);
  if (found != seen_.end()) {
    // The key leaves the miss list once it is built, so after eviction it again needs two misses.
    seen_.erase(found);
    return true;
  }
  seen_.push_front(key);
  // A short memory: what a repaint asks for again comes back soon.
  constexpr size_t kSeenLimit = 64;
  if (seen_.size() > kSeenLimit) seen_.pop_back();
  return false;
}

void PreparedImageCache::WatchSource(cairo_surface_t* source) {
  // The user-data key is the address of this cache's watchKey_, so one surface can be watched by
  // several caches, once by each.
  if (cairo_surface_get_user_data(source, &watchKey_) != nullptr) return;
  auto* watch = new SourceWatch{this, source};
  if (cairo_surface_set_user_data(source, &watchKey_, watch, SourceGone) != CAIRO_STATUS_SUCCESS) {
    delete watch;
    return;
  }
  watched_.push_back(source);
}

void PreparedImageCache::EvictUntilFits(size_t incoming) {
  // Evicts from the back, the least recently used entry. The >= test leaves room for the entry
  // about to be added.
  while (!entries_.empty() && (bytes_ + incoming > budget_ || entries_.size() >= maxEntries_))
    Erase(std::prev(entries_.end()));
}

void PreparedImageCache::Erase(Entries::iterator entry) {
  bytes_ -= entry->bytes;
  // The index is erased first because entry->key lives in the list node.
  index_.erase(entry->key);
  entries_.erase(entry);
}

void PreparedImageCache::Forget(cairo_surface_t* source) {
  // The pictures are released after the lock: nothing they hold calls back, but a
  // surface's end is no place to keep others waiting.
  std::vector<CairoSurfacePtr> released;
  const std::lock_guard lock(mutex_);
  for (auto entry = entries_.begin(); entry != entries_.end();) {
    // The next node is taken before Erase frees this one.
    const auto next = std::next(entry);
    if (entry->key.source == source) {
      released.push_back(entry->picture);
      Erase(entry);
    }
    entry = next;
  }
  // Dropping the source's recent misses keeps a new surface at the same address from being built
  // on a stale first miss.
  seen_.remove_if([source](const PreparedImageKey& key) { return key.source == source; });
}

size_t PreparedImageCache::Bytes() const {
  const std::lock_guard lock(mutex_);
  return bytes_;
}

size_t PreparedImageCache::Count() const {
  const std::lock_guard lock(mutex_);
  return entries_.size();
}

void ForgetPreparedImages(cairo_surface_t* source) {
  PreparedImageCache::Shared().Forget(source);
}

}  // namespace Nimbo
