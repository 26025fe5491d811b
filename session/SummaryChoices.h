// The summary page's answer: which follow-up actions the end of the run
// performs. The page itself belongs to the wizard, above the session; the
// log's finishing step is handed the function that shows it.
#pragma once

struct SummaryChoices {
    bool startProgram = false;        // box 1025
    bool openDocument = false;        // box 1023
    bool openSecondDocument = false;  // box 1029
    bool viewLog = false;             // box 1027
};

// Shows the summary page modally and returns the user's choices (all false
// when the page was closed).
using SummaryDisplay = SummaryChoices (*)();
