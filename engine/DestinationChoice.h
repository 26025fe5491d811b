// The fresh choice of the installation directory on the destination-folder
// page: the page is shown again until the typed folder passes every check.
#pragma once

#include "core/String.h"

// Starts with `directory` (wide); returns the accepted, created folder.
// Cancel on the page cancels the installation.
String ChooseDestination(String directory);

// Removes again the folders the page's choice created, while they are
// empty: a cancellation after the page leaves nothing behind.
void RemoveCreatedDestination();
