// String: the replace engine and Remove.
#include <cstring>
#include <string>

#include "core/Allocator.h"
#include "core/Fatal.h"
#include "core/PodBuffer.h"
#include "core/String.h"
#include "core/TextSearch.h"
#include "core/Wildcard.h"

namespace {

// This overload and its wide twin let the ReplaceEngine template call one name; the type of the
// text pointer picks the narrow or the wide search.
bool MatchText(const char* text, int length, const char* find, int findLength, int start, int flags,
               TextMatch& match, WildcardPortions* portions)
{
    return MatchInText(text, length, find, findLength, start, flags, match, portions);
}

bool MatchText(const wchar_t* text, int length, const wchar_t* find, int findLength, int start, int flags,
               TextMatch& match, WildcardPortions* portions)
{
    return MatchInTextW(text, length, find, findLength, start, flags, match, portions);
}

// One replacement to make: the match and, for a wildcard pattern, the
// offset of its portion hits in the engine's hit list.
struct PendingReplacement {
    TextMatch match;
    // Portion j of this match has its hit at firstHit + j. Plain patterns add no hits, so the
    // value stays 0 and Emit does not use it.
    int firstHit;
};

// Run searches the target from match to match. Replacements of equal length are written at once;
// others are remembered against the unchanged text and put together by Assemble at the end. An
// engine serves one Run, because pending_ and hits_ are not cleared.
template <class Ch>
class ReplaceEngine {
public:
    // find must not be null, since its length is measured here; the callers test it first. A null
    // replacement counts as empty text, so matches are deleted.
    ReplaceEngine(String& target, const Ch* find, const Ch* replacement, int flags)
        : target_(target), find_(find), replacement_(replacement ? replacement : EmptyText()), flags_(flags)
    {
        findLength_ = static_cast<int>(std::char_traits<Ch>::length(find));
        replacementLength_ = static_cast<int>(std::char_traits<Ch>::length(replacement_));
        wildcard_ = flags & FindWildcard;
        if (wildcard_) {
            SplitWildcardPattern(find_, findLength_, patternPortions_);
            SplitWildcardPattern(replacement_, replacementLength_, replacementPortions_);
        }
        // A character set matches one character, whatever its own length.
        matchLength_ = (flags & FindCharSet) ? 1 : findLength_;
        // Remembers where the pattern has its '?' marks: "a?b?" gives 1 and 3. Emit uses these
        // offsets to carry the matched characters over. In a character set '?' is an ordinary
        // member, so nothing is collected.
        if ((flags & FindAnyCharMark) && !(flags & FindCharSet))
            for (int i = 0; i < findLength_; ++i)
                if (find_[i] == Ch('?'))
                    markOffsets_.Add(i);
    }

    // Returns the number of replacements or, with FindFirstOnly, the position of the one made, or
    // -1. The first skip matches are passed over, and maxCount limits the replacements made, not
    // the matches seen.
    int Run(ReplaceVeto veto, int maxCount, int start, int skip)
    {
        if (findLength_ <= 0)
            return Result(0, -1);
        if (flags_ & FindFirstOnly)
            maxCount = 1;
        // Equal lengths shift nothing, so later match positions stay valid while the text is being
        // overwritten. The length of a wildcard match is not known in advance, which rules this
        // out.
        const bool inPlace = !wildcard_ && replacementLength_ == matchLength_;
        // MatchWildcard searches forwards whatever the flags say, so the stepping here has to go
        // forwards with it.
        const bool backward = (flags_ & FindBackward) && !wildcard_;
        const int searchFlags = flags_ & ~(FindReturnEnd | FindFirstOnly);
        int next = start;
        int skipped = 0;
        int replaced = 0;
        int firstPosition = -1;
        TextMatch match;
        while (replaced < maxCount && MatchText(Text(), Length(), find_, findLength_, next, searchFlags,
                                                match, wildcard_ ? &patternPortions_ : nullptr)) {
            // Continue after the match, or before it backwards, so that no
            // replacement is searched again.
            const int step = match.length > 0 ? match.length : 1;
            // A match of 2 characters at 4 continues at 6, or backwards at 2, where a hit ends
            // just before 4. The minimum step of 1 keeps the loop moving after an empty match,
            // which "*" gives at the end of a line.
            next = backward ? match.position - step : match.position + step;
            // Skipped matches are not shown to the veto. A vetoed match uses up neither skip nor
            // maxCount.
            if (skipped < skip) {
                ++skipped;
            } else if (!(veto && veto(target_, match.position, match.length))) {
                if (inPlace)
                    ReplaceInPlace(match);
                else
                    Remember(match);
                // This is the first match in search order, so backwards it is the rightmost one.
                // Result returns it only when maxCount is 1, hence no other replacement can have
                // shifted it.
                if (firstPosition < 0)
                    firstPosition = match.position;
                ++replaced;
            }
            if (backward && next < 0)
                break;
        }
        // Must wait until the search is over: the remembered positions refer to the text as it was
        // searched.
        if (!inPlace && replaced > 0)
            Assemble(backward);
        return Result(replaced, firstPosition);
    }

private:
    // The array is static because replacement_ keeps the pointer after the constructor has
    // returned.
    static const Ch* EmptyText()
    {
        static const Ch empty[1] = {};
        return empty;
    }

