// The dialogue: prompts, records, report, and what is said of the input.
#include "input_output.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <initializer_list>

#include "language.h"
#include "messages.h"
#include "roster_encoding.h"
#include "rows.h"
#include "said.h"
#include "tokens.h"

namespace {

const char count_prompt[] = "please enter the number of the student:";
const char record_prompt[] = "please enter the information of the student:";

// What a message about a field says, and whether its number must end at
// white space (a mark, the count) or may have a name glued to it.
struct field {
	const said::field_words *words;
	bool whole;
};
const field count_field{&said::count, true};
const field number_field{&said::number, false};
const field name_field{&said::name, false};
const field computer_field{&said::computer, true};
const field math_field{&said::math, true};
const field english_field{&said::english, true};

// A name that a warning may be due for: one too long for its field,
// whose cut waits until the roster decides its encoding, or one with a
// byte past ASCII or a control byte, which may hold a character that
// cannot be seen.  What is said of it waits until its record is read
// whole.
struct name_to_check {
	int record;
	token seen;
	bool cut;
};

// A student number written with a leading zero (007), as written, which
// the report leaves out.
struct zero_led_number {
	int record;
	token seen;
};

// Everything known of the roster being read, made afresh for each one
// by read_roster, which owns it.  The names to check are the first
// waiting_count of waiting_names.
struct roster_reading {
	token_input input{};
	input_source from = input_source::pipe;
	roster_text text;
	int waiting_count = 0;
	int zero_led_count = 0; // of zero_led
	// The count as read, which the warning about input left unread
	// names; Count is the records read whole.
	int count_asked = 0;
	int count_line = 0;
	bool name_glued = false; // to the student number being read
	// The lines of the record being read, and of the one before it.
	record_lines record;
	record_lines before;
	bool whole = false; // every record the count asks for was read
	// What stopped the reading, said after what the records before it
	// call for.
	struct {
		int student; // set once the reading stops, from 1
		const field *in;
		scan_status status;
		token seen;
	} failure{};
};
roster_reading now;
// Room for the names to check and the numbers with a leading zero, one a
// record, and for the line of each record: scratch, not state (only the
// first now.waiting_count names, now.zero_led_count numbers and the lines
// of the records read are ever read), so that making a roster's reading
// afresh clears only what it must.
name_to_check waiting_names[Maxsize];
zero_led_number zero_led[Maxsize];
int record_line[Maxsize];

// Bytes of the input to quote, in the encoding of the roster's text.
quote
quoted(const char *b, std::size_t len, bool more)
{
	return {b, len, more, text_charset(&now.text, b, len, more)};
}

// How much of a token a message shows: its start, cut where a character
// ends if there is more.
std::size_t
shown_length(const token &t)
{
	return t.more ?
	    roster_cut(&now.text, t.bytes, t.len, sizeof t.bytes, true) :
	    t.len;
}

quote
quoted(const token &t)
{
	return quoted(t.bytes, shown_length(t), t.more);
}

// A name as the report keeps it, to quote.
quote
quoted_name(const char *name)
{
	return quoted(name, std::strlen(name), false);
}

// What an input method in full-width mode typed into a token.
full_width
full_width_in(const token &t)
{
	const std::size_t len = shown_length(t);
	return find_full_width(t.bytes, len, t.more,
	    text_charset(&now.text, t.bytes, len, t.more));
}

// Stores a name's token in its field, cut to fit in the roster's encoding;
// says whether it was cut.
bool
store_name(char *name, const token &t)
{
	const std::size_t room = sizeof student::name - 1;
	const bool cut = t.more || t.len > room;
	const std::size_t n = cut ?
	    roster_cut(&now.text, t.bytes, t.len, room, t.more) :
	    t.len;
	// A copy of the field's size, which the compiler makes in two moves,
	// then the end where the kept bytes end.
	static_assert(sizeof t.bytes >= sizeof student::name);
	std::memcpy(name, t.bytes, sizeof student::name);
	name[n] = '\0';
	return cut;
}

// Says that the name in seen, of record i, holds a character that shows
// as a blank or as nothing, or a control: what the teacher cannot find by
// looking, what may have joined a mark to the name, and what makes the
// report show another name than it holds (Ann and three backspaces).
void
say_unseen(std::FILE *err, const student *s, int i, const token &seen)
{
	const charset cs = text_charset(&now.text, seen.bytes, seen.len,
	    seen.more);
	if (!shows_unseen(seen.bytes, seen.len, seen.more, cs))
		return;
	write_line(err,
	    message(said::hidden,
		{i + 1, s[i].num, record_line[i], quoted(seen)}));
}

// Cuts the long names of the records before end, in the encoding the
// names read so far say, and says what was kept of each and what of each
// cannot be seen; a record from end on is not in the report, and its name
// is said nothing of, but for what cannot be seen in the name of the
// record an error stopped, which may be why.
void
cut_and_warn_of_names(std::FILE *err, student *s, int end, bool stopped)
{
	for (int k = 0; k < now.waiting_count; ++k) {
		const name_to_check &n = waiting_names[k];
		if (stopped && n.record == end)
			say_unseen(err, s, n.record, n.seen);
		if (n.record >= end)
			continue;
		if (n.cut) {
			const student &rec = s[n.record];
			store_name(s[n.record].name, n.seen);
			write_line(err,
			    message(said::long_name,
				{n.record + 1, rec.num, record_line[n.record],
				    quoted(n.seen),
				    static_cast<int>(sizeof rec.name) - 1,
				    quoted_name(rec.name)}));
		}
		say_unseen(err, s, n.record, n.seen);
	}
	now.waiting_count = 0;
}

// Says which of the first n records give a student number with a leading
// zero, which the report leaves out (007 as 7).
void
warn_of_leading_zeros(std::FILE *err, const student *s, int n)
{
	for (int k = 0; k < now.zero_led_count; ++k) {
		const zero_led_number &z = zero_led[k];
		if (z.record < n)
			write_line(err,
			    message(said::leading_zero,
				{z.record + 1, s[z.record].num,
				    record_line[z.record], quoted(z.seen)}));
	}
}

// Says which of the first n records give a student number that one before
// them gave: a row pasted twice, most likely.
void
warn_repeated_numbers(std::FILE *err, const student *s, int n)
{
	// Most rosters are in the order of their numbers, and then none is
	// given twice: a look at each pair of neighbours spares the run
	// nearly all of the pairs' comparisons.
	int rising = 1;
	while (rising < n && s[rising - 1].num < s[rising].num)
		++rising;
	if (rising >= n)
		return;
	for (int j = 1; j < n; ++j) {
		int i = 0;
		while (i < j && s[i].num != s[j].num)
			++i;
		if (i == j)
			continue;
		write_line(err,
		    message(said::same_number,
			{j + 1, s[j].num, record_line[j], i + 1}));
	}
}

// Keeps what the input failed on, to be said once the records before it
// are; false, for the read that failed to return.
bool
keep_failure(const field &f, scan_status status, const token &t)
{
	now.failure = {0, &f, status, t};
	return false;
}

// The words that say how a field failed.
const char *
failure_words(const said::field_words &w, scan_status status)
{
	switch (status) {
	case scan_status::end:
		return w.end;
	case scan_status::not_whole:
		return w.not_whole;
	case scan_status::nul:
		return w.nul;
	case scan_status::out_of_range:
		return w.out_of_range;
	case scan_status::empty_cell:
		return w.empty_before;
	case scan_status::took_mark:
		return said::name_took_mark;
	default:
		return w.found;
	}
}

// How long the reader looks past the records at what a pipe gives: a
// writer that sends its rest sends it well within the moment.
constexpr int look_ms = 100;

// Whether a token follows the last one read on its line: of a file or a
// pipe as far as it comes at once; at a terminal, as far as it was typed
// with the line (pasted), never waited for.
bool
more_on_line()
{
	return token_follows_on_line(&now.input,
	    now.from == input_source::terminal ? 0 : look_ms);
}

// Whether text is digits alone, as a number read as a name is.
bool
is_digits(const char *text)
{
	const char *p = text;
	while (is_digit(static_cast<unsigned char>(*p)))
		++p;
	return p != text && *p == '\0';
}

// Whether a byte kept of t passes test.
bool
any_byte(const token &t, bool (*test)(int))
{
	return std::any_of(t.bytes, t.bytes + t.len,
	    [test](char c) { return test(static_cast<unsigned char>(c)); });
}

// Says what the row the reading stopped in most likely holds, where what
// was found where says it (likely_cause).
void
say_likely_cause(std::FILE *err, const student *s)
{
	const auto &stop = now.failure;
	using in = row_error::in;
	row_error e{};
	e.field = stop.in == &count_field ? in::count :
	    stop.in == &number_field      ? in::number :
	    stop.in == &computer_field    ? in::computer :
					    in::other;
	e.word = stop.status == scan_status::not_number;
	e.student = stop.student;
	e.line = stop.seen.line;
	e.count_line = now.count_line;
	e.record = now.record;
	e.before = now.before;
	const int i = stop.student - 1;
	if (e.field == in::computer) {
		const char *name = s[i].name;
		e.name_is_number = is_digits(name);
		// A letter or a sign glued (101A, 101号), not a name glued
		// whole.
		e.name_glued = now.name_glued && std::strlen(name) <= 3;
	}
	// A header row has cells after the one read as the count.
	e.more_on_line = e.field == in::count && more_on_line();
	e.found_has_digit = any_byte(stop.seen, is_digit);
	e.found_is_letters = stop.seen.len >= 2 &&
	    !any_byte(stop.seen, [](int c) { return !is_ascii_letter(c); });
	switch (likely_cause(e)) {
	case row_cause::header_row:
		write_line(err, message(said::header_row, {e.line}));
		break;
	case row_cause::count_line_missing:
		write_line(err,
		    message(said::count_line_missing,
			{now.count_line, now.count_asked}));
		break;
	case row_cause::extra_column_after:
		write_line(err,
		    message(said::extra_column_after,
			{e.record.first, s[i].num, i}));
		break;
	case row_cause::extra_column_before:
		write_line(err,
		    message(said::extra_column_before,
			{e.record.first, quoted_name(s[i].name)}));
		break;
	case row_cause::glued_to_number:
		write_line(err,
		    message(said::glued_to_number,
			{e.record.first, quoted_name(s[i].name)}));
		break;
	case row_cause::name_with_blank:
		write_line(err,
		    message(said::name_with_blank,
			{e.line, quoted(stop.seen)}));
		break;
	default:
		break;
	}
}

// Says what the input failed on: the field, by the student it is of, by
// place and by number once that was read (the count is of no student),
// and the line of what was found there: of the empty cell before it, or
// of the record where the input ended (of none, where it ended before the
// count or a record).
void
report_failure(std::FILE *err, const student *s)
{
	const auto &stop = now.failure;
	if (stop.status == scan_status::read_error) {
		write_line(err,
		    message(said::read_error, {system_error{stop.seen.error}}));
		return;
	}
	const char *sentence = failure_words(*stop.in->words, stop.status);
	const quote token = quoted(stop.seen);
	const int i = stop.student - 1;
	const bool end = stop.status == scan_status::end;
	const int line = stop.seen.line;
	// A sentence takes as many of these as it names, from the first:
	// where the input ended, no line, or the record's, and no token; of
	// an empty cell, no token.
	if (stop.in == &count_field)
		write_line(err, message(sentence, {line, token}));
	else if (stop.in == &number_field)
		write_line(err, message(sentence, {stop.student, line, token}));
	else
		write_line(err,
		    message(sentence,
			{stop.student, s[i].num, end ? now.record.first : line,
			    token}));
	// What the input method typed, which the error may be due to; else
	// what the row most likely holds.
	if (end || stop.status == scan_status::empty_cell ||
	    stop.status == scan_status::took_mark)
		return;
	const full_width typed = full_width_in(stop.seen);
	if (typed.space)
		write_line(err, message(said::full_width_space, {line, token}));
	if (typed.digits)
		write_line(err,
		    message(said::full_width_digits, {line, token}));
	if (!typed.space && !typed.digits)
		say_likely_cause(err, s);
}

// Inline, as the scan it wraps: it runs for every number of the roster.
// t, fresh, is left as the scan leaves it.
[[gnu::always_inline]] inline bool
read_number(const field &f, int *value, token *t)
{
	const scan_status status = scan_number(&now.input, value, t, f.whole);
	now.record.last = t->line;
	if (status != scan_status::ok)
		return keep_failure(f, status, *t);
	return true;
}

// A mark after the first, which an empty cell of a sheet before it would
// have moved out of its place.  (Several tabs between a name and the first
// mark may align columns.)
bool
read_mark_after_cell(const field &f, int *value)
{
	token t{};
	if (!read_number(f, value, &t))
		return false;
	if (now.input.empty_cell) {
		// The cell's line, and the byte that ended the mark, as a
		// token that failed keeps them.
		token cell{};
		cell.line = now.input.cell_line;
		cell.stop = now.input.last;
		return keep_failure(f, scan_status::empty_cell, cell);
	}
	return true;
}

bool
read_name(student *s, int i)
{
	token t{};
	const scan_status status = scan_token(&now.input, &t);
	now.record.last = t.line;
	if (status != scan_status::ok)
		return keep_failure(name_field, status, t);
	// A name of ASCII, as most are, says nothing of the encoding.
	if (t.beyond_ascii)
		see_name(&now.text, t.bytes, t.len, t.more);
	// A full-width space is no white space to the reader: one before
	// digits took the computer mark into the name, and moved the rest.
	if (t.beyond_ascii && full_width_in(t).space_before_digit)
		return keep_failure(name_field, scan_status::took_mark, t);
	const bool cut = store_name(s[i].name, t);
	if (cut || t.beyond_ascii || t.control)
		waiting_names[now.waiting_count++] = {i, t, cut};
	return true;
}

bool
read_student(student *s, int i)
{
	student *rec = &s[i];
	now.before = now.record;
	token written{};
	token computer_seen{};
	const bool number = read_number(number_field, &rec->num, &written);
	if (number && now.input.leading_zero)
		zero_led[now.zero_led_count++] = {i, written};
	now.name_glued = now.input.glued;
	now.record.first = now.record.last;
	record_line[i] = now.record.first;
	return number && read_name(s, i) &&
	    read_number(computer_field, &rec->computer, &computer_seen) &&
	    read_mark_after_cell(math_field, &rec->math) &&
	    read_mark_after_cell(english_field, &rec->english);
}

// Reads past a byte order mark; says what is wrong with one that is not
// UTF-8's.
bool
read_start(std::FILE *err)
{
	token t{};
	const scan_status status = skip_byte_order_mark(&now.input, &t,
	    &now.text.utf8_mark);
	if (status == scan_status::ok)
		return true;
	if (status == scan_status::utf16) {
		write_line(err, message(said::utf16));
		return false;
	}
	keep_failure(count_field, status, t);
	report_failure(err, nullptr);
	return false;
}

// Where the input ended in the middle of a typed line (Ctrl-D there), the
// next line written would go on from what was typed: a line feed first.
void
end_typed_line(std::FILE *err)
{
	if (now.from != input_source::terminal || !now.input.ended_mid_line)
		return;
	now.input.ended_mid_line = false;
	text_line l;
	add(&l, "\n");
	write_line(err, l);
}

// Reads the count and refuses one the roster cannot hold before any
// record is asked for.
bool
read_count(std::FILE *err, int *n)
{
	token t{};
	const bool read = read_number(count_field, n, &t);
	now.count_line = now.record.last;
	end_typed_line(err);
	if (!read) {
		report_failure(err, nullptr);
		return false;
	}
	if (*n <= Maxsize)
		return true;
	write_line(err, message(said::too_many, {now.count_line, *n, Maxsize}));
	// A student's number read as the count has the rest of the row after
	// it on its line.
	if (more_on_line())
		write_line(err,
		    message(said::count_line_missing, {now.count_line, *n}));
	return false;
}

// Says on standard error, err, what a prompt asks, where she types at the
// screen and reads it there: in her language, or in English where the
// prompt itself went elsewhere (roster > report.txt).
void
explain_prompt(const char *meaning, std::FILE *out, std::FILE *err)
{
	if (now.from != input_source::terminal || !on_screen(err))
		return;
	text_line l;
	// Words in English, the prompt's own language, say nothing more
	// where it showed.
	if (!add_in_her_language(&l, meaning) && on_screen(out))
		return;
	add(&l, "\n");
	write_aside(err, l);
}

// Writes a prompt, then what it asks (explain_prompt).  Before a read that
// may wait it is sent on at once, so that it shows before the program
// waits for the answer, through a pipe too.  A write that fails leaves its
// mark on the stream, and is reported with the report's
// (flush_output_or_say_why).
void
prompt(const char *text, const char *meaning, std::FILE *out, std::FILE *err)
{
	text_line l;
	add(&l, text);
	add(&l, "\n");
	write_line(out, l);
	if (now.from != input_source::file)
		static_cast<void>(flush_lines(out));
	explain_prompt(meaning, out, err);
}

// Says that the input from t on was not read, after the roster's count
// or after the error that stopped it.
void
report_rest(std::FILE *err, const token &t)
{
	const quote from = quoted(t);
	if (!now.whole)
		write_line(err,
		    message(said::rest_after_error, {from, t.line}));
	else if (now.count_asked > 0) {
		write_line(err,
		    message(said::rest_after_count,
			{now.count_asked, now.count_asked, from, t.line}));
		// On the last record's line, where that record is a row, the
		// token is a column too many (a total, or a class before the
		// marks, which moved them) past its five cells.
		if (t.line == now.record.first &&
		    is_row(now.record, now.before))
			write_line(err,
			    message(said::row_too_long, {t.line, 5}));
	} else
		write_line(err,
		    message(said::rest_after_zero,
			{now.count_asked, from, t.line}));
}

// What was typed ahead at a terminal, the bytes given back to the input
// first; taken whatever it is, named unless it is white space alone.
void
take_and_name_typed_ahead(std::FILE *err)
{
	// (No byte is left in the input then: one left after a student
	// number is the name's, taken with it.)
	char typed[4096];
	const std::size_t len = take_typed_ahead(typed, sizeof typed);
	// After an error, the rest of its line was typed with it, not after
	// it: what follows the line is what is named.
	const int stop = now.failure.seen.stop;
	// GCOVR_EXCL_BR_START: a Linux terminal ends a typed line with an LF,
	// a Windows console with a CR LF
	const bool past_line = !now.whole && stop != '\n' && stop != '\r';
	// GCOVR_EXCL_BR_STOP
	token t{};
	if (first_token(&now.input, typed, len, past_line, &t))
		report_rest(err, t);
}

// The bytes a pipe holds past the records, as far as they come at once
// (byte_arrives): to the end of the first token, at most room of them.
// A Ctrl-Z byte last of all is the end, as in a file, but at a token's
// end, where a file's keeps it; so is one after which nothing comes at
// once.  Returns how many it kept, or invalid on a read error, which
// errno says.
std::size_t
take_piped_ahead(char *out, std::size_t room)
{
	int budget_ms = look_ms;
	std::FILE *in = now.input.in;
	std::size_t kept = 0;
	bool in_token = false;
	while (kept < room && byte_arrives(in, &budget_ms)) {
		int c = next_byte(in);
		// A Ctrl-Z byte before a token with nothing seen after it is
		// taken as the old end-of-file mark.
		if (c == end_of_file_mark && !in_token) {
			const int after = byte_arrives(in, &budget_ms) ?
			    next_byte(in) :
			    EOF;
			if (after != EOF)
				put_back(after, in);
			else
				c = EOF;
		}
		if (c == EOF)
			return read_failed(in) ? invalid : kept;
		if (in_token && is_space(c))
			break;
		in_token = in_token || !is_space(c);
		out[kept++] = static_cast<char>(c);
	}
	return kept;
}

// Says what a pipe held past the records, as far as it came at once;
// false on a read error, which it reports.
bool
take_and_name_piped_ahead(std::FILE *err)
{
	char piped[4096];
	const std::size_t len = take_piped_ahead(piped, sizeof piped);
	if (len == invalid) {
		write_line(err,
		    message(said::read_error, {system_error{errno}}));
		return false;
	}
	token t{};
	if (first_token(&now.input, piped, len, false, &t))
		report_rest(err, t);
	return true;
}

} // namespace

