#pragma once
// The engine an installer is built on: the 32-bit Palisade Setup engine of
// this version, without an archive of its own.
#include "format/Bytes.h"

#include <optional>
#include <string>

// Why stub cannot be used, or nothing when it is the engine.
std::optional<std::string> engineStubProblem(format::ByteView stub);
