// Where a name is cut, and how a line is stepped through for a console, in
// each encoding and kind of Windows code page, and the encoding a roster's
// names decide: rules on bytes, so they run on every platform.
#include <gtest/gtest.h>

#include <clocale>
#include <ostream>
#include <string>
#include <vector>

#include "encoding.h"
#include "repeat.h"
#include "roster_encoding.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// The code pages as GetCPInfo gives them: the lead bytes of the double-byte
// ones, none for the others (54936 has characters of up to four bytes, and
// GetCPInfo lists no lead bytes for it).  The Windows build checks these
// against Windows's own (CodePage.TheTablesAreWindowsOwn, below).
const code_page cp65001{65001, {}};
const code_page cp54936{54936, {}};
const code_page cp936{936, {0x81, 0xfe}};
const code_page cp950{950, {0x81, 0xfe}};
const code_page cp949{949, {0x81, 0xfe}};
const code_page cp932{932, {0x81, 0x9f, 0xe0, 0xfc}};
const code_page cp1252{1252, {}};
// Lead bytes in every range that GetCPInfo has room for, with no zero
// after them.
const code_page six_ranges{1,
    {0x81, 0x81, 0x83, 0x83, 0x85, 0x85, 0x87, 0x87, 0x89, 0x89, 0x8b, 0x8b}};
const code_page cp437{437, {}};

// GBK (936) for four surnames; a character of four bytes of GB18030, and
// one past U+FFFF; a kana in Shift-JIS (932), a Big5 (950) and a Korean
// (949) character; UTF-8 for the same surnames and a few more.
const std::string zhang = "\xd5\xc5", li = "\xc0\xee", wang = "\xcd\xf5",
		  zhao = "\xd5\xd4";
const std::string ou_gbk = "\xc5\xb7", yang_gbk = "\xd1\xf4",
		  xiu_gbk = "\xd0\xde";
const std::string rare = "\x82\x35\x87\x39", ji = "\x95\x34\xb2\x35";
const std::string hiragana_a = "\x82\xa0", big5_one = "\xa4\x40",
		  hangul_ga = "\xb0\xa1";
const std::string ou = "\xe6\xac\xa7", yang = "\xe9\x98\xb3",
		  xiu = "\xe4\xbf\xae", yuan = "\xe8\xbf\x9c";
const std::string euro = "\xe2\x82\xac", e_acute = "\xc3\xa9",
		  grin = "\xf0\x9f\x98\x80";

struct cut_case {
	const char *what;
	code_page cp;
	std::string bytes;
	std::string kept;
	std::size_t limit = 9; // the name; 32 is the view of a token
	bool more = false;     // the bytes are the start of a longer token
};

std::ostream &
operator<<(std::ostream &os, const cut_case &c)
{
	return os << c.what;
}

// A roster as the system says of it, and a UTF-8 mark if one came first.
roster_text
roster_with(const system_charset &system, bool mark = false)
{
	roster_text r;
	r.utf8_mark = mark;
	r.system_read = true;
	r.system = system;
	return r;
}

class CodePageCut : public testing::TestWithParam<cut_case> {};

