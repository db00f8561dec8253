// TextLayoutCache: pango layouts kept shaped between paints, so that drawing or
// measuring a text again in the same font and settings does not shape it again. One per
// thread (a layout belongs to its thread's pango context); bounded in entries and in the
// text they hold.
#pragma once

#include <pango/pango.h>

#include <cstddef>
#include <functional>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

#include "ui/base/gobject_ptr.h"
#include "ui/render/text_layout.h"

namespace Nimbo {

struct FontInfo;

class TextLayoutCache {
 public:
  // Sets up a new layout for its text and settings.
  using Configure = std::function<void(PangoLayout*)>;

  // At most `maxEntries` layouts holding at most `maxKeyBytes` of keys (the texts and
  // their settings) together; a key longer than a quarter of that is not kept.
  TextLayoutCache(size_t maxEntries, size_t maxKeyBytes);
  TextLayoutCache(const TextLayoutCache&) = delete;
  TextLayoutCache& operator=(const TextLayoutCache&) = delete;

  // The render engine's cache on the calling thread.
  static TextLayoutCache& ForThread();

  // The layout for `key` (which must name everything `configure` depends on besides the
  // font and smoothing), made with the font and set up by `configure` when missing.
  // Valid until the next call on this cache.
  PangoLayout* Find(std::string_view key, const FontInfo& font, TextSmoothing smoothing,
                    const Configure& configure);

  size_t Count() const { return entries_.size(); }
  size_t KeyBytes() const { return keyBytes_; }

 private:
  struct Entry {
    std::string key;
    GObjectPtr<PangoLayout> layout;
  };
  using Entries = std::list<Entry>;

  const size_t maxEntries_;
  const size_t maxKeyBytes_;
  Entries entries_;  // most recently used first
  std::unordered_map<std::string_view, Entries::iterator> index_;
  size_t keyBytes_ = 0;
  GObjectPtr<PangoLayout> unkept_;  // the last layout too large to keep
};

// Appends what sets a font's shapes to a layout key: family, size, weight, slant and
// underline.
void AppendFontKey(std::string& key, const FontInfo& font, TextSmoothing smoothing);

}  // namespace Nimbo
