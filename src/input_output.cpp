// The dialogue: prompts, records, report, and what is said of the input.
#include "input_output.h"

#include <cerrno>
#include <cstring>
#include <initializer_list>

#include "messages.h"
#include "roster_encoding.h"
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

// The lines a record was read from: that of its student number, and that
// of its last token so far.
struct record_lines {
	int first = 0;
	int last = 0;
};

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

// Everything known of the roster being read, made afresh for each one
// by read_roster, which owns it.  The names to check are the first
// waiting_count of waiting_names.
struct roster_reading {
	token_input input{};
	input_source from = input_source::pipe;
	roster_text text;
	int waiting_count = 0;
	// The count as read, which the warning about input left unread
	// names; Count is the records read whole.
	int count_asked = 0;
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
// Room for the names to check, one a record: scratch, not state (only the
// first now.waiting_count are ever read), so that making a roster's
// reading afresh clears only what it must.
name_to_check waiting_names[Maxsize];

// Bytes of the input quoted, in the encoding of the roster's text.
text_line
quoted(const char *b, std::size_t len, bool more)
{
	text_line l;
	add_quoted(&l, b, len, more, text_charset(&now.text, b, len, more));
	return l;
}

// A token quoted: its start, cut where a character ends if there is more.
text_line
quoted(const token &t)
{
	return quoted(t.bytes,
	    t.more ?
		roster_cut(&now.text, t.bytes, t.len, sizeof t.bytes, true) :
		t.len,
	    t.more);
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
	write_line(err, message(said::hidden, {i + 1, s[i].num, quoted(seen)}));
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
				{n.record + 1, rec.num, quoted(n.seen),
				    static_cast<int>(sizeof rec.name) - 1,
				    quoted(rec.name, std::strlen(rec.name),
					false)}));
		}
		say_unseen(err, s, n.record, n.seen);
	}
	now.waiting_count = 0;
}

// Says which of the first n records give a student number that one before
// them gave: a row pasted twice, most likely.
void
warn_repeated_numbers(std::FILE *err, const student *s, int n)
{
	// Most rosters are in the order of their numbers, and then none is
	// given twice.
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
		    message(said::same_number, {j + 1, s[j].num, i + 1}));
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
	default:
		return w.found;
	}
}

// Says what the input failed on: the field, by the student it is of, by
// place and by number once that was read (the count is of no student).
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
	const text_line token = quoted(stop.seen);
	const int i = stop.student - 1;
	if (stop.in == &count_field)
		write_line(err, message(sentence, {token}));
	else if (stop.status == scan_status::empty_cell)
		write_line(err,
		    message(sentence,
			{stop.student, s[i].num, stop.seen.line}));
	else if (stop.in == &number_field)
		write_line(err, message(sentence, {stop.student, token}));
	else
		write_line(err,
		    message(sentence, {stop.student, s[i].num, token}));
}

// Inline, as the scan it wraps: it runs for every number of the roster.
[[gnu::always_inline]] inline bool
read_number(const field &f, int *value)
{
	token t{};
	const scan_status status = scan_number(&now.input, value, &t, f.whole);
	now.record.last = t.line;
	if (status != scan_status::ok)
		return keep_failure(f, status, t);
	return true;
}

