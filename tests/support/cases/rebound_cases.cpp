// Drag scrolling of the result list and its rebound on the virtual clock, as worked out:
// each tick moves the list a fifth of the way back, truncated.
#include "behaviours.h"

namespace test {
namespace {

// n times: one millisecond, then a look.
steps ticks(int n) {
    steps s;
    for (int i = 0; i < n; i++)
        s += wait(1) + look();
    return s;
}

std::vector<int> join(std::vector<int> a, const std::vector<int> &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::vector<int> kTopFromHundred = {80, 64, 51, 40, 32, 25, 20, 16, 12,
                                          9,  7,  5,  4,  3,  2,  1,  0};
const std::vector<int> kBottomFromEighty = {-70, -62, -55, -50, -46, -43, -40,
                                            -38, -36, -35, -34, -33, -32, -31};
const std::vector<int> kBottomFromTwoHundredFifty = {-206, -171, -143, -120, -102, -87, -75,
                                                     -66,  -59,  -53,  -48,  -44,  -41, -39,
                                                     -37,  -35,  -34,  -33,  -32,  -31};
const std::vector<int> kLandscapeFromTwoHundred = {-182, -168, -156, -147, -140, -134, -129, -125,
                                                   -122, -120, -118, -116, -115, -114, -113, -112};

// The volume category (nine units) chosen by taps; opening the category dropdown lowered
// the input panel, so the client area is 348 high in portrait and 188 in landscape.
const steps kPortraitVolume = choose_category(volume);
const steps kLandscapeVolume = choose_category(volume, landscape);

// Finger down on the list at client y 150, one move 100 pixels down, lift there.
const steps kPullDownHundred = down(120, 176) + move(120, 276) + look() + up(120, 276) + look();
// Finger down at client y 250, one move 80 pixels up, lift there.
const steps kPushUpEighty = down(120, 276) + move(120, 196) + up(120, 196) + look();

} // namespace

int result_top(orientation o) {
    return o == portrait ? 99 : 46;
}

const std::vector<rebound_case> kReboundCases = {
    {"TopFromHundred", portrait, kPortraitVolume, 348, kPullDownHundred + ticks(18),
     join({100, 100}, join(kTopFromHundred, {0}))},
    {"TopFromADragOfTenMoves", portrait, kPortraitVolume, 348,
     drag(120, 176, 120, 276, 10) + look() + ticks(18), join({100}, join(kTopFromHundred, {0}))},
    // Virtual time runs a millisecond at a time within one wait, too.
    {"TopInLongerWaits",
     portrait,
     kPortraitVolume,
     348,
     kPullDownHundred + wait(8) + look() + wait(9) + look() + wait(100) + look(),
     {100, 100, 16, 0, 0}},
    // A finger on the list stops the rebound; lifted, the list goes on from where it was.
    {"CaughtDuringTheRebound",
     portrait,
     kPortraitVolume,
     348,
     kPullDownHundred + ticks(3) + down(120, 200) + wait(5) + look() + up(120, 200) + wait(1) +
         look(),
     {100, 100, 80, 64, 51, 51, 40}},
    // Caught, the list follows the finger again from where it stopped.
    {"CaughtListDragsOn",
     portrait,
     kPortraitVolume,
     348,
     drag(120, 176, 120, 276, 10) + wait(3) + look() + down(120, 226) + wait(10) + look() +
         move(120, 236) + look() + up(120, 236),
     {51, 51, 61}},
    {"BottomFromEighty", portrait, kPortraitVolume, 348, kPushUpEighty + ticks(16),
     join({-80}, join(kBottomFromEighty, {-31, -31}))},
    {"BottomFromEightyInEightMoves", portrait, kPortraitVolume, 348,
     drag(120, 326, 120, 246, 8) + look() + ticks(16),
     join({-80}, join(kBottomFromEighty, {-31, -31}))},
    // With the input panel raised again the client area ends at 268: nine rows from -80
    // still reach below it, so no rebound starts.
    {"NoBottomReboundAboveTheInputPanel",
     portrait,
     kPortraitVolume + tap_keyboard_button(),
     268,
     kPushUpEighty + ticks(5),
     {-80, -80, -80, -80, -80, -80}},
    // A finger leaving the window at the top ends the drag as if it had reached client y 0
    // (250 up from where it went down) and starts the bottom rebound at once.
    {"FingerLeavingAtTheTop", portrait, kPortraitVolume, 348,
     down(120, 276) + move(120, 10) + look() + up(120, 10) + ticks(21),
     join({-250}, join(kBottomFromTwoHundredFifty, {-31}))},
    // A finger leaving the window with the unit dropdown open lets the list spring back.
    {"FingerAboveTheWindowWithTheUnitListOpen",
     portrait,
     kPortraitVolume + tap_unit_button(),
     348,
     down(161, 183) + move(161, 10) + look() + ticks(3),
     {0, -6, -6, -6}},
    // Eight units fit in portrait: the length list never moves.
    {"ShortListNeverScrolls", portrait, {}, 268, kPullDownHundred + ticks(2), {0, 0, 0, 0}},
    {"ShortListNeverScrollsEitherWay",
     portrait,
     lower_input_panel(),
     348,
     down(120, 176) + move(120, 226) + look() + move(120, 126) + look() + up(120, 126) + ticks(2),
     {0, 0, 0, 0}},
    // Landscape: one stroke can move the list at most from client y 187 to 1, so two
    // strokes take it to -200; the second grab stops the rebound the first lift started.
    {"LandscapeBottomFromTwoHundred", landscape, kLandscapeVolume, 188,
     down(200, 213) + move(200, 27) + up(200, 27) + look() + down(200, 213) + move(200, 199) +
         up(200, 199) + look() + ticks(18),
     join({-186, -200}, join(kLandscapeFromTwoHundred, {-112, -112}))},
    {"LandscapeBottomFromTwoHundredInTenMoves", landscape, kLandscapeVolume, 188,
     drag(200, 206, 200, 76, 10) + drag(200, 206, 200, 136, 10) + look() + ticks(17),
     join({-200}, join(kLandscapeFromTwoHundred, {-112}))},
    {"LandscapeTopFromHundred", landscape, kLandscapeVolume, 188,
     down(200, 80) + move(200, 180) + up(200, 180) + look() + ticks(17),
     join({100}, kTopFromHundred)},
    // Eight units in landscape: let go a little past the end the list stays there; far
    // enough past, it springs back to its end offset.
    {"LandscapeEightUnitsPastTheirEnd",
     landscape,
     lower_input_panel(landscape),
     188,
     drag(200, 196, 200, 106, 9) + look() + wait(10) + look() + drag(200, 196, 200, 166, 3) +
         look() + wait(60) + look(),
     {-90, -90, -120, -84}},
};

} // namespace test
