#pragma once
// The one line every host writes when a part's data cannot be loaded, before it ends the
// process in its own way.

// "vellmora: cannot load PATH: REASON" on standard error; the reason is left out when null.
void printLoadFailure(const char* path, const char* reason);
