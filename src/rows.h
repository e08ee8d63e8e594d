// The rows of a roster, as a sheet saves them or a teacher types them, one
// student a line: the lines a record was read from, and what they say of
// a record that ran on over a line break.  The reader counts the lines
// (tokens.h); the dialogue asks these rules which record is in doubt.
#ifndef ROWS_H
#define ROWS_H

// The lines a record was read from: that of its student number, and that
// of its last token so far.
struct record_lines {
	int first = 0;
	int last = 0;
};

// Whether the record before the one an error stopped is the likely
// mistake: it ran on over a line break, and the stopped one starts in the
// middle of the line it ran on into, on the cell it left.  A row of a
// sheet a cell short reads so; records laid out over two lines each start
// a line, and several on one line run over none.  at_a_cell says the
// error was met at a token: the end of the input or a read error is no
// cell, and says nothing of the record before.
bool before_in_doubt(const record_lines &before, const record_lines &stopped,
    bool at_a_cell);

// Whether the last of n records, read whole, may be a row a cell short: it
// ran on over a line break, and in rows, that is, the record before it, if
// any, took one line.  It is one if a token follows it on the line it
// ended on, the cell it left (a count one too low, a row of totals).
bool last_may_be_short(int n, const record_lines &last,
    const record_lines &before);

// Whether the last record is a row: it took one line, which starts with
// it (the record before, or the count, ended on a line above).
bool is_row(const record_lines &last, const record_lines &before);

// What the row an error stopped in most likely holds, by what was found
// where: the words of a header row, a count line left out (its first
// student's number read as the count), a column too many after the marks
// (a total) or before the student number (a row number), a letter glued
// to the student number, read as the name, or a name with a blank in it.  A
// guess, said as one: "if ...".
enum class row_cause {
	none,
	header_row,
	count_line_missing,
	extra_column_after,
	extra_column_before,
	glued_to_number,
	name_with_blank,
};

// An error in a row, as the guess takes it.
struct row_error {
	enum class in { count, number, computer, other } field = in::other;
	bool word = false;   // the token found is no number at all
	int student = 0;     // by place, from 1; 0 for the count
	int line = 0;        // of the token found
	int count_line = 0;  // of the count
	record_lines record; // of the student stopped, and of the one before
	record_lines before;
	bool name_is_number = false;   // the student's name is digits alone
	bool name_glued = false;       // and was glued to the student number
	bool found_has_digit = false;  // the token found holds a digit
	bool found_is_letters = false; // it is two or more ASCII letters alone
	bool more_on_line = false; // the count has cells after it on its line
};

row_cause likely_cause(const row_error &e);

#endif