// A mark after the first, which an empty cell of a sheet before it would
// have moved out of its place.  (Several tabs between a name and the first
// mark may align columns.)
bool
read_mark_after_cell(const field &f, int *value)
{
	if (!read_number(f, value))
		return false;
	if (now.input.empty_cell) {
		// The cell's line, and the byte that ended the mark, as a
		// token that failed keeps them.
		token t{};
		t.line = now.input.cell_line;
		t.stop = now.input.last;
		return keep_failure(f, scan_status::empty_cell, t);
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
	const bool number = read_number(number_field, &rec->num);
	now.record.first = now.record.last;
	return number && read_name(s, i) &&
	    read_number(computer_field, &rec->computer) &&
	    read_mark_after_cell(math_field, &rec->math) &&
	    read_mark_after_cell(english_field, &rec->english);
}

// Whether the record before the one an error stopped is the likely
// mistake: it ran on over a line break, and the stopped one starts in the
// middle of the line it ran on into, on the cell it left.  A row of a
// sheet a cell short reads so; records laid out over two lines each start
// a line, and several on one line run over none.
bool
before_in_doubt()
{
	// The end of the input is no cell: a roster that ends short of its
	// count says nothing of the record before.
	const scan_status status = now.failure.status;
	return status != scan_status::end &&
	    status != scan_status::read_error &&
	    now.before.last > now.before.first &&
	    now.record.first == now.before.last;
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

// How long the reader looks past the records at what a pipe gives: a
// writer that sends its rest sends it well within the moment.
constexpr int look_ms = 100;

// Whether the last of n records, read whole, was a row a cell short: it
// ran on over a line break, and a token follows it on the line it ended
// on, the cell it left (a count one too low, a row of totals after it).
// In rows, that is: the record before it, if any, took one line.  Asked
// of a file, and of a pipe as far as it comes at once; the lines typed at
// a terminal are the teacher's own, read as she ends them.
bool
last_in_doubt(int n)
{
	if (now.from == input_source::terminal ||
	    now.record.last == now.record.first ||
	    (n > 1 && now.before.last != now.before.first))
		return false;
	// Past the blanks and tabs after the last mark, whose first ended
	// it; the byte after them is left for what follows.
	int budget_ms = look_ms;
	std::FILE *in = now.input.in;
	int c = now.input.last;
	bool read = false;
	while ((c == ' ' || c == '\t') && byte_arrives(in, &budget_ms)) {
		c = next_byte(in);
		read = true;
	}
	if (!read || c == EOF)
		return false;
	put_back(c, in);
	return !is_space(c);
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
	const bool read = read_number(count_field, n);
	end_typed_line(err);
	if (!read) {
		report_failure(err, nullptr);
		return false;
	}
	if (*n <= Maxsize)
		return true;
	write_line(err, message(said::too_many, {*n, Maxsize}));
	return false;
}

// Writes a prompt.  Before a read that may wait it is sent on at once, so
// that it shows before the program waits for the answer, through a pipe
// too.  A write that fails leaves its mark on the stream, and is reported
// with the report's (flush_output_or_say_why).
void
prompt(const char *text, std::FILE *out)
{
	text_line l;
	add(&l, text);
	add(&l, "\n");
	write_line(out, l);
	if (now.from != input_source::file)
		static_cast<void>(flush_lines(out));
}

// The records of s read whole, now that the roster stops after n of them:
// the warnings of their names and of their numbers.
void
finish_records(std::FILE *err, student *s, int n)
{
	cut_and_warn_of_names(err, s, n, !now.whole);
	warn_repeated_numbers(err, s, n);
}

// Says that the input from t on was not read, after the roster's count
// or after the error that stopped it.
void
report_rest(std::FILE *err, const token &t)
{
	const text_line from = quoted(t);
	if (!now.whole)
		write_line(err, message(said::rest_after_error, {from}));
	else if (now.count_asked > 0)
		write_line(err,
		    message(said::rest_after_count,
			{now.count_asked, now.count_asked, from}));
	else
		write_line(err,
		    message(said::rest_after_zero, {now.count_asked, from}));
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
	std::size_t from = 0;
	if (!now.whole && now.failure.seen.stop != '\n') {
		while (from < len && typed[from] != '\n')
			++from;
		++from;
	}
	token t{};
	if (from < len && first_token(typed + from, len - from, &t))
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
	if (first_token(piped, len, &t))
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
	prompt(count_prompt, out);
	int n = 0;
	if (!read_start(err) || !read_count(err, &n)) {
		Count = 0;
		return false;
	}
	now.count_asked = n;
	prompt(record_prompt, out);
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
	if (stopped && i > 0 && before_in_doubt())
		short_row = &now.before;
	else if (!stopped && i > 0 && last_in_doubt(i))
		short_row = &now.record;
	now.whole = !stopped && short_row == nullptr;
	Count = short_row != nullptr ? i - 1 : i;
	end_typed_line(err);
	finish_records(err, s, Count);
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
take_and_name_rest_of_input()
{
	return take_and_name_rest(stderr);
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

bool
messages_written()
{
	// Standard error is written as each message is: nothing waits in it.
	return write_error_of(stderr) == 0;
}
