#pragma once
// The answers of the query commands, from an open Workspace, written as lines or as one JSON
// document. The same answer feeds both, so the text and the JSON never disagree.

#include <ostream>

#include "cli/query_request.h"
#include "store/workspace.h"

namespace corvane {

// Answers request on ws (opened, nothing else done to it) into out; a failure (a sector outside
// the universe, no route) is one line on err. Returns the exit status.
int AnswerQuery(const QueryRequest& request, Workspace& ws, bool colour, std::ostream& out, std::ostream& err);

}  // namespace corvane