// Typed at a console in the code page, as a name is cut there.
TEST_P(CodePageCut, KeepsWholeCharacters)
{
	const cut_case &c = GetParam();
	roster_text r = roster_with({{charset::kind::code_page, c.cp}, true});
	const std::size_t n = roster_cut(&r, c.bytes.data(), c.bytes.size(),
	    c.limit, c.more);
	EXPECT_EQ(c.bytes.substr(0, n), c.kept);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Gb18030, CodePageCut, testing::Values(
    cut_case{"936: five GBK characters keep four", cp936, zhang + li + wang + zhao + zhang, zhang + li + wang + zhao},
    cut_case{"936: a character across the ninth byte is dropped whole", cp936, "ABCDEFGH" + zhang, "ABCDEFGH"},
    cut_case{"936: 0x80 is a character of its own", cp936, "A" + std::string(9, '\x80'), "A" + std::string(8, '\x80')},
    cut_case{"936: pairs are counted from the start", cp936, "AB" + std::string(9, '\x81'), "AB" + std::string(6, '\x81')},
    cut_case{"936: 0xff leads nothing", cp936, "AB" + std::string(8, '\xff'), "AB" + std::string(7, '\xff')},
    cut_case{"936: a four-byte character before the edge", cp936, rare + "ABCDEF", rare + "ABCDE"},
    cut_case{"936: a four-byte character that ends at the ninth byte", cp936, "ABCDE" + rare + "X", "ABCDE" + rare},
    cut_case{"936: a four-byte character across the edge, after pairs", cp936, ou_gbk + yang_gbk + xiu_gbk + rare, ou_gbk + yang_gbk + xiu_gbk},
    cut_case{"936: one past U+FFFF across the edge", cp936, "AB" + ou_gbk + yang_gbk + ji, "AB" + ou_gbk + yang_gbk},
    cut_case{"936: a four-byte character one byte past the edge", cp936, "ABCDEFG" + rare, "ABCDEFG"},
    cut_case{"936: a four-byte character after the edge", cp936, "ABCDEFGHI" + rare, "ABCDEFGHI"},
    cut_case{"936: digits after a pair are plain digits", cp936, ou_gbk + yang_gbk + xiu_gbk + "12345", ou_gbk + yang_gbk + xiu_gbk + "123"},
    cut_case{"936: a lead byte and a digit at the end of a long token", cp936, "ABCDEFGH\x81" "5", "ABCDEFGH"},
    cut_case{"936: the view of a token keeps whole four-byte characters", cp936, "AB" + times(7, rare) + "\x82\x35", "AB" + times(7, rare), 32, true},
    cut_case{"936: the view of a token keeps whole pairs", cp936, "A" + times(15, ou_gbk) + "\xc5", "A" + times(15, ou_gbk), 32, true},
    cut_case{"936: U+10000, whose second byte is the digit 0, is four bytes", cp936, "AB" + ou_gbk + yang_gbk + "\x90\x30\x81\x30", "AB" + ou_gbk + yang_gbk},
    cut_case{"54936: as 936", cp54936, ou_gbk + yang_gbk + xiu_gbk + rare, ou_gbk + yang_gbk + xiu_gbk},
    cut_case{"1252: each byte a character, cut at the limit", cp1252, "Abcdefgh\xe9x", "Abcdefgh\xe9"},
    cut_case{"1252: bytes GB18030 would take as four, cut at the limit", cp1252, "AB" + ou_gbk + yang_gbk + ji, "AB" + ou_gbk + yang_gbk + ji.substr(0, 3)},
    cut_case{"1252: a name of the limit, whole", cp1252, "Abcdefgh\xff", "Abcdefgh\xff"},
    cut_case{"437: é is 0x82 there, a byte like any", cp437, "Abcdefgh\x82z", "Abcdefgh\x82"},
    cut_case{"437: no byte leads anything", cp437, "Abcdefghij", "Abcdefghi"},
    cut_case{"437: a short name, whole", cp437, "Ren\x82" "e", "Ren\x82" "e"}));

INSTANTIATE_TEST_SUITE_P(DoubleByte, CodePageCut, testing::Values(
    cut_case{"950: a Big5 character across the ninth byte", cp950, "ABCDEFGH" + big5_one, "ABCDEFGH"},
    cut_case{"950: a digit after a lead byte is a trail byte", cp950, "ABCDEF\xa4" "5\xa4\x40", "ABCDEF\xa4" "5"},
    cut_case{"949: a Korean character across the ninth byte", cp949, "ABCDEFGH" + hangul_ga, "ABCDEFGH"},
    cut_case{"932: a kana across the ninth byte", cp932, "ABCDEFGH" + hiragana_a, "ABCDEFGH"},
    cut_case{"932: half-width kana take one byte each", cp932, std::string(10, '\xb1'), std::string(9, '\xb1')},
    cut_case{"932: lead bytes in its second range", cp932, "ABCDEFG\xe0\x40\xe0\x40", "ABCDEFG\xe0\x40"},
    cut_case{"932: the view of a token that ends where a character does", cp932, "AB" + times(15, hiragana_a), "AB" + times(15, hiragana_a), 32, true},
    cut_case{"six ranges of lead bytes, as many as Windows gives", six_ranges, "\x8b\x8c\x8c" "ABCDEFG", "\x8b\x8c\x8c" "ABCDEF"}));

