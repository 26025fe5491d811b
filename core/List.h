// List of Bucket: a hash table from key to value whose entries also sit on
// one doubly linked chain from the oldest to the newest, so that walks
// follow insertion order. Each entry lives on exactly one bucket chain, the
// one its key's hash selects. Adding never rehashes by itself: owners call
// Rehash(0) after bulk insertion, or GrowIfLoaded.
#pragma once

#include "core/Allocator.h"
#include "core/Collection.h"
#include "core/ListKey.h"
#include "core/SortByPosition.h"
#include "core/Vector.h"

#include <cmath>
#include <cstdint>
#include <new>
#include <utility>

template <typename K, typename V>
struct BucketChain;

// One entry. The key must not be changed while the entry is in a table.
template <typename K, typename V>
struct Bucket {
    K key{};
    BucketChain<K, V>* chain = nullptr;
    Bucket* newer = nullptr;
    Bucket* older = nullptr;
    V value{};
};

// A node of a bucket chain: the entry with its neighbours on the chain.
template <typename K, typename V>
struct BucketChainNode : Bucket<K, V> {
    BucketChainNode* chainPrevious = nullptr;
    BucketChainNode* chainNext = nullptr;
};

template <typename K, typename V>
struct BucketChain {
    int count = 0;
    BucketChainNode<K, V>* first = nullptr;
    BucketChainNode<K, V>* last = nullptr;

    void Append(BucketChainNode<K, V>* node)
    {
        node->chain = this;
        node->chainPrevious = last;
        node->chainNext = nullptr;
        (last ? last->chainNext : first) = node;
        last = node;
        ++count;
    }

    void Detach(BucketChainNode<K, V>* node)
    {
        (node->chainPrevious ? node->chainPrevious->chainNext : first) = node->chainNext;
        (node->chainNext ? node->chainNext->chainPrevious : last) = node->chainPrevious;
        node->chain = nullptr;
        --count;
    }
};

template <typename K, typename V>
class List final : public Collection<Bucket<K, V>> {
    using Entry = Bucket<K, V>;
    using Node = BucketChainNode<K, V>;
    using Chain = BucketChain<K, V>;
    using Collection<Entry>::count_;

public:
    using typename Collection<Entry>::Comparator;

    // The bucket index reported by a table without buckets; no lookup
    // accepts it.
    static constexpr std::uint32_t kNoBucket = 0x80000000u;

    // No buckets until PrepareBuckets or the first entry, which makes one.
    List() = default;
    // floor((expected + 1) * 1.25) buckets, so at least one.
    explicit List(int expected) { PrepareBuckets(expected); }
    List(const List&) = delete;
    List& operator=(const List&) = delete;
    ~List() { Clear(); }

    int BucketCount() const { return buckets_.Count(); }

    std::uint32_t BucketIndex(const K& key) const
    {
        if (buckets_.IsEmpty())
            return kNoBucket;
        return ListKey<K>::Hash(key) % static_cast<std::uint32_t>(buckets_.Count());
    }

    // Overwrites the value of an existing key (the entry keeps its place) and
    // returns false; otherwise adds the entry as the newest and returns true.
    bool Set(const K& key, const V& value)
    {
        bool added = false;
        Insert(key, value, added);
        return added;
    }

    V* Lookup(const K& key)
    {
        Entry* entry = FindEntry(key);
        return entry ? &entry->value : nullptr;
    }

    Entry* FindEntry(const K& key)
    {
        std::uint32_t index = BucketIndex(key);
        if (index == kNoBucket)
            return nullptr;
        for (Node* node = buckets_.At(static_cast<int>(index)).first; node; node = node->chainNext) {
            if (ListKey<K>::Equal(node->key, key))
                return node;
        }
        return nullptr;
    }

    bool Remove(const K& key)
    {
        Entry* entry = FindEntry(key);
        if (entry)
            RemoveEntry(entry);
        return entry != nullptr;
    }

    void RemoveEntry(Entry* entry)
    {
        Node* node = static_cast<Node*>(entry);
        node->chain->Detach(node);
        Unlink(node);
        --count_;
        node->~Node();
        CoreFree(node);
    }

    // The entry's value; the entry is removed.
    V Take(Entry* entry)
    {
        V value = entry->value;
        RemoveEntry(entry);
        return value;
    }

    // n > 0: exactly n buckets. n <= 0: the table decides, and changes
    // nothing while count < 4 x buckets and (buckets < 400 or buckets <
    // 16 x count); otherwise it takes max(16, floor(count x 1.6)) buckets.
    // The entries move to the new buckets in insertion order.
    void Rehash(int n)
    {
        if (n <= 0) {
            int buckets = buckets_.Count();
            if (count_ < 4 * buckets && (buckets < 400 || buckets < 16 * count_))
                return;
            n = count_ * 8 / 5;
            if (n < 16)
                n = 16;
        }
        Vector<Chain> fresh(n);
        Entry* entry = oldest_;
        oldest_ = newest_ = nullptr;
        while (entry) {
            Node* node = static_cast<Node*>(entry);
            entry = entry->newer;
            node->chain->Detach(node);
            fresh.At(static_cast<int>(ListKey<K>::Hash(node->key) % static_cast<std::uint32_t>(n)))
                .Append(node);
            LinkNewest(node);
        }
        buckets_ = std::move(fresh);
    }

