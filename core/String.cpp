// String: lifetime, raw access, the capacity rules and the edit primitive.
#include "core/String.h"

#include <cstdint>
#include <cstring>
#include <cwchar>

#include "core/Allocator.h"
#include "core/Fatal.h"
#include "core/StringUnits.h"

namespace {

// Zero bytes, aligned for wide reads, so an empty string reads as terminated through Data and
// DataW alike.
alignas(4) const char kEmptyBlock[4] = {};

// The slack runs from 2 to 1024 bytes: 10 gives 12, 100 gives 140, 20000 gives 21024. ResizeExact
// tolerates just this range, so setting the same length again does not reallocate.
int ExactCapacity(int n)
{
    if (n < 64)
        return n + 2;
    if (n < 16384)
        return n + 40;
    CORE_CHECK(n <= 0x7FFFFFFF - 1024);
    return n + 1024;
}

// Roughly doubles the length, so that a run of appends reallocates seldom: 100 gives 214, 5000
// gives 10096.
int GrowthCapacity(int n)
{
    std::int64_t extra;
    if (n < 128)
        extra = n + 14;
    else if (n <= 4095)
        extra = n + 48;
    else if (n < 16384)
        extra = n + 96;
    else
        extra = n + 2048;
    const std::int64_t capacity = static_cast<std::int64_t>(n) + extra;
    if (capacity <= 0x7FFFFFFF)
        return static_cast<int>(capacity);
    // Near the 2 GiB limit there is no room to double: take what is needed.
    CORE_CHECK(n <= 0x7FFFFFFF - 2);
    return n + 2;
}

}  // namespace

const char kBlanks[] = " \r\n\t";
const wchar_t kBlanksW[] = L" \r\n\t";

String::String(const String& other)
{
    Assign(other.data_, other.length_);
}

String::String(String&& other) noexcept
    : data_(other.data_), length_(other.length_), capacity_(other.capacity_)
{
    // The source must let go of the block, or both destructors would free it.
    other.data_ = nullptr;
    other.length_ = other.capacity_ = 0;
}

String::String(const char* text, int len)
{
    Assign(text, len);
}

String::String(const wchar_t* text, int n)
{
    AssignW(text, n);
}

String::~String()
{
    CoreFree(data_);
}

String& String::operator=(const String& other)
{
    AssignCopy(other);
    return *this;
}

String& String::operator=(String&& other) noexcept
{
    if (&other != this)
        Take(other);
    return *this;
}

const char* String::Data() const
{
    return data_ ? data_ : kEmptyBlock;
}

const wchar_t* String::DataW() const
{
    return reinterpret_cast<const wchar_t*>(Data());
}

char* String::Bytes()
{
    return data_;
}

void String::Free()
{
    CoreFree(data_);
    data_ = nullptr;
    length_ = capacity_ = 0;
}

void String::ResizeExact(int n)
{
    if (n <= 0) {
        Free();
        return;
    }
    // Capacity 140 serves 1 to 138 bytes in place; 139 reallocates to 179. A block over 1024 bytes
    // larger than n shrinks, so reserved space can be lost: capacity 5000 set to 10 bytes drops to
    // 12.
    if (n > capacity_ - 2 || n < capacity_ - 1024) {
        capacity_ = ExactCapacity(n);
        data_ = static_cast<char*>(CoreRealloc(data_, capacity_));
    }
    length_ = n;
    data_[n] = data_[n + 1] = 0;
}

void String::ResizeGrowing(int n)
{
    if (n <= 0) {
        Free();
        return;
    }
    // Unlike ResizeExact this has no shrinking test: spare capacity stays until the length falls
    // to 0.
    if (n > capacity_ - 2) {
        capacity_ = GrowthCapacity(n);
        data_ = static_cast<char*>(CoreRealloc(data_, capacity_));
    }
    length_ = n;
    data_[n] = data_[n + 1] = 0;
}

