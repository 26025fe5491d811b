// The language page: the product's languages in script order, the user's
// own language preselected; the choice is current at once.
#pragma once

// The index of the chosen language after Next, or -1 after Cancel. A page
// that cannot be shown keeps the current language.
int ShowLanguagePage();
