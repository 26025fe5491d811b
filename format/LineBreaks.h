#pragma once
#include <string>

namespace format {

// Every line break (CR LF, LF CR, lone LF, lone CR) becomes CR LF.
std::u16string withCrLfLineBreaks(const std::u16string& text);

}  // namespace format
