/*
 * Holds the process's one SequenceState, built on the first call.
 */
#include "session/SequenceState.h"

SequenceState& Sequence()
{
    static SequenceState state;
    return state;
}
