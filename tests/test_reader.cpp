// The whole roster read from a stream: the records, the names cut to
// fit, and what is said of the input on the way.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <sstream>
#include <string>

#include "input_output.h"
#include "said_text.h"
#include "stream.h"

namespace {

using namespace std::string_literals;

// Reading a whole roster.
struct RosterRead : testing::Test {
	student s[Maxsize]{};
	output_stream out;
	output_stream err;

	bool read(const std::string &input)
	{
		input_stream in(input);
		return read_roster(in.get(), out.get(), err.get(), s,
		    input_source::pipe);
	}
};

const std::string prompts = "please enter the number of the student:\n"
			    "please enter the information of the student:\n";

TEST_F(RosterRead, ReadsEveryFieldOfEachRecord)
{
	ASSERT_TRUE(read("2 101 Ann 90 85 77\n102\nBen\n-60\n+070\n81"));
	ASSERT_EQ(Count, 2);
	EXPECT_EQ(s[0].num, 101);
	EXPECT_STREQ(s[0].name, "Ann");
	EXPECT_EQ(s[0].computer, 90);
	EXPECT_EQ(s[0].math, 85);
	EXPECT_EQ(s[0].english, 77);
	EXPECT_EQ(s[1].num, 102);
	EXPECT_STREQ(s[1].name, "Ben");
	EXPECT_EQ(s[1].computer, -60);
	EXPECT_EQ(s[1].math, 70);
	EXPECT_EQ(s[1].english, 81);
	EXPECT_EQ(out.text(), prompts);
	EXPECT_EQ(err.text(), "");
}

TEST_F(RosterRead, FillsTheWholeRoster)
{
	std::string input = std::to_string(Maxsize);
	for (int i = 0; i < Maxsize; ++i)
		input += " " + std::to_string(i) + " S" + std::to_string(i) +
		    " 1 2 " + std::to_string(i);
	ASSERT_TRUE(read(input));
	ASSERT_EQ(Count, Maxsize);
	EXPECT_EQ(s[Maxsize - 1].num, Maxsize - 1);
	EXPECT_STREQ(s[Maxsize - 1].name, "S49");
	EXPECT_EQ(s[Maxsize - 1].english, Maxsize - 1);
}

TEST_F(RosterRead, ACountOfZeroOrBelowPutsNoRecordInUse)
{
	for (const char *input : {"0 1 A 1 2 3", "-4 1 A 1 2 3"}) {
		Count = 7;
		EXPECT_TRUE(read(input)) << input;
		EXPECT_EQ(Count, 0) << input;
	}
}

TEST_F(RosterRead, RefusesMoreStudentsThanTheRosterHolds)
{
	Count = 7; // left from an earlier read
	EXPECT_FALSE(read("51 1 A 1 2 3"));
	EXPECT_EQ(Count, 0);
	EXPECT_EQ(out.text(), "please enter the number of the student:\n");
	EXPECT_EQ(err.text(), said_line(said::too_many, {"51", "50"}));
}

TEST_F(RosterRead, ABadCountPutsNoRecordInUse)
{
	for (const char *input : {"", "x", "99999999999"}) {
		Count = 7;
		EXPECT_FALSE(read(input)) << input;
		EXPECT_EQ(Count, 0) << input;
	}
}

TEST_F(RosterRead, StopsAtTheFirstBadFieldKeepingTheRecordsBefore)
{
	EXPECT_FALSE(read("3\n1 A 1 2 3\n2 B 4 x 6\n3 C 7 8 9\n"));
	EXPECT_EQ(Count, 1);
	EXPECT_EQ(s[0].english, 3);
	EXPECT_EQ(err.text(), said_line(said::math.found, {"2", "2", "\"x\""}));
}

TEST_F(RosterRead, KeepsARecordWithALongName)
{
	EXPECT_TRUE(read("1 7 Christophe 1 2 3"));
	EXPECT_EQ(Count, 1);
	EXPECT_STREQ(s[0].name, "Christoph");
	EXPECT_EQ(s[0].english, 3);
	EXPECT_EQ(err.text(),
	    said_line(said::long_name,
		{"1", "7", "\"Christophe\"", "9", "\"Christoph\""}));
}

// A name is cut to nine bytes between characters, whole pairs of GBK
// counted from the start of the name.
TEST_F(RosterRead, CutsALongNameBetweenCharacters)
{
	const std::string zhang = "\xd5\xc5", li = "\xc0\xee",
			  wang = "\xcd\xf5", zhao = "\xd5\xd4";
	const struct {
		const char *what;
		std::string name;
		std::string kept;
	} cases[] = {
	    {"nine bytes fit", "ABCDEFGHI", "ABCDEFGHI"},
	    {"ten bytes are cut to nine", "ABCDEFGHIJ", "ABCDEFGHI"},
	    {"a huge name is streamed past", std::string(1 << 20, 'x'),
		"xxxxxxxxx"},
	    {"GBK: four characters and a letter fit",
		zhang + li + wang + zhao + "A", zhang + li + wang + zhao + "A"},
	    {"GBK: five characters keep four", zhang + li + wang + zhao + zhang,
		zhang + li + wang + zhao},
	    {"GBK: a character across the ninth byte is dropped whole",
		"ABCDEFGH" + zhang, "ABCDEFGH"},
	    {"GBK: pairs are counted from the start",
		"A" + std::string(9, '\x81'), "A" + std::string(8, '\x81')},
	    {"GBK: an odd lead byte before the cut",
		"AB" + std::string(9, '\x81'), "AB" + std::string(6, '\x81')},
	    {"a trailing lead byte in a short name is kept", "AB\x81",
		"AB\x81"},
	    {"GBK: 0x80 leads no pair", "AB" + std::string(8, '\x80'),
		"AB" + std::string(7, '\x80')},
	    {"GBK: 0xfe leads a pair", "ABCDEFGH\xfe\x40", "ABCDEFGH"},
	    {"GBK: 0xff leads no pair", "AB" + std::string(8, '\xff'),
		"AB" + std::string(7, '\xff')},
	};
	for (const auto &c : cases) {
		ASSERT_TRUE(read("1 1 " + c.name + " 1 2 3")) << c.what;
		EXPECT_EQ(std::string(s[0].name), c.kept) << c.what;
	}
}

// A name's warning is given only for a record in the report: the record
// an error stops in is not, whatever was said of it.
TEST_F(RosterRead, SaysNothingOfTheNameOfARecordItDrops)
{
	EXPECT_FALSE(read("2\n1 Ann 1 2 3\n101 Christophe 90 85\n"));
	EXPECT_EQ(Count, 1);
	EXPECT_EQ(err.text(), said_line(said::english.end, {"2", "101"}));
}

// A mark is a whole number: anything glued to it stops the roster at that
// student and field, whichever field it is.
TEST_F(RosterRead, AMarkThatIsNotWholeStopsAtItsOwnField)
{
	EXPECT_FALSE(read("2\n1 A 90 85.5 77\n2 B 1 1 1\n"));
	EXPECT_EQ(Count, 0);
	EXPECT_EQ(err.text(),
	    said_line(said::math.not_whole, {"1", "1", "\"85.5\""}));
}

// A student number given twice is said of, naming both students; both
// records stay in the report.  Numbers in rising order, as most rosters
// are, give none twice.
TEST_F(RosterRead, SaysWhichStudentsShareANumber)
{
	const struct {
		const char *numbers;
		std::string said;
	} cases[] = {
	    {"101 102 101 101",
		said_line(said::same_number, {"3", "101", "1"}) +
		    said_line(said::same_number, {"4", "101", "1"})},
	    {"101 101 102 103",
		said_line(said::same_number, {"2", "101", "1"})},
	    {"101 102 103 103",
		said_line(said::same_number, {"4", "103", "3"})},
	    {"103 101 102 104", ""},
	    {"101 102 103 104", ""},
	};
	for (const auto &c : cases) {
		std::istringstream numbers(c.numbers);
		std::string roster = "4";
		for (std::string n; numbers >> n;)
			roster += "\n" + n + " Ann 1 2 3";
		output_stream e;
		input_stream in(roster);
		EXPECT_TRUE(read_roster(in.get(), out.get(), e.get(), s,
		    input_source::pipe))
		    << c.numbers;
		EXPECT_EQ(Count, 4) << c.numbers;
		EXPECT_EQ(e.text(), c.said) << c.numbers;
	}
}

// Each roster decides its own encoding, though one process reads many (as
// the fuzz target does): a UTF-8 byte order mark before one roster says
// nothing of the next, a GBK roster whose long name is valid UTF-8 by
// chance (俰嘲执馩's UTF-8 bytes, GBK pairs too), cut by GBK's pairs.
TEST_F(RosterRead, EachRosterDecidesItsOwnEncoding)
{
	ASSERT_TRUE(read("\xef\xbb\xbf"
			 "1 1 \xe6\xac\xa7\xe9\x98\xb3 1 2 3"));
	ASSERT_TRUE(
	    read("3 1 \xd5\xc5\xc8\xfd 1 2 3 "
		 "2 \xe4\xbf\xb0\xe5\x98\xb2\xe6\x89\xa7\xe9\xa6\xa9 1 2 3 "
		 "3 \xc0\xee\xcb\xc4 1 2 3"));
	EXPECT_STREQ(s[1].name, "\xe4\xbf\xb0\xe5\x98\xb2\xe6\x89");
}

const std::string count_prompt = "please enter the number of the student:\n";
const std::string read_error = said_line(said::read_error,
    {"Input/output error"});

// A read that fails at the start of the input, inside a byte order mark,
// before the count or inside a record: the records before it are kept.
TEST_F(RosterRead, StopsAtAReadThatFails)
{
	const struct {
		const char *input;
		std::string out;
		int count;
	} cases[] = {
	    {"", count_prompt, 0},
	    {"\xef\xbb", count_prompt, 0},
	    {"\xef\xbbX", count_prompt, 0},
	    {"\xef\xbb\xbf", count_prompt, 0},
	    {"2 1 A 1 2 3 2 B 4 5 6", prompts, 1},
	    {"2 1 A 1 2 3 2 Ann", prompts, 1},
	};
	for (const auto &c : cases) {
		output_stream o;
		output_stream e;
		failing_stream in(c.input);
		Count = 7;
		EXPECT_FALSE(read_roster(in.get(), o.get(), e.get(), s,
		    input_source::pipe))
		    << c.input;
		EXPECT_EQ(Count, c.count) << c.input;
		EXPECT_EQ(o.text(), c.out) << c.input;
		EXPECT_EQ(e.text(), read_error) << c.input;
	}
}

// What follows the records read whole from a file: said when it is more
// than white space; nothing said after a roster that was not read whole,
// which an error already stopped.
TEST_F(RosterRead, SaysWhenAFileGoesOnPastTheCount)
{
	const struct {
		const char *input;
		bool whole;
		std::string warning;
	} cases[] = {
	    {"2 1 A 1 2 3 2 B 4 5 6 3 C 7 8 9", true,
		said_line(said::rest_after_count, {"2", "2", "\"3\""})},
	    // A total column left in: the first token left is the total.
	    {"1 101 Ann 90 85 77 252\n102 Ben 60 70 81", true,
		said_line(said::rest_after_count, {"1", "1", "\"252\""})},
	    {"0 1 A 1 2 3", true,
		said_line(said::rest_after_zero, {"0", "\"1\""})},
	    {"-4 x", true, said_line(said::rest_after_zero, {"-4", "\"x\""})},
	    {"1 1 A 1 2 3\n\x1a", true, ""},
	    {"1 1 A 1 2 3\n\x1a"
	     "2 B",
		true,
		said_line(said::rest_after_count, {"1", "1", "\"\\x1a2\""})},
	    {"1 1 A 1 2 3 \t\r\n\v\f ", true, ""},
	    {"1 1 A 1 2 3", true, ""},
	    {"2 1 A 1 x 3 2 B 4 5 6", false, ""},
	    {"51 1 A 1 2 3", false, ""},
	};
	for (const auto &c : cases) {
		output_stream e;
		input_stream in(c.input);
		EXPECT_EQ(read_roster(in.get(), out.get(), e.get(), s,
			      input_source::file),
		    c.whole)
		    << c.input;
		const std::string before = e.text();
		EXPECT_TRUE(check_rest(e.get())) << c.input;
		EXPECT_EQ(e.text(), before + c.warning) << c.input;
	}
}

// Input that may wait for more is never read past the records but for the
// white space that ends the last mark: there the program would wait for
// what comes next.
TEST_F(RosterRead, ReadsNothingPastTheRecordsOfInputThatWaits)
{
	input_stream in("1 1 A 1 2 3 2 B 4 5 6");
	ASSERT_TRUE(
	    read_roster(in.get(), out.get(), err.get(), s, input_source::pipe));
	EXPECT_TRUE(check_rest(err.get()));
	EXPECT_EQ(err.text(), "");
	EXPECT_EQ(std::getc(in.get()), '2');
}

TEST_F(RosterRead, AReadThatFailsPastTheRecordsOfAFileIsAReadError)
{
	failing_stream in("1 1 A 1 2 3\n ");
	ASSERT_TRUE(
	    read_roster(in.get(), out.get(), err.get(), s, input_source::file));
	EXPECT_FALSE(check_rest(err.get()));
	EXPECT_EQ(err.text(), read_error);
}

} // namespace
