/*
 * Keeps shaped pango layouts in a least-recently-used cache with two limits: a number of entries
 * and a total size of keys. entries_ keeps the most recent first, and index_ maps string_views to
 * list iterators. Those views point into the keys stored in the list nodes, so a key must leave
 * index_ before its node is removed. On a miss, Find makes a layout, sets it up, and then either
 * keeps it or holds it in unkept_ when it is too large. The next call can free the pointer it
 * returns.
 */
#include "ui/render/text_layout_cache.h"

#include <cstring>

#include "ui/render/font_info.h"

namespace Nimbo {

namespace {

// A window's texts several times over; long paragraphs beyond a quarter of it are shaped
// each time, as they are rarely drawn unchanged.
constexpr size_t kThreadMaxEntries = 512;
// 256 KiB of keys in all, so any key over 64 KiB is not kept.
constexpr size_t kThreadMaxKeyBytes = size_t{256} << 10;

template <typename T>
void AppendBytes(std::string& key, T value) {
  // Appends the value's raw bytes, so equal values always give equal key bytes.
  key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

}  // namespace

TextLayoutCache::TextLayoutCache(size_t maxEntries, size_t maxKeyBytes)
    : maxEntries_(maxEntries), maxKeyBytes_(maxKeyBytes) {}

TextLayoutCache& TextLayoutCache::ForThread() {
  thread_local TextLayoutCache cache(kThreadMaxEntries, kThreadMaxKeyBytes);
  return cache;
}

PangoLayout* TextLayoutCache::Find(std::string_view key, const FontInfo& font,
                                   TextSmoothing smoothing, const Configure& configure) {
  if (const auto found = index_.find(key); found != index_.end()) {
    // splice moves the node without copying it, so the iterator in index_ and the key its view
    // points to stay valid.
    entries_.splice(entries_.begin(), entries_, found->second);
    return found->second->layout.get();
  }
  GObjectPtr<PangoLayout> layout = CreateFontLayout(font, smoothing);
  configure(layout.get());
  // A cache with zero entries keeps nothing. Each oversized layout replaces, and so frees, the
  // previous one in unkept_.
  if (maxEntries_ == 0 || key.size() > maxKeyBytes_ / 4) {
    unkept_ = std::move(layout);
    return unkept_.get();
  }
  // Evicts from the back until the new key fits both limits. A key below a quarter of the byte
  // limit always fits once enough entries are gone.
  while (!entries_.empty() &&
         (entries_.size() >= maxEntries_ || keyBytes_ + key.size() > maxKeyBytes_)) {
    keyBytes_ -= entries_.back().key.size();
    // The index entry must go before pop_back, since its view points into the node's key.
    index_.erase(entries_.back().key);
    entries_.pop_back();
  }
  entries_.push_front(Entry{std::string(key), std::move(layout)});
  // The map's key views the string inside the list node, which stays where it is while the node
  // lives.
  index_.emplace(entries_.front().key, entries_.begin());
  keyBytes_ += key.size();
  return entries_.front().layout.get();
}

void AppendFontKey(std::string& key, const FontInfo& font, TextSmoothing smoothing) {
  const PangoFontDescription* description = font.description.get();
  const char* family = pango_font_description_get_family(description);
  // The terminating NUL ends the family, so the size bytes that follow cannot run on from a
  // shorter family name. A font with no family adds nothing here.
  if (family != nullptr) key.append(family, std::strlen(family) + 1);
  AppendBytes(key, pango_font_description_get_size(description));
  AppendBytes(key, pango_font_description_get_weight(description));
  AppendBytes(key, pango_font_description_get_style(description));
  AppendBytes(key, font.underline);
  AppendBytes(key, smoothing);
}

}  // namespace Nimbo