INSTANTIATE_TEST_SUITE_P(Utf8, CodePageCut, testing::Values(
    cut_case{"65001: four 3-byte characters keep three", cp65001, ou + yang + xiu + yuan, ou + yang + xiu},
    cut_case{"65001: 1-, 2-, 3- and 4-byte characters", cp65001, "a" + e_acute + euro + grin + "b", "a" + e_acute + euro},
    cut_case{"65001: a 4-byte character that ends at the ninth byte", cp65001, e_acute + euro + grin + "x", e_acute + euro + grin},
    cut_case{"65001: full-width letters, EF BC A1, at the top of three bytes", cp65001, times(4, "\xef\xbc\xa1"), times(3, "\xef\xbc\xa1")},
    cut_case{"65001: U+0800 and U+FFFF, the ends of three bytes", cp65001, "\xe0\xa0\x80\xef\xbf\xbf\xe0\xa0\x80x", "\xe0\xa0\x80\xef\xbf\xbf\xe0\xa0\x80"},
    cut_case{"65001: U+10000 and U+10FFFF, the ends of four bytes", cp65001, "AB\xf0\x90\x80\x80\xf4\x8f\xbf\xbf", "AB\xf0\x90\x80\x80"},
    cut_case{"65001: a 4-byte character after the edge", cp65001, "ABCDEFGHI" + grin, "ABCDEFGHI"},
    cut_case{"65001: 4-byte characters of every first byte", cp65001, "\xf1\x80\x80\x80\xf4\x8f\xbf\xbf" "xy", "\xf1\x80\x80\x80\xf4\x8f\xbf\xbf" "x"},
    cut_case{"65001: GBK bytes are cut as GB18030", cp65001, zhang + li + wang + zhao + wang, zhang + li + wang + zhao},
    cut_case{"65001: GB18030 bytes are cut as GB18030", cp65001, ou_gbk + yang_gbk + xiu_gbk + rare, ou_gbk + yang_gbk + xiu_gbk},
    cut_case{"65001: a surrogate is not a character", cp65001, "ABCDEFG\xed\xa0\x80", "ABCDEFG\xed\xa0"},
    cut_case{"65001: an overlong form is not a character", cp65001, "ABCDEFG\xe0\x80\x80", "ABCDEFG\xe0\x80"},
    cut_case{"65001: past U+10FFFF is not a character", cp65001, "ABCDEF\xf4\x90\x80\x80", "ABCDEF\xf4\x90\x80"},
    cut_case{"65001: a continuation byte first is not a character", cp65001, "\x80" "ABCDEFGHI", "\x80" "ABCDEFGH"},
    cut_case{"65001: a token that ends inside a character", cp65001, euro + euro + euro + "\xe2\x82", euro + euro + euro.substr(0, 2)},
    cut_case{"65001: the start of a longer token may end inside one", cp65001, euro + euro + euro + "\xe2\x82", euro + euro + euro, 9, true},
    cut_case{"65001: the view of a token keeps whole characters", cp65001, times(10, euro) + "\xe2\x82", times(10, euro), 32, true},
    cut_case{"65001: the view of a token with a 4-byte character across its end", cp65001, times(7, grin) + "AB" + "\xf0\x9f", times(7, grin) + "AB", 32, true}));
// clang-format on

// The one cut loop, over each decoder: a character that runs past the
// bytes makes them invalid, unless they are the start of a longer text.
struct loop_case {
	const char *what;
	std::size_t (*length)(const char *, std::size_t);
	std::string bytes;
	std::size_t limit;
	bool more;
	std::size_t cut; // or invalid
};

