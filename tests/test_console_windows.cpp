// Characters typed at a console turned into bytes of its code page, as
// Windows converts them (under wine in the tests).
#include <gtest/gtest.h>

#include <string>
#include <windows.h>

#include "encoding.h"
#include "roster_encoding.h"
#include "text.h"

namespace {

std::string
bytes_of(unsigned cp, const std::wstring &typed)
{
	char out[64];
	const std::size_t n = console_bytes(cp, typed.data(), typed.size(), out,
	    sizeof out);
	EXPECT_NE(n, invalid) << "code page " << cp;
	return n == invalid ? "(failed)" : std::string(out, n);
}

bool
has_code_page(unsigned number)
{
	CPINFO info{};
	return GetCPInfo(number, &info) != 0;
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

TEST(ConsoleBytes, AConversionThatFailsSaysSo)
{
	// No code page 1200 (UTF-16) converts to bytes; nor does one that
	// does not exist.
	char out[64];
	for (const unsigned cp : {1200U, 12345U})
		EXPECT_EQ(console_bytes(cp, L"Ann", 3, out, sizeof out),
		    invalid)
		    << cp;
}

// 䶮 (U+4DAE) and 𠮷 (U+20BB7), characters of names that GBK lacks: where
// Windows has 54936, a console in 936 takes them as GB18030's bytes, which
// are shown as the same characters again; where it does not (wine 8), as
// 936 does, each becomes "?".
TEST(ConsoleBytes, RareCharactersOfNamesAtAChineseConsole)
{
	const unsigned cp = taken_code_page(936, has_code_page);
	const std::wstring typed = L"\x6b27\x4dae\xd842\xdfb7";
	const std::string bytes = bytes_of(cp, typed);
	if (!has_code_page(54936)) {
		// Each becomes "?" (wine: one for each unit of 𠮷's pair).
		EXPECT_EQ(cp, 936U);
		EXPECT_EQ(bytes.substr(0, 2), "\xc5\xb7");
		EXPECT_GE(bytes.size(), 4U);
		EXPECT_EQ(bytes.find_first_not_of('?', 2), std::string::npos);
		return;
	}
	EXPECT_EQ(cp, 54936U);
	EXPECT_EQ(bytes.substr(0, 2), "\xc5\xb7"); // GBK's bytes for 欧
	wchar_t back[8];
	const int n = MultiByteToWideChar(cp, MB_ERR_INVALID_CHARS,
	    bytes.data(), static_cast<int>(bytes.size()), back, 8);
	EXPECT_EQ(std::wstring(back, n > 0 ? static_cast<std::size_t>(n) : 0),
	    typed);
}

} // namespace
