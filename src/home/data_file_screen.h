#pragma once
// The data file dialogs of start-up and the main menu.

#include "ui/app.h"

namespace corvane {

// Opens FileName, asking for another name (blank: a new universe) until a file is read. A file
// another program holds is offered read-only: false when the user declines it, nothing read.
bool OpenDataFile(App& app);
// The new-universe dialog; ends by saving the new file.
void NewDataFile(App& app);
// After a save that failed: the universe saved under a name the user gives, asked until one
// takes it or the answer is blank.
void SaveUnderAnotherName(App& app);

}  // namespace corvane
