// The product page's grid as the screen shows it.
#pragma once

#include <string>

#include "tests/e2e/lumo_session.h"

namespace lumo::e2e {

// The columns of cards in the first row of the grid, counted on a screenshot named
// `shotName`; `scale` is the screen's (the page's zoom follows it).
int CardColumns(const LumoSession& lumo, const std::string& shotName, double scale = 1.0);

}  // namespace lumo::e2e
