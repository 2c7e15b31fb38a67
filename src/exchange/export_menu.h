#pragma once
// The Export Data File menu (main menu key E) and its dialog for an export file that exists.

#include <optional>
#include <string>
#include <string_view>

#include "exchange/export_file.h"
#include "ui/app.h"

namespace corvane {

// Until Q; then MenuKey is 0, so that the main menu does not take the Q as its own.
void ExportMenu(App& app);

// Asks what to do with the existing file name: append, overwrite or rename (to a name that gets
// extension when it has no "."). Renaming to a name no file has gives a new file. nullopt when
// the new name is empty: the export is not made.
std::optional<ExportMode> FileExistsDialog(App& app, std::string_view extension, std::string& name);

}  // namespace corvane
