// The catalogue's names in the order the program lists them, UTF-8. Functions, so that
// tables built while the tests start up may use them.
#pragma once

#include <string>
#include <vector>

namespace test {

const std::vector<std::string> &category_names();
const std::vector<std::vector<std::string>> &unit_names();

} // namespace test