std::ostream &
operator<<(std::ostream &os, const loop_case &c)
{
	return os << c.what;
}

// The locale's rule in C.UTF-8, which every glibc has, for the length of
// a test; the locale decides only on Linux.
class in_c_utf8 {
public:
	explicit in_c_utf8(bool needed) : needed_(needed)
	{
		if (needed_)
			before_ = std::setlocale(LC_CTYPE, nullptr);
		ok_ = !needed_ ||
		    std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr;
	}
	~in_c_utf8()
	{
		if (needed_)
			std::setlocale(LC_CTYPE, before_.c_str());
	}
	in_c_utf8(const in_c_utf8 &) = delete;
	in_c_utf8 &operator=(const in_c_utf8 &) = delete;
	bool ok() const { return ok_; }

private:
	bool needed_;
	bool ok_ = false;
	std::string before_;
};

class CutLoop : public testing::TestWithParam<loop_case> {};

TEST_P(CutLoop, KeepsWholeCharactersOrSaysInvalid)
{
	const loop_case &c = GetParam();
	const in_c_utf8 set(c.length == locale_length);
	ASSERT_TRUE(set.ok());
	EXPECT_EQ(whole_characters(c.bytes.data(), c.bytes.size(), c.limit,
		      c.more, c.length),
	    c.cut);
}

std::size_t
in_932(const char *b, std::size_t len)
{
	return code_page_character(cp932, b, len);
}

std::size_t
in_65001(const char *b, std::size_t len)
{
	return code_page_character(cp65001, b, len);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Decoders, CutLoop, testing::Values(
    loop_case{"UTF-8: valid, cut between characters", utf8_length, ou + yang + xiu + yuan, 9, false, 9},
    loop_case{"UTF-8: GBK text is not UTF-8", utf8_length, zhang + li + wang + zhao + zhang, 9, false, invalid},
    loop_case{"UTF-8: a character past the bytes", utf8_length, "AB" + euro.substr(0, 2), 9, false, invalid},
    loop_case{"UTF-8: a character past the bytes of a longer text", utf8_length, "AB" + euro.substr(0, 2), 9, true, 2},
    loop_case{"UTF-8: empty text is valid and keeps nothing", utf8_length, "", 9, false, 0},
    loop_case{"GB18030: a lead byte past the bytes", gb18030_length, "AB\x81", 9, false, invalid},
    loop_case{"GB18030: a lead byte past the bytes of a longer text", gb18030_length, "AB\x81", 9, true, 2},
    loop_case{"GB18030: four bytes past the bytes", gb18030_length, "AB\x81\x35\x87", 9, true, 2},
    loop_case{"GB18030: four bytes that end at the edge", gb18030_length, "ABCDE" + rare, 9, false, 9},
    loop_case{"932: a lead byte past the bytes", in_932, "AB\x82", 9, false, invalid},
    loop_case{"932: a lead byte past the bytes of a longer text", in_932, "AB" + hiragana_a + "\x82", 9, true, 4},
    loop_case{"65001: a character past the bytes of a longer text", in_65001, "AB" + grin.substr(0, 3), 9, true, 2}));

#ifndef _WIN32 // the locale decides on Linux only
INSTANTIATE_TEST_SUITE_P(Locale, CutLoop, testing::Values(
    loop_case{"the locale's: UTF-8 in C.UTF-8", locale_length, ou + yang + xiu + yuan, 9, false, 9},
    loop_case{"the locale's: a character past the bytes", locale_length, "AB" + euro.substr(0, 2), 9, false, invalid},
    loop_case{"the locale's: a character past the bytes of a longer text", locale_length, "AB" + euro.substr(0, 2), 9, true, 2},
    loop_case{"the locale's: a NUL byte is a character", locale_length, euro + std::string(1, '\0') + euro + euro, 9, false, 7},
    loop_case{"the locale's: a byte that starts none", locale_length, "AB\xff", 9, false, invalid}));
#endif
// clang-format on

