#include "format/DataBlock.h"

#include "format/Cipher.h"
#include "format/ZlibStream.h"

namespace format {

Code unpackBlock(ByteView stored, const BlockCoding& coding, Bytes& out)
{
    Bytes deciphered;
    if (coding.cipher) {
        deciphered = decipherBuffer(*coding.cipher, stored);
        stored = deciphered;
    }
    if (!coding.compressed) {
        out.insert(out.end(), stored.begin(), stored.end());
        return Code::Ok;
    }
    return inflateAppend(stored, out) ? Code::Ok : Code::BlockNotInflatable;
}

}  // namespace format
