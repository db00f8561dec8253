// Publishing clipboard contents on the X CLIPBOARD selection: a registered format is
// offered as a target of the same name with its bytes as they are; text formats are
// offered as UTF-8 text. The process holds the data until another owner takes the
// clipboard.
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
};

}  // namespace Nimbo