// What a UTF-8 decoder must take and refuse: each end of each range of
// lengths, and the forms just past them.
struct utf8_case {
	const char *what;
	std::string bytes;
	std::size_t length;
};

std::ostream &
operator<<(std::ostream &os, const utf8_case &c)
{
	return os << c.what;
}

class Utf8Length : public testing::TestWithParam<utf8_case> {};

TEST_P(Utf8Length, TakesCharactersAndRefusesTheRest)
{
	const utf8_case &c = GetParam();
	EXPECT_EQ(utf8_length(c.bytes.data(), c.bytes.size()), c.length);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Edges, Utf8Length, testing::Values(
    utf8_case{"U+007F, the last of one byte", "\x7f", 1},
    utf8_case{"U+0080, the first of two bytes", "\xc2\x80", 2},
    utf8_case{"U+07FF, the last of two bytes", "\xdf\xbf", 2},
    utf8_case{"U+0800, the first of three bytes", "\xe0\xa0\x80", 3},
    utf8_case{"U+D7FF, the last before the surrogates", "\xed\x9f\xbf", 3},
    utf8_case{"U+E000, the first after the surrogates", "\xee\x80\x80", 3},
    utf8_case{"U+FF21, a full-width A", "\xef\xbc\xa1", 3},
    utf8_case{"U+FFFF, the last of three bytes", "\xef\xbf\xbf", 3},
    utf8_case{"U+10000, the first of four bytes", "\xf0\x90\x80\x80", 4},
    utf8_case{"U+10FFFF, the last code point", "\xf4\x8f\xbf\xbf", 4},
    utf8_case{"a continuation byte first", "\x80", invalid},
    utf8_case{"C0 80, an overlong NUL", "\xc0\x80", invalid},
    utf8_case{"C1 BF, an overlong U+007F", "\xc1\xbf", invalid},
    utf8_case{"E0 9F BF, an overlong U+07FF", "\xe0\x9f\xbf", invalid},
    utf8_case{"ED A0 80, the first surrogate", "\xed\xa0\x80", invalid},
    utf8_case{"F0 8F BF BF, an overlong U+FFFF", "\xf0\x8f\xbf\xbf", invalid},
    utf8_case{"F4 90 80 80, past U+10FFFF", "\xf4\x90\x80\x80", invalid},
    utf8_case{"F5 80 80 80, a lead byte of nothing", "\xf5\x80\x80\x80", invalid},
    utf8_case{"FF", "\xff", invalid},
    utf8_case{"a third byte that continues nothing", "\xe4\xb8\xc0", invalid},
    utf8_case{"a fourth byte that continues nothing", "\xf0\x9f\x98\x41", invalid},
    utf8_case{"two bytes of three", "\xe4\xb8", incomplete},
    utf8_case{"three bytes of four", "\xf0\x9f\x98", incomplete}));
// clang-format on

// 俰嘲执馩 in UTF-8, whose bytes are also GBK's 淇板槻鎵чΙ.
const std::string valid_both =
    "\xe4\xbf\xb0\xe5\x98\xb2\xe6\x89\xa7\xe9\xa6\xa9";

// What a roster's names decide, given what the system says.
struct names_case {
	const char *what;
	system_charset system;
	std::vector<std::string> names;
	charset::kind is;
	bool last_goes_on = false; // the last name is the start of a longer one
	bool mark = false;         // a UTF-8 byte order mark came first
};

std::ostream &
operator<<(std::ostream &os, const names_case &c)
{
	return os << c.what;
}

class RosterCharset : public testing::TestWithParam<names_case> {};

TEST_P(RosterCharset, DecidesForTheWholeRoster)
{
	const names_case &c = GetParam();
	const in_c_utf8 set(c.system.own.is == charset::kind::locale);
	ASSERT_TRUE(set.ok());
	roster_text r = roster_with(c.system, c.mark);
	for (std::size_t i = 0; i < c.names.size(); ++i)
		see_name(&r, c.names[i].data(), c.names[i].size(),
		    c.last_goes_on && i + 1 == c.names.size());
	EXPECT_EQ(roster_charset(&r).is, c.is);
}

