// The teacher's language: the words of a message in it, where the program
// has them and the stream they go to can show them.  Looked up at the first
// message, never before: a run without one reads no catalog.  Each
// platform's own: gettext and the locale on Unix-like systems
// (language_unix.cpp); the user's language of Windows and the catalog the
// program carries (language_windows.cpp).
#ifndef LANGUAGE_H
#define LANGUAGE_H

#include "roster_encoding.h"

// The words of a message, and the encoding they are in.
struct message_words {
	const char *text = nullptr;
	charset in;
};

// english's translation where the catalog has one in the teacher's
// language and the messages' output can show it, else english itself.
// The words stay good until the next call.
message_words in_her_language(const char *english);

#endif
