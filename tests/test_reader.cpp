// The whole roster read from a stream: the records, the names cut to
// fit, and what is said of the input on the way.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <iterator>
#include <ostream>
#include <random>
#include <sstream>
#include <string>

#include "computing.h"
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
	EXPECT_EQ(err.text(),
	    said_line(said::too_many, {"1", "51", "50"}) +
		said_line(said::count_line_missing, {"1", "51"}));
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
	EXPECT_EQ(err.text(),
	    said_line(said::math.found, {"2", "2", "3", "\"x\""}));
}

TEST_F(RosterRead, KeepsARecordWithALongName)
{
	EXPECT_TRUE(read("1 7 Christophe 1 2 3"));
	EXPECT_EQ(Count, 1);
	EXPECT_STREQ(s[0].name, "Christoph");
	EXPECT_EQ(s[0].english, 3);
	EXPECT_EQ(err.text(),
	    said_line(said::long_name,
		{"1", "7", "1", "\"Christophe\"", "9", "\"Christoph\""}));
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
	EXPECT_EQ(err.text(), said_line(said::english.end, {"2", "101", "3"}));
}

// A mark is a whole number: anything glued to it stops the roster at that
// student and field, whichever field it is.
TEST_F(RosterRead, AMarkThatIsNotWholeStopsAtItsOwnField)
{
	EXPECT_FALSE(read("2\n1 A 90 85.5 77\n2 B 1 1 1\n"));
	EXPECT_EQ(Count, 0);
	EXPECT_EQ(err.text(),
	    said_line(said::math.not_whole, {"1", "1", "2", "\"85.5\""}));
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
		said_line(said::same_number, {"3", "101", "4", "1"}) +
		    said_line(said::same_number, {"4", "101", "5", "1"})},
	    {"101 101 102 103",
		said_line(said::same_number, {"2", "101", "3", "1"})},
	    {"101 102 103 103",
		said_line(said::same_number, {"4", "103", "5", "3"})},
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
		said_line(said::rest_after_count, {"2", "2", "\"3\"", "1"})},
	    // A total column left in: the first token left is the total.
	    {"1 101 Ann 90 85 77 252\n102 Ben 60 70 81", true,
		said_line(said::rest_after_count, {"1", "1", "\"252\"", "1"})},
	    // A token on the line of the last record, where that record is a
	    // row, is a column too many; a word as well as a number.
	    {"1\n101 Ann 90 85 77 252\n", true,
		said_line(said::rest_after_count, {"1", "1", "\"252\"", "2"}) +
		    said_line(said::row_too_long, {"2", "5"})},
	    {"2\n1 A 1 2 3\n2 B 4 5 6 A+", true,
		said_line(said::rest_after_count, {"2", "2", "\"A+\"", "3"}) +
		    said_line(said::row_too_long, {"3", "5"})},
	    // None where the last record is no row: several records on a
	    // line, records over two lines each.
	    {"2\n1 A 1 2 3 2 B 4 5 6 7", true,
		said_line(said::rest_after_count, {"2", "2", "\"7\"", "2"})},
	    {"2\n1 A\n1 2 3\n2 B\n4 5 6 7", true,
		said_line(said::rest_after_count, {"2", "2", "\"7\"", "5"})},
	    {"0 1 A 1 2 3", true,
		said_line(said::rest_after_zero, {"0", "\"1\"", "1"})},
	    {"-4 x", true,
		said_line(said::rest_after_zero, {"-4", "\"x\"", "1"})},
	    {"1 1 A 1 2 3\n\x1a", true, ""},
	    {"1 1 A 1 2 3\n\x1a"
	     "2 B",
		true,
		said_line(said::rest_after_count,
		    {"1", "1", "\"\\x1a2\"", "2"})},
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
		EXPECT_TRUE(take_and_name_rest(e.get())) << c.input;
		EXPECT_EQ(e.text(), before + c.warning) << c.input;
	}
}

// A pipe's rest is named as a file's is, as far as it comes at once: to
// the end of its first token, and no further.  (A stream in memory never
// waits; how long a real pipe is waited for, the end-to-end tests hold.)
TEST_F(RosterRead, NamesWhatAPipeHoldsPastTheRecords)
{
	input_stream in("1 1 A 1 2 3\n\n 2 B 4 5 6");
	ASSERT_TRUE(
	    read_roster(in.get(), out.get(), err.get(), s, input_source::pipe));
	EXPECT_TRUE(take_and_name_rest(err.get()));
	EXPECT_EQ(err.text(),
	    said_line(said::rest_after_count, {"1", "1", "\"2\"", "3"}));
	EXPECT_EQ(std::getc(in.get()), 'B');
}

