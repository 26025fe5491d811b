// The summary page after a successful installation: the follow-up actions
// the product offers, as check boxes one below the other.
#pragma once

#include "session/SummaryChoices.h"

// Shows the page in the summary's layout. OK returns the boxes' states;
// closing the window returns no choices.
SummaryChoices ShowSummary();
