// The plain-language text of a system exception code.
#pragma once

#include <cstdint>

// Null for codes that have no text.
const char* ExceptionText(std::uint32_t code);
