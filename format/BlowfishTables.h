/*
 * Declares the constant tables that each Blowfish object copies and then mixes with its key.
 */
#pragma once
#include <array>
#include <cstdint>

namespace format {

extern const std::array<uint32_t, 18> kBlowfishInitialP;
extern const std::array<std::array<uint32_t, 256>, 4> kBlowfishInitialS;

}  // namespace format
