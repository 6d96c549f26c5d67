// Arbitrary text as a form definition: the reader either builds a form or throws
// DefinitionError, never anything worse.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "forms/form_definitions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const morvale::FormDef form =
        morvale::ReadDefinition(std::string_view(reinterpret_cast<const char*>(data), size));
    if (form.fields.size() != form.strings.size()) __builtin_trap();
  } catch (const morvale::DefinitionError&) {
  }
  return 0;
}