// The look is bounded: past 4 KiB of white space, what follows is not
// looked for.
TEST_F(RosterRead, LooksNoFurtherThanAPipesFirstFourKibibytes)
{
	for (const std::size_t blanks : {4000U, 5000U}) {
		output_stream e;
		input_stream in(
		    "1 1 A 1 2 3\n" + std::string(blanks, '\n') + "x");
		ASSERT_TRUE(read_roster(in.get(), out.get(), e.get(), s,
		    input_source::pipe));
		EXPECT_TRUE(take_and_name_rest(e.get()));
		EXPECT_EQ(e.text(),
		    blanks < 4096 ?
			said_line(said::rest_after_count,
			    {"1", "1", "\"x\"", std::to_string(blanks + 2)}) :
			"")
		    << blanks;
	}
}

TEST_F(RosterRead, AReadThatFailsPastTheRecordsIsAReadError)
{
	for (const input_source from :
	    {input_source::file, input_source::pipe}) {
		output_stream e;
		failing_stream in("1 1 A 1 2 3\n ");
		ASSERT_TRUE(read_roster(in.get(), out.get(), e.get(), s, from));
		EXPECT_FALSE(take_and_name_rest(e.get()));
		EXPECT_EQ(e.text(), read_error);
	}
}

// The free layouts of a roster, each read as the worked example is, to
// the byte, and nothing said: white space of any kind between fields,
// columns aligned with tabs after a name, rows padded with tabs, records
// over two lines each, several on a line, the count on the first line.
TEST_F(RosterRead, FreeLayoutsAreReadAsTheirRecordsAndSayNothing)
{
	const std::string report = "101\tAnn\t90\t85\t77\t84.00\n"
				   "102\tBen\t60\t70\t81\t70.33\n"
				   "103\tEve\t59\t60\t60\t59.67\n";
	const struct {
		const char *what;
		std::string input;
	} cases[] = {
	    {"one record a line",
		"3\n101 Ann 90 85 77\n102 Ben 60 70 81\n"
		"103 Eve 59 60 60\n"},
	    {"tabs and blanks mixed",
		"3\n101\tAnn 90\t85 77\n102 Ben\t60 70\t81\n"
		"103\tEve\t59\t60\t60\n"},
	    {"columns aligned after the names",
		"3\n101\tAnn\t\t90\t85\t77\n102\tBen\t\t60\t70\t81\n"
		"103\tEve\t\t\t59\t60\t60\n"},
	    {"a sheet's padding: the count row and every row end in tabs",
		"3\t\t\t\t\r\n101\tAnn\t90\t85\t77\t\r\n"
		"102\tBen\t60\t70\t81\t\t\r\n103\tEve\t59\t60\t60\t\r\n"},
	    {"records over two lines each",
		"3\n101 Ann\n90 85 77\n102 Ben\n60 70 81\n103 Eve\n59 60 60\n"},
	    {"records over two lines, tabs before and after each break",
		"3\r\n101\tAnn\t90\t\r\n\t85\t77\r\n102\tBen\t60\t\r\n"
		"\t70\t81\r\n103\tEve\t59\t\r\n\t60\t60\r\n"},
	    {"all on one line",
		"3 101 Ann 90 85 77 102 Ben 60 70 81 103 Eve "
		"59 60 60"},
	    {"several records on a line, after rows",
		"3\n101 Ann 90 85 77\n102 Ben 60 70 81 103 Eve 59 60 60\n"},
	    {"the count on the first record's line",
		"3 101 Ann 90 85 77\n102 Ben 60 70 81\n103 Eve 59 60 60\n"},
	    {"blank lines anywhere, CR alone as a line end",
		"\n\n3\r\r101 Ann 90 85 77\n\n\n102 Ben 60 70 81\r\n\r\n"
		"103 Eve 59 60 60\n\n"},
	    {"a byte order mark before the count",
		"\xef\xbb\xbf"
		"3\n101 Ann 90 85 77\n102 Ben 60 70 81\n103 Eve 59 60 60\n"},
	    {"vertical tabs and form feeds",
		"3\v101\fAnn 90 85 77\v102 Ben 60 70 81 103 Eve 59 60 60"},
	};
	for (const auto &c : cases) {
		output_stream o;
		output_stream e;
		input_stream in(c.input);
		EXPECT_TRUE(read_roster(in.get(), o.get(), e.get(), s,
		    input_source::file))
		    << c.what;
		average(s);
		write_report(o.get(), s);
		EXPECT_EQ(o.text(), prompts + report) << c.what;
		EXPECT_EQ(e.text(), "") << c.what;
	}
}

