// The words of every message the program gives, in English, each a whole
// sentence as the catalog (po/) holds it for translation.  A %d takes a
// number, a %s a quoted token or the system's words for an error; the
// translation keeps them in their order.  A line of the input is counted
// as Notepad counts it, from 1.  A message starts "roster: ", which is
// the program's name and not translated; what guides (a prompt's meaning,
// the window's question) does not.
#ifndef SAID_H
#define SAID_H

#include <cerrno>

// Marks words for the catalog (xgettext --keyword=words): they are
// translated as a message is composed, not here.
constexpr const char *
words(const char *english)
{
	return english;
}

namespace said {

// Of the input as a whole.
inline constexpr const char *read_error = words("read error: %s");
inline constexpr const char *utf16 = words(
    "the input is UTF-16 text; in Notepad, save it as ANSI or UTF-8");
inline constexpr const char *too_many = words(
    "line %d: too many students: %d (at most %d)");
inline constexpr const char *rest_after_count = words(
    "the count is %d; the input after student %d, from %s on line %d, was not "
    "read; check the count");
// Said after rest_after_count, of a token past the records on the line
// of the last record, a row.
inline constexpr const char *row_too_long = words(
    "line %d: the row holds more than %d cells; if a column was added (a "
    "total, a class), delete it");
inline constexpr const char *rest_after_zero = words(
    "the count is %d; the input after it, from %s on line %d, was not read; "
    "check the count");
inline constexpr const char *rest_after_error = words(
    "the input typed after the error, from %s on line %d, was not read; "
    "correct the roster and run it again");
inline constexpr const char *write_error = words("write error: %s");

// The system's words after "read error: " and "write error: " for the
// errors a teacher can meet on Windows, whose C runtime words them in
// English alone: said in her language, with what to do.  Elsewhere the C
// library's words are said, which it translates itself.
inline constexpr const char *not_in_code_page = words(
    "the console's code page lacks a character typed; run chcp 936 first");
inline constexpr const char *device_failed = words("the disk or device failed");
inline constexpr const char *disk_full = words("the disk is full");
inline constexpr const char *access_denied = words("access is denied");
inline constexpr const char *reader_ended = words(
    "the program the output went to has ended");
inline constexpr const char *stream_closed = words(
    "the input or output is closed");
inline constexpr const char *no_memory = words("not enough memory");
struct system_words {
	int error;
	const char *words;
};
inline constexpr system_words system_errors[] = {{EILSEQ, not_in_code_page},
    {EIO, device_failed}, {ENOSPC, disk_full}, {EACCES, access_denied},
    {EPIPE, reader_ended}, {EBADF, stream_closed}, {ENOMEM, no_memory}};
inline constexpr const char *close_window = words(
    "Press Enter to close this window.");
// What each prompt asks, said after it at the keyboard (prompts are
// English whatever her language).
inline constexpr const char *count_prompt_meaning = words(
    "type how many students there are:");
inline constexpr const char *record_prompt_meaning = words(
    "type one student a line: number, name, computer, math and "
    "English marks");

// Of a record read whole: the student by place and number, the line of
// its student number, and the name.
inline constexpr const char *long_name = words(
    "student %d (number %d), line %d: name %s is longer than %d "
    "bytes; kept as %s");
inline constexpr const char *hidden = words(
    "student %d (number %d), line %d: name %s holds a hidden character; "
    "replace it with a space or delete it");
inline constexpr const char *leading_zero = words(
    "student %d (number %d), line %d: the student number %s is "
    "reported without its leading zeros");
inline constexpr const char *same_number = words(
    "student %d (number %d), line %d: student %d has the same "
    "number");

// Of a record read whole that the error after it shows to be a row of a
// sheet a cell short: it took the first cell of the next row.  Its line,
// then the line it ran on into.
inline constexpr const char *row_runs_on = words(
    "student %d (number %d), line %d: a cell is missing, so the "
    "first cell of line %d was read as a mark; this student and "
    "those after are not reported");

// Of a name that took the computer mark: a full-width space, which is no
// white space to the program, joined them, and the marks after it moved.
inline constexpr const char *name_took_mark = words(
    "student %d (number %d), line %d: a full-width space joined a mark "
    "to the name %s; type a half-width space there (Shift+Space)");

// Said after an error on a token that holds what an input method in
// full-width mode types, which the error may be due to.
inline constexpr const char *full_width_space = words(
    "line %d: %s holds a full-width space; type it in half-width "
    "(Shift+Space)");
inline constexpr const char *full_width_digits = words(
    "line %d: %s holds full-width digits; type them in half-width "
    "(Shift+Space)");

// Said after an error, of what the row it stopped in most likely holds.
inline constexpr const char *header_row = words(
    "line %d: if it is a row of headings, delete it");
inline constexpr const char *count_line_missing = words(
    "line %d: if %d is a student number, put the count on a line "
    "above");
inline constexpr const char *extra_column_after = words(
    "line %d: %d follows the marks of student %d; if it is a total or "
    "another extra column, delete that column");
inline constexpr const char *extra_column_before = words(
    "line %d: the name %s is a number; if the first column holds row "
    "numbers, delete that column");
inline constexpr const char *glued_to_number = words(
    "line %d: if %s, glued to the student number, is no name, delete "
    "it");
inline constexpr const char *name_with_blank = words(
    "line %d: if %s is part of the name, write the name without "
    "blanks");

// What went wrong in a field, one sentence for each way it can: the input
// ended, a token is not what the field takes (out of range: a number too
// big for it), a number has more glued to it, a token holds a NUL byte,
// and for the math and English marks, an empty cell of a sheet came before
// it.  A record's field names the student by place, and by number once it
// was read, then the line of what was found (of the empty cell; of the
// record, where the input ended in it).  The count's names its line.
struct field_words {
	const char *end = nullptr;
	const char *found = nullptr;
	const char *out_of_range = nullptr;
	const char *not_whole = nullptr;
	const char *nul = nullptr;
	const char *empty_before = nullptr;
};

inline constexpr field_words count{
    words("expected the number of students, found end of input"),
    words("line %d: expected the number of students, found %s"),
    words("line %d: expected the number of students, found %s (out of "
	  "range)"),
    words("line %d: the number of students is not a whole number: %s; write a "
	  "whole number"),
    words("line %d: the number of students holds a NUL byte, as in UTF-16: %s; "
	  "save the roster as ANSI")};
// A student number may have the name glued to it (12Ann), but not what
// makes it another number (101.5, 2023-01, 101,Ann).
inline constexpr field_words number{
    words("student %d: expected the student number, found end of input"),
    words("student %d, line %d: expected the student number, found %s"),
    words("student %d, line %d: expected the student number, found %s "
	  "(out of range)"),
    words("student %d, line %d: the student number is not a whole number: %s; "
	  "write a whole number"),
    words("student %d, line %d: the student number holds a NUL byte, as in "
	  "UTF-16: %s; save the roster as ANSI")};
// A name is any token: it fails only where the input ends or on a NUL
// byte, and has no other sentence; the end's stands in for those.
inline constexpr const char *name_end = words(
    "student %d (number %d), line %d: expected the name, found end "
    "of input");
inline constexpr field_words name{name_end, name_end, name_end, name_end,
    words("student %d (number %d), line %d: the name holds a NUL byte, as in "
	  "UTF-16: %s; save the roster as ANSI")};
inline constexpr field_words computer{
    words("student %d (number %d), line %d: expected the computer mark, "
	  "found end of input"),
    words("student %d (number %d), line %d: expected the computer mark, "
	  "found %s"),
    words("student %d (number %d), line %d: expected the computer mark, "
	  "found %s (out of range)"),
    words("student %d (number %d), line %d: the computer mark is not a whole "
	  "number: %s; write a whole number"),
    words("student %d (number %d), line %d: the computer mark holds a NUL "
	  "byte, as in UTF-16: %s; save the roster as ANSI")};
inline constexpr field_words math{
    words("student %d (number %d), line %d: expected the math mark, "
	  "found end of input"),
    words("student %d (number %d), line %d: expected the math mark, "
	  "found %s"),
    words("student %d (number %d), line %d: expected the math mark, "
	  "found %s (out of range)"),
    words("student %d (number %d), line %d: the math mark is not a whole "
	  "number: %s; write a whole number"),
    words("student %d (number %d), line %d: the math mark holds a NUL byte, as "
	  "in UTF-16: %s; save the roster as ANSI"),
    words("student %d (number %d), line %d: an empty cell after the "
	  "computer mark; fill it in (0 if absent)")};
inline constexpr field_words english{
    words("student %d (number %d), line %d: expected the English mark, "
	  "found end of input"),
    words("student %d (number %d), line %d: expected the English mark, "
	  "found %s"),
    words("student %d (number %d), line %d: expected the English mark, "
	  "found %s (out of range)"),
    words("student %d (number %d), line %d: the English mark is not a whole "
	  "number: %s; write a whole number"),
    words("student %d (number %d), line %d: the English mark holds a NUL byte, "
	  "as in UTF-16: %s; save the roster as ANSI"),
    words("student %d (number %d), line %d: an empty cell after the math "
	  "mark; fill it in (0 if absent)")};

// The marks a quoted token stands between, %s standing for it: the
// catalog gives each language its own (“%s” in Chinese).
inline constexpr const char *quote_marks = words("\"%s\"");

// Every message above, once, and the quote marks: for the checks that
// every one has its translation and that nothing else is said.
inline constexpr const char *all[] = {read_error, utf16, too_many,
    rest_after_count, row_too_long, rest_after_zero, rest_after_error,
    write_error, not_in_code_page, device_failed, disk_full, access_denied,
    reader_ended, stream_closed, no_memory, close_window, count_prompt_meaning,
    record_prompt_meaning, long_name, hidden, leading_zero, same_number,
    row_runs_on, name_took_mark, full_width_space, full_width_digits,
    header_row, count_line_missing, extra_column_after, extra_column_before,
    glued_to_number, name_with_blank, count.end, count.found,
    count.out_of_range, count.not_whole, count.nul, number.end, number.found,
    number.out_of_range, number.not_whole, number.nul, name.end, name.nul,
    computer.end, computer.found, computer.out_of_range, computer.not_whole,
    computer.nul, math.end, math.found, math.out_of_range, math.not_whole,
    math.nul, math.empty_before, english.end, english.found,
    english.out_of_range, english.not_whole, english.nul, english.empty_before,
    quote_marks};

} // namespace said

#endif
