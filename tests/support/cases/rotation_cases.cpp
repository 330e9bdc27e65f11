// Where the windows sit in each orientation the device starts in or turns to.
#include "behaviours.h"

namespace test {
namespace {

// Edges are left, top, right and bottom. The main window ends at 294, where the input panel
// starts, and the lowered one reaches 374, the panel's own bottom edge, so the two values move
// together.
const rect kPortraitMain = {0, 26, 240, 294}, kPortraitEdit = {4, 84, 139, 118},
           kPortraitPanel = {0, 294, 240, 374}, kPortraitLowered = {0, 26, 240, 374};
// The same relation holds here: the window ends at the panel's top, 134, and grows to 214 once the
// panel is down.
const rect kLandscapeMain = {0, 26, 400, 134}, kLandscapeEdit = {92, 31, 278, 65},
           kLandscapePanel = {0, 134, 400, 214}, kLandscapeLowered = {0, 26, 400, 214};
// The second number, 99 here and 46 in the landscape text, is also what result_top returns for
// that orientation.
const char kPortraitName[] = "text 175 99 235 130 #646464 20 \"mm\"";
const char kLandscapeName[] = "text 300 46 390 74 #646464 20 \"mm\"";

// Fills in the 240 by 400 layout for a case that ends upright; start and after say how it gets
// there, degrees where it must end.
rotation_case upright(const char *name, int start, steps after, int degrees) {
    return {name,
            start,
            after,
            240,
            400,
            degrees,
            kPortraitMain,
            kPortraitEdit,
            kPortraitPanel,
            kPortraitLowered,
            kPortraitName};
}

rotation_case sideways(const char *name, int start, steps after, int degrees) {
    return {name,
            start,
            after,
            400,
            240,
            degrees,
            kLandscapeMain,
            kLandscapeEdit,
            kLandscapePanel,
            kLandscapeLowered,
            kLandscapeName};
}

} // namespace

// The expected degrees equal the last rotate of the row, or the start angle when nothing turns.
const std::vector<rotation_case> kRotationCases = {
    upright("Portrait", 0, {}, 0),
    upright("UpsideDown", 180, {}, 180),
    sideways("Landscape", 90, {}, 90),
    sideways("Landscape270", 270, {}, 270),
    sideways("TurnedAfterStart", 0, rotate(90), 90),
    upright("TurnedAndBack", 0, rotate(90) + rotate(0), 0),
    upright("TurnedUpsideDownFromLandscape", 0, rotate(90) + rotate(180), 180),
    sideways("TurnedTo270FromUpsideDown", 0, rotate(90) + rotate(180) + rotate(270), 270),
    upright("TurnedAllTheWayRound", 0, rotate(90) + rotate(180) + rotate(270) + rotate(0), 0),
};

// Goes by the expected screen size, not the angle, so 0 and 180 both give portrait.
orientation orientation_of(const rotation_case &c) {
    return c.width > c.height ? landscape : portrait;
}

} // namespace test
