// Characters typed at a console turned into bytes of its code page, as
// Windows converts them (under wine in the tests).
#include <gtest/gtest.h>

#include <string>

#include "text.h"

namespace {

std::string
bytes_of(unsigned cp, const std::wstring &typed)
{
	char out[64];
	const std::size_t n = console_bytes(cp, typed.data(), typed.size(), out,
	    sizeof out);
	return {out, n};
}

TEST(ConsoleBytes, TypedCharactersBecomeBytesOfTheCodePage)
{
	// 欧阳 90, and a character past U+FFFF, whose pair is one character.
	EXPECT_EQ(bytes_of(65001, L"\x6b27\x9633 90\n"),
	    "\xe6\xac\xa7\xe9\x98\xb3 90\n");
	EXPECT_EQ(bytes_of(65001, L"\xd83d\xde00"), "\xf0\x9f\x98\x80");
	EXPECT_EQ(bytes_of(936, L"\x6b27\x9633 90\n"), "\xc5\xb7\xd1\xf4 90\n");
	EXPECT_EQ(bytes_of(437,
		      L"Ren\xe9"
		      L"e"),
	    "Ren\x82"
	    "e");
	EXPECT_EQ(bytes_of(936, L""), "");
}

TEST(ConsoleBytes, ACharacterTheCodePageLacksBecomesItsDefault)
{
	// A Hangul syllable is not in GBK, nor a Chinese character in 437.
	EXPECT_EQ(bytes_of(936,
		      L"A\xac00"
		      L"B"),
	    "A?B");
	EXPECT_EQ(bytes_of(437, L"\x6b27"), "?");
	// A surrogate without its pair is no character, in UTF-8 either.
	EXPECT_EQ(bytes_of(65001,
		      L"\xd83d"
		      L"x"),
	    "\xef\xbf\xbdx");
}

} // namespace
