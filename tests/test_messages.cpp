// A token quoted in a message, a character at a time in its encoding: what
// is escaped, what is shown by its code, and what passes as it is, at the
// edges of each range.
#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <ostream>
#include <string>

#ifndef _WIN32
#include <iconv.h>
#endif

#include "messages.h"
#include "said.h"

namespace {

using namespace std::string_literals;
using kind = charset::kind;

struct quote_case {
	const char *what;
	charset cs;
	std::string bytes;
	std::string quoted;
	bool more = false;
};

std::ostream &
operator<<(std::ostream &os, const quote_case &c)
{
	return os << c.what;
}

class Quote : public testing::TestWithParam<quote_case> {};

TEST_P(Quote, ShowsEveryCharacterAndDrivesNoTerminal)
{
	const quote_case &c = GetParam();
	text_line l;
	add_quoted(&l, c.bytes.data(), c.bytes.size(), c.more, c.cs);
	// Between the marks an English message puts around it.
	EXPECT_EQ("\"" + std::string(l.bytes, l.len) +
		(c.more ? "\"..." : "\""),
	    c.quoted);
}

const charset utf8{kind::utf8};
const charset gb18030{kind::gb18030};
const charset nothing{};
const code_page cp54936{54936, {}};
const code_page cp65001{65001, {}};
const code_page cp1252{1252, {}};

// clang-format off
INSTANTIATE_TEST_SUITE_P(Messages, Quote, testing::Values(
    quote_case{"ASCII as it is, quote and backslash escaped", utf8, "a\"b\\c", "\"a\\\"b\\\\c\""},
    quote_case{"C0, and DEL at the top of ASCII", utf8, "\x01\x1f\x20\x7e\x7f", "\"\\x01\\x1f ~\\x7f\""},
    quote_case{"UTF-8: C1 from U+0080 to U+009F escaped", utf8, "\xc2\x80\xc2\x9b\xc2\x9f", "\"\\xc2\\x80\\xc2\\x9b\\xc2\\x9f\""},
    quote_case{"UTF-8: U+00A0 by its code, U+00A1 as it is", utf8, "\xc2\xa0\xc2\xa1", "\"<U+00A0>\xc2\xa1\""},
    quote_case{"UTF-8: the spaces of U+2000 to U+200F by their code, U+2010 as it is", utf8,
	"\xe2\x80\x80\xe2\x80\x8f\xe2\x80\x90", "\"<U+2000><U+200F>\xe2\x80\x90\""},
    quote_case{"UTF-8: an ideographic space and a byte order mark", utf8, "\xe3\x80\x80" "1\xef\xbb\xbf", "\"<U+3000>1<BOM>\""},
    quote_case{"UTF-8: a byte that is no character, and a character cut short", utf8, "A\xff\xe2\x82", "\"A\\xff\\xe2\\x82\""},
    quote_case{"UTF-8: the view of a longer token ends inside a character", utf8, "A\xe2\x82", "\"A\"...", true},
    quote_case{"GB18030: a pair whose second byte is a backslash is one character", gb18030, "\xd5\x5c\x95\x5c", "\"\xd5\x5c\x95\x5c\""},
    quote_case{"GB18030: C1 escaped, U+00A0 by its code, U+00A1 as it is", gb18030,
	"\x81\x30\x81\x30\x81\x30\x84\x31\x81\x30\x84\x32\x81\x30\x84\x33",
	"\"\\x81\\x30\\x81\\x30\\x81\\x30\\x84\\x31<U+00A0>\x81\x30\x84\x33\""},
    quote_case{"GB18030: an ideographic space, a byte order mark, a hyphen as it is", gb18030,
	"\xa1\xa1\x84\x31\x95\x33\xa9\x5c", "\"<U+3000><BOM>\xa9\x5c\""},
    quote_case{"GB18030: 0x80 and 0xff are no characters", gb18030, "\x80\xff", "\"\\x80\\xff\""},
    // A tag character shows as nothing; those beside them (U+E0000, U+E0002,
    // U+E001F, U+E0080) are unassigned, which a terminal shows as a box.
    quote_case{"UTF-8: the tag characters, led by f3, by their code", utf8,
	"\xf3\xa0\x80\x80\xf3\xa0\x80\x81\xf3\xa0\x80\x82\xf3\xa0\x80\x9f\xf3\xa0\x80\xa0\xf3\xa0\x81\xbf\xf3\xa0\x82\x80",
	"\"\xf3\xa0\x80\x80<U+E0001>\xf3\xa0\x80\x82\xf3\xa0\x80\x9f<U+E0020><U+E007F>\xf3\xa0\x82\x80\""},
    quote_case{"GB18030: the tag characters by their code", gb18030,
	"\xd3\x36\x95\x38\xd3\x36\x95\x39\xd3\x36\x96\x30\xd3\x36\x98\x39\xd3\x36\x99\x30\xd3\x36\xa2\x35\xd3\x36\xa2\x36",
	"\"\xd3\x36\x95\x38<U+E0001>\xd3\x36\x96\x30\xd3\x36\x98\x39<U+E0020><U+E007F>\xd3\x36\xa2\x36\""},
    quote_case{"nothing decided: GB18030's whole characters", nothing, "\xd5\x5c\xa1\xa1\xff", "\"\xd5\x5c<U+3000>\\xff\""},
    quote_case{"code page 54936 as GB18030, 65001 as UTF-8", charset{kind::code_page, cp54936}, "\xa1\xa1", "\"<U+3000>\""},
    quote_case{"code page 65001 as UTF-8", charset{kind::code_page, cp65001}, "\xc2\xa0", "\"<U+00A0>\""},
    quote_case{"a code page of one byte a character: bytes as they are", charset{kind::single_byte, cp1252}, "\x80\xa0", "\"\x80\xa0\""},
    quote_case{"code page 950, Big5: its pairs as they are", charset{kind::code_page, code_page{950, {0x81, 0xfe}}}, "\xa4\x40", "\"\xa4\x40\""},
    quote_case{"code page 936 as GB18030", charset{kind::code_page, code_page{936, {0x81, 0xfe}}}, "\xa1\xa1", "\"<U+3000>\""},
    quote_case{"the locale's rule: a NUL byte, which it counts as none", charset{kind::locale}, "A\0B"s, "\"A\\x00B\""}));

// What a name holding a character that cannot be seen is told by.
TEST(Quote, FindsWhatCannotBeSeen)
{
	const struct {
		std::string bytes;
		bool more;
		charset cs;
		bool unseen;
	} cases[] = {
	    {"A\xe3\x80\x80" "B", false, utf8, true},
	    {"A\xe2\x80", true, utf8, false},
	    {"A\xff\xe2\x80", false, utf8, false},
	    {"\xd5\xc5\xa1\xa1", false, gb18030, true},
	    {"A\0B"s, false, charset{kind::locale}, false},
	    {"Jos\xc3\xa9", false, utf8, false},
	    {"A~", false, utf8, false},
	    {"A\x7f", false, utf8, true},
	    {"A\x01", false, utf8, true},
	    {"A\x1f" "B", false, utf8, true},
	    {"A\xc2\x9f", false, utf8, true},
	    {"A\xc2\xa1", false, utf8, false},
	    {"\xd5\xc5\x08", false, gb18030, true},
	};
	for (const auto &c : cases)
		EXPECT_EQ(shows_unseen(c.bytes.data(), c.bytes.size(), c.more,
			      c.cs),
		    c.unseen)
		    << testing::PrintToString(c.bytes);
}
// clang-format on

// In the C locale the words are English.  Each %d and %s takes the next
// value, a %% is a per cent sign, and a format the build did not check (a
// catalog's own) shows what it cannot fill as it is, never reading past
// the values given.
TEST(Message, FillsTheWordsWithTheValuesInOrder)
{
	const quote name{"Ann", 3, false, utf8};
	const auto said = [](const char *words,
			      std::initializer_list<message_arg> args) {
		const text_line l = message(words, args);
		return std::string(l.bytes, l.len);
	};
	EXPECT_EQ(said("student %d (number %d): name %s", {2, -7, name}),
	    "roster: student 2 (number -7): name \"Ann\"\n");
	EXPECT_EQ(said("%d%%, %s", {5, system_error{ENOSPC}}),
	    "roster: 5%, No space left on device\n");
	EXPECT_EQ(said("%d %s %x %", {1}), "roster: 1 %s %x %\n");
	EXPECT_EQ(said("%s %d %d", {7, 8}), "roster: 7 8 %d\n");
}

// The first message takes the locale's character set and language from
// the environment, and no other part of it: LC_NUMERIC stays C, and with
// it the report's full stop.  In a run of its own, which has given no
// message before.
TEST(MessageDeathTest, TakesTheCharacterSetAndLanguageOnly)
{
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	EXPECT_EXIT(
	    {
		    setenv("LC_ALL", "C.UTF-8", 1);
		    static_cast<void>(message(said::too_many, {51, 50}));
		    const auto is = [](int category, const char *name) {
			    return std::strcmp(std::setlocale(category,
						   nullptr),
				       name) == 0;
		    };
		    std::_Exit(is(LC_CTYPE, "C.UTF-8") &&
				is(LC_MESSAGES, "C.UTF-8") &&
				is(LC_NUMERIC, "C") ?
			    0 :
			    1);
	    },
	    testing::ExitedWithCode(0), "");
}

#ifndef _WIN32
// In a UTF-8 locale, a quote of GB18030 is converted into UTF-8, a
// character at a time; a quote of UTF-8 is not.  In a run of its own,
// which has read no locale before.
TEST(MessageDeathTest, ConvertsAQuoteIntoTheLocalesCharacterSet)
{
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	EXPECT_EXIT(
	    {
		    setenv("LC_ALL", "C.UTF-8", 1);
		    const charset words{kind::locale};
		    const auto to_utf8 = [&words](const char *b) {
			    char out[8];
			    const std::size_t n = convert_character(gb18030,
				words, b, std::strlen(b), out, sizeof out);
			    return n == invalid ? std::string("(refused)") :
						  std::string(out, n);
		    };
		    const bool ok = converts(gb18030, words) &&
			!converts(utf8, words) &&
			to_utf8("\xd5\xc5") == "\xe5\xbc\xa0" &&
			to_utf8("\x95\x34\xb2\x35") == "\xf0\xa0\xae\xb7" &&
			to_utf8("\xff\xff") == "(refused)";
		    std::_Exit(ok ? 0 : 1);
	    },
	    testing::ExitedWithCode(0), "");
}
#endif

// What an input method in full-width mode types, at each edge of the
// full-width digits (U+FF10 to U+FF19; GBK a3 b0 to a3 b9) and beside a
// full-width space.
TEST(Quote, FindsWhatAFullWidthInputMethodTyped)
{
	const struct {
		std::string bytes;
		charset cs;
		bool space, digits, space_before_digit;
	} cases[] = {
	    {"\xef\xbc\x8f\xef\xbc\x9a", utf8, false, false, false},
	    {"\xef\xbc\x90", utf8, false, true, false},
	    {"\xef\xbc\x99", utf8, false, true, false},
	    {"\xa3\xaf\xa3\xba", gb18030, false, false, false},
	    {"\xa3\xb0\xa3\xb9", gb18030, false, true, false},
	    {"\xe5\xbc\xa0\xe3\x80\x80\xe4\xb8\x89", utf8, true, false, false},
	    {"\xe5\xbc\xa0\xe3\x80\x80"
	     "9",
		utf8, true, false, true},
	    {"\xd5\xc5\xa1\xa1\xa3\xb9", gb18030, true, true, true},
	    {"9\xe3\x80\x80", utf8, true, false, false},
	};
	for (const auto &c : cases) {
		const full_width found = find_full_width(c.bytes.data(),
		    c.bytes.size(), false, c.cs);
		EXPECT_EQ(found.space, c.space) << c.bytes;
		EXPECT_EQ(found.digits, c.digits) << c.bytes;
		EXPECT_EQ(found.space_before_digit, c.space_before_digit)
		    << c.bytes;
	}
}

// The quoted token is a piece of the line of its own, in the encoding of
// what it quotes, where a Windows console takes the rest in the words'.
TEST(Message, KeepsTheQuotedTokenAsAPieceInItsEncoding)
{
	const quote name{"\xd5\xc5", 2, false, gb18030};
	const text_line l = message("name %s, %s", {name, name});
	ASSERT_EQ(l.piece_count, 2);
	// The marks are the words', outside the pieces.
	EXPECT_EQ(std::string(l.bytes, l.len),
	    "roster: name \"\xd5\xc5\", \"\xd5\xc5\"\n");
	EXPECT_EQ(std::string(l.bytes + l.pieces[0].from,
		      l.pieces[0].to - l.pieces[0].from),
	    "\xd5\xc5");
	EXPECT_EQ(l.pieces[1].from, l.pieces[0].to + 4);
	EXPECT_EQ(l.pieces[1].in.is, kind::gb18030);
}

#ifndef _WIN32
// The code points that GB18030 quoting knows in its own table are those of
// UTF-8's rule: every character of the first plane, in both, is shown alike
// (as it is, by its code, or escaped).  The C library's converter makes the
// GB18030 bytes.
TEST(Quote, GB18030AndUTF8ShowEveryCharacterAlike)
{
	iconv_t to_gb18030 = iconv_open("GB18030", "UTF-8");
	ASSERT_NE(to_gb18030, reinterpret_cast<iconv_t>(-1));
	const auto quoted = [](const std::string &bytes, const charset &cs) {
		text_line l;
		add_quoted(&l, bytes.data(), bytes.size(), false, cs);
		return "\"" + std::string(l.bytes, l.len) + "\"";
	};
	// How a quote shows its one character: as it is, or what stands for
	// it.
	const auto shown = [](const std::string &quote,
			       const std::string &bytes) {
		return quote == "\"" + bytes + "\"" ? std::string("as it is") :
						      quote;
	};
	int compared = 0;
	for (long cp = 0x80; cp <= 0xffff; ++cp) {
		if (cp >= 0xd800 && cp <= 0xdfff)
			continue;
		std::string in_utf8;
		if (cp < 0x800) {
			in_utf8 += static_cast<char>(0xc0 | (cp >> 6));
		} else {
			in_utf8 += static_cast<char>(0xe0 | (cp >> 12));
			in_utf8 += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
		}
		in_utf8 += static_cast<char>(0x80 | (cp & 0x3f));
		char gb[8];
		char *in = in_utf8.data();
		std::size_t in_left = in_utf8.size();
		char *out = gb;
		std::size_t out_left = sizeof gb;
		if (iconv(to_gb18030, &in, &in_left, &out, &out_left) ==
		    static_cast<std::size_t>(-1))
			continue;
		const std::string gb18030_bytes(gb, sizeof gb - out_left);
		const std::string a = shown(quoted(in_utf8, utf8), in_utf8);
		const std::string b = shown(quoted(gb18030_bytes, gb18030),
		    gb18030_bytes);
		// Escaped bytes differ with the encoding; what stands for a
		// character by its code does not.
		const bool a_escaped = a.find("\\x") != std::string::npos;
		const bool b_escaped = b.find("\\x") != std::string::npos;
		EXPECT_EQ(a_escaped, b_escaped) << std::hex << cp;
		if (!a_escaped) {
			EXPECT_EQ(a, b) << std::hex << cp;
		}
		++compared;
	}
	iconv_close(to_gb18030);
	EXPECT_GT(compared, 60000);
}
#endif

} // namespace
