/*
 * Turns stored bytes into the inflated script and a zlib stream into stored bytes, by cipher when
 * one is given and by XOR scrambling otherwise. Without a cipher, sealScript() needs as its key
 * the scriptChecksum later passed to unpackScript().
 */
#include "format/ScriptPayload.h"

#include "format/Cipher.h"
#include "format/Scramble.h"
#include "format/ZlibStream.h"

namespace format {

Code unpackScript(ByteView stored, uint32_t scriptChecksum, const Blowfish* cipher, Bytes& inflated)
{
    Bytes plain;
    if (cipher) {
        plain = decipherBuffer(*cipher, stored);
    } else {
        plain.assign(stored.begin(), stored.end());
        scramble(plain, scriptChecksum);
    }
    std::optional<Bytes> result = inflateBytes(plain);
    if (!result)
        return Code::ScriptNotInflatable;
    // Reached only on success, so a failure leaves the caller's buffer unchanged.
    inflated = std::move(*result);
    return Code::Ok;
}

Bytes sealScript(Bytes zlibStream, uint32_t scrambleKey, const Blowfish* cipher, size_t padding)
{
    if (cipher)
        return encipherBuffer(*cipher, zlibStream);
    zlibStream.resize(zlibStream.size() + padding, 0);
    scramble(zlibStream, scrambleKey);
    return zlibStream;
}

}  // namespace format
