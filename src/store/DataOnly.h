#pragma once

struct sqlite3;

namespace kantorel {

// Sets a connection so that nothing stored in a document runs as code: the
// program's own statements use no trigger and no view, so none stored in a
// file ever runs, and functions a schema names run only when harmless.
void treatAsData(sqlite3* db);

} // namespace kantorel