void String::Assign(const char* ptr, int len)
{
    if (ptr && len == kWholeText)
        len = static_cast<int>(std::strlen(ptr));
    if (!ptr || len < 1) {
        Free();
        return;
    }
    if (ptr == data_ && len == length_)
        return;
    if (data_ && ptr >= data_ && ptr < data_ + capacity_) {
        // A piece of our own block: fill a fresh block before releasing this one.
        String fresh;
        fresh.ResizeExact(len);
        std::memcpy(fresh.data_, ptr, len);
        Take(fresh);
        return;
    }
    ResizeExact(len);
    std::memcpy(data_, ptr, len);
}

void String::AssignW(const wchar_t* ptr, int n)
{
    if (ptr && n == kWholeText)
        n = static_cast<int>(std::wcslen(ptr));
    Assign(reinterpret_cast<const char*>(ptr), UnitsToBytes(n));
}

void String::AssignCopy(const String& other)
{
    if (&other != this)
        Assign(other.data_, other.length_);
}

void String::Take(String& other)
{
    if (&other == this)
        return;
    CoreFree(data_);
    data_ = other.data_;
    length_ = other.length_;
    capacity_ = other.capacity_;
    other.data_ = nullptr;
    other.length_ = other.capacity_ = 0;
}

void String::Adopt(void* block, int n)
{
    // The old block goes first, so the adopted one must not be this string's own.
    Free();
    if (!block)
        return;
    if (n < 1) {
        CoreFree(block);
        return;
    }
    CORE_CHECK(n <= 0x7FFFFFFF - 2);
    // The caller's block need not have room for the two terminators; resizing to n + 2 makes it.
    data_ = static_cast<char*>(CoreRealloc(block, n + 2));
    length_ = n;
    capacity_ = n + 2;
    data_[n] = data_[n + 1] = 0;
}

char* String::Detach()
{
    char* block = data_;
    data_ = nullptr;
    length_ = capacity_ = 0;
    return block;
}

// Only the terminators are written, so the caller must fill any bytes a longer length adds. A
// length of 0 or less frees the block.
void String::SetLength(int n)
{
    ResizeExact(n);
}

void String::SetLengthW(int n)
{
    ResizeExact(UnitsToBytes(n));
}

// n includes the two terminators: Reserve(10) on an empty string leaves room for 8 content bytes.
// The length does not change.
void String::Reserve(int n)
{
    if (n <= capacity_)
        return;
    if (n < length_ + 2)
        n = length_ + 2;
    // A first block has no terminators yet, while a reallocated one brings its own along.
    const bool fresh = !data_;
    data_ = static_cast<char*>(CoreRealloc(data_, n));
    capacity_ = n;
    if (fresh)
        data_[0] = data_[1] = 0;
}

// Keeps the block and its capacity for refilling, where Free gives them up.
void String::Truncate()
{
    if (!data_)
        return;
    length_ = 0;
    data_[0] = data_[1] = 0;
}

char String::At(int i) const
{
    // As unsigned, a negative index becomes huge, so one comparison rejects both ends.
    return static_cast<unsigned>(i) < static_cast<unsigned>(length_) ? data_[i] : 0;
}

wchar_t String::AtW(int i) const
{
    return static_cast<unsigned>(i) < static_cast<unsigned>(LengthW()) ? DataW()[i] : 0;
}

char& String::ByteRef(int i)
{
    CORE_CHECK(static_cast<unsigned>(i) < static_cast<unsigned>(length_));
    return data_[i];
}

// The pointer holds only until an edit reallocates or frees the block.
char* String::PtrAt(int i)
{
    return static_cast<unsigned>(i) < static_cast<unsigned>(length_) ? data_ + i : nullptr;
}

wchar_t* String::PtrAtW(int i)
{
    return static_cast<unsigned>(i) < static_cast<unsigned>(LengthW()) ? reinterpret_cast<wchar_t*>(data_) + i
                                                                       : nullptr;
}

