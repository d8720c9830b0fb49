#pragma once

// The user's language is French: the first of LC_ALL, LC_MESSAGES and LANG
// that is set says so, as the C library reads them (the page's runtime sets
// LANG from the browser's language, the Windows program from the interface's
// unless the user set one). Else the program speaks English.
bool user_french();
