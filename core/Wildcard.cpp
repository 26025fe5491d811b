#include "core/Wildcard.h"

#include <new>

#include "core/Allocator.h"
#include "core/Fatal.h"

WildcardPortions::~WildcardPortions()
{
    Clear();
    CoreFree(items_);
}

WildcardA_Portion& WildcardPortions::operator[](int i)
{
    CORE_CHECK(i >= 0 && i < count_);
    return items_[i];
}

const WildcardA_Portion& WildcardPortions::operator[](int i) const
{
    CORE_CHECK(i >= 0 && i < count_);
    return items_[i];
}

WildcardA_Portion& WildcardPortions::Add()
{
    if (count_ == capacity_) {
        // A String is relocatable (it only owns its block), so the portions
        // may move with a plain re-allocation.
        capacity_ = capacity_ ? capacity_ * 2 : 4;
        items_ = static_cast<WildcardA_Portion*>(CoreRealloc(items_, sizeof(WildcardA_Portion) * capacity_));
    }
    return *new (items_ + count_++) WildcardA_Portion();
}

void WildcardPortions::Clear()
{
    for (int i = 0; i < count_; ++i)
        items_[i].~WildcardA_Portion();
    count_ = 0;
}
