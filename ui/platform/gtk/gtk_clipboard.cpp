#include "ui/platform/gtk/gtk_clipboard.h"

#include <gtk/gtk.h>

#include <cstring>
#include <memory>
#include <string>

#include "ui/base/text_encoding.h"
#include "ui/base/win_constants.h"
#include "ui/platform/gtk/gtk_holders.h"

namespace Nimbo {

namespace {

// What the clipboard offers: one entry per target.
struct Offer {
  std::string target;
  bool text = false;  // `bytes` is UTF-8 text, offered through the text targets
  std::string bytes;
};

using Offers = std::vector<Offer>;

// Wide (CF_UNICODETEXT) or ANSI (CF_TEXT) text up to its terminating zero, as UTF-8.
std::string TextOf(const ClipboardItem& item) {
  if (item.format == CF_UNICODETEXT) {
    std::wstring wide(item.bytes.size() / sizeof(wchar_t), L'\0');
    std::memcpy(wide.data(), item.bytes.data(), wide.size() * sizeof(wchar_t));
    return WideToUtf8(std::wstring_view(wide.c_str()));
  }
  std::string ansi(item.bytes.begin(), item.bytes.end());
  return WideToUtf8(AnsiToWide(std::string_view(ansi.c_str())));
}

void ProvideOffer(GtkClipboard*, GtkSelectionData* selection, guint index, gpointer offers) {
  const Offer& offer = (*static_cast<Offers*>(offers))[index];
  if (offer.text) {
    gtk_selection_data_set_text(selection, offer.bytes.data(),
                                static_cast<gint>(offer.bytes.size()));
    return;
  }
  gtk_selection_data_set(selection, gtk_selection_data_get_target(selection), 8,
                         reinterpret_cast<const guchar*>(offer.bytes.data()),
                         static_cast<gint>(offer.bytes.size()));
}

void ReleaseOffers(GtkClipboard*, gpointer offers) {
  delete static_cast<Offers*>(offers);
}

}  // namespace

bool GtkClipboardPublisher::Publish(std::vector<ClipboardItem> items) {
  auto offers = std::make_unique<Offers>();
  bool hasText = false;
  for (ClipboardItem& item : items) {
    if (!item.name.empty()) {
      offers->push_back(
          Offer{WideToUtf8(item.name), false, std::string(item.bytes.begin(), item.bytes.end())});
    } else if ((item.format == CF_UNICODETEXT || item.format == CF_TEXT) && !hasText) {
      hasText = true;
      offers->push_back(Offer{std::string(), true, TextOf(item)});
    }
  }

  const TargetListPtr targets(gtk_target_list_new(nullptr, 0));
  for (guint index = 0; index < offers->size(); ++index) {
    const Offer& offer = (*offers)[index];
    if (offer.text) {
      gtk_target_list_add_text_targets(targets.get(), index);
    } else {
      gtk_target_list_add(targets.get(), gdk_atom_intern(offer.target.c_str(), FALSE), 0, index);
    }
  }
  const TargetTable table(targets.get());
  // An empty clipboard is still ours: owned, with no targets.
  GtkTargetEntry none{};

  GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
  // On success the clipboard owns the offers until ReleaseOffers.
  const bool published =
      gtk_clipboard_set_with_data(clipboard, table.entries() != nullptr ? table.entries() : &none,
                                  table.count(), ProvideOffer, ReleaseOffers, offers.get());
  if (published) {
    offers.release();
    // A clipboard manager, where there is one, keeps the data after the process ends.
    gtk_clipboard_set_can_store(clipboard, nullptr, 0);
  }
  return published;
}

void GtkClipboardPublisher::Store() {
  gtk_clipboard_store(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD));
}

}  // namespace Nimbo
