#pragma once
// The built-in listing of the data files of the current folder, paged as
// DIR *.DAT /P would show it.

// Writes the listing from the cursor on, waiting for a key after each full
// screen; on failure "ERROR: " and the error text at column 1, row 2.
void listDataFiles();
