/*
 * Encodes a Script by running transferScriptFields() with an Io that appends each value to one
 * ByteWriter, whose bytes are then taken as the result. Counts and length prefixes come from the
 * containers' sizes, not from separate members, except stringsPerLanguage, which is written as
 * given. The checksum that readScript() expects is not part of the result.
 */
#include "format/ScriptWriter.h"

#include "format/ByteWriter.h"
#include "format/ScriptFields.h"

namespace format {

namespace {

// Writes the struct's values as they are; checks are the reader's business.
class ScriptEncoder {
public:
    Bytes take() { return writer_.take(); }

    void u8(uint8_t v) { writer_.u8(v); }
    void u16(uint16_t v) { writer_.u16(v); }
    void u32(uint32_t v) { writer_.u32(v); }
    void i32(int32_t v) { writer_.i32(v); }
    void u64(uint64_t v) { writer_.u64(v); }
    void f64(double v) { writer_.f64(v); }
    void text(const std::string& v) { writer_.text(v); }
    void wtext(const std::u16string& v) { writer_.wtext(v); }

    void date(const DateFields& d) { writer_.date(d); }

    template <size_t N>
    void raw(const std::array<uint8_t, N>& v)
    {
        writer_.bytes(v);
    }

    // The cast wraps the length to the prefix's width, and blob() writes only that many bytes, so
    // prefix and data agree: 300 bytes in a blob8 become a length of 44 and the first 44 bytes.
    void blob8(const Bytes& v) { blob(v, static_cast<uint8_t>(v.size()), &ByteWriter::u8); }
    void blob16(const Bytes& v) { blob(v, static_cast<uint16_t>(v.size()), &ByteWriter::u16); }
    void blob32(const Bytes& v) { blob(v, static_cast<uint32_t>(v.size()), &ByteWriter::u32); }

    bool bitmap(const Bytes& v)
    {
        writer_.i32(static_cast<int32_t>(v.size()));
        writer_.bytes(v);
        // Decides whether bitmapTpi is written, matching the decoder, which takes it only after a
        // count above 0.
        return !v.empty();
    }

    void check(bool, Code) {}
    void checksumPoint() {}

    template <typename Entry, typename Transfer>
    void countedList(const std::vector<Entry>& list, int32_t, Code, Transfer transfer)
    {
        writer_.i32(static_cast<int32_t>(list.size()));
        for (const Entry& entry : list)
            transfer(entry);
    }

    // An entry whose first text equals the end text would end the list early:
    // that is the stored format, and the entry is written as given.
    template <typename Entry, typename Transfer>
    void endedList(const std::vector<Entry>& list, std::string Entry::*first, std::string_view end, size_t,
                   Code, Transfer transferRest)
    {
        for (const Entry& entry : list) {
            writer_.text(entry.*first);
            transferRest(entry);
        }
        // Needed even for an empty list, as the reader has no count to go by.
        writer_.text(end);
    }

    void languageCount(const std::vector<std::u16string>& names)
    {
        writer_.u8(static_cast<uint8_t>(names.size()));
    }

    void localisedStrings(const std::vector<std::u16string>& strings, size_t)
    {
        // Writes the vector's own length and ignores the count passed in. Unless the two are
        // equal, the reader looks for the end marker in the wrong place.
        for (const std::u16string& text : strings)
            writer_.wtext(text);
    }

    void endMarker() { writer_.u32(kScriptEndMarker); }

private:
    template <typename Length>
    void blob(const Bytes& v, Length length, void (ByteWriter::*writeLength)(Length))
    {
        (writer_.*writeLength)(length);
        writer_.bytes(ByteView(v).first(length));
    }

    ByteWriter writer_;
};

}  // namespace

Bytes writeScript(const Script& script)
{
    ScriptEncoder encoder;
    transferScriptFields(encoder, script);
    return encoder.take();
}

}  // namespace format