    const Ch* Text() const { return reinterpret_cast<const Ch*>(target_.Data()); }
    // The string counts bytes, the engine counts characters: 10 bytes are 5 wide characters.
    int Length() const { return target_.Length() / static_cast<int>(sizeof(Ch)); }

    int Result(int replaced, int firstPosition) const
    {
        return (flags_ & FindFirstOnly) ? firstPosition : replaced;
    }

    void Remember(const TextMatch& match)
    {
        // firstHit is taken before the hits are added. With three portions, the first match gets 0
        // and the second 3. The hits must be copied, since the next search overwrites those in
        // patternPortions_.
        pending_.Add({match, hits_.Count()});
        if (!wildcard_)
            return;
        for (int i = 0; i < patternPortions_.Count(); ++i)
            hits_.Add(patternPortions_[i].hit);
    }

    // Writes (or, with a null out, only measures) the replacement for one
    // match of the current text; returns its length in characters.
    int Emit(const PendingReplacement& pending, Ch* out) const
    {
        const Ch* text = Text();
        int n = 0;
        // n advances even when out is null, so the measuring pass and the writing pass arrive at
        // the same length.
        auto put = [&](const Ch* from, int count) {
            if (out && count > 0)
                std::memcpy(out + n, from, count * sizeof(Ch));
            n += count;
        };
        // Replacement pieces alternate with the text that the pattern's stars matched. Pattern
        // "a*c" with replacement "x*y" turns "abbc" into "xbby": the star's text runs from the end
        // of hit 0 at 1 to the start of hit 1 at 3.
        if (wildcard_) {
            const int stars = patternPortions_.Count() - 1;
            for (int j = 0; j < replacementPortions_.Count(); ++j) {
                const String& piece = replacementPortions_[j].text;
                put(reinterpret_cast<const Ch*>(piece.Data()), piece.Length() / static_cast<int>(sizeof(Ch)));
                // No star follows the last piece, and a star beyond those of the pattern has no
                // matched text, so it inserts nothing.
                if (j + 1 == replacementPortions_.Count() || j >= stars)
                    continue;
                const WildcardA_Occurrence& before = hits_[pending.firstHit + j];
                const WildcardA_Occurrence& after = hits_[pending.firstHit + j + 1];
                const int from = before.position + before.length;
                put(text + from, after.position - from);
            }
            return n;
        }
        // The nth '?' of the replacement takes the character matched by the nth '?' of the
        // pattern: "a?" replaced by "?b" turns "ax" into "xb". Surplus '?' marks are copied as
        // they are.
        int mark = 0;
        for (int i = 0; i < replacementLength_; ++i) {
            if (replacement_[i] == Ch('?') && mark < markOffsets_.Count())
                put(text + pending.match.position + markOffsets_[mark++], 1);
            else
                put(replacement_ + i, 1);
        }
        return n;
    }

    void ReplaceInPlace(const TextMatch& match)
    {
        // The piece is built apart because Emit reads from the text about to be overwritten. With
        // "?a" replaced by "b?", "xa" must become "bx"; writing straight into the text would give
        // "bb".
        PodBuffer<Ch> piece;
        const PendingReplacement pending{match, 0};
        for (int i = 0; i < replacementLength_; ++i)
            piece.Add(Ch());
        // piece has at least one element: Run has refused an empty pattern, and the replacement is
        // as long as the match.
        Emit(pending, &piece[0]);
        std::memcpy(target_.Bytes() + match.position * sizeof(Ch), piece.Items(),
                    replacementLength_ * sizeof(Ch));
    }

