/*
 * Asks the C library for the codeset, which reflects the environment only after setlocale has run.
 */
#include "platform/locale.h"

#include <langinfo.h>

#include <clocale>
#include <cstring>

namespace morvale {

bool LocaleIsUtf8() {
  std::setlocale(LC_CTYPE, "");
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
}

}  // namespace morvale