bool
read_roster(std::FILE *in, std::FILE *out, std::FILE *err, student *s,
    input_source from)
{
	now = roster_reading{};
	now.input.in = in;
	now.from = from;
	prompt(count_prompt, said::count_prompt_meaning, out, err);
	int n = 0;
	if (!read_start(err) || !read_count(err, &n)) {
		Count = 0;
		return false;
	}
	now.count_asked = n;
	prompt(record_prompt, said::record_prompt_meaning, out, err);
	int i = 0;
	while (i < n && read_student(s, i)) {
		++i;
		// Where the encoding is certain, a long name is said of as
		// soon as its record is whole.  (Asked only of a long name:
		// the encoding costs reading the locale.)
		if (now.waiting_count > 0 && !cut_waits(&now.text))
			cut_and_warn_of_names(err, s, i, false);
	}
	// Only records read whole are in use; a count of 0 or below asks
	// for none and so is read whole.  The report stops before a record
	// the error shows to be a row a cell short.
	const bool stopped = i < n;
	const record_lines *short_row = nullptr;
	const scan_status status = now.failure.status;
	// The end of the input, or a read error, is no cell.
	const bool at_a_cell = status != scan_status::end &&
	    status != scan_status::read_error;
	if (stopped && i > 0 &&
	    before_in_doubt(now.before, now.record, at_a_cell))
		short_row = &now.before;
	// The last record read whole was a row a cell short where a token
	// follows it on its line.
	else if (!stopped && i > 0 &&
	    last_may_be_short(i, now.record, now.before) && more_on_line())
		short_row = &now.record;
	now.whole = !stopped && short_row == nullptr;
	Count = short_row != nullptr ? i - 1 : i;
	end_typed_line(err);
	// The warnings of the names and numbers of the records reported.
	cut_and_warn_of_names(err, s, Count, !now.whole);
	warn_of_leading_zeros(err, s, Count);
	warn_repeated_numbers(err, s, Count);
	if (short_row != nullptr)
		write_line(err,
		    message(said::row_runs_on,
			{i, s[i - 1].num, short_row->first, short_row->last}));
	if (stopped) {
		// The student the reading stopped at; the field's sentence
		// names its number too once that was read.
		now.failure.student = i + 1;
		report_failure(err, s);
	}
	return now.whole;
}

