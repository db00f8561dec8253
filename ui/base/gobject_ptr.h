// GObjectPtr<T>: one reference to a GObject (a GTK widget, a Pango layout...), released
// with g_object_unref; beside it the holders of GLib's other objects (strings, errors,
// sources, loops). Header only: its users link GLib through GTK or Pango.
#pragma once

#include <glib-object.h>

#include "ui/base/scoped_ref.h"

namespace Nimbo {

template <typename T>
T* GObjectReference(T* object) {
  return static_cast<T*>(g_object_ref(object));
}

template <typename T>
void GObjectRelease(T* object) {
  g_object_unref(object);
}

template <typename T>
using GObjectPtr = ScopedRef<T, GObjectReference<T>, GObjectRelease<T>>;

using GCharPtr = UniqueFreed<gchar, g_free>;
// A null-terminated array of strings (g_strfreev frees the strings and the array).
using GStrvPtr = UniqueFreed<gchar*, g_strfreev>;
using GErrorPtr = UniqueFreed<GError, g_error_free>;
using GSourcePtr = ScopedRef<GSource, g_source_ref, g_source_unref>;
using GMainLoopPtr = ScopedRef<GMainLoop, g_main_loop_ref, g_main_loop_unref>;

}  // namespace Nimbo
