// The greeting: string 1 on a page of its own (side-image or banner layout,
// with the product's web link), or at the plain layout in a message box.
#pragma once

// False when the user cancelled.
bool ShowGreeting();