using kind = charset::kind;
const system_charset single_byte_locale{};
const system_charset ansi_936{{kind::code_page, cp936}, false};
const system_charset console_936{{kind::code_page, cp936}, true};
const system_charset ansi_1252{{kind::code_page, cp1252}, false};
const system_charset console_437{{kind::code_page, cp437}, true};

// clang-format off
INSTANTIATE_TEST_SUITE_P(Rosters, RosterCharset, testing::Values(
    names_case{"no name", single_byte_locale, {}, kind::none},
    names_case{"ASCII names only", single_byte_locale, {"Ann", "Ben"}, kind::none},
    names_case{"one UTF-8 name among ASCII ones", single_byte_locale, {"Ann", ou + yang, "Ben"}, kind::utf8},
    names_case{"GBK names", single_byte_locale, {ou_gbk + yang_gbk, zhang + li}, kind::gb18030},
    names_case{"a GBK name after UTF-8 ones", single_byte_locale, {ou + yang, xiu + yuan, zhang + li}, kind::gb18030},
    names_case{"a UTF-8 name after a GBK one", single_byte_locale, {zhang + li, ou + yang}, kind::gb18030},
    names_case{"GBK bytes that are UTF-8 by chance, alone", single_byte_locale, {valid_both}, kind::utf8},
    names_case{"GBK bytes that are UTF-8 by chance, among GBK names", single_byte_locale, {zhang + li, valid_both, wang + zhao}, kind::gb18030},
    names_case{"a long name whose view ends inside a character", single_byte_locale, {"Ann", times(10, euro) + "\xe2\x82"}, kind::utf8, true},
    names_case{"a name that ends inside a character", single_byte_locale, {times(3, euro) + "\xe2\x82"}, kind::gb18030},
    names_case{"a file on Windows, GBK names: the ANSI code page", ansi_936, {zhang + li, valid_both}, kind::code_page},
    names_case{"a file on Windows, UTF-8 names: UTF-8", ansi_936, {ou + yang, valid_both}, kind::utf8},
    names_case{"a file on Windows, ASCII names: nothing", ansi_936, {"Ann"}, kind::none},
    names_case{"a console: its code page, whatever the names", console_936, {ou + yang}, kind::code_page},
    names_case{"a console of one byte a character: each byte one", console_437, {ou + yang}, kind::single_byte},
    // Once the code page: it takes any bytes, and so says nothing.
    names_case{"a file on a Windows of one byte a character: a guess that says nothing", ansi_1252, {"Abcdefgh\xe9x"}, kind::gb18030},
    names_case{"a file on a Windows of one byte a character, UTF-8 names and a Latin-1 one", ansi_1252,
	{ou + yang, xiu + yuan, "Jos\xe9"}, kind::utf8},
    names_case{"a UTF-8 mark: UTF-8, whatever the names", console_936, {zhang + li}, kind::utf8, false, true},
    names_case{"ASCII up to 0x7f decides nothing", single_byte_locale, {"ABC\x7f"}, kind::none},
    names_case{"a name whose one byte past ASCII is 0x80: valid in nothing, the answer GB18030, which cuts it by its rule for any bytes",
	single_byte_locale, {"ABC\x80"}, kind::gb18030},
    names_case{"Latin-1 \xc9ric, whose first byte alone is past ASCII, is whole GB18030", single_byte_locale, {"\xc9ric", valid_both}, kind::gb18030},
    names_case{"no one fits all: the most names' encoding", single_byte_locale, {ou + yang, xiu + yuan, "Jos\xe9"}, kind::utf8},
    names_case{"no one fits all: GB18030 where more names are whole in it", single_byte_locale,
	{zhang + li, wang + zhao, ou + yang + xiu, "Jos\xe9"}, kind::gb18030}));

