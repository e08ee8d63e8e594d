// Lines composed for writing, and, in the Windows build, where a name is
// cut in each kind of Windows code page.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "text.h"

namespace {

std::string
text(const text_line &l)
{
	return {l.bytes, l.len};
}

TEST(TextLine, ComposesPiecesInOrder)
{
	text_line l;
	add(&l, "roster: ");
	add_format(&l, "student %d: %s", 7, "x");
	add(&l, "\0\n", 2);
	EXPECT_EQ(text(l), std::string("roster: student 7: x\0\n", 22));
}

// A line that would not fit keeps what does and never runs past its
// buffer, whichever way the pieces come.
TEST(TextLine, DropsWhatDoesNotFit)
{
	const std::string big(sizeof text_line::bytes + 10, 'a');

	text_line added;
	add(&added, "b");
	add(&added, big.c_str());
	EXPECT_EQ(text(added), "b" + big.substr(0, sizeof added.bytes - 1));
	add_format(&added, "%d", 5);
	add(&added, "c");
	EXPECT_EQ(added.len, sizeof added.bytes);

	text_line formatted;
	add(&formatted, "b");
	add_format(&formatted, "%s", big.c_str());
	ASSERT_LE(formatted.len, sizeof formatted.bytes);
	EXPECT_EQ(text(formatted), ("b" + big).substr(0, formatted.len));
	EXPECT_GE(formatted.len, sizeof formatted.bytes - 1);
}

TEST(TextLine, AFormatThatFailsAddsNothing)
{
	text_line l;
	add(&l, "a");
	// A lone surrogate is no character, in the C locale or any other.
	add_format(&l, "%ls", L"\xd800");
	EXPECT_EQ(text(l), "a");
}

#ifdef _WIN32

struct cut_case {
	const char *what;
	unsigned code_page;
	std::string bytes;
	std::string kept;
	bool more = false; // the bytes are the start of a longer token
};

std::ostream &
operator<<(std::ostream &os, const cut_case &c)
{
	return os << c.what;
}

class CodePageCut : public testing::TestWithParam<cut_case> {};

TEST_P(CodePageCut, KeepsWholeCharactersOfTheCodePage)
{
	const cut_case &c = GetParam();
	const std::size_t n = code_page_cut(c.code_page, c.bytes.data(),
	    c.bytes.size(), 9, c.more);
	EXPECT_EQ(c.bytes.substr(0, n), c.kept);
}

// GBK (936) for four surnames, a kana in Shift-JIS (932), a Big5 (950) and
// a Korean (949) character; the same four surnames in UTF-8.
const std::string zhang = "\xd5\xc5", li = "\xc0\xee", wang = "\xcd\xf5",
		  zhao = "\xd5\xd4";
const std::string hiragana_a = "\x82\xa0", big5_one = "\xa4\x40",
		  hangul_ga = "\xb0\xa1";
const std::string ou = "\xe6\xac\xa7", yang = "\xe9\x98\xb3",
		  xiu = "\xe4\xbf\xae", yuan = "\xe8\xbf\x9c";
const std::string euro = "\xe2\x82\xac", e_acute = "\xc3\xa9",
		  grin = "\xf0\x9f\x98\x80";

// clang-format off
INSTANTIATE_TEST_SUITE_P(DoubleByte, CodePageCut, testing::Values(
    cut_case{"936: a character across the ninth byte is dropped whole", 936, "ABCDEFGH" + zhang, "ABCDEFGH"},
    cut_case{"936: five characters keep four", 936, zhang + li + wang + zhao + zhang, zhang + li + wang + zhao},
    cut_case{"936: 0x80 is a character of its own", 936, "A" + std::string(9, '\x80'), "A" + std::string(8, '\x80')},
    cut_case{"950: a Big5 character across the ninth byte", 950, "ABCDEFGH" + big5_one, "ABCDEFGH"},
    cut_case{"949: a Korean character across the ninth byte", 949, "ABCDEFGH" + hangul_ga, "ABCDEFGH"},
    cut_case{"932: a kana across the ninth byte", 932, "ABCDEFGH" + hiragana_a, "ABCDEFGH"},
    cut_case{"932: half-width kana take one byte each", 932, std::string(10, '\xb1'), std::string(9, '\xb1')}));

INSTANTIATE_TEST_SUITE_P(Utf8, CodePageCut, testing::Values(
    cut_case{"65001: four 3-byte characters keep three", 65001, ou + yang + xiu + yuan, ou + yang + xiu},
    cut_case{"65001: 1-, 2-, 3- and 4-byte characters", 65001, "a" + e_acute + euro + grin + "b", "a" + e_acute + euro},
    cut_case{"65001: a 4-byte character that ends at the ninth byte", 65001, e_acute + euro + grin + "x", e_acute + euro + grin},
    cut_case{"65001: GBK bytes are cut as GBK", 65001, zhang + li + wang + zhao + wang, zhang + li + wang + zhao},
    cut_case{"65001: a surrogate is not a character, so GBK's rule", 65001, "ABCDEFG\xed\xa0\x80", "ABCDEFG\xed\xa0"},
    cut_case{"65001: an overlong form is not a character", 65001, "ABCDEFG\xe0\x80\x80", "ABCDEFG\xe0\x80"},
    cut_case{"65001: past U+10FFFF is not a character", 65001, "ABCDEF\xf4\x90\x80\x80", "ABCDEF\xf4\x90\x80"},
    cut_case{"65001: a token that ends inside a character", 65001, euro + euro + euro + "\xe2\x82", "\xe2\x82\xac\xe2\x82\xac\xe2\x82"},
    cut_case{"65001: the start of a longer token may end inside one", 65001, euro + euro + euro + "\xe2\x82", euro + euro + euro, true}));

INSTANTIATE_TEST_SUITE_P(SingleByte, CodePageCut, testing::Values(
    cut_case{"1252: GBK's rule, as for GBK text", 1252, "Abcdefgh\xe9x", "Abcdefgh"},
    cut_case{"437: GBK's rule", 437, "Marie-H\x82l\x8ane", "Marie-H\x82l"},
    cut_case{"437: no byte leads a pair", 437, "Abcdefghij", "Abcdefghi"}));
// clang-format on

#endif

} // namespace
