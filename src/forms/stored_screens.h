// The three stored screens painted behind the forms: MENU (main menu), COMPAREV (loan
// entry) and VARIABL (extra payment entry). Each covers the whole screen and is shown
// with effect 9, the push from the right.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "forms/screen_image.h"

namespace morvale {

enum class StoredScreen { kMenu, kCompareV, kVariabl };

// The packed image of a stored screen.
const PackedImage& StoredImage(StoredScreen which);

// Expands the screen into a screen-shaped cell area (row 1, column 1 at
// cells[position]); returns its effect code.
int UnpackStoredScreen(StoredScreen which, std::span<uint16_t> cells, std::size_t position = 0);

// The screen of a FormIndex: 0 MENU, 1 and 2 COMPAREV, any other VARIABL.
StoredScreen StoredScreenOfForm(int form_index);

}  // namespace morvale