#ifndef _WIN32 // the locale decides on Linux only
const system_charset utf8_locale{{kind::locale}, false};
const system_charset utf8_terminal{{kind::locale}, true};
INSTANTIATE_TEST_SUITE_P(Locale, RosterCharset, testing::Values(
    names_case{"a UTF-8 locale, GBK names", utf8_locale, {zhang + li}, kind::gb18030},
    names_case{"a terminal in a UTF-8 locale: the locale, whatever the names", utf8_terminal, {zhang + li}, kind::locale}));
#endif
// clang-format on

// A name invalid in the roster's encoding falls to the system's own, then
// to GB18030's rule; a text in a roster of ASCII names is taken as it says
// itself.
TEST(RosterCut, FallsToTheSystemsOwnThenToGb18030)
{
	const std::string gbk = zhang + li + wang + zhao + zhang;
	const std::string utf8 = ou + yang + xiu + yuan;
	roster_text marked = roster_with(ansi_936, true);
	EXPECT_EQ(roster_cut(&marked, gbk.data(), gbk.size(), 9, false), 8U);
	roster_text nothing = roster_with(single_byte_locale);
	see_name(&nothing, "Ann", 3, false);
	EXPECT_EQ(roster_cut(&nothing, utf8.data(), utf8.size(), 9, false), 9U);
	EXPECT_EQ(roster_cut(&nothing, gbk.data(), gbk.size(), 9, false), 8U);
	EXPECT_EQ(roster_cut(&nothing, "ABCDEFGHIJ", 10, 9, false), 9U);
	// A file's code page of one byte a character is only a guess: the
	// name is cut by GB18030's rule, as a GBK name would be.
	roster_text guessed = roster_with(ansi_1252);
	see_name(&guessed, "Abcdefgh\xe9x", 10, false);
	EXPECT_EQ(roster_cut(&guessed, "Abcdefgh\xe9x", 10, 9, false), 8U);
}

// 936 is taken as 54936, GB18030, where the system has it; nothing else
// changes.
bool
has_54936(unsigned number)
{
	return number == 54936;
}

bool
has_none(unsigned /*number*/)
{
	return false;
}

TEST(TakenCodePage, Gb18030ForGbkWhereThereIsOne)
{
	EXPECT_EQ(taken_code_page(936, has_54936), 54936U);
	EXPECT_EQ(taken_code_page(936, has_none), 936U);
	for (const unsigned other : {935U, 937U, 54936U, 65001U, 437U, 950U})
		EXPECT_EQ(taken_code_page(other, has_54936), other) << other;
}

// GB18030 as the standard has it, at each edge of its ranges: a pair's
// second byte 0x40-0x7E or 0x80-0xFE, a four's lead, digit, lead, digit.
TEST(Gb18030Length, TakesWholeCharactersAndRefusesTheRest)
{
	const struct {
		std::string bytes;
		std::size_t length;
	} cases[] = {
	    {"\x7f", 1},
	    {"\x80", invalid},
	    {"\xff", invalid},
	    {"\x81", incomplete},
	    {"\x81\x3f", invalid},
	    {"\x81\x40", 2},
	    {"\x81\x7e", 2},
	    {"\x81\x7f", invalid},
	    {"\x81\x80", 2},
	    {"\x81\xfe", 2},
	    {"\x81\xff", invalid},
	    {"\xfe\x40", 2},
	    {"\x81\x2f", invalid},
	    {"\x81\x3a", invalid},
	    {"\x81\x30", incomplete},
	    {"\x81\x30\x81", incomplete},
	    {"\x81\x30\x80\x30", invalid},
	    {"\x81\x30\xff\x30", invalid},
	    {"\x81\x30\x81\x2f", invalid},
	    {"\x81\x30\x81\x3a", invalid},
	    {"\x81\x30\x81\x30", 4},
	    {"\xfe\x39\xfe\x39", 4},
	};
	for (const auto &c : cases)
		EXPECT_EQ(gb18030_length(c.bytes.data(), c.bytes.size()),
		    c.length)
		    << testing::PrintToString(c.bytes);
}

