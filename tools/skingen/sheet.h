// A preview sheet of all pictures and screen mock-ups, for judging by eye.
#pragma once

#include <vector>

#include "skin.h"

namespace skin {

Canvas draw_sheet(const std::vector<Asset> &assets);

} // namespace skin
