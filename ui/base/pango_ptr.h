// Holders of the Pango objects that are no GObjects (see scoped_ref.h).
#pragma once

#include <pango/pango.h>

#include "ui/base/scoped_ref.h"

namespace Nimbo {

using PangoFontDescriptionPtr = UniqueFreed<PangoFontDescription, pango_font_description_free>;
using PangoAttrListPtr = ScopedRef<PangoAttrList, pango_attr_list_ref, pango_attr_list_unref>;

}  // namespace Nimbo
