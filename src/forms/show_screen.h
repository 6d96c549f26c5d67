// ShowScreen: shows a screen-shaped image buffer (screen_image.h) with a transition
// effect, and the sequence every form uses to show its stored screen.
//
// Effects: 0 paint over the current screen; 1 clear, then paint; 2 split from the
// middle; 3 dissolve; 4 growing rectangle; 5 slide down; 6 push from the left;
// 7 push from the right, old picture one column per step; 8 slide up; 9 push from the
// right with the old picture squeezed before the edge (all stored screens use it);
// 10 blinds; 11 cover from the left; 12 and above (and anything unknown) clear and
// paint. Below 0 behaves as 0.
//
// Transitions are paced by the console's Delay (a step of 9 delay units, about 11 ms),
// so they take the same time on any machine and none with a fake clock. The keyboard
// is not read meanwhile: keys typed during a transition stay queued. The mouse pointer
// is hidden while the screen changes.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>

#include "console/clock.h"
#include "forms/stored_screens.h"

namespace morvale {

class Console;

// One delay unit, about 1.25 ms. We sleep whole units rather than busy-wait, so no
// calibration is needed.
inline constexpr Clock::Duration kDelayUnit = std::chrono::microseconds(1250);
// The pause between two steps of a transition.
inline constexpr Clock::Duration kTransitionStep = 9 * kDelayUnit;

// Shows the image whose header is at buffer[start] through the AttributeFilter with
// the effect. The buffer is only read.
void ShowScreen(Console& console, std::span<const uint16_t> buffer, std::size_t start, int filter,
                int effect);

// Clears the screen and shows a stored screen with its own effect over the cleared
// screen, through the filter (0 colour, 3 monochrome).
void ShowStoredScreen(Console& console, StoredScreen which, int filter);

}  // namespace morvale
