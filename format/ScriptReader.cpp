/*
 * Decodes an inflated script by handing a decoder to transferScriptFields(), which calls its
 * operations in stored order. The operations return no errors: the first failure stays in
 * failure_, the others consult it through ok(), and readScript() returns it at the end. Running
 * off the buffer is not reported at once but shows when a later check or the end marker meets
 * zeros.
 */
#include "format/ScriptReader.h"

#include "format/ByteReader.h"
#include "format/Checksum.h"
#include "format/LineBreaks.h"
#include "format/ScriptFields.h"

#include <algorithm>

namespace format {

namespace {

// Reads the fields into the struct. After the first failed check every
// operation is a no-op, so the field list runs to its end without effect.
// Reads past the end of the buffer yield zeros (ByteReader); a script that
// overran can never pass the end marker, so values past the end are not
// materialised (cut-short byte strings, no localised strings).
class ScriptDecoder {
public:
    // The hook is held by reference and the bytes as a view, so both must outlive the decoder;
    // readScript() keeps it local for that reason.
    ScriptDecoder(ByteView inflated, uint32_t expectedChecksum, const std::function<void()>& hook)
        : bytes_(inflated), reader_(inflated), expectedChecksum_(expectedChecksum), hook_(hook)
    {
    }

    Code result() const { return failure_; }

    // After a failure these assign zero or an empty value, so a count or branch value taken later
    // is 0 and leads to no further work.
    void u8(uint8_t& v) { v = ok() ? reader_.u8() : 0; }
    void u16(uint16_t& v) { v = ok() ? reader_.u16() : 0; }
    void u32(uint32_t& v) { v = ok() ? reader_.u32() : 0; }
    void i32(int32_t& v) { v = ok() ? reader_.i32() : 0; }
    void u64(uint64_t& v) { v = ok() ? reader_.u64() : 0; }
    void f64(double& v) { v = ok() ? reader_.f64() : 0; }
    void text(std::string& v) { v = ok() ? reader_.text() : std::string(); }
    void wtext(std::u16string& v) { v = ok() ? reader_.wtext() : std::u16string(); }

    void date(DateFields& d) { d = ok() ? reader_.date() : DateFields{}; }

    template <size_t N>
    void raw(std::array<uint8_t, N>& v)
    {
        // Cleared first, because a view cut short by the end of the buffer fills just the front of
        // the array.
        v.fill(0);
        if (!ok())
            return;
        ByteView part = reader_.view(N);
        std::copy(part.begin(), part.end(), v.begin());
    }

    void blob8(Bytes& v) { v = ok() ? reader_.bytes(reader_.u8()) : Bytes(); }
    void blob16(Bytes& v) { v = ok() ? reader_.bytes(reader_.u16()) : Bytes(); }

    void blob32(Bytes& v)
    {
        v.clear();
        if (!ok())
            return;
        const int32_t length = reader_.i32();
        // A negative length cannot be read; the script then never reaches its end marker.
        if (length < 0)
            failure_ = Code::BadEndMarker;
        else
            v = reader_.bytes(static_cast<size_t>(length));
    }

    bool bitmap(Bytes& v)
    {
        v.clear();
        if (!ok())
            return false;
        const int32_t length = reader_.i32();
        // A zero or negative count means no bitmap and is no failure here, whereas blob32() fails
        // on a negative length.
        if (length <= 0)
            return false;
        v = reader_.bytes(static_cast<size_t>(length));
        return true;
    }

    void check(bool condition, Code code)
    {
        // Testing ok() keeps the first code. Otherwise the zeros handed out after a failure would
        // fail later checks, such as the language count's minimum of 1, and replace it.
        if (ok() && !condition)
            failure_ = code;
    }

    void checksumPoint()
    {
        if (!ok())
            return;
        // Calling an empty std::function would throw.
        if (hook_)
            hook_();
        check(checksum(bytes_) == expectedChecksum_, Code::ScriptChecksumMismatch);
    }

    template <typename Entry, typename Transfer>
    void countedList(std::vector<Entry>& list, int32_t limit, Code code, Transfer transfer)
    {
        list.clear();
        int32_t count = 0;
        i32(count);
        // Must come before resize(): a stored -1 cast to size_t would ask for an enormous list.
        check(count >= 0 && count <= limit, code);
        if (!ok())
            return;
        list.resize(static_cast<size_t>(count));
        for (Entry& entry : list)
            transfer(entry);
    }

    template <typename Entry, typename Transfer>
    void endedList(std::vector<Entry>& list, std::string Entry::*first, std::string_view end, size_t limit,
                   Code code, Transfer transferRest)
    {
        list.clear();
        while (ok()) {
            std::string head = reader_.text();
            if (head == end)
                return;
            // The end text is tested first, so exactly limit entries plus the end text are
            // accepted and one more entry fails. Past the end of the buffer the end text never
            // turns up, and this limit is what stops the loop.
            check(list.size() < limit, code);
            if (!ok())
                return;
            Entry& entry = list.emplace_back();
            entry.*first = std::move(head);
            transferRest(entry);
        }
    }

    void languageCount(std::vector<std::u16string>& names)
    {
        names.clear();
        uint8_t count = 0;
        u8(count);
        check(count >= 1 && count <= kMaxLanguages, Code::LanguageCountOutOfRange);
        if (ok())
            names.resize(count);
    }

    void localisedStrings(std::vector<std::u16string>& strings, size_t count)
    {
        strings.clear();
        if (!ok())
            return;
        // Bounds the reservation by the data left, at two bytes a string: with 10 bytes left and a
        // count of 50000, room for 6 is reserved.
        strings.reserve(std::min(count, reader_.remaining() / 2 + 1));
        // Without the overran() test, the loop would go on adding empty strings up to count.
        while (strings.size() < count && !reader_.overran())
            strings.push_back(withCrLfLineBreaks(reader_.wtext()));
    }

    void endMarker()
    {
        uint32_t marker = 0;
        u32(marker);
        check(marker == kScriptEndMarker, Code::BadEndMarker);
    }

private:
    bool ok() const { return failure_ == Code::Ok; }

    ByteView bytes_;
    ByteReader reader_;
    uint32_t expectedChecksum_;
    const std::function<void()>& hook_;
    Code failure_ = Code::Ok;
};

}  // namespace

Code readScript(ByteView inflated, uint32_t expectedChecksum, Script& script,
                const std::function<void()>& beforeChecksumCheck)
{
    ScriptDecoder decoder(inflated, expectedChecksum, beforeChecksumCheck);
    transferScriptFields(decoder, script);
    return decoder.result();
}

}  // namespace format
