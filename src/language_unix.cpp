// The teacher's language on Unix-like systems: gettext's, from the locale's
// variables as it takes them (LANGUAGE, LC_ALL, LC_MESSAGES, LANG), in the
// character set of LC_CTYPE, from the catalog installed with the program.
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
bool catalog_bound = false;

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

} // namespace

message_words
in_her_language(const char *english)
{
	if (!catalog_bound) {
		// The words come in LC_CTYPE's character set, which the
		// roster's encoding asks for too: set there, once.  The
		// language is LC_MESSAGES's, and so are strerror's words.
		// LC_NUMERIC is left alone, and with it the report's full
		// stop.
		static_cast<void>(system_says());
		// A character set of one byte a character (C, Latin-1)
		// holds no Chinese: gettext would turn every character it
		// lacks into "?".  There the words stay English, and the
		// system's too.
		if (MB_CUR_MAX > 1) {
			static_cast<void>(std::setlocale(LC_MESSAGES, ""));
			bind_catalog();
		}
		catalog_bound = true;
	}
	return {dgettext(domain, english), charset{charset::kind::locale}};
}
