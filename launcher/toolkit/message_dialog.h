// A modal message dialog with a single OK button, captioned with the
// application's title. Returns once the user has dismissed it.
#ifndef LAUNCHER_TOOLKIT_MESSAGE_DIALOG_H
#define LAUNCHER_TOOLKIT_MESSAGE_DIALOG_H

#include "text.h"

void showMessage(const Text& text);

#endif
