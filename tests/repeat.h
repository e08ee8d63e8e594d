// Text made of one piece repeated, for long names and tokens.
#ifndef REPEAT_H
#define REPEAT_H

#include <string>

inline std::string
times(int n, const std::string &text)
{
	std::string all;
	while (n-- > 0)
		all += text;
	return all;
}

#endif
