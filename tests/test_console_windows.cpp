// Characters typed at a console turned into bytes of its code page, as
// Windows converts them, and a pipe looked at without waiting (under wine
// in the tests).
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <optional>
#include <string>
#include <windows.h>

#include "encoding.h"
#include "language.h"
#include "roster_encoding.h"
#include "said.h"
#include "text.h"

namespace {

// The bytes that console_bytes gives for what was typed, or nothing where
// it refuses it.
std::optional<std::string>
converted(unsigned cp, const std::wstring &typed)
{
	char out[64];
	const std::size_t n = console_bytes(cp, typed.data(), typed.size(), out,
	    sizeof out);
	if (n == invalid)
		return std::nullopt;
	return std::string(out, n);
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
	EXPECT_EQ(converted(65001, L"\x6b27\x9633 90\n"),
	    "\xe6\xac\xa7\xe9\x98\xb3 90\n");
	EXPECT_EQ(converted(65001, L"\xd83d\xde00"), "\xf0\x9f\x98\x80");
	EXPECT_EQ(converted(936, L"\x6b27\x9633 90\n"),
	    "\xc5\xb7\xd1\xf4 90\n");
	EXPECT_EQ(converted(437,
		      L"Ren\xe9"
		      L"e"),
	    "Ren\x82"
	    "e");
	EXPECT_EQ(converted(936, L""), "");
	// A full-width comma, as a Chinese input method types it, is GBK's
	// a3 ac; and a question mark typed is one, not a character lost.
	EXPECT_EQ(converted(936, L"77\xff0c"), "77\xa3\xac");
	EXPECT_EQ(converted(437, L"A?"), "A?");
}

// A character that the code page lacks used to become its default
// character, "?", or a look-alike, and the run went on with a name that
// was never typed: now the whole read is refused, and the reader says so.
TEST(ConsoleBytes, ACharacterTheCodePageLacksIsRefused)
{
	struct lost {
		unsigned cp;
		std::wstring typed;
		const char *what;
	};
	// clang-format off
	const lost cases[] = {
	    {936, L"A\xac00" L"B", "a Hangul syllable, not in GBK (was \"A?B\")"},
	    {437, L"\x5f20\x4e09", "张三 at an English console (was \"??\")"},
	    {437, L"7 \x6b27 90", "a Chinese character amid what fits"},
	    {1252, L"\x141" L"ukasz", "Ł, which Windows fits as L (was \"Lukasz\")"},
	    {65001, L"\xd83d" L"x", "a surrogate without its pair, no character even in UTF-8 (was U+FFFD)"},
	};
	// clang-format on
	for (const lost &c : cases)
		EXPECT_EQ(converted(c.cp, c.typed), std::nullopt)
		    << c.what << " at code page " << c.cp;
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
// are shown as the same characters again; where it does not (wine 8), 936
// lacks them, and what was typed is refused rather than kept as "?".
TEST(ConsoleBytes, RareCharactersOfNamesAtAChineseConsole)
{
	const unsigned cp = taken_code_page(936, has_code_page);
	const std::wstring typed = L"\x6b27\x4dae\xd842\xdfb7";
	if (!has_code_page(54936)) {
		EXPECT_EQ(cp, 936U);
		// 欧 alone is GBK's: the refusal is of the rare ones.
		EXPECT_EQ(converted(cp, typed.substr(0, 1)), "\xc5\xb7");
		EXPECT_EQ(converted(cp, typed), std::nullopt);
		return;
	}
	EXPECT_EQ(cp, 54936U);
	const std::optional<std::string> bytes = converted(cp, typed);
	ASSERT_TRUE(bytes.has_value());
	EXPECT_EQ(bytes->substr(0, 2), "\xc5\xb7"); // GBK's bytes for 欧
	wchar_t back[8];
	const int n = MultiByteToWideChar(cp, MB_ERR_INVALID_CHARS,
	    bytes->data(), static_cast<int>(bytes->size()), back, 8);
	EXPECT_EQ(std::wstring(back, n > 0 ? static_cast<std::size_t>(n) : 0),
	    typed);
}

// A quoted character among a message's words in another code page, as to
// a file (the tests' standard error is none of a console): converted as
// Windows converts, refused where the words' code page lacks it or the
// bytes are no character of theirs.
TEST(QuoteConversion, ACharacterBecomesBytesOfTheWordsCodePage)
{
	const charset utf8{charset::kind::code_page, {65001, {}}};
	const charset gbk{charset::kind::code_page, {936, {0x81, 0xfe}}};
	EXPECT_TRUE(converts(utf8, gbk));
	EXPECT_FALSE(converts(gbk, gbk));
	const auto convert = [](const charset &from, const charset &to,
				 const std::string &bytes) {
		char out[8];
		const std::size_t n = convert_character(from, to, bytes.data(),
		    bytes.size(), out, sizeof out);
		return n == invalid ? std::string("(refused)") :
				      std::string(out, n);
	};
	EXPECT_EQ(convert(utf8, gbk, "\xe5\xbc\xa0"), "\xd5\xc5"); // 张
	EXPECT_EQ(convert(gbk, utf8, "\xd5\xc5"), "\xe5\xbc\xa0");
	EXPECT_EQ(convert(utf8, gbk, "\xc5\xb7"), "(refused)"); // ŷ
	EXPECT_EQ(convert(gbk, utf8, "\xff\xff"), "(refused)");
}

// What byte_arrives says of a pipe, as the look past the records asks it:
// a byte the C runtime holds or the pipe has is there at once; an empty
// pipe whose writer stays is waited for as long as the budget lasts, then
// not; one whose writer has gone gives its end at once.
TEST(PipeLook, AByteArrivesOnlyWithoutWaitingPastTheBudget)
{
	HANDLE read_end = nullptr;
	HANDLE write_end = nullptr;
	ASSERT_NE(CreatePipe(&read_end, &write_end, nullptr, 0), 0);
	const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(read_end),
	    _O_RDONLY | _O_BINARY);
	ASSERT_GE(fd, 0);
	std::FILE *in = _fdopen(fd, "rb");
	ASSERT_NE(in, nullptr);
	const auto write_bytes = [write_end](const char *bytes) {
		DWORD wrote = 0;
		return WriteFile(write_end, bytes, 2, &wrote, nullptr) != 0 &&
		    wrote == 2;
	};

	int budget_ms = 30;
	EXPECT_FALSE(byte_arrives(in, &budget_ms));
	EXPECT_LE(budget_ms, 0);

	ASSERT_TRUE(write_bytes("ab"));
	budget_ms = 30;
	EXPECT_TRUE(byte_arrives(in, &budget_ms));
	EXPECT_EQ(budget_ms, 30);
	EXPECT_EQ(std::fgetc(in), 'a');
	// The rest of what was read is the C runtime's now.
	EXPECT_TRUE(byte_arrives(in, &budget_ms));
	EXPECT_EQ(std::fgetc(in), 'b');

	CloseHandle(write_end);
	budget_ms = 30;
	EXPECT_TRUE(byte_arrives(in, &budget_ms));
	EXPECT_EQ(std::fgetc(in), EOF);
	std::fclose(in);
}

// The system's words for an error: the program's own, in the teacher's
// language, for those she can meet, which Windows's C runtime words in
// English alone; the C runtime's for any other.
TEST(SystemWords, AreTheProgramsOwnForTheErrorsATeacherMeets)
{
	for (const said::system_words &w : said::system_errors) {
		text_line said;
		add_system_words(&said, w.error);
		const std::string words(said.bytes, said.len);
		EXPECT_FALSE(words.empty()) << w.words;
		EXPECT_NE(words, std::strerror(w.error)) << w.words;
	}
	text_line other;
	add_system_words(&other, EDOM);
	EXPECT_EQ(std::string(other.bytes, other.len), std::strerror(EDOM));
}

} // namespace
