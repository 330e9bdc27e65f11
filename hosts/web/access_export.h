// The off-screen model as the page reads it: a snapshot as one JSON array, in reading
// order, each node an object with the fields page/access_layer.js builds from.
#pragma once

#include <plat/access.h>

#include <string>
#include <vector>

// [{"id":1,"role":"text","name":"Length","x":..,"y":..,"w":..,"h":..,"font":..,
//   "selStart":..,"selEnd":..}, ...]
std::string web_access_json(const std::vector<plat::access_node> &nodes);
