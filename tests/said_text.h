// A message line as the program writes it in English, built from the words
// of src/said.h, so that a test names which message it expects and holds
// its whole bytes.  Filled here, apart from the program's own composing,
// so that a fault in that shows.
#ifndef SAID_TEXT_H
#define SAID_TEXT_H

#include <initializer_list>
#include <stdexcept>
#include <string>

#include "said.h"

// "roster: ", then words with each %d and %s taking the next of values,
// then a line feed.  A %d takes a whole number, a %s a token as quoted
// ("\"70.5\"") or the system's words for an error.  A value too many or
// too few, or a %d given no number, is a fault of the test, and throws.
inline std::string
said_line(const char *words, std::initializer_list<std::string> values)
{
	const auto is_number = [](const std::string &v) {
		const std::size_t from = v.starts_with('-') ? 1 : 0;
		return v.size() > from &&
		    v.find_first_not_of("0123456789", from) ==
		    std::string::npos;
	};
	std::string line = "roster: ";
	const std::string *next = values.begin();
	for (const char *p = words; *p != '\0'; ++p) {
		if (*p != '%' || (p[1] != 'd' && p[1] != 's')) {
			line += *p;
			continue;
		}
		if (next == values.end())
			throw std::logic_error(
			    std::string("too few values for: ") + words);
		if (p[1] == 'd' && !is_number(*next))
			throw std::logic_error(
			    "not a number for a %d: " + *next);
		line += *next++;
		++p;
	}
	if (next != values.end())
		throw std::logic_error(
		    std::string("too many values for: ") + words);
	return line + "\n";
}

#endif
