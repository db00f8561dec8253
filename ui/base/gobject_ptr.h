// GObjectPtr<T>: one reference to a GObject (a GTK widget, a Pango layout...), released
// with g_object_unref. Header only: its users link GLib through GTK or Pango.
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

}  // namespace Nimbo
