#pragma once
// The Direct Data Edit Functions Menu (main menu key M): warps, ports and planets by hand. Every
// answer goes straight into the database; nothing derived from it is recomputed.

#include "ui/app.h"

namespace corvane {

// Until Q; every other key sets DirtyFlag. MenuKey is 0 afterwards.
void DirectDataEditMenu(App& app);

}  // namespace corvane