TEST(AnyBytesCut, TakesEveryRunOfBytes)
{
	const std::string all_bytes = [] {
		std::string s;
		for (int b = 1; b < 256; ++b)
			s += static_cast<char>(b);
		return s;
	}();
	// Whatever the bytes, the cut fits and ends where a character does.
	for (std::size_t limit = 0; limit < 40; ++limit) {
		// GB18030's rule for any bytes, as the last rule.
		const std::size_t n = whole_characters(all_bytes.data(),
		    all_bytes.size(), limit, true, any_bytes_length);
		EXPECT_LE(n, limit);
		std::size_t at = 0;
		while (at < n)
			at += any_bytes_length(all_bytes.data() + at,
			    all_bytes.size() - at);
		EXPECT_EQ(at, n) << "limit " << limit;
	}
}

// How a line is split into characters for a console, as the lengths of
// its characters in turn.
std::vector<std::size_t>
steps(const code_page &cp, const std::string &line)
{
	std::vector<std::size_t> lengths;
	std::size_t i = 0;
	while (i < line.size()) {
		const std::size_t n = screen_step(cp, line.data() + i,
		    line.size() - i);
		lengths.push_back(n);
		i += n;
	}
	return lengths;
}

using lengths = std::vector<std::size_t>;

TEST(ScreenStep, StepsAWholeCharacterAtATime)
{
	// GB18030 in 54936 and 936: one, two or four bytes.
	EXPECT_EQ(steps(cp54936, "1\t" + ou_gbk + rare + "A" + ji + "\n"),
	    (lengths{1, 1, 2, 4, 1, 4, 1}));
	EXPECT_EQ(steps(cp936, ou_gbk + "5" + rare), (lengths{2, 1, 4}));
	EXPECT_EQ(steps(cp936, "\x90\x30\x81\x30" + ou_gbk), (lengths{4, 2}));
	// UTF-8 in 65001.
	EXPECT_EQ(steps(cp65001, "a" + e_acute + euro + grin),
	    (lengths{1, 2, 3, 4}));
	// Pairs at the lead bytes of another double-byte code page.
	EXPECT_EQ(steps(cp932, "A" + hiragana_a + "\xb1"), (lengths{1, 2, 1}));
	EXPECT_EQ(steps(cp950, big5_one + "5"), (lengths{2, 1}));
	// One byte a character in any other.
	EXPECT_EQ(steps(cp1252, "A\xe9" + ou_gbk), (lengths{1, 1, 1, 1}));
}

TEST(ScreenStep, TakesACharacterCutShortOneByteAtATime)
{
	// A lead byte, or the start of a four-byte character, that the line
	// ends inside; and a lead byte before a byte that is no second byte
	// of GB18030, which the cut's rule refuses as the converter would.
	EXPECT_EQ(steps(cp54936, "A\x82\x35\x87"), (lengths{1, 1, 1, 1}));
	EXPECT_EQ(steps(cp54936, "\x81\t"), (lengths{1, 1}));
	EXPECT_EQ(steps(cp936, "A\x81"), (lengths{1, 1}));
	EXPECT_EQ(steps(cp932, "A\x81"), (lengths{1, 1}));
	// Bytes that are not UTF-8.
	EXPECT_EQ(steps(cp65001,
		      "\xe2\x82"
		      "A\xff" +
			  yang_gbk),
	    (lengths{1, 1, 1, 1, 1, 1}));
}

#ifdef _WIN32
// The code pages above are Windows's own.  Wine has no 54936.
TEST(CodePage, TheTablesAreWindowsOwn)
{
	for (const code_page &cp :
	    {cp65001, cp54936, cp936, cp950, cp949, cp932, cp1252, cp437}) {
		CPINFO info{};
		if (GetCPInfo(cp.number, &info) == 0) {
			EXPECT_EQ(cp.number, 54936U)
			    << "no code page " << cp.number;
			continue;
		}
		for (std::size_t i = 0; i < sizeof cp.lead_bytes; ++i)
			EXPECT_EQ(info.MaxCharSize == 2 ? info.LeadByte[i] : 0,
			    cp.lead_bytes[i])
			    << cp.number << ", byte " << i;
	}
}
#endif

} // namespace
