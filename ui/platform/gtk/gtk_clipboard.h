// Publishing clipboard contents on the X CLIPBOARD selection: a registered format is
// offered as a target of the same name with its bytes as they are; text formats are
// offered as UTF-8 text. The process holds the data until another owner takes the
// clipboard; a clipboard manager may keep it beyond the process (Store).
#pragma once

#include <vector>

#include "ui/platform/platform_backend.h"

namespace Nimbo {

class GtkClipboardPublisher {
 public:
  GtkClipboardPublisher() = default;
  GtkClipboardPublisher(const GtkClipboardPublisher&) = delete;
  GtkClipboardPublisher& operator=(const GtkClipboardPublisher&) = delete;

  // Replaces the clipboard's contents; an empty list empties it. UI thread only.
  bool Publish(std::vector<ClipboardItem> items);
  // Hands what this process published to the clipboard manager (SAVE_TARGETS); nothing
  // without one or when another program owns the clipboard. UI thread only.
  void Store();
};

}  // namespace Nimbo