    // Builds the result in one block of its exact final size.
    void Assemble(bool backward)
    {
        // The sum is kept in 64 bits so that many growing replacements cannot overflow it before
        // the check. Length 10 with two matches of 2 characters, each becoming 5, gives 16.
        std::int64_t total = Length();
        for (int i = 0; i < pending_.Count(); ++i)
            total += Emit(pending_[i], nullptr) - pending_[i].match.length;
        // Must come before the narrowing to int below, and leaves room for the 2 bytes added to
        // the allocation.
        CORE_CHECK(total * static_cast<int>(sizeof(Ch)) <= 0x7FFFFFFF - 2);
        const int bytes = static_cast<int>(total) * static_cast<int>(sizeof(Ch));
        Ch* block = static_cast<Ch*>(CoreRealloc(nullptr, bytes + 2));
        const Ch* text = Text();
        int copied = 0;
        int written = 0;
        for (int k = 0; k < pending_.Count(); ++k) {
            // A backward search remembers matches from right to left. Copying needs them in
            // ascending order, or gap would become negative.
            const PendingReplacement& pending = pending_[backward ? pending_.Count() - 1 - k : k];
            // Replacing "-" by "++" in "a-b-c": gap 1 and the piece bring written to 3 and copied
            // to 2; the next round makes them 6 and 4, and the tail "c" completes the 7
            // characters.
            const int gap = pending.match.position - copied;
            std::memcpy(block + written, text + copied, gap * sizeof(Ch));
            written += gap;
            written += Emit(pending, block + written);
            copied = pending.match.position + pending.match.length;
        }
        std::memcpy(block + written, text + copied, (Length() - copied) * sizeof(Ch));
        // The old text has to stay intact up to this point, as both Emit and the copying read from
        // it. The engine does not free block afterwards.
        target_.Adopt(block, bytes);
    }

    String& target_;
    // Both pointers are borrowed from the caller and must stay valid until Run returns.
    const Ch* find_;
    const Ch* replacement_;
    int flags_;
    int findLength_ = 0;
    int matchLength_ = 0;
    int replacementLength_ = 0;
    bool wildcard_ = false;
    // The texts are fixed after the constructor, but the hit in each portion changes with every
    // wildcard match.
    WildcardPortions patternPortions_;
    WildcardPortions replacementPortions_;
    PodBuffer<int> markOffsets_;
    PodBuffer<PendingReplacement> pending_;
    PodBuffer<WildcardA_Occurrence> hits_;
};

}  // namespace

// A null find is answered here as "not found", before the engine would measure it: -1 with
// FindFirstOnly, otherwise 0.
int String::ReplaceAll(const char* find, const char* replacement, ReplaceVeto veto, int flags, int maxCount,
                       int start, int skip)
{
    if (!find)
        return (flags & FindFirstOnly) ? -1 : 0;
    return ReplaceEngine<char>(*this, find, replacement, flags).Run(veto, maxCount, start, skip);
}

// start, like a returned position, counts wide characters and not bytes.
int String::ReplaceAllW(const wchar_t* find, const wchar_t* replacement, ReplaceVeto veto, int flags,
                        int maxCount, int start, int skip)
{
    if (!find)
        return (flags & FindFirstOnly) ? -1 : 0;
    return ReplaceEngine<wchar_t>(*this, find, replacement, flags).Run(veto, maxCount, start, skip);
}

// Deletes the characters that belong to set and returns how many went. Unlike ReplaceAll,
// FindFirstOnly gives a count here as well, 0 or 1, not a position.
int String::Remove(const char* set, int flags, int start)
{
    if (!set || !*set)
        return 0;
    const int setLength = static_cast<int>(std::strlen(set));
    // FindReturnEnd would shift pos by one, FindBackward would turn the scan round, and
    // FindWildcard would take precedence over the set. FindFirstOnly is handled by the loop
    // itself.
    const int searchFlags =
        (flags & ~(FindFirstOnly | FindReturnEnd | FindBackward | FindWildcard)) | FindCharSet;
    String kept;
    int copied = 0;
    int removed = 0;
    // The search runs on the unchanged text while the pieces between hits collect in kept. For
    // "a-b-c" and "-" the loop appends "a" and "b", and the tail "c" follows after it.
    for (int pos = FindInText(Data(), length_, set, setLength, start, searchFlags); pos >= 0;
         pos = FindInText(Data(), length_, set, setLength, pos + 1, searchFlags)) {
        kept.Append(data_ + copied, pos - copied);
        copied = pos + 1;
        ++removed;
        if (flags & FindFirstOnly)
            break;
    }
    // Without a hit the string is left untouched.
    if (removed == 0)
        return 0;
    kept.Append(data_ + copied, length_ - copied);
    Take(kept);
    return removed;
}