bool
take_and_name_rest(std::FILE *err)
{
	if (now.from == input_source::terminal) {
		take_and_name_typed_ahead(err);
		return true;
	}
	if (!now.whole)
		return true;
	if (now.from == input_source::pipe)
		return take_and_name_piped_ahead(err);
	token t{};
	const scan_status status = scan_token(&now.input, &t);
	if (status == scan_status::read_error) {
		keep_failure(count_field, status, t);
		report_failure(err, nullptr);
		return false;
	}
	if (status != scan_status::end)
		report_rest(err, t);
	return true;
}

void
write_report(std::FILE *out, const student *s)
{
	for (int i = 0; i < Count; ++i) {
		const char *name = s[i].name;
		text_line l;
		// A name of ASCII, as most are, is the same in any encoding,
		// and asking would cost reading the locale.
		if (now.text.names > 0 && !is_ascii(name, std::strlen(name)))
			l.in = text_charset(&now.text, name, std::strlen(name),
			    false);
		// As "%d\t%s\t%d\t%d\t%d\t%.2f\n" prints it.
		add_number(&l, s[i].num);
		add_byte(&l, '\t');
		add(&l, name);
		for (const int mark :
		    {s[i].computer, s[i].math, s[i].english}) {
			add_byte(&l, '\t');
			add_number(&l, mark);
		}
		add_byte(&l, '\t');
		add_average(&l, s[i].avg);
		add_byte(&l, '\n');
		write_line(out, l);
	}
}

bool
new_student(student *s)
{
	return read_roster(stdin, stdout, stderr, s, standard_input());
}

void
output_student(const student *s)
{
	write_report(stdout, s);
}

bool
flush_output_or_say_why()
{
	const int error = flush_lines(stdout);
	if (error == 0)
		return true;
	write_line(stderr, message(said::write_error, {system_error{error}}));
	return false;
}
