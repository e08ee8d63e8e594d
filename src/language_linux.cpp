// The teacher's language on Linux: gettext's, from the locale's variables
// as it takes them (LANGUAGE, LC_ALL, LC_MESSAGES, LANG), in the character
// set of LC_CTYPE, from the catalog installed with the program.
#include <climits>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <libintl.h>
#include <unistd.h>

#include "language.h"

namespace {

constexpr char domain[] = "roster";

// The catalog's folder, from the program's own: ROSTER_LOCALE_FROM_PROGRAM
// is the relative path the build gives, so that a program installed under
// any prefix, packaged or not, finds the catalog installed with it.
constexpr char from_program[] = ROSTER_LOCALE_FROM_PROGRAM;

// A plain flag, not a static in a function, whose guard would load the C++
// runtime library.
bool language_loaded = false;

void
bind_catalog()
{
	char path[PATH_MAX + sizeof from_program];
	const ssize_t n = readlink("/proc/self/exe", path, PATH_MAX);
	// Where the program's path cannot be had (no /proc, as in a bare
	// chroot), gettext looks where the system's own catalogs are.
	if (n <= 0 || n >= PATH_MAX) // GCOVR_EXCL_BR_LINE: /proc is there
		return;              // GCOVR_EXCL_LINE: where the tests run
	path[n] = '\0';
	// The path is absolute, and so has a slash before the file's name.
	std::memcpy(std::strrchr(path, '/') + 1, from_program,
	    sizeof from_program);
	static_cast<void>(bindtextdomain(domain, path));
}

// The language of the messages and of the system's words (LC_MESSAGES),
// with the program's catalog, once, at the first message.  A character
// set of one byte a character (C, Latin-1) holds no Chinese: gettext
// would turn every character it lacks into "?".  There the words stay
// English, and the system's too.
void
load_language()
{
	load_locale();
	if (!language_loaded && MB_CUR_MAX > 1) {
		std::setlocale(LC_MESSAGES, "");
		bind_catalog();
	}
	language_loaded = true;
}

} // namespace

void
add_system_words(text_line *l, int error)
{
	// In the language of LC_MESSAGES, which the message's own words
	// loaded.
	add(l, std::strerror(error));
}

bool
add_in_her_language(text_line *l, const char *english)
{
	load_language();
	l->in = charset{charset::kind::locale};
	// gettext gives english itself where it has no translation.
	const char *words = dgettext(domain, english);
	add(l, words);
	return words != english;
}
