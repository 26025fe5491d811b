// The one translation unit that compiles the TOML parser itself.
#define TOML_IMPLEMENTATION
#include <toml++/toml.h>