bool String::SetAt(int i, char c)
{
    char* p = PtrAt(i);
    if (p)
        *p = c;
    return p != nullptr;
}

bool String::SetAtW(int i, wchar_t c)
{
    wchar_t* p = PtrAtW(i);
    if (p)
        *p = c;
    return p != nullptr;
}

// Returns the start of n new bytes for the caller to fill. With n <= 0 nothing changes and the
// result is the end of the content, or null without a block.
char* String::AppendSpace(int n)
{
    if (n <= 0)
        return data_ ? data_ + length_ : nullptr;
    CORE_CHECK(n <= 0x7FFFFFFF - 2 - length_);
    const int old = length_;
    ResizeGrowing(old + n);
    return data_ + old;
}

char* String::MakeRoom(int pos, int count, int srclen)
{
    if (pos < 0 || pos > length_)
        return nullptr;
    // Clipping lets kWholeText mean "to the end": with length 10 and pos 4, count becomes 6.
    if (count > length_ - pos)
        count = length_ - pos;
    if (count < 0)
        count = 0;
    if (srclen < 0)
        srclen = 0;
    // Nothing to remove or insert, such as erasing at the very end; Replace reports it as false.
    if (count == 0 && srclen == 0)
        return nullptr;
    CORE_CHECK(srclen - count <= 0x7FFFFFFF - 2 - length_);
    const int tail = length_ - pos - count;
    const int newLength = length_ - count + srclen;
    // Without a tail no bytes need moving. This covers appending and cutting to the end; if
    // nothing remains, the resize frees the block.
    if (tail == 0) {
        ResizeGrowing(pos + srclen);
    } else if (srclen < count) {
        // When shrinking, the tail moves before the resize, which may cut off the bytes it lies
        // in. In "abcdef", replacing 3 bytes at 1 by 1 byte moves "ef" from 4 to 2, and the length
        // becomes 4.
        std::memmove(data_ + pos + srclen, data_ + pos + count, tail + 1);
        ResizeExact(newLength);
    } else if (srclen > count) {
        // When growing, the order is reversed: the tail has room to move only after the resize.
        ResizeGrowing(newLength);
        std::memmove(data_ + pos + srclen, data_ + pos + count, tail);
    }
    // data_ is null here only when the edit emptied the string. The non-null result still signals
    // success, and srclen is then 0, so the constant block is not written to.
    return data_ ? data_ + pos : const_cast<char*>(kEmptyBlock);
}

bool String::Replace(int pos, int count, const void* src, int srclen)
{
    const char* source = static_cast<const char*>(src);
    if (!source)
        srclen = 0;
    else if (srclen == kWholeText)
        srclen = static_cast<int>(std::strlen(source));
    // Checked before the copy below is made; count <= 0 passes only with something to insert.
    if (pos < 0 || pos > length_ || (count <= 0 && srclen < 1))
        return false;
    if (data_ && source >= data_ && source < data_ + capacity_ && srclen > 0) {
        // The source is part of this block, which the edit moves and may
        // re-allocate: work from a copy.
        String copy(source, srclen);
        // Recurses once at most, since the copy has a block of its own.
        return Replace(pos, count, copy.data_, copy.length_);
    }
    char* target = MakeRoom(pos, count, srclen);
    if (!target)
        return false;
    if (srclen > 0)
        std::memcpy(target, source, srclen);
    return true;
}

bool String::ReplaceW(int pos, int count, const wchar_t* src, int srcn)
{
    if (src && srcn == kWholeText)
        srcn = static_cast<int>(std::wcslen(src));
    // Limits pos before it is doubled. With 7 bytes LengthW is 3, so the last position allowed is
    // byte 6, before the odd byte.
    if (pos < 0 || pos > LengthW())
        return false;
    return Replace(pos * 2, UnitsToBytes(count), src, UnitsToBytes(srcn));
}