// Random rosters in random free layouts: every separator the reader takes,
// but two tabs with nothing but blanks between them between two marks,
// which is a sheet's empty cell.  Each is read as its records are, and
// nothing is said of it.
TEST_F(RosterRead, RandomFreeLayoutsAreReadAsTheirRecordsAndSayNothing)
{
	// clang-format off
	const char *const anywhere[] = {" ", "\t", "\n", "\r\n", "\r", "  ",
	    " \t", "\t ", "\t\t", "\t \t", "\n\n", "\r\n\t", "\t\r\n",
	    "\v", "\f", "\t\n\t"};
	const char *const between_marks[] = {" ", "\t", "\n", "\r\n", "\r",
	    "  ", " \t", "\t ", "\n\n", "\r\n\t", "\t\r\n", "\v", "\f",
	    "\t\n\t", "\t\r\n\t"};
	const char *const names[] = {"Ann", "007", "Li", "ABCDEFGHI",
	    "\xe5\xbc\xa0\xe4\xb8\x89", "Eve-Marie", "x"};
	// clang-format on
	std::mt19937 random(20261213);
	const auto pick = [&random](const auto &list) {
		return list[std::uniform_int_distribution<std::size_t>(0,
		    std::size(list) - 1)(random)];
	};
	std::uniform_int_distribution<int> number(-999, 99999);
	std::uniform_int_distribution<int> mark(-5, 105);
	std::uniform_int_distribution<int> count(0, 12);
	for (int roster = 0; roster < 500; ++roster) {
		const int n = count(random);
		std::string input = std::to_string(n);
		std::string report;
		for (int i = 0; i < n; ++i) {
			const int num = number(random);
			const std::string name = pick(names);
			const int marks[] = {mark(random), mark(random),
			    mark(random)};
			input += pick(anywhere) + std::to_string(num) +
			    pick(anywhere) + name + pick(anywhere) +
			    std::to_string(marks[0]) + pick(between_marks) +
			    std::to_string(marks[1]) + pick(between_marks) +
			    std::to_string(marks[2]);
			char line[128];
			std::snprintf(line, sizeof line,
			    "%d\t%s\t%d\t%d\t%d\t%.2f\n", num, name.c_str(),
			    marks[0], marks[1], marks[2],
			    (marks[0] + marks[1] + marks[2]) / 3.0);
			report += line;
		}
		input += pick(anywhere);
		output_stream o;
		output_stream e;
		input_stream in(input);
		ASSERT_TRUE(read_roster(in.get(), o.get(), e.get(), s,
		    input_source::file))
		    << input;
		average(s);
		write_report(o.get(), s);
		EXPECT_EQ(o.text(), prompts + report) << input;
		// No warning but of a number given twice, which a random
		// roster may give.
		std::istringstream said(e.text());
		for (std::string line; std::getline(said, line);)
			EXPECT_NE(line.find("has the same number"),
			    std::string::npos)
			    << input << line;
	}
}

// Rows of a sheet, as the reader says of them: an empty cell among the
// marks by its line, and a row a cell short, with the line whose first
// cell it took, before the error it brings about or after the count.
TEST_F(RosterRead, NamesTheRowOfAnEmptyCellOrOfACellMissing)
{
	const struct {
		const char *what;
		std::string input;
		int count;
		std::string said;
	} cases[] = {
	    {"an empty math cell", "2\r\n1\tA\t1\t2\t3\r\n2\tB\t4\t\t6\r\n", 1,
		said_line(said::math.empty_before, {"2", "2", "3"})},
	    {"an empty computer cell", "2\n1\tA\t\t2\t3\n2\tB\t4\t5\t6\n", 0,
		said_line(said::row_runs_on, {"1", "1", "2", "3"}) +
		    said_line(said::number.found, {"2", "3", "\"B\""})},
	    {"a count too low, its last row short",
		"1\n1\tA\t1\t2\n2\tB\t4\t5\t6\n", 0,
		said_line(said::row_runs_on, {"1", "1", "2", "3"})},
	};
	for (const auto &c : cases) {
		output_stream e;
		input_stream in(c.input);
		EXPECT_FALSE(read_roster(in.get(), out.get(), e.get(), s,
		    input_source::file))
		    << c.what;
		EXPECT_EQ(Count, c.count) << c.what;
		EXPECT_EQ(e.text(), c.said) << c.what;
		EXPECT_TRUE(take_and_name_rest(e.get())) << c.what;
		EXPECT_EQ(e.text(), c.said) << c.what << ": no rest named";
	}
}

} // namespace
