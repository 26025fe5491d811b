/*
 * Takes a block first, then checks and unpacks it, returning the first failing code.
 */
#include "format/BlockSupply.h"

namespace format {

Code SequentialBlocks::next(Bytes& out)
{
    StoredBlock block;
    if (Code code = takeBlock(source_, block); code != Code::Ok)
        return code;
    return openBlock(block, coding_, out);
}

}  // namespace format
