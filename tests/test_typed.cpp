// What a console's reads of characters become for the reader: the rule
// on UTF-16 units, on every platform.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "typed.h"

namespace {

// One case: its reads go in order through a single typed_input, so state such as a held high
// surrogate carries from one read to the next.
struct typed_case {
	const char *what;
	std::vector<std::wstring>
	    reads; // an empty one: the console has no more
	// Has one entry per read, even after the input has ended, so reads after the end must yield
	// empty strings.
	std::vector<std::wstring> taken; // what the reader gets of each read
	// Whether the typed_input reports the end once every read is taken, checked against in.ended.
	bool ended;
};

// Lets gtest name a failing case by its description.
std::ostream &
operator<<(std::ostream &os, const typed_case &c)
{
	return os << c.what;
}

class Typed : public testing::TestWithParam<typed_case> {};

TEST_P(Typed, ReadsBecomeWhatTheReaderTakes)
{
	const typed_case &c = GetParam();
	typed_input in;
	std::vector<std::wstring> taken;
	for (const std::wstring &read : c.reads) {
		// Room for one unit beyond the read, since a high surrogate held from the previous read
		// comes out in front: "a\xd83d" then "\xde00 b" gives 1 unit, then 4 from a read of 3. The
		// '#' fill makes a count that runs past the written units show up in the comparison.
		std::wstring out(read.size() + 1, L'#');
		const std::size_t n = take_typed(&in, read.data(), read.size(),
		    out.data());
		// A larger count would mean take_typed wrote past out, so ASSERT stops the case there.
		ASSERT_LE(n, read.size() + 1);
		// Only the first n units are the reader's; the rest of out is ignored.
		taken.push_back(out.substr(0, n));
	}
	EXPECT_EQ(taken, c.taken);
	// Checked only after the last read, so the case fixes the final state, not the read where the
	// end came.
	EXPECT_EQ(in.ended, c.ended);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Console, Typed, testing::Values(
    typed_case{"CR LF is given as it comes, for the reader to skip", {L"2\r\n", L"1 Ann 90 85 77\r\n"}, {L"2\r\n", L"1 Ann 90 85 77\r\n"}, false},
    typed_case{"a CR at the end of a read is given at once", {L"2\r", L"\n7"}, {L"2\r", L"\n7"}, false},
    typed_case{"Enter with line input off: a CR alone, each key a read", {L"1", L"\r", L"7 Ann 90 80 70", L"\r"}, {L"1", L"\r", L"7 Ann 90 80 70", L"\r"}, false},
    typed_case{"a CR alone stays", {L"a\rb", L"c\r", L"d"}, {L"a\rb", L"c\r", L"d"}, false},
    typed_case{"a surrogate pair split across reads is joined", {L"a\xd83d", L"\xde00 b"}, {L"a", L"\xd83d\xde00 b"}, false},
    typed_case{"U+10000, D800 DC00, the first pair, split across reads", {L"a\xd800", L"\xdc00"}, {L"a", L"\xd800\xdc00"}, false},
    typed_case{"U+10FFFF, DBFF DFFF, the last pair, split across reads", {L"a\xdbff", L"\xdfff"}, {L"a", L"\xdbff\xdfff"}, false},
    typed_case{"a read of a high surrogate alone is held", {L"\xd800", L"\xdc00 b"}, {L"", L"\xd800\xdc00 b"}, false},
    typed_case{"a whole pair in one read", {L"\xd83d\xde00\r\n"}, {L"\xd83d\xde00\r\n"}, false},
    typed_case{"a lone low surrogate passes, for the conversion to replace", {L"\xde00", L"x"}, {L"\xde00", L"x"}, false},
    typed_case{"DC00, the first low surrogate, at the end of a read passes", {L"a\xdc00", L"x"}, {L"a\xdc00", L"x"}, false},
    typed_case{"a full-width letter, past the surrogates, ends a read", {L"\xff21", L"\xd7ff"}, {L"\xff21", L"\xd7ff"}, false},
    typed_case{"a line longer than one read", {L"1 aaaa", L"aaaa 2", L" 3 4\r\n"}, {L"1 aaaa", L"aaaa 2", L" 3 4\r\n"}, false},
    typed_case{"Ctrl-Z at the start of a line ends the input", {L"1\r\n", L"\x1a\r\n", L"2\r\n"}, {L"1\r\n", L"", L""}, true},
    typed_case{"Ctrl-Z after lines pasted in one burst", {L"1\r\n7 Eve 1 2 3\r\n\x1a\r\n8 Al"}, {L"1\r\n7 Eve 1 2 3\r\n"}, true},
    typed_case{"Ctrl-Z in a line ends the input there", {L"12\x1a" L"34\r\n"}, {L"12"}, true},
    typed_case{"Ctrl-Z after a held high surrogate gives it as it is", {L"a\xd83d", L"\x1a"}, {L"a", L"\xd83d"}, true},
    typed_case{"the console's end gives a held high surrogate as it is", {L"a\xd83d", L"", L"b"}, {L"a", L"\xd83d", L""}, true},
    typed_case{"nothing typed", {L""}, {L""}, true}));
// clang-format on

} // namespace
