// The tokenizer one scan at a time: numbers, tokens, and a read that fails
// wherever it comes.
#include <gtest/gtest.h>

#include <cerrno>
#include <ostream>
#include <string>
#include <vector>

#include "stream.h"
#include "tokens.h"

namespace {

using namespace std::string_literals;

std::string
shown(const token &t)
{
	return std::string(t.bytes, t.len) + (t.more ? "..." : "");
}

// The token that a scan reads next, or "(end)".
std::string
next_token(token_input *in)
{
	token t{};
	return scan_token(in, &t) == scan_status::end ? "(end)" : shown(t);
}

struct number_case {
	const char *what;
	std::string input;
	bool whole; // a mark or the count, else a student number
	scan_status status;
	int value;        // stored on ok; left as it was otherwise
	std::string seen; // on a failure: the token a message shows; on ok,
			  // the number as written, if with a leading zero
	std::string next; // on ok: the token that follows
};

std::ostream &
operator<<(std::ostream &os, const number_case &c)
{
	return os << c.what;
}

class ScanNumber : public testing::TestWithParam<number_case> {};

TEST_P(ScanNumber, ReadsAWholeNumberOrSaysWhyNot)
{
	const number_case &c = GetParam();
	input_stream in(c.input);
	token_input input{in.get()};
	constexpr int untouched = -777;
	int value = untouched;
	token t{};

	ASSERT_EQ(scan_number(&input, &value, &t, c.whole), c.status);
	if (c.status == scan_status::ok) {
		EXPECT_EQ(value, c.value);
		EXPECT_EQ(input.leading_zero, !c.seen.empty());
		if (input.leading_zero) {
			EXPECT_EQ(shown(t), c.seen);
		}
		EXPECT_EQ(next_token(&input), c.next);
	} else {
		EXPECT_EQ(value, untouched);
		if (c.status != scan_status::end) {
			EXPECT_EQ(shown(t), c.seen);
		}
	}
}

const std::string zeros(100000, '0');
constexpr bool mark = true;    // a number that ends at white space
constexpr bool number = false; // a student number, a name glued to it
constexpr auto ok = scan_status::ok;
constexpr auto not_whole = scan_status::not_whole;
constexpr auto not_number = scan_status::not_number;
constexpr auto out_of_range = scan_status::out_of_range;

// clang-format off
INSTANTIATE_TEST_SUITE_P(Numbers, ScanNumber, testing::Values(
    number_case{"plain", "42 x", mark, ok, 42, "", "x"},
    number_case{"every white space byte skipped", " \t\n\v\f\r42", mark, ok, 42, "", "(end)"},
    number_case{"leading zeros", "007", mark, ok, 7, "007", "(end)"},
    number_case{"leading zeros past any accumulator", zeros + "7 x", mark, ok, 7, std::string(32, '0') + "...", "x"},
    number_case{"a sign and a leading zero", "-007 x", mark, ok, -7, "-007", "x"},
    number_case{"a plus sign and a leading zero", "+07", mark, ok, 7, "+07", "(end)"},
    number_case{"zero written twice", "00\n", mark, ok, 0, "00", "(end)"},
    number_case{"a zero last is none leading", "10 x", mark, ok, 10, "", "x"},
    number_case{"a student number with a leading zero, a name glued to it", "007Ann 1", number, ok, 7, "007", "Ann"},
    number_case{"plus sign", "+85", mark, ok, 85, "", "(end)"},
    number_case{"minus sign", "-5", mark, ok, -5, "", "(end)"},
    number_case{"minus zero", "-0", mark, ok, 0, "", "(end)"},
    number_case{"largest int", "2147483647", mark, ok, 2147483647, "", "(end)"},
    number_case{"smallest int", "-2147483648", mark, ok, -2147483647 - 1, "", "(end)"},
    number_case{"a student number: letters glued to it are the name", "12Ann 90", number, ok, 12, "", "Ann"},
    number_case{"a student number: a point glued to it makes another number", "101.5 Ann", number, not_whole, 0, "101.5", ""},
    number_case{"a student number: a comma, a list's (pasted as CSV)", "101,Ann,90", number, not_whole, 0, "101,Ann,90", ""},
    number_case{"a student number: a dash, a date's", "2023-01 Ann", number, not_whole, 0, "2023-01", ""},
    number_case{"a student number: a slash", "3/1 Ann", number, not_whole, 0, "3/1", ""},
    number_case{"a student number: a plus sign glued to it is the name's", "12+ 90", number, ok, 12, "", "+"},
    number_case{"a mark: letters glued to it", "12Ann 90", mark, not_whole, 0, "12Ann", ""},
    number_case{"a mark: a half mark", "77.5\n", mark, not_whole, 0, "77.5", ""},
    number_case{"a mark: a full-width comma after it", "77\xef\xbc\x8c 1", mark, not_whole, 0, "77\xef\xbc\x8c", ""},
    number_case{"a mark: 分 after it, in GBK", "85\xb7\xd6", mark, not_whole, 0, "85\xb7\xd6", ""},
    number_case{"a mark: marks joined by plus signs", "90+85+77", mark, not_whole, 0, "90+85+77", ""},
    number_case{"a mark: a minus sign glued to it is no new number", "77-102 x", mark, not_whole, 0, "77-102", ""},
    number_case{"the count: a fraction of zero", "2.0\n", mark, not_whole, 0, "2.0", ""},
    number_case{"a mark: its leading zeros shown, though counted only", "007.5", mark, not_whole, 0, "007.5", ""},
    number_case{"one past the largest", "2147483648", mark, out_of_range, 0, "2147483648", ""},
    number_case{"one past the smallest", "-2147483649", mark, out_of_range, 0, "-2147483649", ""},
    number_case{"out of range with more glued to it: the whole token", "99999999999x 1", mark, out_of_range, 0, "99999999999x", ""},
    number_case{"a number far past 64 bits", std::string(40, '9'), mark, out_of_range, 0, std::string(32, '9') + "...", ""},
    number_case{"empty input", "", mark, scan_status::end, 0, "", ""},
    number_case{"white space only", " \r\n\t", mark, scan_status::end, 0, "", ""},
    number_case{"a word", "Ann 5", mark, not_number, 0, "Ann", ""},
    number_case{"a fraction without whole part", ".5", mark, not_number, 0, ".5", ""},
    number_case{"a sign alone", "+ 5", mark, not_number, 0, "+", ""},
    number_case{"a sign at the end", "-", mark, not_number, 0, "-", ""},
    number_case{"two signs", "--5", mark, not_number, 0, "--5", ""},
    number_case{"a long word is cut short", std::string(40, 'z'), mark, not_number, 0, std::string(32, 'z') + "...", ""},
    number_case{"0x85 is not white space", "\x85" "5", mark, not_number, 0, "\x85" "5", ""},
    number_case{"0xa0 is not white space", "\xa0" "5", mark, not_number, 0, "\xa0" "5", ""},
    number_case{"a NUL byte before a number", "\0" "5"s, mark, scan_status::nul, 0, "\0" "5"s, ""},
    number_case{"a NUL byte after a student number is the number's", "1\0 A"s, number, scan_status::nul, 0, "1\0"s, ""},
    number_case{"UTF-16 text without its mark", "2\0\n\0"s, mark, scan_status::nul, 0, "2\0"s, ""},
    number_case{"a Ctrl-Z byte last of all is no byte", "7\x1a", mark, ok, 7, "", "(end)"},
    number_case{"a Ctrl-Z byte last of all where a number is due", " \x1a", mark, scan_status::end, 0, "", ""},
    number_case{"a Ctrl-Z byte with more after it where a number is due", " \x1aX 1", mark, not_number, 0, "\x1aX", ""},
    number_case{"a Ctrl-Z byte after a sign, last of all", "-\x1a", mark, not_number, 0, "-", ""},
    number_case{"a Ctrl-Z byte after a sign, with more after it", "-\x1aX 1", mark, not_number, 0, "-\x1aX", ""},
    number_case{"a Ctrl-Z byte with more after it is a byte", "7\x1a" "8 x", mark, not_whole, 0, "7\x1a" "8", ""},
    number_case{"a Ctrl-Z byte after white space, last of all", "7 \x1a", mark, ok, 7, "", "(end)"},
    number_case{"a Ctrl-Z byte glued to a student number is the name's", "7\x1a" "A 1", number, ok, 7, "", "\x1a" "A"}));
// clang-format on

TEST(ScanToken, ReadsAnyBytesUpToWhiteSpace)
{
	const struct {
		std::string input;
		scan_status status;
		std::string seen;
	} cases[] = {
	    {" \tAnn\r\n1", scan_status::ok, "Ann"},
	    {"\xd5\xc5\xc8\xfd 1", scan_status::ok, "\xd5\xc5\xc8\xfd"},
	    {std::string(1 << 20, 'x') + " 1", scan_status::ok,
		std::string(32, 'x') + "..."},
	    {"An\0n 1"s, scan_status::nul, "An\0n"s},
	    {" \t\r\n\v\f", scan_status::end, ""},
	    {"\x1a", scan_status::end, ""},
	};
	for (const auto &c : cases) {
		input_stream in(c.input);
		token_input input{in.get()};
		token t{};
		EXPECT_EQ(scan_token(&input, &t), c.status) << c.seen;
		EXPECT_EQ(shown(t), c.seen);
	}
}

// Which bytes of a token say that it may hide a character, each range at
// its edges: a byte past ASCII (0x80 up), and a control, which a
// terminal takes as a command (below 0x20, the ones no white space; 0x7f).
TEST(ScanToken, TellsBytesPastASCIIAndControlsApart)
{
	const struct {
		std::string input;
		bool beyond_ascii;
		bool control;
	} cases[] = {
	    {"A!~", false, false},
	    {"A\x7f", false, true},
	    {"A\x80", true, false},
	    {"A\xff", true, false},
	    {"A\x01", false, true},
	    {"A\x1f", false, true},
	    {"A\x08\x08\x08"
	     "B",
		false, true},
	    {std::string(40, 'x') + "\x1b", false, true},
	};
	for (const auto &c : cases) {
		input_stream in(c.input);
		token_input input{in.get()};
		token t{};
		ASSERT_EQ(scan_token(&input, &t), scan_status::ok) << c.input;
		EXPECT_EQ(t.beyond_ascii, c.beyond_ascii) << c.input;
		EXPECT_EQ(t.control, c.control) << c.input;
	}
}

// The bytes past what the reader took, its line 4 ended by a CR where a
// case's last is one (an LF first is that CR's LF).
TEST(FirstToken, OfBytesAlreadyReadOnTheLinesTheyAreOn)
{
	const struct {
		std::string bytes;
		int last;
		bool past_line;
		bool found;
		std::string seen;
		int line;
	} cases[] = {
	    {" \t\n102 Ben 60\n", ' ', false, true, "102", 5},
	    {"  abc", ' ', false, true, "abc", 4},
	    {" \r\n\t", ' ', false, false, "", 0},
	    {"\n\r\nabc", '\r', false, true, "abc", 5},
	    {"\r\n\nabc", ' ', false, true, "abc", 6},
	    // The rest of the line read, then what follows it.
	    {"85 77\n  \n104 Zoe", ' ', true, true, "104", 6},
	    {"\nabc", '\r', true, true, "abc", 4},
	    {"85 77 102", ' ', true, false, "", 0},
	    {"77\r\nabc", ' ', true, true, "abc", 5},
	};
	for (const auto &c : cases) {
		// On the heap and no longer than the bytes, so that a read
		// past their end is one the address sanitizer sees (a
		// string's own NUL and room would hide it).
		const std::vector<char> bytes(c.bytes.begin(), c.bytes.end());
		token_input in{};
		in.line = 4;
		in.last = c.last;
		token t{};
		EXPECT_EQ(first_token(&in, bytes.data(), bytes.size(),
			      c.past_line, &t),
		    c.found)
		    << c.bytes;
		EXPECT_EQ(shown(t), c.seen) << c.bytes;
		EXPECT_EQ(t.line, c.line) << c.bytes;
	}
}

TEST(ByteOrderMark, UTF8sIsReadPastAndOthersNamed)
{
	const struct {
		std::string input;
		scan_status status;
		bool utf8;
		std::string next; // on ok, else the token seen
	} cases[] = {
	    {"\xef\xbb\xbf"
	     "2",
		scan_status::ok, true, "2"},
	    {"2", scan_status::ok, false, "2"},
	    {"", scan_status::ok, false, "(end)"},
	    {"\xff\xfe"
	     "2\0"s,
		scan_status::utf16, false, "\xff\xfe"},
	    {"\xfe\xff\0"
	     "2"s,
		scan_status::utf16, false, "\xfe\xff"},
	    {"\xef\xbbX 1", scan_status::not_number, false, "\xef\xbbX"},
	    {"\xff 2", scan_status::not_number, false, "\xff"},
	};
	for (const auto &c : cases) {
		input_stream in(c.input);
		token_input input{in.get()};
		token t{};
		bool utf8 = !c.utf8;
		ASSERT_EQ(skip_byte_order_mark(&input, &t, &utf8), c.status)
		    << c.next;
		EXPECT_EQ(utf8, c.utf8) << c.next;
		EXPECT_EQ(c.status == scan_status::ok ? next_token(&input) :
							shown(t),
		    c.next);
	}
}

TEST(Scan, AReadErrorIsNotTheEndOfInput)
{
	// A stream open only for writing fails every read.
	std::FILE *out = std::fopen("/dev/null", "w");
	ASSERT_NE(out, nullptr);
	token_input input{out};
	int value = 0;
	token t{};
	EXPECT_EQ(scan_number(&input, &value, &t, true),
	    scan_status::read_error);
	EXPECT_NE(t.error, 0);
	EXPECT_EQ(scan_token(&input, &t), scan_status::read_error);
	EXPECT_NE(t.error, 0);
	std::fclose(out);
}

// A read that fails is never where a token ends, nor the end of the
// input: wherever a scan is in its token, it is a read error.
struct fault_case {
	const char *what;
	std::string input; // what the stream gives before its reads fail
	bool name;         // a token scan, else a number's
};

std::ostream &
operator<<(std::ostream &os, const fault_case &c)
{
	return os << c.what;
}

class ScanFault : public testing::TestWithParam<fault_case> {};

TEST_P(ScanFault, IsAReadErrorWhereverItComes)
{
	const fault_case &c = GetParam();
	failing_stream in(c.input);
	token_input input{in.get()};
	constexpr int untouched = -777;
	int value = untouched;
	token t{};

	const scan_status status = c.name ?
	    scan_token(&input, &t) :
	    scan_number(&input, &value, &t, true);
	EXPECT_EQ(status, scan_status::read_error);
	EXPECT_EQ(t.error, EIO);
	EXPECT_EQ(value, untouched);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Scans, ScanFault, testing::Values(
    fault_case{"a number: before its token", "", false},
    fault_case{"a number: in the white space before it", " \r\n\t", false},
    fault_case{"a number: after its sign", "-", false},
    fault_case{"a number: inside its digits", "34", false},
    fault_case{"a number: after a Ctrl-Z byte", "34\x1a", false},
    fault_case{"a number: inside one out of range", "99999999999", false},
    fault_case{"a number: inside a token that is none", "Ann", false},
    fault_case{"a number: inside one that is not whole", "77.5", false},
    fault_case{"a number: after a sign and a letter", "+x", false},
    fault_case{"a name: before its token", "", true},
    fault_case{"a name: in the white space before it", "\n ", true},
    fault_case{"a name: inside it", "Ann", true},
    fault_case{"a name: inside one longer than any view", std::string(40, 'n'), true}));
// clang-format on

// Lines as Notepad counts them: a CR LF, an LF and a CR alone each end
// one; each token's line is the one it starts on.  And whether the input
// ended in the middle of a line, and whether the white space before a
// token held two tabs with nothing but blanks between them.
// Whether a token follows the first on its line, the blanks and tabs after
// it read past and the byte after them left for the next scan.
TEST(TokenFollowsOnLine, LooksPastBlanksAndTabsToTheLinesEnd)
{
	const struct {
		std::string input;
		bool follows;
		std::string next;
	} cases[] = {
	    {"5 \t A\n", true, "A"},
	    {"5\tA", true, "A"},
	    {"5 \t\nA", false, "A"},
	    {"5\r\nA", false, "A"},
	    {"5 ", false, "(end)"},
	    {"5", false, "(end)"},
	};
	for (const auto &c : cases) {
		input_stream in(c.input);
		token_input input{in.get()};
		int value = 0;
		token t{};
		ASSERT_EQ(scan_number(&input, &value, &t, true),
		    scan_status::ok)
		    << c.input;
		EXPECT_EQ(token_follows_on_line(&input, 0), c.follows)
		    << c.input;
		EXPECT_EQ(next_token(&input), c.next) << c.input;
	}
}

TEST(Lines, AreCountedAsNotepadCountsThem)
{
	const struct {
		std::string input;
		std::vector<int> lines; // of each token
		bool ended_mid_line;
		std::vector<bool> empty_cells; // before each token
	} cases[] = {
	    {"a b\nc", {1, 1, 2}, true, {false, false, false}},
	    {"a\r\nb\r\n", {1, 2}, false, {false, false}},
	    {"a\rb\r\rc", {1, 2, 4}, true, {false, false, false}},
	    {"a\n\rb", {1, 3}, true, {false, false}},
	    {"a\r \nb", {1, 3}, true, {false, false}},
	    {"\n\na", {3}, true, {false}},
	    {"a \t", {1}, true, {false}},
	    {"a\t\tb\t \tc\t\n\td\t e", {1, 1, 1, 2, 2}, true,
		{false, true, true, false, false}},
	    {"a\t\t\r\n", {1}, false, {false}},
	    {"a\r", {1}, false, {false}},
	};
	for (const auto &c : cases) {
		input_stream in(c.input);
		token_input input{in.get()};
		std::vector<int> lines;
		std::vector<bool> empty;
		for (;;) {
			token t{};
			if (scan_token(&input, &t) != scan_status::ok)
				break;
			lines.push_back(t.line);
			empty.push_back(input.empty_cell);
		}
		EXPECT_EQ(lines, c.lines) << c.input;
		EXPECT_EQ(input.ended_mid_line, c.ended_mid_line) << c.input;
		EXPECT_EQ(empty, c.empty_cells) << c.input;
	}
}

} // namespace
