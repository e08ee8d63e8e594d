// The rules on a roster's rows, by the lines its records were read from.
#include <gtest/gtest.h>

#include "rows.h"

namespace {

// Per these cases, the record before is in doubt only where it ran over two lines, the error
// stopped at a cell, and that cell began on the record's last line, as in {2, 3} then {3, 3}; the
// same lines with no cell give no doubt.
TEST(Rows, TheRecordBeforeAnErrorIsInDoubtWhereItTookTheErrorsFirstCell)
{
	const struct {
		const char *layout;
		record_lines before, stopped;
		bool at_a_cell, in_doubt;
	} cases[] = {
	    {"a row a cell short ran into the next", {2, 3}, {3, 3}, true,
		true},
	    {"records over two lines, each starting a line", {2, 3}, {4, 5},
		true, false},
	    {"several records on one line", {2, 2}, {2, 2}, true, false},
	    {"one record a line", {2, 2}, {3, 3}, true, false},
	    {"the input ended, which is no cell", {2, 3}, {3, 3}, false, false},
	};
	// The layout is streamed into any failure, so a failed case names itself.
	for (const auto &c : cases)
		EXPECT_EQ(before_in_doubt(c.before, c.stopped, c.at_a_cell),
		    c.in_doubt)
		    << c.layout;
}

// Per these cases, the last record may be short only where it spans two lines and the record
// before, if any, kept to one.
TEST(Rows, TheLastRecordMayBeShortWhereItAloneRanOverALine)
{
	const struct {
		const char *layout;
		int n;
		// For a class of one there is no record before, so before is left all zero.
		record_lines last, before;
		bool may_be_short;
	} cases[] = {
	    {"a class of one, over two lines", 1, {2, 3}, {}, true},
	    {"a class of one, on one line", 1, {2, 2}, {}, false},
	    {"rows, the last over two lines", 2, {3, 4}, {2, 2}, true},
	    {"every record over two lines", 2, {4, 5}, {2, 3}, false},
	    {"rows, the last on one line", 2, {3, 3}, {2, 2}, false},
	};
	for (const auto &c : cases)
		EXPECT_EQ(last_may_be_short(c.n, c.last, c.before),
		    c.may_be_short)
		    << c.layout;
}

// A last record on one line is a row unless the record before ends on that same line; {0, 1} puts
// the count's line at 1.
TEST(Rows, TheLastRecordIsARowWhereItAloneTookItsLine)
{
	const struct {
		const char *layout;
		record_lines last, before;
		bool row;
	} cases[] = {
	    {"one record a line", {3, 3}, {2, 2}, true},
	    {"a class of one below its count", {2, 2}, {0, 1}, true},
	    {"the count on the record's line", {1, 1}, {0, 1}, false},
	    {"several records on one line", {2, 2}, {2, 2}, false},
	    {"a record over two lines", {3, 4}, {2, 2}, false},
	};
	for (const auto &c : cases)
		EXPECT_EQ(is_row(c.last, c.before), c.row) << c.layout;
}

// Each guess, from what was found where in the row an error stopped in,
// and beside each a row like it that gives no such guess.
TEST(Rows, TheLikelyCauseOfAnErrorIsGuessedFromWhatWasFoundWhere)
{
	using in = row_error::in;
	// A word for student 2's computer mark on line 3, the count on line
	// 1, student 1 on line 2.
	row_error word{};
	// Unchanged, this base error guesses no cause ("another word for a mark"), so each case's
	// guess comes from the fields it changes.
	word.field = in::computer;
	word.word = true;
	word.student = 2;
	word.line = 3;
	word.count_line = 1;
	word.record = {3, 3};
	word.before = {2, 2};
	// Copies the base and applies one change, so a case differs from the base only in what its
	// lambda sets.
	const auto with = [&word](auto change) {
		row_error e = word;
		change(e);
		return e;
	};
	const struct {
		const char *row;
		row_error e;
		row_cause cause;
	} cases[] = {
	    {"a word for the count, cells after it", with([](row_error &e) {
		     // A word for the count guesses a header row only with more cells after it on the
		     // line; alone it guesses nothing.
		     e.field = in::count;
		     e.student = 0;
		     e.more_on_line = true;
	     }),
		row_cause::header_row},
	    {"a word alone for the count (三)", with([](row_error &e) {
		     e.field = in::count;
		     e.student = 0;
	     }),
		row_cause::none},
	    {"a count with a digit in it", with([](row_error &e) {
		     e.field = in::count;
		     e.found_has_digit = true;
		     e.more_on_line = true;
	     }),
		row_cause::none},
	    {"student 1's number a word, below the count",
		with([](row_error &e) {
			e.field = in::number;
			e.student = 1;
		}),
		row_cause::header_row},
	    {"student 1's number a word on the count's line",
		with([](row_error &e) {
			e.field = in::number;
			e.student = 1;
			e.line = 1;
		}),
		row_cause::count_line_missing},
	    {"student 2's number a word",
		with([](row_error &e) { e.field = in::number; }),
		row_cause::none},
	    {"a number for a name, the record mid-line after the one before",
		with([](row_error &e) {
			e.name_is_number = true;
			e.record = {2, 3};
			e.before = {2, 2};
		}),
		row_cause::extra_column_after},
	    {"a number for a name, the record starting its line",
		with([](row_error &e) { e.name_is_number = true; }),
		row_cause::extra_column_before},
	    {"a number for student 1's name", with([](row_error &e) {
		     e.name_is_number = true;
		     e.student = 1;
		     e.record = {2, 2};
		     e.before = {2, 2};
	     }),
		row_cause::extra_column_before},
	    {"a letter glued to the number", with([](row_error &e) {
		     // Letters glued to the number guess glued_to_number; letters alone for the computer
		     // mark guess a name with a blank.
		     e.name_glued = true;
		     e.found_is_letters = true;
	     }),
		row_cause::glued_to_number},
	    {"a Latin word for a mark",
		with([](row_error &e) { e.found_is_letters = true; }),
		row_cause::name_with_blank},
	    {"another word for a mark", word, row_cause::none},
	    {"a word for the math mark", with([](row_error &e) {
		     // The same letters in another field guess nothing, so that guess depends on the
		     // field.
		     e.field = in::other;
		     e.found_is_letters = true;
	     }),
		row_cause::none},
	    {"no word but a number gone wrong", with([](row_error &e) {
		     // Without word set, letters give no guess.
		     e.word = false;
		     e.found_is_letters = true;
	     }),
		row_cause::none},
	};
	for (const auto &c : cases)
		EXPECT_EQ(likely_cause(c.e), c.cause) << c.row;
}

} // namespace
