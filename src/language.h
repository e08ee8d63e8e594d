// The teacher's language: the words of a message in it, where the program
// has them and the stream they go to can show them.  Looked up at the first
// message, never before: a run without one reads no catalog.  Each
// platform's own: gettext and the locale on Linux (language_linux.cpp);
// the user's language of Windows and the catalog the program carries
// (language_windows.cpp).
#ifndef LANGUAGE_H
#define LANGUAGE_H

#include "text.h"

// Adds english's words to l, translated where the catalog has them in the
// teacher's language and the messages' output can show them, and sets l's
// encoding to theirs.  Returns whether they were translated.
bool add_in_her_language(text_line *l, const char *english);

// Adds the system's words for errno error, in the teacher's language: on
// Windows, said::system_errors'; elsewhere the C library's.
void add_system_words(text_line *l, int error);

#endif
