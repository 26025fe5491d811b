/*
 * Holds the run's one SequenceState, built on the first call and returned by reference, so a
 * change made by one phase is seen by the next.
 */
#include "engine/SequenceState.h"

SequenceState& Sequence()
{
    static SequenceState state;
    return state;
}
