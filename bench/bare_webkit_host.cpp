// The peer of Lumo's start-up and memory figures: the least a GTK + WebKitGTK program
// does to show the same products, a window of the main window's size holding one web
// view that loads a static page (the file named on the command line). The page posts to
// the "shown" message handler once its cards are in the document; the host then writes
// "shown" on standard output, as Lumo's page reports its cards through its bridge. It
// stays open until it is closed, so that bench/compare.sh can read its memory after the
// first page.
//   bare_webkit_host page.html
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>

#include "ui/base/gobject_ptr.h"

namespace {

void Quit(GtkWidget*, gpointer) {
  gtk_main_quit();
}

void ReportShown(WebKitUserContentManager*, WebKitJavascriptResult*, gpointer) {
  std::printf("shown\n");
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bare_webkit_host page.html\n");
    return 2;
  }
  gtk_init(&argc, &argv);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1010, 740);
  g_signal_connect(window, "destroy", G_CALLBACK(Quit), nullptr);

  // Ephemeral, as Lumo's: no disk cache answers for the server on a second start.
  Nimbo::GObjectPtr<WebKitWebContext> context(webkit_web_context_new_ephemeral());
  Nimbo::GObjectPtr<WebKitUserContentManager> content(webkit_user_content_manager_new());
  g_signal_connect(content.get(), "script-message-received::shown", G_CALLBACK(ReportShown),
                   nullptr);
  webkit_user_content_manager_register_script_message_handler(content.get(), "shown");
  GtkWidget* view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context.get(),
                                            "user-content-manager", content.get(), nullptr));
  gtk_container_add(GTK_CONTAINER(window), view);
  Nimbo::GCharPtr uri(g_filename_to_uri(argv[1], nullptr, nullptr));
  if (!uri) {
    std::fprintf(stderr, "bare_webkit_host: %s is not an absolute path\n", argv[1]);
    return 2;
  }
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), uri.get());
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
