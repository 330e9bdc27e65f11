// Single instance: only a window of the program's own class and title counts as another
// running copy.
#include "behaviours.h"

namespace test {

const std::vector<instance_case> kInstanceCases = {
    {"SameClassAndTitle", "TAVORIN", "Tavorin", true},
    {"SameClassOnly", "TAVORIN", "Other", false},
    {"SameTitleOnly", "NOTEPAD", "Tavorin", false},
};

} // namespace test
