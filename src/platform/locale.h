// The character set of the user's locale.
#pragma once

namespace morvale {

// True when the locale of the environment (LC_ALL, LC_CTYPE, LANG) is UTF-8. Sets
// the program's LC_CTYPE from the environment.
bool LocaleIsUtf8();

}  // namespace morvale