    // Creates buckets for n expected entries when there are none yet.
    void PrepareBuckets(int expected)
    {
        if (buckets_.IsEmpty())
            buckets_ = Vector<Chain>(BucketCountFor(expected));
    }

    // When count > buckets x load, rehashes to ceil(count x growth) buckets.
    void GrowIfLoaded(double load, double growth)
    {
        if (count_ > buckets_.Count() * load)
            Rehash(static_cast<int>(std::ceil(count_ * growth)));
    }

    // Sorts the entries and relinks the insertion chain in sorted order; ties
    // keep their order.
    void SortEntries(Comparator comparator)
    {
        if (count_ < 2)
            return;
        auto** entries = static_cast<Entry**>(CoreRealloc(nullptr, sizeof(Entry*) * count_));
        int n = 0;
        for (Entry* entry = oldest_; entry; entry = entry->newer)
            entries[n++] = entry;
        SortByPosition(entries, n,
                       [comparator](const Entry* a, const Entry* b) { return comparator(*a, *b); });
        oldest_ = newest_ = nullptr;
        for (int i = 0; i < n; ++i)
            LinkNewest(entries[i]);
        CoreFree(entries);
    }

    // ---- The collection interface ---------------------------------------

    Entry& AddCopy(const Entry& item) override
    {
        bool added = false;
        return *Insert(item.key, item.value, added);
    }

    void AddAll(const Collection<Entry>& other) override
    {
        for (const Entry& item : other)
            AddCopy(item);
    }

    // Removes every entry and frees the buckets too.
    void Clear() override
    {
        TruncateTo(0);
        buckets_.Clear();
    }

    void RemoveAtCursor(Cursor& cursor) override
    {
        Entry* entry = EntryAt(cursor.current);
        if (!entry)
            return;
        Entry* older = entry->older;
        Entry* newer = entry->newer;
        RemoveEntry(entry);
        cursor = {PositionOf(older), PositionOf(newer), PositionOf(older)};
    }

    void RemoveFirst() override
    {
        if (oldest_)
            RemoveEntry(oldest_);
    }
    void RemoveLast() override
    {
        if (newest_)
            RemoveEntry(newest_);
    }
    Entry* First() override { return oldest_; }
    Entry* Last() override { return newest_; }

    Entry* Begin(Cursor& cursor) override
    {
        cursor = {PositionOf(oldest_), PositionOf(oldest_ ? oldest_->newer : nullptr), 0};
        return oldest_;
    }
    Entry* BeginReverse(Cursor& cursor) override
    {
        cursor = {PositionOf(newest_), 0, PositionOf(newest_ ? newest_->older : nullptr)};
        return newest_;
    }
    Entry* Next(Cursor& cursor) override
    {
        Entry* entry = EntryAt(cursor.next);
        cursor = {cursor.next, PositionOf(entry ? entry->newer : nullptr), cursor.current};
        return entry;
    }
    Entry* Current(Cursor& cursor) override { return EntryAt(cursor.current); }
    Entry* Previous(Cursor& cursor) override
    {
        Entry* entry = EntryAt(cursor.previous);
        cursor = {cursor.previous, cursor.current, PositionOf(entry ? entry->older : nullptr)};
        return entry;
    }

    // Keeps the n newest entries, removing the oldest first; n <= 0 empties
    // the table. Returns the number removed.
    int TruncateTo(int n) override
    {
        int removed = 0;
        while (count_ > (n > 0 ? n : 0)) {
            RemoveEntry(oldest_);
            ++removed;
        }
        return removed;
    }

private:
    static int BucketCountFor(int expected) { return (expected > 0 ? expected + 1 : 1) * 5 / 4; }

    static Entry* EntryAt(std::intptr_t position) { return reinterpret_cast<Entry*>(position); }
    static std::intptr_t PositionOf(Entry* entry) { return reinterpret_cast<std::intptr_t>(entry); }

    Entry* Insert(const K& key, const V& value, bool& added)
    {
        Entry* existing = FindEntry(key);
        if (existing) {
            existing->value = value;
            added = false;
            return existing;
        }
        PrepareBuckets(0);
        Node* node = new (CoreRealloc(nullptr, sizeof(Node))) Node();
        node->key = key;
        node->value = value;
        buckets_.At(static_cast<int>(BucketIndex(key))).Append(node);
        LinkNewest(node);
        ++count_;
        added = true;
        return node;
    }

    void LinkNewest(Entry* entry)
    {
        entry->older = newest_;
        entry->newer = nullptr;
        (newest_ ? newest_->newer : oldest_) = entry;
        newest_ = entry;
    }

    void Unlink(Entry* entry)
    {
        (entry->older ? entry->older->newer : oldest_) = entry->newer;
        (entry->newer ? entry->newer->older : newest_) = entry->older;
    }

    Vector<Chain> buckets_;
    Entry* oldest_ = nullptr;
    Entry* newest_ = nullptr;
};
